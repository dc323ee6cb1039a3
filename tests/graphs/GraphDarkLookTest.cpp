// The graph windows' texts and lines read on what they are drawn on, in the
// dark look (the light look where it says so): measured from the drawn
// pixels of the window's view.
#include <functional>

#include "GraphFixture.h"
#include "support/DrawnContrast.h"
#include "support/SelectionContrast.h"
#include "core/KanjoKamokuModule.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/BalanceTrend.h"
#include "ui/graphs/ItemBarGraphs.h"

namespace {

using Kit::Element;

class GraphDarkLook : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        palette_ = QApplication::palette();
        App.BoolGraphHusaiPlus = false;
        App.BoolGraphZeroSita = false;
        App.ZandakaOresenGraphKankaku = 3;
        App.ZanGraphKaisu = {0, 31, 26, 24, 5};
        App.OnHelp = true;
        execBook("DELETE FROM Sisan");
        execBook("DELETE FROM Husai");
        // Balances off the scale's round steps, changing within the year, so
        // that the trend's lines run inside the plot.
        account("Sisan", 1, QStringLiteral("現金"), 12345);
        account("Sisan", 2, QStringLiteral("普通預金"), 98765);
        account("Husai", 1, QStringLiteral("カード"), -23456);
        account("Husai", 2, QStringLiteral("ローン"), -54321);
        entry(20240615, 1, 1, 3, 1, 4321);
        entry(20240820, 4, 1, 2, 1, 3210);
        setLook(true);
    }
    void TearDown() override
    {
        GraphTest::TearDown();
        QApplication::setPalette(palette_);
        AppearanceModule::SetSyokiColor(false);
    }

    static void setLook(bool dark)
    {
        QApplication::setPalette(dark ? SelectionContrast::darkPalette() : QPalette());
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(false);
    }
    static void account(const char *table, qint64 id, const QString &name, qint64 opening)
    {
        addAccount(table, id, name, opening);
    }

    // Debit kari/kariID, credit kasi/kasiID.
    static void entry(qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount)
    {
        execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES (?, ?, ?, ?, ?, ?, ?, '', 1, "
                 "'', '')",
                 {date, kari, kariID, amount, kasi, kasiID, amount});
    }

    // Every shown member of an array that draws something.
    static QList<Element *> shownMembers(GraphWindow *w, const char *name)
    {
        QList<Element *> r;
        for (int i = 0; i <= w->scene().upperBound(QLatin1String(name)); ++i)
            if (Element *e = w->el(QLatin1String(name), i);
                e && w->scene().isShown(*e) && (e->kind != Kit::ElementKind::Label || !e->Text.isEmpty()))
                r << e;
        return r;
    }
    // Every shown member of the array that draws reads at the target; at
    // least one does draw.
    static void expectReads(GraphWindow *w, const char *name, double target, const std::string &trace = {})
    {
        int drawn = 0;
        const DrawnContrast::Drawn now(w);
        for (Element *e : shownMembers(w, name)) {
            const double c = now.reads(e);
            if (c < 0)
                continue;
            ++drawn;
            EXPECT_GE(c, target) << name << "(" << e->index << ") \"" << e->Text.toStdString() << "\" " << trace;
        }
        EXPECT_GT(drawn, 0) << name << " " << trace;
    }

    // A trend's series names read at 4.5:1 on the plot; a grid line a name
    // stands over is not its ground.
    static void expectNamesRead(GraphWindow *w, const std::string &trace)
    {
        const QList<Element *> grid = shownMembers(w, "XaLine");
        for (Element *g : grid)
            g->Visible = false;
        expectReads(w, "lblHanyo", 4.5, trace);
        for (Element *g : grid)
            g->Visible = true;
    }

    // Every line the window shows reads at 3:1 on the window and on the zero
    // line's shade (not on the bars a grid line crosses); at least one draws.
    static void expectLinesRead(GraphWindow *w, const std::string &trace)
    {
        const QSet<QRgb> grounds = {AppearanceModule::MainBackColor.rgb(),
                                    AppearanceModule::MainBackKoimeSubColor.rgb()};
        int drawn = 0;
        const DrawnContrast::Drawn now(w);
        for (Element *e : DrawnContrast::shownLines(w)) {
            const double c = now.reads(e, grounds);
            if (c < 0)
                continue;
            ++drawn;
            EXPECT_GE(c, 3.0) << e->name.toStdString() << "(" << e->index << ") " << trace;
        }
        EXPECT_GT(drawn, 0) << trace;
    }

    GraphWindow *trend(qint64 kind1, qint64 id1, qint64 kind2 = -4, qint64 id2 = -1)
    {
        GraphWindow *w = newWindow();
        if (kind2 == -4)
            EXPECT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2024, 1, 1), DateValue(2024, 1, 1),
                                                                    14, 3, kind1, id1, 1, true, false, 0));
        else
            EXPECT_TRUE(BalanceTrend::MakeGraphZandakaSuii_2koumoku(*w, DateValue(2024, 1, 1), DateValue(2024, 1, 1),
                                                                    14, 3, kind1, kind2, id1, id2, 3, true, true, 0));
        return w;
    }

    // A yearly table whose first expense row holds item 1's months (the year
    // cell as given), with the months' expense totals; returns that row.
    static int yearRow(ReportGraphSource &s, const QList<qint64> &months, const QString &yearCell)
    {
        s.NowYear = 2023;
        const int row = int(ShownItems(3)) + 2;
        for (int r = 0; r <= row; ++r)
            s.rows << QStringList(18);
        s.rows[0][1] = "1";
        QStringList &x = s.rows[row];
        x[1] = "4";
        x[2] = "1";
        x[4] = KanjoKamokuModule::LookupKamokuMei(4, 1).name;
        for (int m = 0; m < 12; ++m) {
            x[5 + m] = m < months.size() ? App.AddCommas(months[m], false) : QString();
            s.KeiShisyutsu[size_t(5 + m)] = 4000;
            s.KeiSyunyu[size_t(5 + m)] = 4000;
        }
        x[17] = yearCell;
        s.KeiShisyutsu[17] = 48000;
        return row;
    }

private:
    QPalette palette_;
};

TEST_F(GraphDarkLook, BalanceRingLegendNamesReadOnTheWindow)
{
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Breakdown;
    r.date = DateValue(2024, 1, 31);
    r.layout = 1;
    r.slices = 14;
    GraphWindow *w = BalanceGraphsInstall::open(r);
    ASSERT_TRUE(w);
    expectReads(w, "ModelZanSisanLabel", 4.5);
    expectReads(w, "ModelZanHusaiLabel", 4.5);
}

TEST_F(GraphDarkLook, TrendCaptionsTitleSeriesAndLinesRead)
{
    // One series of each kind, and two series of one side (the second in
    // its side's alternate colour).
    struct Case {
        qint64 k1, id1, k2, id2;
    } cases[] = {{-3, -1, -4, -1}, {1, 1, -4, -1}, {2, 1, -4, -1}, {1, 1, 1, 2}, {2, 1, 2, 2}};
    for (const Case &c : cases) {
        const std::string trace = std::to_string(c.k1) + "/" + std::to_string(c.k2);
        GraphWindow *w = trend(c.k1, c.id1, c.k2, c.id2);
        expectReads(w, "YearCaption", 4.5, trace);
        expectReads(w, "MonthCaption", 4.5, trace);
        expectReads(w, "LblZanTitle", 4.5, trace);
        expectNamesRead(w, trace);
        expectReads(w, "barLine", 3.0, trace);
        if (c.k2 != -4)
            expectReads(w, "barLine2", 3.0, trace);
        for (const char *arrow : {"BtnLeftArrow", "BtnCenter", "BtnRightArrow"})
            expectReads(w, arrow, 4.5, trace);
        // The period under the pointer lights its caption up.
        const Element *column = w->el("KakusiRectangle", 3);
        w->view()->moveTo(QPoint(column->Left + column->Width / 2, column->Top + column->Height / 2));
        ASSERT_NE(w->el("MonthCaption", 3)->TextColor, AppearanceModule::MainFontColor) << trace;
        expectReads(w, "MonthCaption", 4.5, trace);
        w->close();
    }
}

// A yearly trend draws no period bands: its series lie on the window and,
// below zero, on the zero line's shade.
TEST_F(GraphDarkLook, AYearlyTrendReadsOnTheWindowAndBelowZero)
{
    for (const qint64 loan : {-54321LL, -5000000LL}) {
        execBook("UPDATE Husai SET KaisiZandaka = ? WHERE HusaiID = 2", {loan});
        GraphWindow *w = newWindow();
        ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2024, 1, 1), DateValue(2024, 1, 1), 5, 4,
                                                                -3, -1, 1, true, false, 0));
        const std::string trace = "loan " + std::to_string(loan);
        expectReads(w, "barLine", 3.0, trace);
        expectNamesRead(w, trace);
        w->close();
    }
}

TEST_F(GraphDarkLook, ATrendsLinesReadOnTheirGroundInBothLooks)
{
    // Daily, monthly and yearly trends, the balance of all accounts above and
    // below zero (on the zero line's shade, over the bands and the window),
    // and two series of each pairing of sides. The series, and the grid with
    // the zero line below zero, read on the pale plot.
    struct Case {
        const char *what;
        qint64 unit, count, k1, id1, k2, id2, loan;
    } cases[] = {
        {"daily, all below zero", 1, 14, -3, -1, -4, -1, -5000000},
        {"daily, all", 1, 14, -3, -1, -4, -1, -54321},
        {"monthly, all below zero", 3, 14, -3, -1, -4, -1, -5000000},
        {"monthly, all", 3, 14, -3, -1, -4, -1, -54321},
        {"yearly, all below zero", 4, 5, -3, -1, -4, -1, -5000000},
        {"yearly, all", 4, 5, -3, -1, -4, -1, -54321},
        {"monthly, an asset", 3, 14, 1, 1, -4, -1, -54321},
        {"monthly, a liability", 3, 14, 2, 2, -4, -1, -54321},
        {"monthly, two assets", 3, 14, 1, 1, 1, 2, -54321},
        {"monthly, two liabilities", 3, 14, 2, 1, 2, 2, -54321},
        {"monthly, an asset and a liability", 3, 14, 1, 1, 2, 1, -54321},
        {"monthly, all and a liability", 3, 14, -3, -1, 2, 2, -54321},
    };
    for (const bool dark : {false, true}) {
        setLook(dark);
        for (const Case &c : cases) {
            const std::string trace = std::string(c.what) + (dark ? ", dark" : ", light");
            execBook("UPDATE Husai SET KaisiZandaka = ? WHERE HusaiID = 2", {c.loan});
            GraphWindow *w = newWindow();
            const DateValue start(2024, 1, 1);
            if (c.k2 == -4)
                ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, start, start, c.count, c.unit, c.k1, c.id1,
                                                                        1, true, false, 0))
                    << trace;
            else
                ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_2koumoku(*w, start, start, c.count, c.unit, c.k1, c.k2,
                                                                        c.id1, c.id2, 3, true, true, 0))
                    << trace;
            expectReads(w, "barLine", 3.0, trace);
            if (c.k2 != -4)
                expectReads(w, "barLine2", 3.0, trace);
            if (c.k1 == -3 && c.k2 == -4) {
                EXPECT_EQ(w->ZeroIti > 0, c.loan == -5000000) << trace;
                expectReads(w, "XaLine", 3.0, trace);
            }
            w->close();
        }
    }
}

TEST_F(GraphDarkLook, AnItemGraphsLinesReadOnTheirGroundInBothLooks)
{
    // Each item graph with a refund where it draws a zero line, on each page
    // that draws lines of its own: axes, grid and zero line on the window and
    // on the zero line's shade.
    const auto cell = [](qint64 a) { return App.AddCommas(a, false); };
    ReportGraphSource month;
    month.rows << QStringList{"1", "3", "", "", "", "", "", "", "5,000"};
    for (const qint64 a : {30000, -8000, 5000})
        month.rows << QStringList{QString::number(month.rows.size()), "4", "", "", "", "", "", "", cell(a)};
    ReportGraphSource cmp;
    cmp.NowMonth = DateValue(2024, 3, 1);
    cmp.HikakuMonth = DateValue(2024, 2, 1);
    const auto cmpRow = [&](const char *kind, const QString &name, qint64 a, qint64 b) {
        return QStringList{"", QString::fromLatin1(kind), "", "", name, cell(a), cell(b)};
    };
    cmp.rows << cmpRow("3", "給料", 1, 1) << cmpRow("5", "収入計", 1, 1)
             << cmpRow("4", KanjoKamokuModule::LookupKamokuMei(4, 1).name, 1000, 2000)
             << cmpRow("4", KanjoKamokuModule::LookupKamokuMei(4, 2).name, -3000, 500) << cmpRow("6", "支出計", -2000, 2500)
             << cmpRow("7", "差引", 0, 0);
    ReportGraphSource budget;
    budget.rows << QStringList{"4", "1", "", "", "", cell(10000), cell(12000)}
                << QStringList{"4", "2", "", "", "", cell(5000), cell(3000)}
                << QStringList{"6", "0", "", "", "", "", ""};
    // The year's table of two items, the first refunded in April: the
    // all-items graph, and that item month by month.
    ReportGraphSource year;
    year.NowYear = 2023;
    const auto yearRowOf = [](const char *kind, qint64 id) {
        QStringList r(18);
        r[1] = QString::fromLatin1(kind);
        r[2] = id > 0 ? QString::number(id) : QString();
        r[4] = id > 0 ? KanjoKamokuModule::LookupKamokuMei(4, id).name : QString();
        return r;
    };
    year.rows << yearRowOf("1", 0);
    for (qint64 i = 0; i < ShownItems(3); ++i)
        year.rows << yearRowOf("3", 0);
    year.rows << yearRowOf("5", 0);
    const int row = int(year.rows.size());
    for (const qint64 id : {1, 2}) {
        QStringList r = yearRowOf("4", id);
        qint64 total = 0;
        for (int m = 0; m < 12; ++m) {
            const qint64 a = id == 2 ? 400 : m == 3 ? -300 : 100 * (m + 1);
            r[5 + m] = cell(a);
            total += a;
            year.KeiShisyutsu[size_t(5 + m)] += a;
            year.KeiShisyutsuMinus[size_t(5 + m)] += a < 0 ? -a : 0;
            year.KeiSyunyu[size_t(5 + m)] = 4000;
        }
        r[17] = cell(total);
        year.KeiShisyutsu[17] += total;
        year.rows << r;
    }
    year.rows << yearRowOf("6", 0) << yearRowOf("7", 0) << yearRowOf("8", 0);
    execBook("UPDATE Hiyo SET Sakujo = CASE WHEN HiyoID <= 2 THEN 0 ELSE 1 END");

    struct Case {
        const char *what;
        std::function<void(GraphWindow &)> build;
        int page;
    } cases[] = {
        {"month", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphTukiFromGekkei(w, 2024, 3, month); }, 0},
        {"comparison", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphHikakuTuki(w, cmp); }, 0},
        {"budget", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphTukiYosan(w, 2024, 3, budget); }, 0},
        {"year's items", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(w, year); }, 0},
        {"year's items, bands", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(w, year); }, 1},
        {"an item's months", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphHimokuSuii(w, year, row); }, 0},
        {"an item's months, bands", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphHimokuSuii(w, year, row); }, 1},
    };
    for (const bool dark : {false, true}) {
        setLook(dark);
        for (const Case &c : cases) {
            const std::string trace = std::string(c.what) + (dark ? ", dark" : ", light");
            GraphWindow *w = newWindow();
            c.build(*w);
            w->el("enPagePanel")->PageValue = c.page;
            expectLinesRead(w, trace);
            w->close();
        }
    }
}

TEST_F(GraphDarkLook, BudgetLegendAndBarsTellWithinFromOverInBothLooks)
{
    // Within its budget, over it, and spent without a budget (its bar on
    // the window alone).
    const auto cell = [](qint64 a) { return App.AddCommas(a, false); };
    ReportGraphSource budget;
    budget.rows << QStringList{"4", "1", "", "", "", cell(10000), cell(6000)}
                << QStringList{"4", "2", "", "", "", cell(5000), cell(9000)}
                << QStringList{"4", "3", "", "", "", cell(0), cell(4000)} << QStringList{"6", "0", "", "", "", "", ""};
    execBook("UPDATE Hiyo SET Sakujo = CASE WHEN HiyoID <= 3 THEN 0 ELSE 1 END");
    const bool over[] = {false, true, true};
    // The colour drawn at the middle of an element: blue or red enough to be
    // told apart, whatever the look.
    const auto hueOf = [](const QImage &img, const Element *e) {
        const QColor c = img.pixelColor(e->Left + e->Width / 2, e->Top + e->Height / 2);
        return c.hsvSaturationF() < 0.3                   ? QStringLiteral("grey")
               : (c.hsvHue() >= 190 && c.hsvHue() <= 250) ? QStringLiteral("blue")
               : (c.hsvHue() >= 340 || c.hsvHue() <= 15)  ? QStringLiteral("red")
                                                          : QStringLiteral("other");
    };
    for (const bool dark : {false, true}) {
        setLook(dark);
        GraphWindow *w = newWindow();
        ItemBarGraphs::MakeBouGraphTukiYosan(*w, 2024, 3, budget);
        for (int pass = 0; pass < 2; ++pass) {
            const std::string trace = std::string(dark ? "dark" : "light") + (pass ? ", after a hover" : "");
            const DrawnContrast::Drawn now(w);
            const QImage img = DrawnContrast::shot(w);
            for (int i = 0; i < 3; ++i) {
                Element *box = w->el("ModelYosanJitugakuRectangle", i);
                Element *bar = w->el("YosanJitugakuBar", i + 1);
                ASSERT_TRUE(box && bar && w->scene().isShown(*box) && w->scene().isShown(*bar)) << trace;
                const QString meaning = over[i] ? QStringLiteral("red") : QStringLiteral("blue");
                EXPECT_EQ(hueOf(img, box), meaning) << "legend box " << i << ", " << trace;
                EXPECT_EQ(hueOf(img, bar), meaning) << "bar " << i << ", " << trace;
                // The box on the window; the bar on the window and on the
                // budget bar behind it.
                EXPECT_GE(now.reads(box), 3.0) << "legend box " << i << ", " << trace;
                EXPECT_GE(now.reads(bar), 3.0) << "bar " << i << ", " << trace;
            }
            // The bar without a budget stands on the window alone: its own
            // colour reads there, not only its edge.
            const Element *lone = w->el("YosanJitugakuBar", 3);
            EXPECT_GE(SelectionContrast::contrast(img.pixel(lone->Left + lone->Width / 2, lone->Top + lone->Height / 2),
                                                  AppearanceModule::MainBackColor.rgb()),
                      3.0)
                << trace;
            // Over each bar and each legend box and away: they take their
            // colours back.
            for (int i = 0; i < 3; ++i)
                for (const char *name : {"YosanJitugakuBar", "ModelYosanJitugakuRectangle"}) {
                    const Element *e = w->el(name, name[0] == 'Y' ? i + 1 : i);
                    w->view()->moveTo(QPoint(e->Left + e->Width / 2, e->Top + e->Height / 2));
                    w->view()->moveTo(QPoint(2, 2));
                }
        }
        w->close();
    }
}

TEST_F(GraphDarkLook, MonthPieCaptionReadsOverTheSlicesInBothLooks)
{
    // Eight items meet at the pie's centre, under the month and its total.
    ReportGraphSource src;
    src.rows << QStringList{"1", "3", "", "", "", "", "", "", "5,000"};
    const QList<qint64> amounts = {61000, 52000, 43000, 34000, 25730, 15000, 9000, 6000};
    for (int i = 0; i < amounts.size(); ++i)
        src.rows << QStringList{QString::number(i + 1), "4", "", "", "", "", "", "", App.AddCommas(amounts[i], false)};
    for (const bool dark : {false, true}) {
        setLook(dark);
        GraphWindow *w = newWindow();
        ItemBarGraphs::MakeBouGraphTukiFromGekkei(*w, 2026, 12, src);
        w->el("enPagePanel")->PageValue = 0;
        ASSERT_EQ(w->el("NKingakuCaption")->Text, "245,730");
        expectReads(w, "NTukiCaption", 3.0, dark ? "dark" : "light");
        expectReads(w, "NKingakuCaption", 3.0, dark ? "dark" : "light");
        w->close();
    }
}

TEST_F(GraphDarkLook, MonthNumbersOfAnItemsRingsReadAtTheirCentres)
{
    // The twelve month rings and the year ring, their slices pale or of the
    // item's colour under the numbers.
    ReportGraphSource s;
    const int row = yearRow(s, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}, "7,800");
    for (const bool dark : {false, true}) {
        setLook(dark);
        GraphWindow *w = newWindow();
        ItemBarGraphs::MakeBouGraphHimokuSuii(*w, s, row);
        w->el("enPagePanel")->PageValue = 0;
        expectReads(w, "NMonthCaption", dark ? 4.5 : 3.0, dark ? "dark" : "light");
        w->el("enPagePanel")->PageValue = 1;
        for (const char *axis : {"XPLine", "YPLine", "PRYLine"})
            expectReads(w, axis, 3.0, dark ? "dark" : "light");
        w->close();
    }
}

TEST_F(GraphDarkLook, ComparisonCaptionsAndTheNoDataDiscRead)
{
    const auto row = [](const char *kind, const QString &name, qint64 a, qint64 b) {
        return QStringList{
            "", QString::fromLatin1(kind), "", "", name, App.AddCommas(a, false), App.AddCommas(b, false)};
    };
    ReportGraphSource cmp;
    cmp.NowMonth = DateValue(2024, 3, 1);
    cmp.HikakuMonth = DateValue(2024, 2, 1);
    cmp.rows << row("3", "給料", 1, 1) << row("5", "収入計", 1, 1)
             << row("4", KanjoKamokuModule::LookupKamokuMei(4, 1).name, 1000, 2000)
             << row("4", KanjoKamokuModule::LookupKamokuMei(4, 2).name, 3000, 500) << row("6", "支出計", 4000, 2500)
             << row("7", "差引", 0, 0);
    GraphWindow *w = newWindow();
    ItemBarGraphs::MakeBouGraphHikakuTuki(*w, cmp);
    expectReads(w, "PHikakuCaption", 4.5);
    for (const char *axis : {"YLine", "XLine", "RYLine"})
        expectReads(w, axis, 3.0);

    // Only a refund this month: the pie gives way to a pale disc and its notice.
    ReportGraphSource refund;
    refund.rows << QStringList{"1", "4", "", "", "", "", "", "", "-5,000"};
    GraphWindow *m = newWindow();
    ItemBarGraphs::MakeBouGraphTukiFromGekkei(*m, 2024, 3, refund);
    m->el("enPagePanel")->PageValue = 0;
    ASSERT_EQ(m->el("NTukiCaption")->Text, "表示できるデータがありません");
    expectReads(m, "NTukiCaption", 4.5);
}

TEST_F(GraphDarkLook, AYearAmountTheTableLeavesBlankReadsZeroInTheHelp)
{
    setLook(false);
    ReportGraphSource s;
    // A refund in February undoes January's spending: the year's cell is
    // left blank.
    const int row = yearRow(s, {100, -100}, QString());
    GraphWindow *w = newWindow();
    ItemBarGraphs::MakeBouGraphHimokuSuii(*w, s, row);
    EXPECT_EQ(GraphWindow::HenkanHelp(w->strHelpBarRect[0]),
              QStringLiteral("2023年 %1 0円").arg(KanjoKamokuModule::LookupKamokuMei(4, 1).name));
}

} // namespace
