// The preferences window's pages "基本", "集計" and "バックアップ": the book's
// name and password, the currency and the sub-unit switch, what opens at
// login, the accounting periods with their preview, the balance-history cap
// and the automatic backup.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "core/DateModule.h"
#include "core/GaikaSwitch.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/BookShownAnew.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BackUpModuleGlobals.h"
#include "storage/BookWriterLock.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/common/CommonStyle.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/SettingHooks.h"
#include "ui/settings/SettingWindow.h"

namespace {

const QChar CR(u'\r');

// Message texts are written with CR line breaks; the box shows line breaks.
void box(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

bool bookConnected()
{
    QSqlDatabase &db = operationDB::VededDB;
    return operationDB::ConnectOpenBook(db);
}

} // namespace

// ---------------------------------------------------------------- periods

void SettingWindow::saveSimebi()
{
    if (PMSelDoniti->ListIndex() < 0 || shimebiPopupMenu->ListIndex() < 0 || shimeTukiPopupMenu->ListIndex() < 0)
        return;
    App.SimeDoniti = PMSelDoniti->ListIndex();
    App.SimeBi = shimebiPopupMenu->ListIndex() < 28 ? shimebiPopupMenu->ListIndex() + 1 : 0;
    App.SimeTuki = shimeTukiPopupMenu->ListIndex() + 1;
}

void SettingWindow::loadSimebi()
{
    // Each row set runs saveSimebi, which stores all three popups: on an
    // open window the popups not yet set would overwrite the settings being
    // loaded, so they are read before the first row changes.
    const qint64 doniti = App.SimeDoniti, simeBi = App.SimeBi, simeTuki = App.SimeTuki;
    setRow(PMSelDoniti, int(doniti));
    setRow(shimebiPopupMenu, simeBi > 0 ? int(simeBi - 1) : 28);
    setRow(shimeTukiPopupMenu, simeTuki > 0 ? int(simeTuki - 1) : 11);
    setRow(PMKaisiYoubi, App.KaisiYoubi >= 2 && App.KaisiYoubi <= 7 ? int(App.KaisiYoubi - 2) : 6);
    SimetukiChange();
}

QString SettingWindow::PeriodPreview()
{
    const qint64 kept = App.SimeDoniti;
    App.SimeDoniti = 0;
    const QDate today = Platform::clock().now().date();
    QString monthStart = QStringLiteral("1日"), monthEnd = QStringLiteral("末日");
    if (App.SimeBi != 0) {
        const DateValue s = DateModule::GetStartGatudo(today.year(), today.month());
        const DateValue f = DateModule::GetFinishGatudo(today.year(), today.month());
        monthStart = QStringLiteral("当月%1日").arg(s.Day());
        monthEnd = QStringLiteral("翌月%1日").arg(f.Day());
    }
    QString yearStart = QStringLiteral("1月1日"), yearEnd = QStringLiteral("12月31日");
    if (!(App.SimeBi == 0 && App.SimeTuki == 12)) {
        const DateValue s = DateModule::GetStartNendo(today.year());
        const DateValue f = DateModule::GetFinishNendo(today.year());
        yearStart = QStringLiteral("当年%1月%2日").arg(s.Month()).arg(s.Day());
        yearEnd = QStringLiteral("翌年%1月%2日").arg(f.Month()).arg(f.Day());
    }
    App.SimeDoniti = kept;
    return QStringLiteral("集計期間（参考）") + CR + QStringLiteral("　月計：") + monthStart + u'〜' + monthEnd + CR +
           QStringLiteral("　年計：") + yearStart + u'〜' + yearEnd + CR;
}

void SettingWindow::SimetukiChange()
{
    QString text = PeriodPreview();
    text.replace(CR, u'\n');
    KaisiBiSt->setText(text.trimmed());
}

void SettingWindow::PMKaisiYoubi_Change()
{
    const int row = PMKaisiYoubi->ListIndex();
    if (row >= 0 && row <= 5)
        App.KaisiYoubi = row + 2;
    else if (row == 6)
        App.KaisiYoubi = 1;
}

qint64 SettingWindow::RirekiJougen(const QString &text)
{
    const double v = TomekariApp::Val(text);
    if (v < 100)
        return 100;
    if (v > 9999)
        return 9999;
    return qint64(v);
}

void SettingWindow::TFRirekiJougen_TextChange()
{
    FindModule::intKouzaZandakaRirekiJougen = RirekiJougen(TFRirekiJougen->text());
}

// ------------------------------------------------------------ basic page

void SettingWindow::loadKihonSettei()
{
    lblKakeiboMei->setText(QStringLiteral("家計簿名称　　：") + App.KakeiboName);
    lblPWSettei->setText(QStringLiteral("パスワード設定：") + (PassSet ? QStringLiteral("有") : QStringLiteral("無")));
    PBPWSettei->setText(PassSet ? QStringLiteral("解除") : QStringLiteral("設定"));
    CBOpenMemo->setChecked(App.BoolNextOpenMemo);
    CheckHozonBasyo();
    CBAoutBackup->setChecked(BackUpModule::intAutoBackUp == 1 || BackUpModule::intAutoBackUp == 11);
    CBAutoDelete->setChecked(BackUpModule::intAutoBackUp == 11);
}

void SettingWindow::PBNamaeHenkou_Action()
{
    if (SettingHooks::ChangeName && SettingHooks::ChangeName())
        loadKihonSettei();
}

void SettingWindow::PBPWSettei_Action()
{
    // The page shows the state the command left, known from what it stored;
    // a state that could not be read leaves the page as it was.
    if (SettingHooks::ChangePassword)
        if (const std::optional<bool> set = SettingHooks::ChangePassword())
            PassSet = *set;
    loadKihonSettei();
}

void SettingWindow::CBOpenMemo_Action()
{
    App.BoolNextOpenMemo = CBOpenMemo->isChecked();
}

void SettingWindow::PMOpenDate_Change()
{
    if (PMOpenDate->ListIndex() >= 0)
        App.KidoujiOpenDate = PMOpenDate->ListIndex();
}

void SettingWindow::helpCheckBox_Action()
{
    App.OnHelp = helpCheckBox->isChecked();
}

void SettingWindow::loadTuka()
{
    lblTuka->setText(QStringLiteral("通貨単位：") + App.TukaTanni);
    lblSyosuu->setText(QStringLiteral("補助単位：") + (App.Gaika ? QStringLiteral("有") : QStringLiteral("無")));
}

void SettingWindow::PBTukaHenkou_Action()
{
    const QString notDone = QStringLiteral("通貨の単位を変更できませんでした。");
    if (BookWriterLock::RefusesWrite(notDone))
        return;
    const QString answer = AllPurposeAnswerWindow::Ask(
        QStringLiteral("通貨の変更"), QStringLiteral("新しい通貨の単位を入力してください。"), App.TukaTanni);
    if (answer.isEmpty())
        return;
    if (!bookConnected()) {
        HanyoMessageModule::CommandFailed(notDone, operationDB::ErrorText(operationDB::VededDB.lastError()));
        return;
    }
    // The unit in use is the stored one: memory follows only a store that
    // was kept, and a failed one is said once as this command's.
    bool stored = false;
    {
        HanyoMessageModule::HeldMessages held;
        {
            TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
            App.SavePrefKobetu(QStringLiteral("TukaTanni"), answer);
            stored = save.finish();
        }
        if (!stored) {
            const QList<Platform::MessageRecord> &h = held.held();
            HanyoMessageModule::CommandFailed(notDone, h.isEmpty() ? QString() : h.first().explanation);
            return;
        }
    }
    const bool other = App.TukaTanni != answer;
    App.TukaTanni = answer;
    loadTuka();
    // The windows open say their amounts in the new unit.
    if (other) {
        BookAnew::Change c;
        c.unit = true;
        BookAnew::Tell(c);
    }
}

void SettingWindow::PBSyousuuHenkou_Action()
{
    // The switch and the reload of the page after it are one action: a
    // failure they all meet is said once, as the switch's.
    HanyoMessageModule::OneAction action;
    // A book another running copy writes is switched there: refused before
    // the switch is asked about.
    if (BookWriterLock::RefusesWrite(QStringLiteral("補助単位の切り替えができませんでした。金額は変更していません。")))
        return;
    if (!bookConnected())
        return;
    QStringList lines;
    if (App.Gaika)
        lines << QStringLiteral("■補助単位：【有】→【無】")
              << QStringLiteral("　現在補助単位（小数）を使用していますが、使用しないように切り替えます。")
              << QStringLiteral("　現在入力されている金額の補助単位部分は全て切り捨てられますのでご注意ください。");
    else
        lines << QStringLiteral("■補助単位：【無】→【有】")
              << QStringLiteral("　現在補助単位（小数）を使用していませんが、使用するように切り替えます。")
              << QStringLiteral("　切り替え後は、補助単位として小数点以下第二位まで入力できるようになります。")
              << QStringLiteral("　現在すでに入力されている金額の補助単位部分は全て「00」になります。");
    if (HanyoMessageModule::MsgHanyoBox(2, lines.join(CR)) != 1)
        return;
    MainWindow *m = MainWindow::current();
    if (m)
        m->SaveDiary();

    // The windows open follow the switch as it is told: what they say of it
    // (a window closed, or one that could not be read again) is said in the
    // switch's own box, after what was done.
    QStringList windowsSaid;
    const GaikaSwitch::Outcome o = [&] {
        HanyoMessageModule::HeldMessages held;
        const GaikaSwitch::Outcome out = GaikaSwitch::Rescale();
        for (const Platform::MessageRecord &r : held.held())
            windowsSaid << (r.explanation.isEmpty() ? r.message : r.message + CR + r.explanation);
        return out;
    }();
    if (o.result == GaikaSwitch::Result::NotWhole) {
        box(App.Gaika
                ? QStringLiteral("整数でない金額が保存されているため補助単位を使用しないように切り替えられません。")
                : QStringLiteral("整数でない金額が保存されているため補助単位を使用するように切り替えられません。"));
        return;
    }
    if (o.result == GaikaSwitch::Result::TooLarge) {
        box(QStringLiteral("金額が大きすぎるため補助単位を使用するように切り替えられません。"));
        return;
    }
    if (o.result == GaikaSwitch::Result::TotalsTooLarge) {
        box(QStringLiteral("金額の合計が大きすぎるため補助単位を使用するように切り替えられません。"));
        return;
    }
    // Nothing was written (the transaction is rolled back): the pages show
    // what they showed. The switch's own box comes whatever the diary's
    // store said before it with the same reason.
    if (o.result == GaikaSwitch::Result::Failed) {
        HanyoMessageModule::CommandFailed(
            QStringLiteral("補助単位の切り替えができませんでした。金額は変更していません。") + CR + o.error);
        return;
    }
    loadTuka();
    // The amounts are switched: a page or balances that cannot be read again
    // in the new unit are said in the switch's own box, not in one of theirs
    // beside it.
    bool shown = true;
    QString notShown;
    if (m) {
        HanyoMessageModule::HeldMessages held;
        m->LoadDayFile();
        // The balances change their unit as well.
        m->CalkZandaka();
        if (!held.held().isEmpty()) {
            // The read box's reason, not its words: those would make the
            // done box a read box of its own.
            const Platform::MessageRecord &first = held.held().first();
            shown = false;
            notShown =
                first.message == HanyoMessageModule::ReadBrokeOffMessage() ? first.explanation : held.firstText();
        }
    }
    QString text = App.Gaika ? QStringLiteral("補助単位を使用するための切り替え処理が完了しました。")
                             : QStringLiteral("補助単位を使用しないようにするための切り替え処理が完了しました。");
    text += CR;
    bool shortfall = false;
    for (const GaikaSwitch::TableCount &c : o.counts) {
        if (c.done != c.rows) {
            text += c.label + QString::number(c.done) + u'/' + QString::number(c.rows) + CR;
            shortfall = true;
        }
    }
    if (shortfall)
        text += QStringLiteral("上記項目で更新が失敗している可能性があります。ご確認いただければと思います。");
    if (!shown) {
        if (shortfall)
            text += CR;
        text += QStringLiteral("ただし、切り替え後の記帳ページと残高を表示できませんでした。");
        if (!notShown.isEmpty())
            text += CR + notShown;
    }
    for (const QString &said : std::as_const(windowsSaid))
        text += CR + said;
    box(text);
}

// ----------------------------------------------------------- backup page

void SettingWindow::SaveAutoBackUp()
{
    if (BLoadABUSettei)
        return;
    if (!CBAoutBackup->isChecked())
        BackUpModule::intAutoBackUp = 0;
    else
        BackUpModule::intAutoBackUp = CBAutoDelete->isChecked() ? 11 : 1;
}

void SettingWindow::CheckHozonBasyo()
{
    if (!BackUpModule::FolderBackUp.isEmpty()) {
        LblBUFolder->setText(QDir::toNativeSeparators(BackUpModule::FolderBackUp));
        BtnBackupFolder->setText(QStringLiteral("フォルダ変更"));
        BtnOpenBUFolder->setEnabled(true);
    } else {
        LblBUFolder->setText(QStringLiteral("未設定"));
        BtnBackupFolder->setText(QStringLiteral("フォルダ選択"));
        BtnOpenBUFolder->setEnabled(false);
    }
    if (CBAoutBackup->isChecked()) {
        CBAutoDelete->setEnabled(true);
    } else {
        CBAutoDelete->setEnabled(false);
        CBAutoDelete->setChecked(false);
    }
}

void SettingWindow::CBAoutBackup_Action()
{
    if (CBAoutBackup->isChecked()) {
        CBAutoDelete->setEnabled(true);
        if (BackUpModule::FolderBackUp.isEmpty()) {
            box(QStringLiteral(
                "バックアップフォルダが指定されていません。バックアップフォルダの指定を行ってください。"));
            BtnBackupFolder_Action();
        }
    } else {
        CBAutoDelete->setEnabled(false);
    }
    SaveAutoBackUp();
}

void SettingWindow::BtnBackupFolder_Action()
{
    if (SettingHooks::SetBackupFolder)
        SettingHooks::SetBackupFolder();
    CheckHozonBasyo();
}

void SettingWindow::BtnOpenBUFolder_Action()
{
    const QString folder = BackUpModule::FolderBackUp;
    if (folder.isEmpty()) {
        if (HanyoMessageModule::MsgHanyoBox(2, QStringLiteral("　バックアップフォルダが設定されていません。\n"
                                                              "　設定しますか？")) == 1)
            BtnBackupFolder_Action();
        return;
    }
    if (!QFileInfo(folder).isDir()) {
        const QString question = QStringLiteral("　フォルダ「") + QFileInfo(folder).fileName() +
                                 QStringLiteral("」が存在しません。") + CR + QStringLiteral("　作成しますか？");
        if (HanyoMessageModule::MsgHanyoBox(2, question) != 1)
            return;
        QDir().mkpath(folder);
        if (!QFileInfo(folder).isDir())
            box(QStringLiteral("　フォルダ作成に失敗しました。"));
    }
    // A file address, never a command line.
    Platform::openFolder(folder);
}
