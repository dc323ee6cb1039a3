// The commands of the File, Edit, settings, Window and Help menus that open
// no entry, search or report: closing windows, imports and exports, quitting,
// select all, the preferences and the chart of accounts, minimising, the
// window list and the online manual.
#include "app/AppCommands.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSqlError>
#include <utility>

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
#include "ui/main/MemoWindow.h"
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

namespace {

// How the step says itself in the question: what it does, and its button.
struct StepWords {
    QString doing, caption;
};
StepWords wordsOf(Leaving step)
{
    switch (step) {
    case Leaving::Quit:
        break;
    case Leaving::Switch:
        return {QStringLiteral("家計簿を切り替えると"), QStringLiteral("切り替える")};
    case Leaving::NewBook:
        return {QStringLiteral("新しい家計簿を作成すると"), QStringLiteral("作成する")};
    }
    return {QStringLiteral("終了すると"), QStringLiteral("終了")};
}

QString bookNamed()
{
    return QStringLiteral("家計簿「") + App.KakeiboName + QStringLiteral("」");
}

// What the step gives up beyond the entries, as the store would have
// written it, and what of it no backup can keep (a memo typed over one that
// could not be read, which the store does not write either).
struct TypedWords {
    QString given, unkept;
};
TypedWords typedWords(const BackUpModule::Typed &typed)
{
    QStringList given;
    if (!typed.diaries.isEmpty())
        given << QStringLiteral("入力した日記");
    if (typed.memo)
        given << QStringLiteral("メモ");
    if (typed.settingsChanged)
        given << QStringLiteral("家計簿の設定");
    TypedWords w;
    w.given = given.join(QStringLiteral("と"));
    const MemoWindow *memo = MemoWindow::current();
    if (memo && !memo->memoLoaded() && !memo->memoEditField->toPlainText().isEmpty())
        w.unkept = QStringLiteral("読み込めなかったメモに入力した内容は、バックアップにも含められません。");
    return w;
}

// The automatic backup an end makes of what the program holds, where one
// is made: its folder, or empty.
QString autoBackupFolder()
{
    return QDir::toNativeSeparators(BackUpModule::AutoBackupFolder());
}

// What an end nobody answers has yet to say of the book it gave up, once
// the end's automatic backup has run (SayEndGivenUpAfterBackup).
struct OwedEndWords {
    bool owed = false;
    QString made, notMade; // as the backup went
};
OwedEndWords &owedEndWords()
{
    static OwedEndWords words;
    return words;
}

// The book's own file emptied by another program: nothing is left to copy,
// so only the step and the way back are offered.
bool leaveEmptied(Leaving step)
{
    const StepWords s = wordsOf(step);
    const QString emptied = HanyoMessageModule::EmptiedInPlaceWords() + QStringLiteral("。");
    if (Platform::unattended()) {
        HanyoMessageModule::MsgHanyoBox(EndGivenUpWords(operationDB::BookHeld::Emptied), QString(), QString(), 440,
                                        204);
        TypedText::BookGivenUpAlready();
        return true;
    }
    Platform::QuestionRecord q;
    q.type = 2;
    q.message = emptied + s.doing + QStringLiteral("、") + bookNamed() +
                QStringLiteral("で入力したものは、このプログラムにも残りません。");
    q.explanation = HanyoMessageModule::EmptiedInPlaceWayOn();
    // The default (Return) stays: the restore is made from the program.
    q.actionCaption = QStringLiteral("戻る");
    q.cancelCaption = s.caption;
    q.unattendedAnswer = 2;
    if (HanyoMessageModule::MsgHanyoBox(q) != 2)
        return false;
    TypedText::BookGivenUpAlready();
    return true;
}

} // namespace

QString EndGivenUpWords(operationDB::BookHeld held, bool backupMade)
{
    const QString ended = QStringLiteral("プログラムは、尋ねることのできない終了（シグナルまたはセッションの終了）で"
                                         "終了しました。");
    if (held == operationDB::BookHeld::Emptied)
        return HanyoMessageModule::EmptiedInPlaceWords() + QStringLiteral("。") + ended +
               HanyoMessageModule::EmptiedInPlaceWayOn();
    const QString head = operationDB::MovedFileWords(QSqlError()) + QStringLiteral("。") + ended +
                         QStringLiteral("このプログラムだけが持っていた") + bookNamed() + QStringLiteral("の内容は、");
    const QString typed = typedWords(BackUpModule::TypedNow()).given;
    // What was typed, in brackets after the words it belongs to.
    const auto alsoTyped = [&typed](const QString &then) {
        return typed.isEmpty() ? QString() : QStringLiteral("（") + typed + then + QStringLiteral("）");
    };
    const QString restore = QStringLiteral("「ファイル」→「読み込み」→「バックアップ復元…」でそのバックアップから新しい"
                                           "家計簿を作れます。");
    const QString earlier = QStringLiteral("。以前に作ったバックアップがあれば、") + restore;
    // What was typed is kept apart where no backup holds it (a file of its
    // own, or written out here): the words after these say where.
    const QString keptApart = QStringLiteral("の行き先は、このあとに書いています");
    const QString folder = autoBackupFolder();
    if (folder.isEmpty())
        return head + QStringLiteral("保存する場所がないまま失われました") + alsoTyped(keptApart) + earlier;
    const QString inFolder =
        QStringLiteral("終了時の自動バックアップとしてフォルダ「") + folder + QStringLiteral("」に");
    // The backup's failure is said beside these words (a damaged copy
    // before them, a failed write after them).
    if (!backupMade)
        return head + inFolder +
               QStringLiteral("保存できなかったため、失われました（その理由は、このほかに書いています）") +
               alsoTyped(keptApart) + earlier;
    // The end's automatic backup holds what was typed too.
    return head + inFolder + QStringLiteral("保存しました") +
           alsoTyped(QStringLiteral("も、このバックアップに含めました")) + QStringLiteral("。次に起動したあとで、") +
           restore;
}

void SayEndGivenUpAfterBackup(bool backupMade)
{
    const OwedEndWords owed = std::exchange(owedEndWords(), OwedEndWords());
    if (owed.owed)
        HanyoMessageModule::MsgHanyoBox(backupMade ? owed.made : owed.notMade, QString(), QString(), 440, 204);
}

bool LeaveAloneHeldBook(Leaving step)
{
    switch (operationDB::WhoHoldsBook()) {
    case operationDB::BookHeld::AtItsPath:
        // A backup noted while the file was away holds no book of a later
        // opening.
        BackUpModule::ForgetAloneBackup();
        return true;
    case operationDB::BookHeld::Emptied:
        BackUpModule::ForgetAloneBackup();
        return leaveEmptied(step);
    case operationDB::BookHeld::Alone:
        break;
    }
    // Nobody to answer (a signal, a session that allows no question): the
    // end goes on, and the standard error says what it gave up; words that
    // name the end's automatic backup wait for the backup to have run.
    if (Platform::unattended()) {
        if (autoBackupFolder().isEmpty())
            HanyoMessageModule::MsgHanyoBox(EndGivenUpWords(operationDB::BookHeld::Alone), QString(), QString(), 440,
                                            204);
        else
            owedEndWords() = {true, EndGivenUpWords(operationDB::BookHeld::Alone, true),
                              EndGivenUpWords(operationDB::BookHeld::Alone, false)};
        BackUpModule::ForgetAloneBackup();
        TypedText::BookGivenUpAlready();
        return true;
    }
    const StepWords s = wordsOf(step);
    const QString restore = QStringLiteral("「ファイル」→「読み込み」→「バックアップ復元…」でそのバックアップから"
                                           "新しい家計簿を作れます。");
    for (;;) {
        // Asked afresh each time: the backup made in between takes the
        // windows' notes, and what was typed may have been stored since.
        const BackUpModule::Typed now = BackUpModule::TypedNow();
        // The last backup made of the book as the program holds it, by this
        // question or before it (the menu's バックアップ..., another step's
        // question): the book is then no longer held by the program alone,
        // and the question says where it is kept, and what typed since it
        // does not hold.
        const std::optional<BackUpModule::AloneBackup> made = BackUpModule::AloneBackupMade();
        const TypedWords typed = typedWords(made ? made->took : now);
        // What was typed, in brackets after the words it belongs to.
        const auto alsoTyped = [&typed](const QString &then) {
            return typed.given.isEmpty() ? QString() : QStringLiteral("（") + typed.given + then + QStringLiteral("）");
        };
        Platform::QuestionRecord q;
        q.type = 3;
        // What the book's path holds now says the words (moved or deleted, a
        // folder, an empty file, another file in its place).
        const QString moved = operationDB::MovedFileWords(QSqlError()) + QStringLiteral("。");
        if (!made) {
            q.message = moved + s.doing + QStringLiteral("、このプログラムだけが持っている") + bookNamed() +
                        QStringLiteral("の内容がすべて失われます") + alsoTyped(QStringLiteral("も失われます")) +
                        QStringLiteral("。");
            q.explanation = QStringLiteral("「バックアップ…」でデータフォルダの外にバックアップを作っておくと") +
                            alsoTyped(QStringLiteral("もバックアップに含めます")) + QStringLiteral("、") + restore +
                            typed.unkept;
        } else {
            const QString since = typedWords(BackUpModule::TypedSince(now, made->took)).given;
            q.message =
                moved + bookNamed() + QStringLiteral("の内容は") + alsoTyped(QStringLiteral("を含めて")) +
                QStringLiteral("、作成したバックアップ「") + made->shown + QStringLiteral("」に残っています。") +
                s.doing +
                (since.isEmpty() ? QStringLiteral("、このプログラムが持っている内容はそのバックアップにだけ残ります。")
                                 : QStringLiteral("、そのあとに") + since +
                                       QStringLiteral("は、そのバックアップに含まれていないため失われます。"));
            q.explanation = (since.isEmpty() ? QString()
                                             : QStringLiteral("「バックアップ…」でもう一度バックアップを作ると、") +
                                                   since + QStringLiteral("も含めます。")) +
                            restore + typed.unkept;
        }
        // The default (Return) is the backup: only a deliberate press gives
        // the book up.
        q.actionCaption = QStringLiteral("バックアップ…");
        q.alternateCaption = s.caption;
        q.cancelCaption = QStringLiteral("戻る");
        q.unattendedAnswer = 3;
        const qint64 answer = HanyoMessageModule::MsgHanyoBox(q);
        if (answer == 3) {
            BackUpModule::ForgetAloneBackup();
            TypedText::BookGivenUpAlready();
            return true;
        }
        if (answer != 1)
            return false;
        // The backup says itself whether it was made, and notes itself for
        // the question, which comes again, for the step or the way back.
        BackUpModule::DoBackupKobetu(true);
    }
}

bool QuitWithBookFileGone()
{
    return LeaveAloneHeldBook(Leaving::Quit);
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
