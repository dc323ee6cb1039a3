// A report page whose sums the book cannot form stays empty; the graphs it
// opens say that the totals failed (計算不能 and the one box), never that
// there is no data.
#include <QToolButton>
#include <functional>

#include "platform/Messages.h"
#include "reports/ReportsFixture.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphsInstall.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"

namespace {

class ItemBarFailedSums : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        GraphsInstall::install();
        DateModule::NowPagedate = DateValue(2024, 5, 20);
    }
    // n expenses of item 1 at the limit over the days of May 2024, in one
    // statement.
    static void limitExpensesInMay(qint64 n)
    {
        execBook(QStringLiteral(
                     "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                     "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                     "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                     "SELECT 20240501 + i % 31, 4, 1, ?, 1, 1, ?, '外食', 1 FROM k"),
                 {n, TomekariApp::MaxKingaku, TomekariApp::MaxKingaku});
    }
    // The one graph window open.
    static GraphWindow *graph()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(w); g && g->isVisible())
                return g;
        return nullptr;
    }
    // The texts the graph shows.
    static QStringList shownTexts(GraphWindow *g)
    {
        QStringList t;
        for (const auto &e : g->scene().elements())
            if (e->Visible && !e->Text.isEmpty())
                t << e->Text;
        return t;
    }
    static void closeOthers()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ItemBarFailedSums, GraphsOfAPageWhoseSumsFailedSayTheTotalsFailed)
{
    const QString failed = TomekariApp::KeisanHunoText(), noData = QStringLiteral("データがありません");
    App.intGekkeiHikakuTaisyo = 1;
    // Each opens its page and returns the rows the page lists, then clicks
    // the page's graph button (the yearly heading's cell, twice).
    struct Page {
        std::function<int()> open;
        std::function<void()> click;
    };
    const auto monthly = [](int view, QToolButton *GekkeiWindow::*button, Kit::ListBox *GekkeiWindow::*list) {
        const auto front = [] { return qobject_cast<GekkeiWindow *>(Kit::windows().front()); };
        return Page{[=] {
                        MainOpeners::openers().openTuki(view);
                        return front() ? (front()->*list)->ListCount() : -1;
                    },
                    [=] { (front()->*button)->click(); }};
    };
    const auto yearly = [](int column) {
        const auto front = [] { return qobject_cast<NenkeiWindow *>(Kit::windows().front()); };
        return Page{[=] {
                        MainOpeners::openers().openNen();
                        return front() ? front()->NListBox->ListCount() - 1 : -1; // below the heading
                    },
                    [=] {
                        front()->NListBox_CellClick(0, column);
                        front()->NListBox_CellClick(0, column);
                    }};
    };
    const struct {
        const char *graph;
        Page page;
        QString title;
        bool total; // the graph shows the month's or the year's total
    } cases[] = {
        {"month", monthly(0, &GekkeiWindow::PBtnGraphTujo, &GekkeiWindow::ItemsListBox),
         QStringLiteral("グラフ：2024年5月"), true},
        {"comparison", monthly(1, &GekkeiWindow::PBtnGraphHikaku, &GekkeiWindow::HikakuListBox),
         QStringLiteral("グラフ：2024年5月／2024年4月 比較"), false},
        {"budget", monthly(2, &GekkeiWindow::PBtnGraphYosan, &GekkeiWindow::YosanLB),
         QStringLiteral("グラフ：2024年5月予算"), false},
        {"year's May", yearly(5 + 4), QStringLiteral("グラフ：2024年5月"), true},
        {"year's items", yearly(17), QStringLiteral("グラフ：2024年（年間）"), true},
        {"year's all items", yearly(4), QStringLiteral("グラフ：全費目 2024年"), false},
    };
    // 9,300 at the limit in one item's month: the database cannot sum them.
    // 100 of them: the control, whose graphs draw the total exactly.
    for (const qint64 n : {qint64(9300), qint64(100)}) {
        const bool fail = n == 9300;
        execBook(QStringLiteral("DELETE FROM VededData"));
        limitExpensesInMay(n);
        Platform::recordedMessages().clear();
        for (const auto &c : cases) {
            const int rows = c.page.open();
            if (fail)
                EXPECT_EQ(rows, 0) << c.graph << ": the page is empty";
            else
                EXPECT_GT(rows, 0) << c.graph;
            EXPECT_EQ(totalBoxes(), fail ? 1 : 0) << c.graph << " " << n << ": the page's box";
            c.page.click();
            GraphWindow *g = graph();
            ASSERT_TRUE(g) << c.graph << " " << n;
            EXPECT_EQ(totalBoxes(), fail ? 1 : 0) << c.graph << " " << n << ": the graph's box";
            EXPECT_EQ(g->windowTitle(), c.title) << c.graph << " " << n;
            const QStringList texts = shownTexts(g);
            const std::string shown = texts.join(u'|').toStdString();
            EXPECT_FALSE(texts.contains(noData)) << c.graph << " " << n << ": " << shown;
            EXPECT_EQ(texts.contains(failed), fail) << c.graph << " " << n << ": " << shown;
            if (!fail && c.total)
                EXPECT_TRUE(texts.contains(QStringLiteral("99,999,999,999,999,900"))) << c.graph << ": " << shown;
            closeOthers();
        }
    }
}

TEST_F(ItemBarFailedSums, GraphsOfAPageWhoseSumsBrokeOffPartWaySayTheTotalsFailed)
{
    // One expense of 100 and 9,224 incomes at the limit in May: SQLite's SUM
    // says it cannot form the income only when it steps to that group, after
    // the expense's. The pages stay empty and their graphs say 計算不能.
    addEntry("20240503", 4, 1, 100, 1, 1, QStringLiteral("昼"));
    bulkEntries(9224, 20240501, 1, 1, 3, 1, TomekariApp::MaxKingaku, QStringLiteral("給料"));
    Platform::recordedMessages().clear();
    const auto gekkei = [] { return qobject_cast<GekkeiWindow *>(Kit::windows().front()); };
    const auto nenkei = [] { return qobject_cast<NenkeiWindow *>(Kit::windows().front()); };
    const struct {
        const char *graph;
        std::function<int()> open; // the rows the page lists
        std::function<void()> click;
        int rows;
    } cases[] = {
        {"month",
         [&] {
             MainOpeners::openers().openTuki(0);
             return gekkei()->ItemsListBox->ListCount();
         },
         [&] { gekkei()->PBtnGraphTujo->click(); }, 0},
        {"year's May",
         [&] {
             MainOpeners::openers().openNen();
             return nenkei()->NListBox->ListCount();
         },
         [&] {
             nenkei()->NListBox_CellClick(0, 5 + 4);
             nenkei()->NListBox_CellClick(0, 5 + 4);
         },
         1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.open(), c.rows) << c.graph;
        EXPECT_EQ(totalBoxes(), 1) << c.graph << ": the page's box";
        c.click();
        GraphWindow *g = graph();
        ASSERT_TRUE(g) << c.graph;
        EXPECT_EQ(totalBoxes(), 1) << c.graph << ": the graph's box";
        const QStringList texts = shownTexts(g);
        EXPECT_TRUE(texts.contains(TomekariApp::KeisanHunoText())) << c.graph << ": " << texts.join(u'|').toStdString();
        closeOthers();
    }
}

} // namespace
