// The preferences window on a book: loading every page, page switching and
// heights, and the handlers of each page driven through the real controls.
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <array>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "platform/Appearance.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BackUpModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "storage/SettingsKeys.h"
#include "support/BookFixture.h"
#include "support/PrintQString.h"
#include "support/SelectionContrast.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/main/MainOpeners.h"
#include "ui/settings/SettingHooks.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"
#include "support/TriggerRefusal.h"

namespace {

// Opens the settings window on a book and works its pages through their controls, comparing what
// the window shows, what the globals hold and what the book stores. open() goes through the
// registered opener; called while a window exists, it fills that same window again, so tests that
// need a fresh one delete the current window first. Scripts answer the dialogs and questions, and
// hooks replace the password state and the folder choice, so no test waits for a person. The
// window reads its settings from process-wide globals as it fills, so a test has to write them
// before open().
class SettingWindowTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The period preview counts from today. With this date the coming February is that of
        // 2025, which has 28 days, as the preview's table expects.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(10, 0))));
        // Fixes the light look, so that the colours do not depend on the desktop the tests run on.
        Platform::setDarkAppearanceOverride([] { return false; });
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedQuestions().clear();
        Platform::openedUrls().clear();
        App.SimeBi = 0;
        App.SimeTuki = 12;
        App.KaisiYoubi = 1;
        App.ZanGraphKaisu = {0, 31, 26, 24, 5};
        App.ZandakaOresenGraphKankaku = 3;
        App.ZandakaEnGraphRayout = 1;
        FindModule::intKouzaZandakaRirekiJougen = 1500;
        BackUpModule::intAutoBackUp = 0;
        BackUpModule::FolderBackUp.clear();
        // Reports that no password is set, which the page shows as 無 with a button reading 設定.
        SettingHooks::PassAriNasi = [] { return std::optional<bool>(false); };
        MainOpeners::resetOpeners();
        // Has to follow the reset, which would otherwise take away the opener that this call
        // registers and that open() uses.
        SettingsInstall::install();
    }
    void TearDown() override
    {
        // Deleted while the clock and the hooks are still in place, since the window may use them
        // as it goes.
        if (SettingWindow *w = SettingWindow::current())
            delete w;
        Platform::setClock(nullptr);
        Platform::setDarkAppearanceOverride(nullptr);
        SettingHooks::PassAriNasi = nullptr;
        // A test may set a hook that refers to its own local variables, as the backup test does
        // with its folder. It must not outlive that test.
        SettingHooks::SetBackupFolder = nullptr;
        SettingHooks::ChangeName = nullptr;
        SettingHooks::ChangePassword = nullptr;
        App.Gaika = false;
        BookTest::TearDown();
    }
    // The reference is good until the current window is deleted. A test that deletes it has to
    // take a new one from the next call.
    static SettingWindow &open()
    {
        QWidget *w = MainOpeners::openers().openSetting();
        EXPECT_NE(w, nullptr);
        return *SettingWindow::current();
    }
};

TEST_F(SettingWindowTest, OpensOnTheStoredPageAndEachPageHasItsHeight)
{
    App.intSelSetTab = 0;
    SettingWindow &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("設定：一般設定"));
    EXPECT_EQ(w.PPSetting->currentIndex(), 0);
    EXPECT_EQ(w.contentHeight(), 20);
    // Element 0 is a filler, so that heights can be indexed by page number 1 to 6 while the
    // toolbar's actions count from 0.
    const int heights[] = {0, 286, 160, 390, 245, 322, 244};
    for (int page = 1; page <= 6; ++page) {
        w.ToolItems[page - 1]->trigger();
        EXPECT_EQ(w.contentHeight(), heights[page]) << page;
        EXPECT_EQ(App.intSelSetTab, page);
        EXPECT_EQ(w.width(), 380);
    }
    EXPECT_EQ(w.ToolItems[1]->text(), QStringLiteral("外観 "));
    // The brackets around "下部に表示" close after its caption, in view.
    const QFontMetrics fm(w.lblKakko->font());
    const QString kakko = w.lblKakko->text();
    EXPECT_TRUE(kakko.startsWith(QStringLiteral("（")) && kakko.endsWith(QStringLiteral("）")));
    // chopped(1) drops the closing bracket, so the label's left edge plus the width of the rest is
    // where that bracket begins. It must not lie left of the check box's right edge.
    EXPECT_GE(w.lblKakko->x() + fm.horizontalAdvance(kakko.chopped(1)), w.CBNikkiSita->geometry().right());
    EXPECT_GE(w.lblKakko->width(), w.lblKakko->sizeHint().width());
    EXPECT_GE(w.CBNikkiSita->width(), w.CBNikkiSita->sizeHint().width());
    // Page 5 and the left edge 123 are what the closed window has to leave behind for the next
    // one, which then opens on index 5 with height 322.
    w.ToolItems[4]->trigger();
    w.move(123, 145);
    w.close();
    delete SettingWindow::current();
    EXPECT_EQ(App.SettingWinLeft, 123);

    SettingWindow &again = open();
    EXPECT_EQ(again.PPSetting->currentIndex(), 5);
    EXPECT_TRUE(again.ToolItems[4]->isChecked());
    EXPECT_EQ(again.contentHeight(), 322);

    delete SettingWindow::current();
    App.intSelSetTab = 42; // no button writes this: the basic page opens
    EXPECT_EQ(open().PPSetting->currentIndex(), 1);
}

TEST_F(SettingWindowTest, LoadingShowsEverySettingAndChangesNone)
{
    App.SimeBi = 25;
    App.SimeTuki = 3;
    App.SimeDoniti = 2;
    App.KaisiYoubi = 7;
    App.intMidasiKakusu = 0;
    App.intNikkiHyoji = 1;
    App.intMainRayout = 2;
    App.intGenzaidakaHyoji = 1;
    App.BoolMainZandakaRadioBtn = true;
    App.intNyuryokuJunban = 1;
    App.SelInterval = 3;
    App.OnHelp = true;
    App.strOpenBtn = {QStringLiteral("週"), QStringLiteral("検"), QString()};
    // These are codes, not rows of the popup: 2 shows 週間集計, 3 shows 家計簿検索, and -1 leaves the popup
    // without a row.
    App.intOpenBtn = {2, 3, -1};
    App.ZandakaOresenGraphKankaku = 2;
    App.ZanGraphKaisu = {0, 10, 12, 50, 4};
    App.ZandakaEnGraphRayout = 6;
    App.BoolGraphHusaiPlus = true;
    App.KidoujiOpenDate = 2;
    App.BoolNextOpenMemo = true;
    App.TukaTanni = QStringLiteral("ドル");
    FindModule::intKouzaZandakaRirekiJougen = 777;
    // 11 stands for automatic backup with automatic deletion, 1 for backup alone and 0 for
    // neither.
    BackUpModule::intAutoBackUp = 11;
    BackUpModule::FolderBackUp = QDir::tempPath();
    App.KakeiboName = QStringLiteral("わが家");
    // A full copy, because putting a value into a control can run its change handler. A handler
    // that stored from a half-filled page would make App differ from this copy.
    const TomekariApp before = App;
    const qint64 backupBefore = BackUpModule::intAutoBackUp;

    SettingWindow &w = open();
    EXPECT_EQ(w.shimebiPopupMenu->Text(), QStringLiteral("25"));
    EXPECT_EQ(w.shimeTukiPopupMenu->Text(), QStringLiteral("3"));
    EXPECT_EQ(w.PMSelDoniti->ListIndex(), 2);
    // The stored number is not the row: row 5 stores 7, so a stored 7 has to select row 5 again.
    EXPECT_EQ(w.PMKaisiYoubi->Text(), QStringLiteral("金"));
    // A diary setting of 1 ticks this box and leaves the one below it clear. Unticking this box
    // would store 2.
    EXPECT_TRUE(w.CBNikki->isChecked());
    EXPECT_FALSE(w.CBNikkiSita->isChecked());
    EXPECT_FALSE(w.CBZanHidari->isChecked());
    EXPECT_TRUE(w.CBGenzaidakaHyoji->isChecked());
    EXPECT_TRUE(w.CBZandakaRadioBtn->isChecked());
    EXPECT_TRUE(w.CBNyuryokujun->isChecked());
    EXPECT_EQ(w.PMShiftYajirusi->Text(), QStringLiteral("月単位"));
    EXPECT_TRUE(w.helpCheckBox->isChecked());
    EXPECT_EQ(w.openBtnTextField[1]->text(), QStringLiteral("検"));
    EXPECT_EQ(w.openBtnPopupMenu[0]->Text(), QStringLiteral("週間集計"));
    EXPECT_EQ(w.openBtnPopupMenu[1]->Text(), QStringLiteral("家計簿検索"));
    EXPECT_EQ(w.openBtnPopupMenu[2]->ListIndex(), -1);
    EXPECT_TRUE(w.RBZanSuii[2]->isChecked());
    EXPECT_EQ(w.PMZandakaKaisuu[1]->Text(), QStringLiteral("10"));
    EXPECT_EQ(w.PMZandakaKaisuu[3]->Text(), QStringLiteral("50"));
    // The rows count from 0 and the layouts from 1, so layout 6 is row 5.
    EXPECT_EQ(w.PMOpenZanEn->ListIndex(), 5);
    EXPECT_EQ(w.lblEngraphRayout->text(), QStringLiteral("☰○\n☰○"));
    EXPECT_TRUE(w.CBGraphHusaiPlus->isChecked());
    EXPECT_EQ(w.TFRirekiJougen->text(), QStringLiteral("777"));
    EXPECT_EQ(w.PMOpenDate->Text(), QStringLiteral("前回終了時"));
    EXPECT_TRUE(w.CBOpenMemo->isChecked());
    EXPECT_EQ(w.lblTuka->text(), QStringLiteral("通貨単位：ドル"));
    EXPECT_EQ(w.lblSyosuu->text(), QStringLiteral("補助単位：無"));
    EXPECT_EQ(w.lblKakeiboMei->text(), QStringLiteral("家計簿名称　　：わが家"));
    EXPECT_EQ(w.lblPWSettei->text(), QStringLiteral("パスワード設定：無"));
    EXPECT_EQ(w.PBPWSettei->text(), QStringLiteral("設定"));
    EXPECT_TRUE(w.CBAoutBackup->isChecked());
    EXPECT_TRUE(w.CBAutoDelete->isChecked());
    EXPECT_TRUE(w.CBAutoDelete->isEnabled());
    // The button offers a change because a folder is set. Without one it reads フォルダ選択 and the
    // button that opens the folder is greyed.
    EXPECT_EQ(w.BtnBackupFolder->text(), QStringLiteral("フォルダ変更"));
    EXPECT_TRUE(w.BtnOpenBUFolder->isEnabled());

    EXPECT_EQ(App.SimeBi, before.SimeBi);
    EXPECT_EQ(App.SimeTuki, before.SimeTuki);
    EXPECT_EQ(App.SimeDoniti, before.SimeDoniti);
    EXPECT_EQ(App.KaisiYoubi, before.KaisiYoubi);
    EXPECT_EQ(App.intNikkiHyoji, before.intNikkiHyoji);
    EXPECT_EQ(App.intMainRayout, before.intMainRayout);
    EXPECT_EQ(App.SelInterval, before.SelInterval);
    EXPECT_EQ(App.strOpenBtn, before.strOpenBtn);
    EXPECT_EQ(App.intOpenBtn, before.intOpenBtn);
    EXPECT_EQ(App.ZanGraphKaisu, before.ZanGraphKaisu);
    EXPECT_EQ(App.ZandakaOresenGraphKankaku, before.ZandakaOresenGraphKankaku);
    EXPECT_EQ(App.ZandakaEnGraphRayout, before.ZandakaEnGraphRayout);
    EXPECT_EQ(App.KidoujiOpenDate, before.KidoujiOpenDate);
    EXPECT_EQ(FindModule::intKouzaZandakaRirekiJougen, 777);
    EXPECT_EQ(BackUpModule::intAutoBackUp, backupBefore);
}

// One setting that the window's loaders show, with a value for each of three
// rounds; every boolean takes both values.
struct LoadedSetting {
    const char *name;
    // put writes a round's value into the global, shown reads that same global back, not the
    // control, and expected gives the value as text. As closures they hide the type of the
    // setting, so that numbers, booleans and texts fit in one list.
    std::function<void(int round)> put;
    std::function<QString()> shown;
    std::function<QString(int round)> expected;
};

QString asText(qint64 v)
{
    return QString::number(v);
}
// A qint8 is a signed char, which a test message would print as a character. Here it becomes a
// number such as -1.
QString asText(qint8 v)
{
    return QString::number(v);
}
QString asText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// The quotes tell an empty text from a blank one: '' against ' ', a value that the currency unit
// takes in the last round.
QString asText(const QString &v)
{
    return u'\'' + v + u'\'';
}

// Binds one global to its three values. The closures copy the pointer and the array, so the target
// has to outlive the list, which globals do. For SimeBi with {25, 0, 1}, put(1) writes 0 and
// expected(1) gives "0". Naming T at the call makes the braced values an array of that type.
template <class T> LoadedSetting setting(const char *name, T *target, std::array<T, 3> values)
{
    return {name, [=](int r) { *target = values[size_t(r)]; }, [=] { return asText(*target); },
            [=](int r) { return asText(values[size_t(r)]); }};
}

TEST_F(SettingWindowTest, EverySettingThePagesLoadSurvivesTheLoadAndTheBook)
{
    namespace AM = AppearanceModule;
    const QString folder = QDir::tempPath();
    // A folder name outside ASCII, so that the path's letters are also tested on their way into
    // the book and back.
    const QString other = QDir(root()).filePath(QStringLiteral("バックアップ"));
    using S = QString;
    // Rounds 0 and 1 differ in every row, so a value kept from the other round shows up there. The
    // list includes values that a careless load would tidy away: a font the machine may lack, a
    // button with no code and a unit that is a single space.
    const std::vector<LoadedSetting> settings{
        setting<qint64>("SimeBi", &App.SimeBi, {25, 0, 1}),
        setting<qint64>("SimeTuki", &App.SimeTuki, {3, 12, 1}),
        setting<qint64>("SimeDoniti", &App.SimeDoniti, {2, 0, 4}),
        setting<qint64>("KaisiYoubi", &App.KaisiYoubi, {7, 1, 2}),
        setting<qint64>("intNikkiHyoji", &App.intNikkiHyoji, {1, 2, 0}),
        setting<qint64>("intMidasiKakusu", &App.intMidasiKakusu, {1, 2, 0}),
        setting<qint64>("intMainRayout", &App.intMainRayout, {2, 1, 2}),
        setting<qint64>("intGenzaidakaHyoji", &App.intGenzaidakaHyoji, {1, 0, 1}),
        setting<bool>("BoolMainZandakaRadioBtn", &App.BoolMainZandakaRadioBtn, {true, false, true}),
        setting<qint64>("intNyuryokuJunban", &App.intNyuryokuJunban, {1, 0, 1}),
        setting<qint64>("SelInterval", &App.SelInterval, {3, 5, 2}),
        setting<bool>("OnHelp", &App.OnHelp, {false, true, false}),
        setting<S>("strOpenBtn0", &App.strOpenBtn[0], {S("週"), S("■"), S()}),
        setting<S>("strOpenBtn1", &App.strOpenBtn[1], {S("検"), S(), S("月")}),
        setting<S>("strOpenBtn2", &App.strOpenBtn[2], {S(), S("年"), S("■")}),
        setting<qint8>("intOpenBtn0", &App.intOpenBtn[0], {2, 11, 7}),
        setting<qint8>("intOpenBtn1", &App.intOpenBtn[1], {3, -1, 1}),
        setting<qint8>("intOpenBtn2", &App.intOpenBtn[2], {-1, 0, 6}),
        setting<qint64>("HidukeJouge", &AM::HidukeJouge, {-2, 0, 3}),
        setting<bool>("BoolSetColor", &App.BoolSetColor, {true, false, true}),
        setting<S>("MainFont", &AM::MainFont, {S("Noto Sans"), S("System"), S("Hiragino Sans W3")}),
        setting<qint64>("MainSize", &AM::MainSize, {11, 14, 12}),
        setting<qint64>("ZandakaOresenGraphKankaku", &App.ZandakaOresenGraphKankaku, {2, 4, 1}),
        setting<qint64>("ZanGraphKaisu1", &App.ZanGraphKaisu[1], {10, 31, 4}),
        setting<qint64>("ZanGraphKaisu2", &App.ZanGraphKaisu[2], {12, 26, 50}),
        setting<qint64>("ZanGraphKaisu3", &App.ZanGraphKaisu[3], {50, 24, 7}),
        setting<qint64>("ZanGraphKaisu4", &App.ZanGraphKaisu[4], {4, 5, 20}),
        setting<qint64>("ZandakaEnGraphRayout", &App.ZandakaEnGraphRayout, {6, 9, 1}),
        setting<bool>("BoolGraphHusaiPlus", &App.BoolGraphHusaiPlus, {true, false, true}),
        setting<bool>("BoolGraphZeroSita", &App.BoolGraphZeroSita, {false, true, false}),
        setting<qint64>("intKouzaZandakaRirekiJougen", &FindModule::intKouzaZandakaRirekiJougen, {777, 1500, 100}),
        setting<qint64>("KidoujiOpenDate", &App.KidoujiOpenDate, {2, 0, 1}),
        setting<bool>("BoolNextOpenMemo", &App.BoolNextOpenMemo, {true, false, true}),
        setting<qint64>("intAutoBackUp", &BackUpModule::intAutoBackUp, {11, 0, 1}),
        setting<S>("BFPath", &BackUpModule::FolderBackUp, {folder, other, folder}),
        setting<S>("TukaTanni", &App.TukaTanni, {S("ドル"), S("円"), S(" ")}),
        setting<bool>("Gaika", &App.Gaika, {true, false, false}),
    };
    // Uses EXPECT, so one run names every setting that was lost, with the step and the round.
    const auto check = [&](int round, const char *when) {
        for (const LoadedSetting &s : settings)
            EXPECT_EQ(s.shown(), s.expected(round)) << s.name << " after " << when << ", round " << round;
    };

    const auto putAll = [&](int round) {
        for (const LoadedSetting &s : settings)
            s.put(round);
    };
    for (int round = 0; round < 3; ++round) {
        // The second filling uses the next round's values, wrapping from 2 to 0, so the open
        // window has to drop what it showed before.
        const int next = (round + 1) % 3;
        putAll(round);
        // Opening fills every page, and the handlers store back what the
        // loaders showed.
        open();
        check(round, "the pages' load");
        // The menu command on the open window fills it again from settings
        // changed meanwhile, its handlers live this time.
        putAll(next);
        open();
        check(next, "filling the open window again");
        // Closing must store nothing of its own over the settings, and the next round needs a
        // window that is filled for the first time.
        delete SettingWindow::current();
        check(next, "closing");

        // What the window left reaches the book and comes back at login.
        App.SavePrefFile();
        // Overwrites memory before the load. In round 0 the book holds the values of round 1 and
        // memory gets those of round 2, so a setting that the load passed over would keep its
        // value of round 2.
        putAll((round + 2) % 3);
        ASSERT_TRUE(Settings::LoadBookSettings([] {}));
        check(next, "saving and loading the book's settings");
    }
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(SettingWindowTest, PeriodPreviewAndWeekStart)
{
    struct Case {
        // Above 0, a closing day d makes a month run from day d + 1 to day d of the next, so the
        // year ends in the month after the closing month: day 20 with month 3 gives 21 April to 20
        // April. Day 0 is the month's last day, so month 3 then ends the year on 31 March.
        qint64 day, month;
        const char *monthLine, *yearLine;
    } cases[] = {
        {0, 12, "　月計：1日〜末日", "　年計：1月1日〜12月31日"},
        {25, 12, "　月計：当月26日〜翌月25日", "　年計：当年1月26日〜翌年1月25日"},
        {20, 3, "　月計：当月21日〜翌月20日", "　年計：当年4月21日〜翌年4月20日"},
        {0, 3, "　月計：1日〜末日", "　年計：当年4月1日〜翌年3月31日"},
        {0, 2, "　月計：1日〜末日", "　年計：当年3月1日〜翌年2月28日"},
    };
    for (const Case &c : cases) {
        App.SimeBi = c.day;
        App.SimeTuki = c.month;
        // A holiday rule is set on purpose: the preview still gives the plain dates, and the rule
        // must be unchanged afterwards.
        App.SimeDoniti = 3;
        const QString text = SettingWindow::PeriodPreview();
        // The lines are parted by a carriage return, and one follows the last line too.
        EXPECT_EQ(text, QStringLiteral("集計期間（参考）\r") + QString::fromUtf8(c.monthLine) + u'\r' +
                            QString::fromUtf8(c.yearLine) + u'\r');
        EXPECT_EQ(App.SimeDoniti, 3);
    }
    // A leap year next: 2023's year ends on 29 February 2024.
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2023, 5, 1), QTime(9, 0))));
    App.SimeBi = 0;
    App.SimeTuki = 2;
    EXPECT_TRUE(SettingWindow::PeriodPreview().contains(QStringLiteral("翌年2月29日")));

    App.SimeBi = 0;
    App.SimeTuki = 12;
    SettingWindow &w = open();
    // Row r stores r + 2, wrapping at the end: row 0 stores 2, row 5 stores 7 and row 6 stores 1.
    const struct {
        int row;
        qint64 stored;
    } weekdays[] = {{0, 2}, {5, 7}, {6, 1}};
    for (const auto &d : weekdays) {
        w.PMKaisiYoubi->setListIndex(d.row);
        EXPECT_EQ(App.KaisiYoubi, d.stored);
    }
    // Row 24 is day 25 and row 2 is month 3. The year then begins on 26 April, the day after the
    // closing day in the month after the closing month.
    w.shimebiPopupMenu->setListIndex(24);
    w.shimeTukiPopupMenu->setListIndex(2);
    EXPECT_EQ(App.SimeBi, 25);
    EXPECT_EQ(App.SimeTuki, 3);
    EXPECT_TRUE(w.KaisiBiSt->text().contains(QStringLiteral("当年4月26日")));
    // By the count of the rows before it this would be day 29, but the row stores 0, the month's
    // end.
    w.shimebiPopupMenu->setListIndex(28);
    EXPECT_EQ(App.SimeBi, 0);
    // With a popup lacking its row nothing is stored.
    w.shimeTukiPopupMenu->setListIndex(-1);
    // Row 0 would store day 1. With no closing month selected the day is not taken either, so the
    // earlier 0 remains.
    w.shimebiPopupMenu->setListIndex(0);
    EXPECT_EQ(App.SimeBi, 0);
}

TEST_F(SettingWindowTest, HistoryCapCountsAndLayouts)
{
    const struct {
        const char *text;
        // The leading whole number counts, so "1234.9" gives 1234 and "500件" gives 500. The result
        // is held between 100 and 9999, and a text without a number ends at 100.
        qint64 cap;
    } caps[] = {{"50", 100}, {"abc", 100}, {"", 100}, {"20000", 9999}, {"1234.9", 1234}, {"500件", 500}};
    SettingWindow &w = open();
    for (const auto &c : caps) {
        w.TFRirekiJougen->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(FindModule::intKouzaZandakaRirekiJougen, c.cap) << c.text;
        // The field keeps what was typed, although the stored cap differs. Writing the cap back
        // would disturb someone who has typed "50" on the way to "500".
        EXPECT_EQ(w.TFRirekiJougen->text(), QString::fromUtf8(c.text));
    }
    // The counts in these popups start at 4, so row 8 stores 12 and row 46 stores 50.
    w.PMZandakaKaisuu[3]->setListIndex(8);
    EXPECT_EQ(App.ZanGraphKaisu[3], 12);
    w.PMZandakaKaisuu[1]->setListIndex(46);
    EXPECT_EQ(App.ZanGraphKaisu[1], 50);
    w.RBZanSuii[2]->setChecked(true);
    EXPECT_EQ(App.ZandakaOresenGraphKankaku, 2);

    w.PMOpenZanEn->setListIndex(8);
    EXPECT_EQ(App.ZandakaEnGraphRayout, 9);
    // isHidden asks for the widget's own flag. isVisible would also be false simply because the
    // graph page is not the one on display.
    EXPECT_TRUE(w.lblEngraphRayout->isHidden());
    EXPECT_FALSE(w.CanvasTaisyaku->isHidden());
    w.PMOpenZanEn->setListIndex(5);
    EXPECT_EQ(App.ZandakaEnGraphRayout, 6);
    EXPECT_TRUE(w.CanvasTaisyaku->isHidden());
    EXPECT_EQ(w.lblEngraphRayout->text(), QStringLiteral("☰○\n☰○"));
}

TEST_F(SettingWindowTest, TheBreakdownLayoutPictureSitsInsideItsGroupForEveryLayout)
{
    SettingWindow &w = open();
    w.ToolItems[4]->trigger(); // the graph page
    // Moves a rectangle from a widget's own coordinates to the window's, so that a group and a
    // picture nested at different depths can be compared.
    const auto inWindow = [&w](const QWidget *c, const QRect &r) { return r.translated(c->mapTo(&w, QPoint())); };
    // Inside the group's frame, below its title.
    const QRect group = inWindow(w.GroupBox22, w.GroupBox22->contentsRect());
    ASSERT_TRUE(w.rect().contains(group));
    for (int row = 0; row < w.PMOpenZanEn->ListCount(); ++row) {
        SCOPED_TRACE(w.PMOpenZanEn->List(row).toStdString());
        w.PMOpenZanEn->setListIndex(row);
        // The square layout has a picture; the others a line of marks.
        QLabel *picture = row == 8 ? w.CanvasTaisyaku : w.lblEngraphRayout;
        // Had the wrong one of the two labels been shown, its stale geometry could still pass the
        // checks below, so this one stops the test.
        ASSERT_FALSE(picture->isHidden());
        const QRect r = inWindow(picture, picture->rect());
        EXPECT_TRUE(w.rect().contains(r));
        EXPECT_TRUE(group.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " in "
                                       << group.x() << "," << group.y() << " " << group.width() << "x"
                                       << group.height();
        if (row == 8)
            continue;
        // The vertical layouts show their marks on two lines, whole.
        const bool vertical = w.PMOpenZanEn->List(row).contains(QStringLiteral("(縦)"));
        // A label starts a new line at a line feed, not at a carriage return, so two rows of marks
        // need the former and none of the latter.
        EXPECT_FALSE(picture->text().contains(u'\r'));
        EXPECT_EQ(picture->text().contains(u'\n'), vertical);
        // A label lower than its size hint would cut off the second line of marks.
        EXPECT_GE(picture->height(), picture->sizeHint().height());
    }
}

TEST_F(SettingWindowTest, BackupModesAndFolder)
{
    QString chosen = QDir::tempPath();
    // Stands in for the folder dialog: it names the folder at once, as a user's choice would.
    SettingHooks::SetBackupFolder = [&] { BackUpModule::FolderBackUp = chosen; };
    SettingWindow &w = open();
    EXPECT_EQ(w.LblBUFolder->text(), QStringLiteral("未設定"));
    EXPECT_EQ(w.BtnBackupFolder->text(), QStringLiteral("フォルダ選択"));
    EXPECT_FALSE(w.BtnOpenBUFolder->isEnabled());
    EXPECT_FALSE(w.CBAutoDelete->isEnabled());

    // No folder yet: the message, then the folder choice.
    w.CBAoutBackup->setChecked(true);
    // One message before the choice. The mode becomes 1 because a folder is set by the time the
    // choice returns.
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(BackUpModule::FolderBackUp, chosen);
    EXPECT_EQ(BackUpModule::intAutoBackUp, 1);
    w.CBAutoDelete->setChecked(true);
    EXPECT_EQ(BackUpModule::intAutoBackUp, 11);
    // Turning backup off stores 0 yet leaves the deletion box ticked and greyed. Ticking backup
    // again therefore brings back 11 without a second choice.
    w.CBAoutBackup->setChecked(false);
    EXPECT_EQ(BackUpModule::intAutoBackUp, 0);
    EXPECT_TRUE(w.CBAutoDelete->isChecked());
    EXPECT_FALSE(w.CBAutoDelete->isEnabled());
    w.CBAoutBackup->setChecked(true);
    EXPECT_EQ(BackUpModule::intAutoBackUp, 11);

    w.BtnOpenBUFolder->click();
    ASSERT_EQ(Platform::openedUrls().size(), 1);
    EXPECT_EQ(Platform::openedUrls().first(), QUrl::fromLocalFile(chosen));
}

TEST_F(SettingWindowTest, BackupModeIsNotStoredWhileThePageLoads)
{
    BackUpModule::FolderBackUp = QDir::tempPath();
    BackUpModule::intAutoBackUp = 7; // a value no pair of boxes gives
    SettingWindow &w = open();
    ASSERT_FALSE(w.BLoadABUSettei) << "open once filled";

    // While the flag is up, no change of either box stores the mode.
    w.BLoadABUSettei = true;
    // setChecked signals only when the state changes, so the steps tick and untick the boxes in
    // turn to make the handlers run. The last step calls the storing method directly, past both
    // boxes.
    const std::function<void()> changes[] = {
        [&] { w.CBAoutBackup->setChecked(true); },
        [&] { w.CBAutoDelete->setChecked(true); },
        [&] { w.CBAutoDelete->setChecked(false); },
        [&] { w.CBAoutBackup->setChecked(false); },
        [&] { w.SaveAutoBackUp(); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        EXPECT_EQ(BackUpModule::intAutoBackUp, 7) << i;
    }
    w.BLoadABUSettei = false;
    w.CBAoutBackup->setChecked(true);
    EXPECT_EQ(BackUpModule::intAutoBackUp, 1);
    delete SettingWindow::current();

    // A stored 11 is never replaced while the page fills, not even for the
    // moment between ticking the first box and the second.
    BackUpModule::intAutoBackUp = 11;
    QList<qint64> seen;
    // instance() hands over the window before Open() fills it, so the boxes can be watched during
    // the filling. Qt calls slots in the order they were connected, so these run after any handler
    // the window connected while it was made, and record what that handler left.
    SettingWindow &fresh = SettingWindow::instance();
    for (QCheckBox *box : {fresh.CBAoutBackup, fresh.CBAutoDelete})
        QObject::connect(box, &QCheckBox::toggled, [&seen] { seen << BackUpModule::intAutoBackUp; });
    ASSERT_EQ(SettingWindow::Open(), &fresh);
    // One entry for each box. A store made between the two ticks would have left 1 as the first
    // entry.
    EXPECT_EQ(seen, (QList<qint64>{11, 11}));
    EXPECT_EQ(BackUpModule::intAutoBackUp, 11);
    EXPECT_TRUE(fresh.CBAoutBackup->isChecked());
    EXPECT_TRUE(fresh.CBAutoDelete->isChecked());
    EXPECT_TRUE(fresh.CBAutoDelete->isEnabled());
}

TEST_F(SettingWindowTest, CurrencyUnitIsStoredAtOnce)
{
    SettingWindow &w = open();
    Kit::Script::begin();
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("ドル"), QStringLiteral("OK")));
    w.PBTukaHenkou->click();
    // The second dialog is cancelled, so the unit taken from the first has to stay in memory, in
    // the book and on the page.
    Kit::Script::push(Kit::Script::press(QStringLiteral("Cancel")));
    w.PBTukaHenkou->click();
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_EQ(App.TukaTanni, QStringLiteral("ドル"));
    // Read from the book with no SavePrefFile call in the test, so it was the button's own handler
    // that stored the unit.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'TukaTanni'")).toString(),
              QStringLiteral("ドル"));
    EXPECT_EQ(w.lblTuka->text(), QStringLiteral("通貨単位：ドル"));
}

TEST_F(SettingWindowTest, SubUnitSwitchAsksThenRescales)
{
    execBook(QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku) "
                            "VALUES (1, 20240105, 4, 1, 1980, 1, 1, 1980)"));
    SettingWindow &w = open();
    // Neither answer is a yes. Both clicks ask their question, and the amounts and the mode stay
    // as they were.
    Platform::scriptedQuestionAnswers() = {2, -1};
    w.PBSyousuuHenkou->click();
    w.PBSyousuuHenkou->click();
    EXPECT_FALSE(App.Gaika);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData")).toLongLong(), 1980);
    ASSERT_EQ(Platform::recordedQuestions().size(), 2);
    EXPECT_TRUE(Platform::recordedQuestions().first().message.startsWith(QStringLiteral("■補助単位：【無】→【有】\r")));

    Platform::scriptedQuestionAnswers() = {1};
    w.PBSyousuuHenkou->click();
    EXPECT_TRUE(App.Gaika);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KasikataKingaku FROM VededData")).toLongLong(), 198000);
    EXPECT_EQ(w.lblSyosuu->text(), QStringLiteral("補助単位：有"));
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message,
              QStringLiteral("補助単位を使用するための切り替え処理が完了しました。\r"));

    Platform::recordedMessages().clear();
    // The switch back now fails at the opening balances. The entries must still read 198000
    // whichever table is written first, which holds only if the whole switch is undone together.
    execBook(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Sisan BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    Platform::scriptedQuestionAnswers() = {1};
    w.PBSyousuuHenkou->click();
    EXPECT_TRUE(App.Gaika);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KasikataKingaku FROM VededData")).toLongLong(), 198000);
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message,
              QStringLiteral("補助単位の切り替えができませんでした。金額は変更していません。\r") +
                  TriggerRefused(QStringLiteral("locked")));
}

// A book whose totals could pass 64 bits once in hundredths stays as it is,
// and the switch says why: 10,000 incomes at the switch's limit, or 800
// standard budgets at it, which the yearly budget page adds for each of the
// twelve months.
TEST_F(SettingWindowTest, SubUnitSwitchRefusesTotalsTooLargeForHundredths)
{
    // The recursive part adds rows while i is below the bound number, so n runs from 1 to exactly
    // that number and one statement fills the table.
    const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    const struct {
        const char *name;
        QString fill;
        // In hundredths each amount is nearly 10^15, and a signed 64-bit number ends near 9.22 ×
        // 10^18. 10,000 entries come to about 10^19. 800 budgets alone would fit, at 8 × 10^17,
        // but over twelve months they make 9.6 × 10^18.
        qint64 count;
    } cases[] = {
        {"incomes",
         rows + QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                               "KasikataKanjo, KasikataKamokuID, KasikataKingaku) "
                               "SELECT 20240105, 1, 1, 9999999999999, 3, 1, 9999999999999 FROM n"),
         10000},
        {"standard-budgets",
         rows + QStringLiteral("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) "
                               "SELECT 100 + i, '費目' || i, 0, 9999999999999, 100 + i, 0 FROM n"),
         800},
    };
    SettingWindow &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        execBook(QStringLiteral("DELETE FROM VededData"));
        // The added budgets have IDs from 101 up, so this clears the case before and leaves the
        // lower IDs alone.
        execBook(QStringLiteral("DELETE FROM Hiyo WHERE HiyoID > 100"));
        execBook(c.fill, {c.count});
        // Counts the rows that still hold the exact amount, so one rescaled row lowers a count.
        // The IFNULL matters: joining a NULL mode would make the whole text NULL, and before and
        // after would then agree whatever had happened.
        const auto fingerprint = [] {
            return bookValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM VededData WHERE KasikataKingaku = "
                                            "9999999999999) || '/' || (SELECT COUNT(*) FROM Hiyo WHERE Yosan = "
                                            "9999999999999) || '/' || IFNULL((SELECT PrefValue FROM Prefs WHERE "
                                            "PrefKey = 'Gaika'), '-')"))
                .toString();
        };
        const QString before = fingerprint();
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers() = {1};
        w.PBSyousuuHenkou->click();
        EXPECT_FALSE(App.Gaika);
        EXPECT_EQ(w.lblSyosuu->text(), QStringLiteral("補助単位：無"));
        EXPECT_EQ(fingerprint(), before);
        ASSERT_EQ(Platform::recordedMessages().size(), 1);
        EXPECT_EQ(Platform::recordedMessages().first().message,
                  QStringLiteral("金額の合計が大きすぎるため補助単位を使用するように切り替えられません。"));
    }
}

TEST_F(SettingWindowTest, AppearanceSizesFontsAndOwnColours)
{
    // 11 is neither the 10 that row 0 stores nor the 12 of row 1. The page shows it as 小 and
    // leaves the number alone until a row is chosen.
    AppearanceModule::MainSize = 11;
    AppearanceModule::MainFont = QStringLiteral("noto sans");
    SettingWindow &w = open();
    EXPECT_EQ(w.CmbBxSelSize->Text(), QStringLiteral("小"));
    EXPECT_EQ(AppearanceModule::MainSize, 11);
    w.CmbBxSelSize->setListIndex(1);
    EXPECT_EQ(AppearanceModule::MainSize, 12);
    w.CmbBxSelSize->setListIndex(0);
    EXPECT_EQ(AppearanceModule::MainSize, 10);

    // Three names, two of them differing just in case, replace the machine's fonts, so the rows
    // and the match are the same everywhere.
    SettingWindow::installedFonts = [] {
        return QStringList{QStringLiteral("Alpha"), QStringLiteral("Noto Sans"), QStringLiteral("NOTO SANS")};
    };
    w.PMSelFont_MouseDown();
    // The three fonts follow two rows of the list's own, so "Noto Sans" is row 3 and "NOTO SANS"
    // row 4.
    EXPECT_EQ(w.PMSelFont->ListCount(), 5);
    EXPECT_EQ(w.PMSelFont->ListIndex(), 4); // case ignored, the later match wins
    EXPECT_EQ(AppearanceModule::MainFont, QStringLiteral("NOTO SANS"));
    AppearanceModule::MainFont = QStringLiteral("Missing");
    // From here w refers to a destroyed window, and the test goes on with w2. A font that is not
    // in the list falls back to System, in the popup and in the setting alike.
    delete SettingWindow::current();
    SettingWindow &w2 = open();
    w2.PMSelFont_MouseDown();
    EXPECT_EQ(w2.PMSelFont->Text(), QStringLiteral("System"));
    EXPECT_EQ(AppearanceModule::MainFont, QStringLiteral("System"));

    // Own colours never chosen start from the light palette, not black.
    for (QColor *c : {&AppearanceModule::OptNenIriMojiColor, &AppearanceModule::OptNenDeMojiColor,
                      &AppearanceModule::OptNenZanMojiColor, &AppearanceModule::OptMainFontColor,
                      &AppearanceModule::OptMainBackColor})
        *c = QColor(Qt::black);
    App.BoolSetColor = false;
    w2.CBColor->setChecked(true);
    EXPECT_TRUE(App.BoolSetColor);
    EXPECT_NE(AppearanceModule::OptMainBackColor.rgb(), QColor(Qt::black).rgb());
    // Being other than black is not enough: text and background must also differ, or the page
    // could not be read.
    EXPECT_NE(AppearanceModule::OptMainBackColor.rgb(), AppearanceModule::OptMainFontColor.rgb());

    QString prompt;
    // Takes the place of the colour dialog: returning true accepts the colour written to chosen,
    // and the kept prompt shows which colour was asked for.
    SettingWindow::pickColor = [&](const QString &p, const QColor &, QColor &chosen) {
        prompt = p;
        chosen = QColor(10, 20, 30);
        return true;
    };
    w2.ColorMark_MouseDown(0);
    EXPECT_EQ(prompt, QStringLiteral("収入文字色を選択してください。"));
    EXPECT_EQ(AppearanceModule::OptNenIriMojiColor, QColor(10, 20, 30));
    // In the dark look a click on a colour mark opens no dialog. The prompt is cleared first, so
    // that its staying empty proves this.
    Platform::setDarkAppearanceOverride([] { return true; });
    prompt.clear();
    w2.ColorMark_MouseDown(1);
    EXPECT_TRUE(prompt.isEmpty());
    App.BoolSetColor = false;
}

TEST_F(SettingWindowTest, DayPageCustomButtonsAndHeadingStyle)
{
    for (int row = 0; row < 15; ++row) {
        // Codes and rows must convert both ways. A row with a negative code has no function behind
        // it, and that code must lead back to no row.
        const qint64 code = SettingWindow::OpenBtnCode(row);
        if (code < 0)
            EXPECT_EQ(SettingWindow::OpenBtnRow(code), -1);
        else
            EXPECT_EQ(SettingWindow::OpenBtnRow(code), row) << row;
    }
    // The argument is a code, not a row: no row carries code 12.
    EXPECT_EQ(SettingWindow::OpenBtnRow(12), -1);

    SettingWindow &w = open();
    // Row 13 stores code 4, so the position in the popup cannot be used as the code.
    w.openBtnPopupMenu[0]->setListIndex(13);
    EXPECT_EQ(App.intOpenBtn[0], 4);
    w.openBtnTextField[2]->setText(QStringLiteral("AB"));
    EXPECT_EQ(App.strOpenBtn[2], QStringLiteral("A"));
    w.openBtnTextField[2]->setText(QString::fromUtf8("\xF0\x9F\x98\x80x")); // one character beyond the BMP
    // In a QString this character takes two units. Cutting the text to one unit would keep half of
    // it, so the limit has to count characters.
    EXPECT_EQ(App.strOpenBtn[2], QString::fromUtf8("\xF0\x9F\x98\x80"));
    w.openBtnTextField[2]->clear();
    EXPECT_EQ(App.strOpenBtn[2], QString());

    // Row 1 greys the three custom buttons' popups and fields and the help box, and row 0 brings
    // them back.
    w.PMKanso->setListIndex(1);
    EXPECT_EQ(App.intMidasiKakusu, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(w.openBtnPopupMenu[i]->isEnabled());
        EXPECT_FALSE(w.openBtnTextField[i]->isEnabled());
    }
    EXPECT_FALSE(w.helpCheckBox->isEnabled());
    w.PMKanso->setListIndex(0);
    EXPECT_TRUE(w.helpCheckBox->isEnabled());

    w.CBZanHidari->setChecked(false);
    EXPECT_EQ(App.intMainRayout, 2);
    // Switching the diary off stores 2 and greys the choice of its place, which has no meaning
    // without a diary.
    w.CBNikki->setChecked(false);
    EXPECT_EQ(App.intNikkiHyoji, 2);
    EXPECT_FALSE(w.CBNikkiSita->isEnabled());
    w.CBNikki->setChecked(true);
    EXPECT_TRUE(w.CBNikkiSita->isEnabled());

    // Set after the window was filled: the arrows work on the global itself, so the count starts
    // from the standard place.
    AppearanceModule::HidukeJouge = 0;
    w.UpDwnArwHidukeUp->click();
    w.UpDwnArwHidukeUp->click();
    EXPECT_EQ(w.lblHidukeIti->text(), QStringLiteral("月日位置調整：↑2"));
    // Two steps up and five down end three below the standard, which shows that one signed number
    // serves both directions.
    for (int i = 0; i < 5; ++i)
        w.UpDwnArwHidukeDown->click();
    EXPECT_EQ(w.lblHidukeIti->text(), QStringLiteral("月日位置調整：↓3"));
    w.UpDwnArwHiduke_KeyUp(Qt::Key_Space);
    EXPECT_EQ(w.lblHidukeIti->text(), QStringLiteral("月日位置調整：標準"));

    // Row 0 stores 5, while row 4 stores its own number.
    w.PMShiftYajirusi->setListIndex(0);
    EXPECT_EQ(App.SelInterval, 5);
    w.PMShiftYajirusi->setListIndex(4);
    EXPECT_EQ(App.SelInterval, 4);
}

// A book holding an amount stored as no whole number: the sub-unit switch is
// refused either way with its message, the book untouched.
TEST_F(SettingWindowTest, SubUnitSwitchRefusesAnAmountStoredAsNoWholeNumberEitherWay)
{
    // The amounts of an entry and of the purse's opening, each with its type,
    // and the stored mode.
    const auto book = [] {
        // typeof and quote keep apart values that would read alike as text: a sound entry gives
        // "integer:1980/integer:1980". A conversion of the stored type would therefore show even
        // where the figure stayed the same.
        return bookValue(QStringLiteral("SELECT (SELECT group_concat(typeof(KarikataKingaku) || ':' || "
                                        "quote(KarikataKingaku) || '/' || typeof(KasikataKingaku) || ':' || "
                                        "quote(KasikataKingaku)) FROM VededData) || '|' || (SELECT "
                                        "quote(KaisiZandaka) FROM Sisan WHERE SisanID = 1) || '|' || "
                                        "IFNULL((SELECT PrefValue FROM Prefs WHERE PrefKey = 'Gaika'), '-')"))
            .toString();
    };
    // An opening balance of 0 stays 0 when multiplied or divided by 100. With 10000 a switch that
    // got as far as this table would be seen.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
    const struct {
        QVariant amount;
        bool gaika;
        QString message;
    } cases[] = {
        {600.5, false,
         QStringLiteral("整数でない金額が保存されているため補助単位を使用するように切り替えられません。")},
        {operationDB::TextParam(QStringLiteral("abc")), false,
         QStringLiteral("整数でない金額が保存されているため補助単位を使用するように切り替えられません。")},
        {600.5, true,
         QStringLiteral("整数でない金額が保存されているため補助単位を使用しないように切り替えられません。")},
        {operationDB::TextParam(QStringLiteral("abc")), true,
         QStringLiteral("整数でない金額が保存されているため補助単位を使用しないように切り替えられません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount.toString().toStdString() + (c.gaika ? ", switching off" : ", switching on"));
        execBook(QStringLiteral("DELETE FROM VededData"));
        // The sound entry comes first, so a switch that changed rows until it met the odd amount
        // would leave a trace in it.
        execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku) "
                                "VALUES (20240515, 4, 1, 1980, 1, 1, 1980), (20240515, 4, 1, ?, 1, 1, ?)"),
                 {c.amount, c.amount});
        // Set before the window is opened again, because the label and the direction of the switch
        // follow from it.
        App.Gaika = c.gaika;
        delete SettingWindow::current();
        SettingWindow &w = open();
        const QString label = w.lblSyosuu->text();
        const QString before = book();
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers() = {1};

        w.PBSyousuuHenkou->click();
        EXPECT_EQ(App.Gaika, c.gaika);
        EXPECT_EQ(w.lblSyosuu->text(), label);
        EXPECT_EQ(book(), before);
        // Comparing the whole list proves one box and no second. The wording follows the
        // direction: 使用する when switching on, 使用しない when switching off.
        EXPECT_EQ(shownMessages(), QStringList{c.message});
    }
}

} // namespace

// In a dark desktop palette, whose greyed text is a dim grey, every greyed
// caption and check box of the pages reads at 4.5:1 on the window, and each
// toolbar picture at 3:1 on its button.
TEST_F(SettingWindowTest, GreyedCaptionsAndToolbarPicturesReadInTheDarkLook)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette kept = QApplication::palette();
    QPalette desktop = SelectionContrast::darkPalette();
    // Captions, texts and buttons are drawn with different roles, so all three get the dim grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        desktop.setColor(QPalette::Disabled, role, QColor(0x62, 0x6C, 0x76));
    // The palette and the dark look are both in place before the window opens, so that it chooses
    // its colours under them.
    QApplication::setPalette(desktop);
    Platform::setDarkAppearanceOverride([] { return true; });
    BackUpModule::intAutoBackUp = 0; // the auto-delete box stays greyed

    SettingWindow &w = open();
    const QRgb back = AppearanceModule::MainBackColor.rgb();
    int measured = 0;
    for (int page = 1; page <= 6; ++page) {
        w.ToolItems[page - 1]->trigger();
        // Each page has to be brought to the front before it is drawn, since the stack shows one
        // page at a time.
        const QImage img = w.grab().toImage();
        QWidget *shown = w.PPSetting->currentWidget();
        for (QWidget *c : shown->findChildren<QWidget *>()) {
            // isVisibleTo asks whether the widget would be seen if the window were, which leaves
            // out controls hidden on the page itself.
            if (c->isEnabled() || !c->isVisibleTo(&w))
                continue;
            QRect area;
            if (auto *l = qobject_cast<QLabel *>(c); l && !l->text().isEmpty())
                area = l->rect();
            else if (auto *b = qobject_cast<QCheckBox *>(c)) {
                QStyleOptionButton opt;
                opt.initFrom(b);
                // Limits the area to the caption. The box and its tick would otherwise be measured
                // and could hide a caption that is too faint.
                area = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
            }
            // The area stays empty for other kinds of widget and for labels without text, which
            // have no caption to measure.
            if (area.isEmpty())
                continue;
            ++measured;
            // Smoothed letters have many pixels between ink and background, so the strongest
            // contrast in the area stands for the ink.
            const double contrast =
                SelectionContrast::strongest(img, area.translated(c->mapTo(&w, QPoint(0, 0))), back);
            EXPECT_GE(contrast, 4.5) << "page " << page << " " << c->objectName().toStdString() << " "
                                     << c->metaObject()->className();
        }
    }
    // Guards the loop itself: if nothing were greyed or visible, it would pass without having
    // measured a caption.
    EXPECT_GE(measured, 8);

    const QImage bar = w.SettingWinToolbar1->grab().toImage();
    for (QAction *a : w.ToolItems) {
        const QRect b = w.SettingWinToolbar1->widgetForAction(a)->geometry();
        // The strip is 24 pixels wide about the button's centre and 26 high from just below its
        // top, which aims at the picture above the action's text.
        const int left = b.center().x() - 12;
        // The background is taken from the button's own corner, because the chosen page's button
        // may be drawn on a different colour from the others.
        const QRgb under = bar.pixel(b.left() + 2, b.top() + 2);
        EXPECT_GE(SelectionContrast::strongest(bar, QRect(left, b.top() + 1, 24, 26), under), 3.0)
            << a->text().toStdString();
    }
    QApplication::setPalette(kept);
}
