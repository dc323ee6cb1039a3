// Every graph the graph window builds, and the clicks of its items, with each
// read of the book failing once in turn: a graph is drawn as on a sound disk
// or not at all (said once), and a click opens the intact run's detail,
// search or graph, or nothing (said once).
#include <QPointer>

#include "GraphFixture.h"
#include "platform/Keyboard.h"
#include "support/ReadSweep.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/BalanceRings.h"
#include "ui/graphs/ItemBarGraphs.h"

namespace {

// The fixture turns each graph into a ReadSweep::Command: build() makes the window inside run,
// while click() makes it in setUp and has only the press in run. Both give their outcome as plain
// text, where an empty string means that nothing came up, so a run with a failed read can be
// compared with the intact one as strings.
class GraphReadSweep : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        // A fixed screen keeps the rings from depending on the display of the machine that runs
        // the tests; the ring clicks below press at fixed coordinates.
        BalanceRings::setScreenProvider([] { return QRect(0, 0, 1920, 1080); });
        App.ZandakaOresenGraphKankaku = 3;
        App.ZanGraphKaisu = {0, 5, 4, 3, 2};
        App.BoolGraphHusaiPlus = false;
        App.ZandakaEnGraphRayout = 1;
        // A chart of three shown items and three accounts keeps every
        // command's reads in the tens.
        execBook("UPDATE Hiyo SET Sakujo = CASE WHEN HiyoID <= 3 THEN 0 ELSE 1 END");
        execBook("DELETE FROM Sisan");
        execBook("DELETE FROM Husai");
        addAccount("Sisan", 1, QStringLiteral("財布"), 5000);
        addAccount("Sisan", 2, QStringLiteral("普通預金"), 90000);
        addAccount("Husai", 1, QStringLiteral("カード"), -3000);
        // Code 4 is an expense item, 1 an asset, 2 a debt. So item 1 is paid with 1,200 from the
        // purse, item 2 is charged to the card with 800, and the card is then paid 2,000 from the
        // bank account. Each of the three accounts has at least one entry.
        entry(20240305, 4, 1, 1, 1, 1200);
        entry(20240310, 4, 2, 2, 1, 800);
        entry(20240312, 2, 1, 1, 2, 2000);
        MainOpeners::openers().openZandakaRireki = [this](qint64 k, qint64 id, const QString &end, qint64) {
            histories_ << QStringLiteral("%1/%2/%3").arg(k).arg(id).arg(end);
        };
        // The report lists are formed before any read fails: they stand for
        // the report window the graph is asked from.
        monthly_ = monthly();
        // Forming this list looks up item names in the book, so it must follow the rows written
        // above.
        comparison_ = comparison();
        budget_ = budget();
        yearly_ = yearly();
        // Anything said while the book was being prepared is dropped here, so that it is not taken
        // for a message of a command.
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        BalanceRings::setScreenProvider({});
        GraphTest::TearDown();
    }
    // The amount is written on both sides, so an entry balances by itself. The arguments go debit
    // first: entry(20240312, 2, 1, 1, 2, 2000) debits debt 1 and credits asset 2.
    static void entry(qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount)
    {
        execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES (?, ?, ?, ?, ?, ?, ?, '', 1, "
                 "'', '')",
                 {date, kari, kariID, amount, kasi, kasiID, amount});
    }
    static QString itemName(qint64 id) { return KanjoKamokuModule::LookupKamokuMei(4, id).name; }

    // ---- report lists as the item graphs read them ----
    static QStringList cells(int n, std::initializer_list<std::pair<int, QString>> set)
    {
        // Columns that are not named stay empty strings. The width must exceed the highest column
        // named, since the loop assigns by index and does not grow the list.
        QStringList r(n);
        for (const auto &[c, t] : set)
            r[c] = t;
        return r;
    }
    // The monthly item list: an income row, items 1..3, the total.
    static ReportGraphSource monthly()
    {
        ReportGraphSource s;
        s.NowMonth = s.HikakuMonth = DateValue(2024, 3, 1);
        s.rows << cells(9, {{0, "1"}, {1, "3"}, {8, "5,000"}});
        const char *amounts[] = {"1,200", "800", "300"};
        for (int i = 0; i < 3; ++i)
            s.rows << cells(9, {{0, QString::number(i + 1)}, {1, "4"}, {8, QString::fromLatin1(amounts[i])}});
        // The total row has its kind but no amount: the three items above it add up to 2,300, and
        // that sum is not written here.
        s.rows << cells(9, {{1, "5"}});
        return s;
    }
    // The comparison list: names in column 4, the two months in 5 and 6.
    static ReportGraphSource comparison()
    {
        ReportGraphSource s;
        s.NowMonth = DateValue(2024, 3, 1);
        s.HikakuMonth = DateValue(2024, 2, 1);
        s.rows << cells(7, {{1, "3"}, {4, "給料"}, {5, "1"}, {6, "1"}})
               << cells(7, {{1, "5"}, {4, "　収入計"}, {5, "1"}, {6, "1"}});
        // Item 3 has 300 in the first month and 0 in the second, so the comparison also covers an
        // item without spending on one side. The totals written below must agree with these
        // figures: 1,200 + 800 + 300 = 2,300 and 900 + 1,000 + 0 = 1,900.
        const qint64 a[] = {1200, 800, 300}, b[] = {900, 1000, 0};
        for (int i = 0; i < 3; ++i)
            s.rows << cells(
                7, {{1, "4"}, {4, itemName(i + 1)}, {5, App.AddCommas(a[i], false)}, {6, App.AddCommas(b[i], false)}});
        s.rows << cells(7, {{1, "6"}, {4, "　支出計"}, {5, "2,300"}, {6, "1,900"}})
               << cells(7, {{1, "7"}, {4, "　差引（収入−支出）"}, {5, "0"}, {6, "0"}});
        return s;
    }
    // The budget list: kind, ID, budget in column 5, spent in 6.
    static ReportGraphSource budget()
    {
        ReportGraphSource s;
        s.NowMonth = s.HikakuMonth = DateValue(2024, 3, 1);
        // Item 1 is over its budget by 200, items 2 and 3 stay 200 under theirs, so both outcomes
        // are drawn.
        const qint64 plan[] = {1000, 1000, 500}, spent[] = {1200, 800, 300};
        for (int i = 0; i < 3; ++i)
            s.rows << cells(7, {{0, "4"},
                                {1, QString::number(i + 1)},
                                {5, App.AddCommas(plan[i], false)},
                                {6, App.AddCommas(spent[i], false)}});
        // In this list the kind stands in column 0, not in column 1 as in the other three.
        s.rows << cells(7, {{0, "6"}});
        return s;
    }
    // The yearly table of 2024: items 1..3 by name with twelve months and the
    // year in column 17, the totals below.
    static ReportGraphSource yearly()
    {
        ReportGraphSource s;
        s.NowYear = 2024;
        s.rows << cells(18, {{1, "1"}}) << cells(18, {{1, "3"}, {4, "給料"}}) << cells(18, {{1, "5"}, {4, "収入計"}});
        for (int k = 0; k < 3; ++k) {
            QStringList r = cells(18, {{1, "4"}, {2, QString::number(k + 1)}, {4, itemName(k + 1)}});
            qint64 total = 0;
            for (int m = 0; m < 12; ++m) {
                // Every cell differs from its neighbours: item 1 runs from 100 in January to 210
                // in December and makes 1,860 in the year, items 2 and 3 make 3,060 and 4,260.
                const qint64 a = (k + 1) * 100 + m * 10;
                r[5 + m] = App.AddCommas(a, false);
                total += a;
                // The column sums travel beside the rows, under the same column index: January is
                // column 5 and gets 100 + 200 + 300 = 600, the year is column 17 and gets 9,180.
                // The total rows below therefore have names but no amounts.
                s.KeiShisyutsu[size_t(5 + m)] += a;
            }
            r[17] = App.AddCommas(total, false);
            s.KeiShisyutsu[17] += total;
            s.rows << r;
        }
        s.rows << cells(18, {{1, "6"}, {4, "支出計"}}) << cells(18, {{1, "7"}, {4, "差引"}})
               << cells(18, {{1, "8"}, {4, "残高"}});
        return s;
    }

    // ---- what a graph shows ----
    // A built window as text: its title, every element, the hidden lists'
    // rows and the hover keys; "" for no window or one that says 計算不能.
    static QString drawn(const GraphWindow *w)
    {
        if (!w)
            return {};
        // A window that says 計算不能 counts as no graph. One that shows another text in this label,
        // such as a claim that there is no data, goes on to be listed, so it differs from the
        // intact drawing instead of passing as nothing.
        const Kit::Element *none = w->el("lblnodata");
        if (none && none->Visible && none->Text == TomekariApp::KeisanHunoText())
            return {};
        QStringList lines{w->windowTitle()};
        // The cast is there because the scene is reached through a non-const window; the loop only
        // reads. Elements are listed in scene order without sorting, so a changed order counts as
        // a difference too.
        for (const auto &e : const_cast<GraphWindow *>(w)->scene().elements()) {
            lines << elementLine(*e, e->toolTip);
            for (const QStringList &row : e->rows)
                lines << QStringLiteral("  ") + row.join(u'|');
        }
        // Empty keys are skipped, so the index is written with each one: the same text under
        // another bar still makes a different line.
        for (size_t i = 0; i < w->strHelpBarRect.size(); ++i)
            if (!w->strHelpBarRect[i].isEmpty())
                lines << QStringLiteral("key %1 ").arg(i) + w->strHelpBarRect[i];
        for (size_t i = 0; i < w->strHelpYosanRect.size(); ++i)
            if (!w->strHelpYosanRect[i].isEmpty())
                lines << QStringLiteral("budget key %1 ").arg(i) + w->strHelpYosanRect[i];
        lines << w->KariSisyutuKoumoku.front() << w->sonotaList << w->strHelpOval;
        return lines.join(u'\n');
    }
    // The shown graph windows but `except`, in title order.
    static QString shownGraphs(const GraphWindow *except)
    {
        QStringList all;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(t); g && g != except && g->isVisible())
                all << drawn(g);
        // drawn() gives an empty string for a graph that says 計算不能. Taking those out lets a click
        // that opened just such a graph count as having opened nothing.
        all.removeAll(QString());
        // Qt promises no order for the top-level widgets, so the texts are sorted to make two runs
        // comparable.
        all.sort();
        return all.join(QStringLiteral("\n----\n"));
    }
    static void closeGraphs()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<GraphWindow *>(w))
                w->close();
        // Deletions posted by the closes are carried out at once. Without this they would wait for
        // an event loop, and old windows could still be around in the next run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A graph's build as a command: the window it builds, drawn.
    ReadSweep::Command build(std::function<GraphWindow *()> make)
    {
        ReadSweep::Command c;
        // The three closures that use the window share this one slot. A QPointer turns null when
        // its window is deleted, so a build that ends without a window is read as an empty result
        // and not through a dangling pointer.
        auto built = std::make_shared<QPointer<GraphWindow>>();
        c.run = [make = std::move(make), built] { *built = make(); };
        c.result = [built] { return drawn(built->data()); };
        c.nothing = [] { return QString(); };
        c.failureWords = QStringLiteral("グラフを表示できませんでした");
        c.tearDown = [built] {
            *built = nullptr;
            closeGraphs();
        };
        return c;
    }
    // A click on a built graph as a command: the details, searches and
    // histories it opened and the graphs it drew.
    ReadSweep::Command click(std::function<GraphWindow *()> make, std::function<void(GraphWindow &)> press)
    {
        ReadSweep::Command c;
        auto source = std::make_shared<QPointer<GraphWindow>>();
        // The graph is made here and not in run, so that the reads of its build are not counted as
        // the click's. The records are cleared after that, which leaves in them just what the
        // press causes.
        c.setUp = [this, make = std::move(make), source] {
            *source = make();
            finds_.clear();
            details_.clear();
            histories_.clear();
        };
        // Without a source graph there is nothing to press, and the result stays empty.
        c.run = [press = std::move(press), source] {
            if (*source)
                press(**source);
        };
        c.result = [this, source] {
            QStringList r;
            for (const DetailCall &d : details_)
                r << QStringLiteral("detail %1/%2 %3/%4").arg(d.kanjo).arg(d.kamoku).arg(d.nen).arg(d.tuki);
            for (const QString &f : finds_)
                r << QStringLiteral("search ") + f;
            for (const QString &h : histories_)
                r << QStringLiteral("history ") + h;
            // The clicked graph is left out, because it stays open after most kinds of click and
            // would keep the result from ever being empty. If the click has deleted it, the
            // pointer is null and no window is excluded.
            const QString graphs = shownGraphs(source->data());
            if (!graphs.isEmpty())
                r << graphs;
            return r.join(u'\n');
        };
        c.nothing = [] { return QString(); };
        // This is the end of the words build() expects, without the mention of a graph, as a click
        // may also open a detail, a search or a history.
        c.failureWords = QStringLiteral("表示できませんでした");
        c.tearDown = [source] {
            *source = nullptr;
            closeGraphs();
        };
        return c;
    }

    // The builds, each on a new window.
    std::function<GraphWindow *()> itemGraph(std::function<void(GraphWindow &)> make)
    {
        // What is returned is a recipe and not a window, so every run can start from a new one.
        // The caller gets a bare pointer; the windows are closed by closeGraphs() in the command's
        // tearDown.
        return [make = std::move(make)] {
            auto *w = new GraphWindow();
            make(*w);
            return w;
        };
    }
    std::function<GraphWindow *()> monthGraph()
    {
        return itemGraph([this](GraphWindow &w) { ItemBarGraphs::MakeBouGraphTukiFromGekkei(w, 2024, 3, monthly_); });
    }
    std::function<GraphWindow *()> yearColumnGraph()
    {
        // Column 17 is the year's total in yearly(), so this graph shows three bars of 1,860,
        // 3,060 and 4,260.
        return itemGraph(
            [this](GraphWindow &w) { ItemBarGraphs::MakeBouGraphTukiFromNenkei(w, 2024, 13, 17, yearly_); });
    }
    // The items of a year over a table of 25 items: the graph looks up the
    // items past the 22nd by name to merge them into one bar.
    std::function<GraphWindow *()> manyItemsYearGraph()
    {
        // These rows are written when this function is called, not when the graph is built. A test
        // that calls it has 25 shown items in its book from then on, for its other graphs as well.
        // The inserts must come before the itemName() calls below, which read the names back.
        for (qint64 id = 4; id <= 25; ++id)
            execBook("INSERT OR REPLACE INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) VALUES (?, ?, 1, 0, "
                     "?, 0)",
                     {id, QStringLiteral("費目%1").arg(id), id});
        ReportGraphSource s;
        s.NowYear = 2024;
        s.rows << cells(18, {{1, "1"}}) << cells(18, {{1, "3"}, {4, "給料"}}) << cells(18, {{1, "5"}, {4, "収入計"}});
        for (qint64 k = 1; k <= 25; ++k) {
            QStringList r = cells(18, {{1, "4"}, {2, QString::number(k)}, {4, itemName(k)}});
            // Only the year's column is filled, since that is the one this graph is asked for. The
            // amounts rise from 100 to 2,500 and sum to 32,500.
            r[17] = App.AddCommas(k * 100, false);
            s.rows << r;
            s.KeiShisyutsu[17] += k * 100;
        }
        s.rows << cells(18, {{1, "6"}, {4, "支出計"}}) << cells(18, {{1, "7"}, {4, "差引"}})
               << cells(18, {{1, "8"}, {4, "残高"}});
        // The source is captured by value because it is local to this function; the other recipes
        // reach the fixture's members through this.
        return itemGraph([s](GraphWindow &w) { ItemBarGraphs::MakeBouGraphTukiFromNenkei(w, 2024, 13, 17, s); });
    }
    std::function<GraphWindow *()> comparisonGraph()
    {
        return itemGraph([this](GraphWindow &w) { ItemBarGraphs::MakeBouGraphHikakuTuki(w, comparison_); });
    }
    std::function<GraphWindow *()> budgetGraph()
    {
        return itemGraph([this](GraphWindow &w) { ItemBarGraphs::MakeBouGraphTukiYosan(w, 2024, 3, budget_); });
    }
    std::function<GraphWindow *()> allItemsGraph()
    {
        return itemGraph([this](GraphWindow &w) { ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(w, yearly_); });
    }
    std::function<GraphWindow *()> itemTrendGraph()
    {
        return itemGraph([this](GraphWindow &w) { ItemBarGraphs::MakeBouGraphHimokuSuii(w, yearly_, 4); });
    }
    // The defaults for the second account ask for a single trend. With trend(1, 2, 2, 1) asset 2
    // is drawn together with card 1.
    static BalanceGraphs::Request trend(qint64 code1, qint64 id1, qint64 code2 = -4, qint64 id2 = -1)
    {
        BalanceGraphs::Request r;
        r.kind = BalanceGraphs::Request::Kind::Trend;
        r.start = r.initialStart = DateValue(2024, 1, 31);
        r.periods = 3;
        r.unit = 3;
        r.code1 = code1;
        r.id1 = id1;
        r.code2 = code2;
        r.id2 = id2;
        return r;
    }
    static BalanceGraphs::Request rings(qint64 layout)
    {
        BalanceGraphs::Request r;
        r.kind = BalanceGraphs::Request::Kind::Breakdown;
        // The date lies after the last entry, 12 March, so all three entries count towards the
        // balances.
        r.date = DateValue(2024, 3, 31);
        r.layout = layout;
        r.slices = 14;
        return r;
    }
    static BalanceGraphs::Request sheet(qint64 mode)
    {
        BalanceGraphs::Request r;
        r.kind = BalanceGraphs::Request::Kind::BalanceSheet;
        r.date = DateValue(2024, 3, 31);
        r.mode = mode;
        r.highlight = {1, -1, -1, -1};
        return r;
    }
    static std::function<GraphWindow *()> opened(const BalanceGraphs::Request &r)
    {
        return [r] { return BalanceGraphsInstall::open(r); };
    }

    QStringList histories_;
    // Filled once in SetUp and afterwards only read by the recipes, so every run of a sweep draws
    // from the same lists.
    ReportGraphSource monthly_, comparison_, budget_, yearly_;
};

TEST_F(GraphReadSweep, EachGraphIsDrawnAsIntactOrNotAtAllSaidOnce)
{
    // All recipes are formed before the first sweep starts, so the items added by
    // manyItemsYearGraph() are in the book for every case, including those listed before it.
    const struct {
        const char *graph;
        std::function<GraphWindow *()> make;
    } cases[] = {
        {"items of a month", monthGraph()},
        {"items of a year", manyItemsYearGraph()},
        {"comparison of two months", comparisonGraph()},
        {"budget against spending", budgetGraph()},
        {"all items of a year", allItemsGraph()},
        {"one item month by month", itemTrendGraph()},
        {"balance trend of an account", opened(trend(1, 1))},
        {"balance trend of all assets", opened(trend(-1, -1))},
        {"balance trends of an account and a card", opened(trend(1, 2, 2, 1))},
        {"breakdown rings", opened(rings(1))},
        {"single breakdown ring", opened(rings(-1))},
        {"balance sheet", opened(sheet(1))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.graph);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(build(c.make), &s));
        // At least one failed read must have led to no graph. Otherwise the sweep could pass
        // without the failure path having been taken.
        EXPECT_GT(s.nothingRuns, 0);
    }
}

TEST_F(GraphReadSweep, EachClickOpensTheIntactRunsWindowOrNothingSaidOnce)
{
    const auto legend = [](int i) {
        return [i](GraphWindow &w) {
            Kit::Element *box = w.el("ModelRectangle", i);
            // A failed ASSERT leaves just this lambda, not the test: the failure is recorded and
            // the command goes on with nothing pressed.
            ASSERT_TRUE(box);
            w.ModelRectangle_MouseDown(*box, 0, 0);
        };
    };
    const auto bar = [](const char *name, int i) {
        return [name, i](GraphWindow &w) {
            Kit::Element *b = w.el(QString::fromLatin1(name), i);
            ASSERT_TRUE(b) << name;
            ASSERT_TRUE(b->onMouseDown) << name;
            b->onMouseDown(*b, 1, 1);
        };
    };
    // The first shown member of an array, pressed.
    const auto shown = [](const char *name) {
        return [name](GraphWindow &w) {
            const QString n = QString::fromLatin1(name);
            Kit::Element *e = nullptr;
            // The upper bound is included, gaps in the array are passed over, and the search ends
            // at the first visible member: with 0 and 1 hidden and 2 shown, 2 is pressed.
            for (int i = 0; i <= w.scene().upperBound(n) && !e; ++i)
                if (Kit::Element *m = w.el(n, i); m && m->Visible)
                    e = m;
            ASSERT_TRUE(e) << name;
            ASSERT_TRUE(e->onMouseDown) << name;
            e->onMouseDown(*e, 1, 1);
        };
    };
    const auto ring = [](int member, int x, int y, bool shift) {
        return [member, x, y, shift](GraphWindow &w) {
            Kit::Element *r = w.el("GraphZandakaCanvas", member);
            ASSERT_TRUE(r);
            // The pointer is moved to the spot before the press, in the order a real mouse would
            // give.
            r->onMouseMove(*r, x, y);
            // The key is held from here to the end of the lambda, so it is still down during the
            // press; an object confined to the if block would release it too early.
            std::optional<Platform::HeldKeys> held;
            if (shift)
                held.emplace(Qt::ShiftModifier);
            r->onMouseDown(*r, x, y);
        };
    };
    const struct {
        const char *click;
        std::function<GraphWindow *()> make;
        std::function<void(GraphWindow &)> press;
    } cases[] = {
        {"a month's legend box", monthGraph(), legend(1)},
        {"a month's bar", monthGraph(), bar("BarRectangle", 1)},
        {"a year's bar", yearColumnGraph(), bar("BarRectangle", 2)},

        {"a budget bar", budgetGraph(), bar("YosanBar", 1)},
        {"a budget's spending bar", budgetGraph(), bar("YosanJitugakuBar", 1)},
        {"an all-items legend box", allItemsGraph(), legend(0)},
        {"an asset's ring slice", opened(rings(1)), ring(1, 250, 160, false)},
        {"a ring's centre", opened(rings(1)), shown("GraphZandakaCapOval")},
        {"a trend's period", opened(trend(1, 1)), shown("KakusiRectangle")},
        {"the sheet's net assets", opened(sheet(1)), shown("BarTaisyakuJunsisan")},
        {"the sheet's switch to its detail", opened(sheet(2)), shown("BarTaisyakuClickLabel")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.click);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(click(c.make, c.press), &s));
    }

    // These clicks only hand what the graph already holds (the bar's item and
    // month, the slice's account) to the window they open, whose own reads
    // are its command's: they read nothing of the book themselves.
    const struct {
        const char *click;
        std::function<GraphWindow *()> make;
        std::function<void(GraphWindow &)> press;
    } handOvers[] = {
        {"a comparison bar", comparisonGraph(), bar("HikakuBarRectangle", 1)},
        {"an asset's ring slice with Shift", opened(rings(1)), ring(1, 250, 160, true)},
    };
    for (const auto &c : handOvers) {
        SCOPED_TRACE(c.click);
        const ReadSweep::Command command = click(c.make, c.press);
        // The graph is built before the failure is armed, so its own reads neither fail nor count.
        command.setUp();
        FailingReads::Guard sound;
        // The very first read would fail, so a click that did touch the book would show it in the
        // count, and possibly in a message too.
        ASSERT_TRUE(FailingReads::Arm(1));
        command.run();
        EXPECT_EQ(FailingReads::Reads(), 0);
        FailingReads::Disarm();
        // Something must have opened; a press that missed its bar or slice would also read nothing
        // and would pass the count above.
        EXPECT_FALSE(command.result().isEmpty());
        EXPECT_TRUE(ShownBoxes::thisTurn().isEmpty());
        command.tearDown();
    }
}

} // namespace
