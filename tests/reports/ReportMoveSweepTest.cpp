// The reports' moves with each of their reads failing once in turn: the
// arrows, today's label, the year and month labels' menus and the view
// buttons of the monthly, yearly and weekly reports show the other period or
// view with the intact run's cells, or said once, cells the read could not
// give shown as 計算不能, or the window closed; a click on a day of the weekly
// report turns the day page there with the typed diary stored first, or
// keeps the page and the text typed, said once.
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <functional>
#include <memory>

#include "ReportsFixture.h"
#include "storage/App.h"
#include "support/FailingReads.h"
#include "support/HeldCommit.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

class ReportMoveSweepTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        showItems(2, 1);
        DateModule::NowPagedate = DateValue(2024, 5, 15);
        addEntry("20240412", 4, 1, 700, 1, 1, "四月の昼");
        addEntry("20240512", 4, 1, 300, 1, 1, "昼");
        addEntry("20240513", 4, 2, 1200, 2, 1, "電気");
        addEntry("20240514", 1, 1, 5000, 3, 1, "給料");
        addEntry("20240605", 4, 2, 1500, 2, 1, "六月の電気");
        addEntry("20230520", 4, 1, 900, 1, 1, "去年の昼");
        execBook(QStringLiteral("INSERT INTO Yosan VALUES (2024, 5, 1, 1500)"));
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        ReportsTest::TearDown();
    }
    static void closeReports()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class W> static W *shown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<W *>(w); r && r->isVisible())
                return r;
        return nullptr;
    }
    // A right click's menu built, and its entry whose caption holds text
    // chosen.
    static void choose(const std::function<bool(QMenu &)> &build, const std::function<bool(QAction *)> &act,
                       const QString &text)
    {
        QMenu menu;
        if (!build(menu))
            return;
        for (QAction *a : menu.actions())
            if (!a->isSeparator() && a->text().contains(text)) {
                act(a);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
    // A move's command: the window's text after it is the intact run's, or
    // said once, the same with some cells 計算不能, or no window.
    static ReadSweep::Command move(std::function<void()> open, std::function<void()> press,
                                   std::function<QString()> shownText)
    {
        ReadSweep::Command c;
        auto intact = std::make_shared<QString>();
        c.setUp = std::move(open);
        c.run = std::move(press);
        c.result = [shownText, intact] {
            const QString r = shownText();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        c.tearDown = closeReports;
        auto before = std::make_shared<QString>();
        c.nothing = [shownText, before] { return *before = shownText(); };
        c.alsoSound = [intact, before](const QString &result, const QStringList &boxes) {
            if (boxes.size() != 1)
                return false;
            // The other period's heading with no row of its lists.
            const auto heading = [](const QString &text) {
                QStringList lines = text.split(u'\n');
                lines.removeIf([](const QString &line) { return line.isEmpty() || line.contains(u'|'); });
                return lines;
            };
            // (A view whose rows could not be read may keep the heading it had.)
            if (result == QStringLiteral("(no window)") ||
                ((heading(result) == heading(*intact) || heading(result) == heading(*before)) &&
                 !result.contains(u'|')))
                return true;
            return cellsOrUncounted(result, *intact);
        };
        return c;
    }
    static QString monthly()
    {
        const GekkeiWindow *w = shown<GekkeiWindow>();
        if (!w)
            return QStringLiteral("(no window)");
        // The lists of the page shown.
        const int page = w->TukiPagePanel->currentIndex();
        const QString lists = page == 0   ? listedCells(w->ItemsListBox) + u'\n' + listedCells(w->ContentsListBox)
                              : page == 1 ? listedCells(w->HikakuListBox)
                                          : listedCells(w->YosanLB);
        return w->windowTitle() + u'\n' + w->NenField->text() + w->TukiField->text() + u'\n' + QString::number(page) +
               u'\n' + lists;
    }
    static QString yearly()
    {
        const NenkeiWindow *w = shown<NenkeiWindow>();
        if (!w)
            return QStringLiteral("(no window)");
        // Below the lists' heading rows.
        return w->windowTitle() + u'\n' + w->infoSt1->text() + u'\n' + listedCells(w->NListBox, 1) + u'\n' +
               listedCells(w->NYosanLB, 1);
    }
    static QString weekly()
    {
        const SyuKeiWindow *w = shown<SyuKeiWindow>();
        if (!w)
            return QStringLiteral("(no window)");
        return w->windowTitle() + u'\n' + w->lblNen1->text() + u'\n' + listedCells(w->LBNikkei);
    }
};

} // namespace

TEST_F(ReportMoveSweepTest, TheMonthlyReportsMovesShowTheOtherMonthOrViewOrNothingSaidOnce)
{
    using G = GekkeiWindow;
    const auto w = [] { return shown<G>(); };
    const struct {
        const char *name;
        int view; // the view the window opens on
        std::function<void(G &)> press;
        const char *shows;
    } cases[] = {
        {"◀", 0, [](G &g) { g.MButton_MouseDown(0, Kit::Press{}); }, "四月の昼"},
        {"▶", 0, [](G &g) { g.MButton_MouseDown(2, Kit::Press{}); }, "2024年6月"},
        {"●", 0, [](G &g) { g.MButton_MouseDown(1, Kit::Press{}); }, "2024年5月"},
        {"the year's menu", 0,
         [](G &g) {
             choose([&](QMenu &m) { return g.NenField_ConstructContextualMenu(m); },
                    [&](QAction *a) { return g.NenField_ContextualMenuAction(a); }, QStringLiteral("2023年"));
         },
         "2023年"},
        {"the month's menu", 0,
         [](G &g) {
             choose([&](QMenu &m) { return g.TukiField_ConstructContextualMenu(m); },
                    [&](QAction *a) { return g.TukiField_ContextualMenuAction(a); }, QStringLiteral("2024年6月"));
         },
         "2024年6月"},
        {"通常", 1, [](G &g) { g.PBtnTujo_Action(); }, "昼"},
        {"比較", 0, [](G &g) { g.PBtnHikaku_Action(); }, "水道光熱費"},
        {"予算", 0, [](G &g) { g.PBtnYosan_Action(); }, "1,500"},
        {"the comparison's choice", 1,
         [](G &g) { g.PMSelHikakuTaisyo->setListIndex(g.PMSelHikakuTaisyo->ListIndex() + 1); }, "2か月前"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd = move(
            [&c, w] {
                // Against the month before, as the choice of an earlier run
                // would otherwise stay.
                App.intGekkeiHikakuTaisyo = 1;
                MainOpeners::openers().openTuki(c.view);
                // Today's label is pressed from another month.
                if (QString::fromUtf8(c.name) == QStringLiteral("●"))
                    w()->MButton_MouseDown(0, Kit::Press{});
            },
            [&c, w] {
                G *g = w();
                ASSERT_TRUE(g);
                c.press(*g);
            },
            monthly);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
        EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(c.shows))) << s.intactResult.toStdString();
    }
}

TEST_F(ReportMoveSweepTest, TheYearlyReportsMovesShowTheOtherYearOrNothingSaidOnce)
{
    using N = NenkeiWindow;
    const struct {
        const char *name;
        qint64 from;
        std::function<void(N &)> press;
        const char *shows;
    } cases[] = {
        {"◀", 2024, [](N &n) { n.ArrowBtn_MouseDown(0); }, "2023"},
        {"●", 2023, [](N &n) { n.ArrowBtn_MouseDown(1); }, "2024"},
        {"▶", 2023, [](N &n) { n.ArrowBtn_MouseDown(2); }, "2024"},
        {"the year's menu", 2024,
         [](N &n) {
             choose([&](QMenu &m) { return n.infoSt1_ConstructContextualMenu(m); },
                    [&](QAction *a) { return n.infoSt1_ContextualMenuAction(a); }, QStringLiteral("2023年"));
         },
         "2023"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd = move([&c] { NenkeiWindow::OpenNenkei(c.from); },
                                      [&c] {
                                          N *n = shown<N>();
                                          ASSERT_TRUE(n);
                                          c.press(*n);
                                      },
                                      yearly);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
        EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(c.shows))) << s.intactResult.toStdString();
    }
}

TEST_F(ReportMoveSweepTest, TheWeeklyReportsMovesShowTheOtherWeekOrNothingSaidOnce)
{
    using S = SyuKeiWindow;
    const struct {
        const char *name;
        std::function<void(S &)> press;
    } cases[] = {
        {"◀", [](S &w) { w.LeftArrowBtn_MouseDown(Kit::Press{}); }},
        {"▶", [](S &w) { w.RightArrowBtn_MouseDown(Kit::Press{}); }},
        {"●", [](S &w) { w.CenterBtn_MouseDown(Kit::Press{}); }},
        {"the year's menu",
         [](S &w) {
             choose([&](QMenu &m) { return w.lblNen1_ConstructContextualMenu(m); },
                    [&](QAction *a) { return w.lblNen1_ContextualMenuAction(a); }, QStringLiteral("2023"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd = move(
            [&c] {
                MainOpeners::openers().openSyu();
                // Today's label is pressed from another week.
                if (QString::fromUtf8(c.name) == QStringLiteral("●"))
                    shown<S>()->LeftArrowBtn_MouseDown(Kit::Press{});
            },
            [&c] {
                S *w = shown<S>();
                ASSERT_TRUE(w);
                c.press(*w);
            },
            weekly);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
    }
}

// A click on a day label of the weekly report, with a diary typed on the
// page of the 15th: the diary stored and the page of the 12th shown, or the
// page kept with the text typed, said once.
TEST_F(ReportMoveSweepTest, AClickOnAWeeklyDayTurnsTheDayPageWholeOrKeepsIt)
{
    MainWindow &mw = openMain();
    // The week from Sunday the 12th: its first day label, or the cell of its
    // first row in the 12th's column.
    const struct {
        const char *name;
        std::function<void(SyuKeiWindow &)> click;
    } cases[] = {
        {"the day's label", [](SyuKeiWindow &w) { w.lblHiniti_MouseDown(1, Kit::Press{}); }},
        {"the day's column", [](SyuKeiWindow &w) { w.LBNikkei_CellClick(0, 3); }},
        {"the day's weekday", [](SyuKeiWindow &w) { w.lblYoubi[1]->onMouseDown(Kit::Press{}); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&] {
            mw.NikkiField->setPlainText(mw.inhon);
            showPage(mw, DateValue(2024, 5, 15));
            MainOpeners::openers().openSyu();
            mw.NikkiField->setPlainText(QStringLiteral("書いた日記"));
        };
        cmd.run = [&k] {
            SyuKeiWindow *w = shown<SyuKeiWindow>();
            ASSERT_TRUE(w);
            k.click(*w);
        };
        auto intact = std::make_shared<QString>();
        cmd.nothing = [&] { return storedDiaries() + QStringLiteral("/page:") + pageText(mw); };
        cmd.result = [&, intact] {
            const QString r = storedDiaries() + QStringLiteral("/page:") + pageText(mw);
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        cmd.tearDown = closeReports;
        const QString stored = QStringLiteral("20240515:書いた日記/page:");
        cmd.alsoSound = [stored, intact](const QString &r, const QStringList &boxes) {
            return boxes.size() == 1 &&
                   (r == stored + QStringLiteral("15||書いた日記") ||
                    (r == *intact && boxes.first().startsWith(QStringLiteral("残高を表示できませんでした。"))));
        };
        cmd.failureWords = QStringLiteral("ページを移動できませんでした。");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.startsWith(stored + QStringLiteral("12|昼"))) << s.intactResult.toStdString();
        EXPECT_TRUE(HeldCommit::Sweep(cmd));
    }
}
