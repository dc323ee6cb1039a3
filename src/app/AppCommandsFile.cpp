// The commands of the File, Edit, settings, Window and Help menus that open
// no entry, search or report: closing windows, imports and exports, quitting,
// select all, the preferences and the chart of accounts, minimising, the
// window list and the online manual.
#include "app/AppCommands.h"

#include <QSqlError>

#include "app/BackUpModule.h"
#include "platform/Browser.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/common/WindowModule.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/DiaryExport.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RectangleControl.h"
#include "ui/main/TypedText.h"

namespace AppCommands {

const FindModule::Query CSVExportSQL{QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}};
const QString ManualPath = QStringLiteral("/velquad/manual/tomekari2/");
const QString DefaultManualBase = QStringLiteral("https://www.velquad.example");

namespace {
MainOpeners::Slots &ao()
{
    return MainOpeners::openers();
}

QString mainTitle()
{
    const Kit::MenuItem *first = WindowModule::mWin(0);
    return first ? first->text() : QString();
}
} // namespace

void ListInWindowMenu(QWidget *window)
{
    if (!window)
        return;
    WindowModule::RemakeWinMenu(window);
    WindowModule::TukeruCheckWinMenu(window->windowTitle());
}

bool _MClose_Action()
{
    if (QWidget *front = Kit::windows().front())
        Kit::closeWindow(front);
    return false;
}

bool _MCloseAll_Action()
{
    const QString keep = mainTitle();
    const QWidget *main = MainWindow::current();
    const int n = Kit::windows().WindowCount();
    int p = 0;
    for (int step = 0; step < n; ++step) {
        // A window's close handling may close others too: the list is read
        // afresh at every step and the walk ends with it.
        if (p >= Kit::windows().WindowCount())
            break;
        QWidget *w = Kit::windows().Window(p);
        if (w == main || w->windowTitle() == keep || !Kit::closeWindow(w) || Kit::windows().contains(w))
            ++p;
    }
    return true;
}

bool _MWMinimize_Action()
{
    QWidget *w = Kit::windows().front();
    if (w && Kit::windowKind(w) == Kit::WindowKind::Floating)
        w = Kit::windows().Window(1);
    if (w)
        w->showMinimized();
    return true;
}

bool _mwin_Action(qint64 index)
{
    WindowModule::ChangeWin(index);
    return true;
}

bool _MFLoadHyojunCSV_Action()
{
    if (Platform::isShiftDown()) {
        if (ao().loadCSVFile)
            ao().loadCSVFile();
        return false;
    }
    if (ao().openCSVYomi)
        ListInWindowMenu(ao().openCSVYomi(1));
    return false;
}

bool _MFCardYomikomi_Action()
{
    if (ao().openCSVYomi)
        ListInWindowMenu(ao().openCSVYomi(2));
    return true;
}

bool _MSyosettei_Action()
{
    if (ao().openSetting)
        ListInWindowMenu(ao().openSetting());
    return true;
}

bool _MsetItem_Action()
{
    // A new chart-of-accounts window that lists the hidden accounts and items
    // too and offers their clean-up, on the tab last chosen.
    if (const auto &open = ao().openAccountSettings)
        open(true, false, App.HimokuKouzaDotti == 0 || App.HimokuKouzaDotti == 1 ? App.HimokuKouzaDotti : 0, true, 0, 0,
             false);
    return false;
}

bool _MFSaveVededT_Action()
{
    if (ao().openCSVKakidasi)
        ao().openCSVKakidasi(CSVExportSQL, true);
    return true;
}

bool _MFSaveDiary_Action()
{
    DiaryModule::FSaveDiary();
    return false;
}

bool _FileQuit_Action()
{
    return QuitLeaving();
}

bool QuitWithBookFileGone()
{
    if (!operationDB::BookFileTakenAway())
        return true;
    // What the book's path holds now says the words (moved or deleted, a
    // folder or an empty file in its place).
    const QString gone = operationDB::MovedFileWords(QSqlError()) + QStringLiteral("。");
    const QString lost = QStringLiteral("終了すると、このプログラムだけが持っている家計簿「") + App.KakeiboName +
                         QStringLiteral("」の内容がすべて失われます。");
    Platform::QuestionRecord q;
    q.type = 3;
    q.message = gone + lost;
    q.explanation = QStringLiteral("「バックアップ…」でデータフォルダの外にバックアップを作っておくと、「ファイル」→"
                                   "「読み込み」→「バックアップ復元…」でそのバックアップから新しい家計簿を作れます。");
    // The default (Return) is the backup: only a deliberate press ends.
    q.actionCaption = QStringLiteral("バックアップ…");
    q.alternateCaption = QStringLiteral("終了");
    q.cancelCaption = QStringLiteral("戻る");
    // Nobody to answer (a signal, a session that allows no question): the
    // end goes on, the question written out on the standard error.
    q.unattendedAnswer = 3;
    for (;;) {
        const qint64 answer = HanyoMessageModule::MsgHanyoBox(q);
        if (answer != 1)
            return answer == 3;
        // The backup says itself whether it was made; the question comes
        // again, for the end or the way back.
        BackUpModule::DoBackupKobetu();
    }
}

bool QuitLeaving(const std::function<void()> &leave)
{
    // The book whose file is gone is given up only on the user's word.
    if (!QuitWithBookFileGone())
        return true;
    // What was typed into the diary and the memo, and the settings, are
    // stored before the program ends; where they cannot be, the program
    // stays unless the user gives them up.
    if (!TypedText::QuitKeptOrDiscarded())
        return true;
    if (leave)
        leave();
    App.RequestQuit();
    return true;
}

QUrl ManualUrl(const QString &base)
{
    QUrl b(base.trimmed(), QUrl::StrictMode);
    const QString scheme = b.scheme().toLower();
    if (!b.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || b.host().isEmpty())
        b = QUrl(DefaultManualBase);
    // The base is scheme and host only; the manual's path is fixed.
    QUrl u;
    u.setScheme(b.scheme().toLower());
    u.setHost(b.host());
    u.setPort(b.port());
    u.setPath(ManualPath);
    return u;
}

QUrl ManualUrl()
{
    // The application database is opened around its use, unless a caller
    // holds it open already.
    const bool wasOpen = operationDB::AppDB.isOpen();
    // A base that cannot be read, the database that keeps it included, is no
    // base left unset: the built-in one would open another page than the one
    // chosen, so nothing opens and the command says why.
    QString failure;
    if (!wasOpen && !operationDB::OpenAppDB(&failure)) {
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(QStringLiteral("マニュアルを開けませんでした。"), failure);
        return QUrl();
    }
    const TomekariApp::AppLookup l = App.LookupAppPrefKobetu(QStringLiteral("ManualBaseURL"));
    if (!wasOpen)
        operationDB::CloseAppDB();
    if (l.failed()) {
        HanyoMessageModule::CommandFailed(QStringLiteral("マニュアルを開けませんでした。"), l.reason);
        return QUrl();
    }
    return ManualUrl(l.value);
}

bool _mhelp_Action()
{
    if (const QUrl u = ManualUrl(); u.isValid())
        Platform::openUrl(u);
    return true;
}

bool _EditSelAll_Action()
{
    DoSelAll();
    return false;
}

bool _MDentaku_Action()
{
    TomekariApp::DoDentaku();
    return false;
}

bool _MPastePNo_Action()
{
    return false;
}

bool _MDiary_Action()
{
    App.NoDiary = !App.NoDiary;
    if (MainWindow *mw = MainWindow::current()) {
        mw->DivLine->move(mw->DivLine->x(), int(mw->content()->height() - App.TumamiH));
        EntryWindows::mainWindow().SizeAnbun();
    }
    return true;
}

namespace {
bool applyFont(qint64 step)
{
    if (step > 0 && AppearanceModule::MainSize < 16)
        AppearanceModule::MainSize += 1;
    else if (step < 0 && AppearanceModule::MainSize > 8)
        AppearanceModule::MainSize -= 1;
    // The main window takes the fonts and lays out again even when the size
    // stayed.
    EntryWindows::mainWindow().SetMainFont();
    EntryWindows::mainWindow().SizeAnbun();
    return true;
}
} // namespace

bool _FontLarger_Action()
{
    return applyFont(1);
}

bool _FontSmaller_Action()
{
    return applyFont(-1);
}

bool _MBtnHelp_Action()
{
    App.OnHelp = !App.OnHelp;
    return true;
}

} // namespace AppCommands
