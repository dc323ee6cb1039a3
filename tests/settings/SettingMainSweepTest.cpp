// 一般設定's controls that make the open day page count its balances again or
// lay its panes out again, with each read of the book failing once in turn:
// the setting is taken, and the balances are the intact run's, or said once,
// a list that could not be read is left empty or shows 計算不能.
#include <QCheckBox>
#include <QToolButton>
#include <functional>
#include <memory>

#include "main/MainWindowFixture.h"
#include "support/FailingReads.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/kit/PopupMenu.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"

namespace {

class SettingMainSweepTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.TukaTanni = QStringLiteral("円");
        SettingsInstall::install();
        addEntry(QStringLiteral("20240510"), 1, 1, 5000, 3, 1, QStringLiteral("給料"));
        addEntry(QStringLiteral("20240512"), 4, 1, 700, 1, 1, QStringLiteral("昼"));
        addEntry(QStringLiteral("20240513"), 4, 2, 1200, 2, 1, QStringLiteral("電気"));
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        if (SettingWindow *w = SettingWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(SettingMainSweepTest, TheBalanceAndLayoutControlsCountTheBalancesAgainOrSayOnce)
{
    MainWindow &mw = openMain();
    using S = SettingWindow;
    const struct {
        const char *name;
        std::function<void(S &)> use;
        std::function<QString()> setting;
    } cases[] = {
        {"現在高表示", [](S &w) { w.CBGenzaidakaHyoji->click(); },
         [] { return QString::number(App.intGenzaidakaHyoji); }},
        {"残高のチェックボックス", [](S &w) { w.CBZandakaRadioBtn->click(); },
         [] { return QString::number(App.BoolMainZandakaRadioBtn); }},
        {"簡素表示", [](S &w) { w.PMKanso->setListIndex(w.PMKanso->ListIndex() == 1 ? 2 : 1); },
         [] { return QString::number(App.intMidasiKakusu); }},
        {"残高を左に", [](S &w) { w.CBZanHidari->click(); }, [] { return QString::number(App.intMainRayout); }},
        {"日記欄表示", [](S &w) { w.CBNikki->click(); }, [] { return QString::number(App.intNikkiHyoji); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each run starts from the factory settings of the page.
        const qint64 genzai = App.intGenzaidakaHyoji, kanso = App.intMidasiKakusu, rayout = App.intMainRayout,
                     nikki = App.intNikkiHyoji;
        const bool radio = App.BoolMainZandakaRadioBtn;
        ReadSweep::Command cmd;
        cmd.setUp = [&] {
            App.intGenzaidakaHyoji = genzai;
            App.BoolMainZandakaRadioBtn = radio;
            App.intMidasiKakusu = kanso;
            App.intMainRayout = rayout;
            App.intNikkiHyoji = nikki;
            showPage(mw, DateValue(2024, 5, 15));
            mw.CalkZandaka();
            mw.SizeAnbun();
            SettingWindow::Open();
        };
        cmd.run = [&c] {
            SettingWindow *w = SettingWindow::current();
            ASSERT_TRUE(w);
            c.use(*w);
        };
        const auto shown = [&mw, &c] {
            return c.setting() + QStringLiteral("\n/\n") + mw.LblZandaka->text() + QStringLiteral("\n/\n") +
                   listedCells(mw.ZanListBox) + QStringLiteral("\n/\n") + listedCells(mw.ZanRBListBox);
        };
        auto intact = std::make_shared<QString>();
        cmd.nothing = shown;
        cmd.result = [shown, intact] {
            const QString r = shown();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        cmd.tearDown = [] {
            if (SettingWindow *w = SettingWindow::current())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // The setting taken; a list of balances that could not be read is
        // empty, or its figures 計算不能, said once.
        cmd.alsoSound = [intact](const QString &r, const QStringList &boxes) {
            if (boxes.size() != 1)
                return false;
            const QStringList got = r.split(QStringLiteral("\n/\n")), want = intact->split(QStringLiteral("\n/\n"));
            if (got.size() != want.size() || got.first() != want.first())
                return false;
            for (qsizetype i = 2; i < got.size(); ++i)
                if (got[i] != want[i] && !got[i].isEmpty() && !cellsOrUncounted(got[i], want[i], true))
                    return false;
            return true;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
    }
}

// The look of the day page (its font, its size, the height of its date, the
// diary below the lists) lays the page out again: with each read failing
// once in turn the setting is taken and the page shows the intact run's
// balances and lists, or says once that they could not be read.
TEST_F(SettingMainSweepTest, TheLookOfTheDayPageIsTakenAndItsBalancesShownOrSaidOnce)
{
    MainWindow &mw = openMain();
    using S = SettingWindow;
    namespace AM = AppearanceModule;
    const struct {
        const char *name;
        std::function<void(S &)> use;
        std::function<QString()> setting;
    } cases[] = {
        {"書体",
         [](S &w) {
             if (w.PMSelFont->ListCount() < 2)
                 w.PMSelFont->AddRow(QStringLiteral("Serif"));
             w.PMSelFont->setListIndex(int(w.PMSelFont->ListCount()) - 1);
         },
         [] { return AM::MainFont; }},
        {"文字の大きさ", [](S &w) { w.CmbBxSelSize->setListIndex(w.CmbBxSelSize->ListIndex() == 2 ? 0 : 2); },
         [] { return QString::number(AM::MainSize); }},
        {"月日位置を上へ", [](S &w) { w.UpDwnArwHidukeUp->click(); }, [] { return QString::number(AM::HidukeJouge); }},
        {"月日位置を下へ", [](S &w) { w.UpDwnArwHidukeDown->click(); },
         [] { return QString::number(AM::HidukeJouge); }},
        {"日記を下に", [](S &w) { w.CBNikkiSita->click(); }, [] { return QString::number(App.intNikkiHyoji); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString font = AM::MainFont;
        const qint64 size = AM::MainSize, jouge = AM::HidukeJouge, nikki = App.intNikkiHyoji;
        ReadSweep::Command cmd;
        cmd.setUp = [&] {
            AM::MainFont = font;
            AM::MainSize = size;
            AM::HidukeJouge = jouge;
            App.intNikkiHyoji = nikki;
            // With the balances' check boxes the list is tall enough for the
            // diary to go beside it, so that its place can be chosen.
            App.BoolMainZandakaRadioBtn = true;
            showPage(mw, DateValue(2024, 5, 15));
            mw.CalkZandaka();
            mw.SizeAnbun();
            SettingWindow::Open();
            SettingWindow *w = SettingWindow::current();
            ASSERT_TRUE(w);
            if (!w->CBNikki->isChecked())
                w->CBNikki->click();
        };
        cmd.run = [&c] {
            SettingWindow *w = SettingWindow::current();
            ASSERT_TRUE(w);
            c.use(*w);
        };
        const auto shown = [&mw, &c] {
            return c.setting() + QStringLiteral("\n/\n") + mw.LblZandaka->text() + QStringLiteral("\n/\n") +
                   listedCells(mw.ZanListBox) + QStringLiteral("\n/\n") + listedCells(mw.BrauzHyojiListBox);
        };
        auto intact = std::make_shared<QString>();
        cmd.nothing = shown;
        cmd.result = [shown, intact] {
            const QString r = shown();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        cmd.tearDown = [] {
            if (SettingWindow *w = SettingWindow::current())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // The setting taken, said once, and the page's lists the intact
        // run's or left empty.
        cmd.alsoSound = [intact](const QString &r, const QStringList &boxes) {
            if (boxes.size() != 1)
                return false;
            const QStringList got = r.split(QStringLiteral("\n/\n")), want = intact->split(QStringLiteral("\n/\n"));
            if (got.size() != want.size() || got.first() != want.first())
                return false;
            for (qsizetype i = 2; i < got.size(); ++i)
                if (got[i] != want[i] && !got[i].isEmpty())
                    return false;
            return true;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
    }
}
