// The colour legend of the item bar graphs as drawn: every name reads whole
// or cut at its box, never over the amount and the over-budget mark beside
// it, measured from the window's drawn pixels.
#include <QFontMetrics>
#include <QImage>

#include "GraphFixture.h"
#include "support/DrawnContrast.h"
#include "ui/graphs/ItemBarGraphs.h"

namespace {

class ItemBarLegend : public GraphTest {
protected:
    // Expense items 16..30 beyond the default chart's 15, named 費目16 …,
    // so that the legend's last row merges items 22..30.
    void SetUp() override
    {
        GraphTest::SetUp();
        for (int id = 16; id <= Items; ++id)
            execBook("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) VALUES (?, ?, 0, 0, ?, 0)",
                     {id, QStringLiteral("費目%1").arg(id), id});
    }
    static constexpr int Items = 30;

    // The columns where the element draws ink: the window drawn as it is
    // against the window drawn without it, over the whole width of its row.
    struct Ink {
        int left = -1, right = -1; // -1: nothing drawn
    };
    static Ink inkOf(GraphWindow *w, Kit::Element *e)
    {
        const QImage full = DrawnContrast::shot(w);
        e->Visible = false;
        const QImage bare = DrawnContrast::shot(w);
        e->Visible = true;
        Ink ink;
        const QRect band = QRect(0, e->Top - 6, full.width(), e->Height + 12).intersected(full.rect());
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (full.pixel(x, y) != bare.pixel(x, y)) {
                    ink.left = ink.left < 0 ? x : qMin(ink.left, x);
                    ink.right = qMax(ink.right, x);
                }
        return ink;
    }
    // The shown label of array `name` on the row of `row`, or nullptr.
    static Kit::Element *onRow(GraphWindow *w, const char *name, const Kit::Element &row)
    {
        for (int i = 1; i <= w->scene().upperBound(name); ++i)
            if (Kit::Element *e = w->el(name, i); e && w->scene().isShown(*e) && e->Top == row.Top)
                return e;
        return nullptr;
    }
};

TEST_F(ItemBarLegend, NamesReadWholeOrCutAtTheirBoxNeverOverTheAmountBesideThem)
{
    const auto cell = [](qint64 a) { return App.AddCommas(a, false); };
    // A month of the report: every item spent.
    ReportGraphSource month;
    month.rows << QStringList{"1", "3", "", "", "", "", "", "", "5,000"};
    for (int id = 1; id <= Items; ++id)
        month.rows << QStringList{QString::number(id), "4", "", "", "", "", "", "", cell(1000 * id)};
    month.rows << QStringList{"0", "5", "", "", "", "", "", "", ""};
    // The budget view: every item over its budget, so that each row has its
    // amount and its mark.
    ReportGraphSource budget;
    for (int id = 1; id <= Items; ++id)
        budget.rows << QStringList{"4", QString::number(id), "", "", "", cell(100), cell(1000 * id)};
    budget.rows << QStringList{"6", "0", "", "", "", "", ""};
    // The yearly table for the all-items graph (a legend without amounts).
    ReportGraphSource year;
    year.NowYear = 2024;
    const auto yearRow = [](const char *kind, const QString &name) {
        QStringList r(18);
        r[1] = QString::fromLatin1(kind);
        r[4] = name;
        return r;
    };
    year.rows << yearRow("1", "") << yearRow("3", "給料") << yearRow("5", "収入計");
    for (int id = 1; id <= Items; ++id) {
        QStringList r = yearRow("4", KanjoKamokuModule::LookupKamokuMei(4, id).name);
        for (int m = 0; m < 12; ++m) {
            r[5 + m] = cell(100 * id);
            year.KeiShisyutsu[size_t(5 + m)] += 100 * id;
        }
        r[17] = cell(1200 * id);
        year.KeiShisyutsu[17] += 1200 * id;
        year.rows << r;
    }
    year.rows << yearRow("6", "支出計") << yearRow("7", "差引") << yearRow("8", "残高");

    struct Case {
        const char *what;
        std::function<void(GraphWindow &)> build;
        bool amounts, marks;
    } cases[] = {
        {"month", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphTukiFromGekkei(w, 2024, 11, month); }, true, false},
        {"budget", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphTukiYosan(w, 2024, 11, budget); }, true, true},
        {"year's items", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(w, year); }, false, false},
    };
    for (const bool dark : {false, true}) {
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(dark);
        for (const Case &c : cases) {
            GraphWindow *w = newWindow();
            c.build(*w);
            ASSERT_EQ(w->RNOfDe, 21) << c.what;
            for (int i = 0; i <= 21; ++i) {
                const std::string trace =
                    std::string(c.what) + (dark ? ", dark" : ", light") + ", row " + std::to_string(i);
                Kit::Element *name = w->el("ColorCaption", i);
                ASSERT_TRUE(name && w->scene().isShown(*name)) << trace;
                const int edge = name->Left + name->Width;
                if (c.amounts) {
                    const Kit::Element *amount = onRow(w, "gakust", *name);
                    ASSERT_TRUE(amount) << trace;
                    EXPECT_EQ(amount->Left, edge) << trace;
                }
                if (c.marks) {
                    const Kit::Element *mark = onRow(w, "LblYosanTyouka", *name);
                    ASSERT_TRUE(mark) << trace;
                    EXPECT_GT(mark->Left, edge) << trace;
                }
                const Ink ink = inkOf(w, name);
                ASSERT_GE(ink.left, name->Left) << trace;
                EXPECT_LT(ink.right, edge) << trace << " name " << name->Text.toStdString();
                // A name that fits reads whole.
                const int advance = QFontMetrics(name->font()).horizontalAdvance(name->Text);
                if (advance < name->Width)
                    EXPECT_GE(ink.right, name->Left + advance - 3) << trace << " name " << name->Text.toStdString();
            }
            // The merged rest keeps its whole text for its hover and click.
            const QString rest = w->el("ColorCaption", 21)->Text;
            EXPECT_TRUE(rest.startsWith(GraphColorModule::NameOfGassan + QStringLiteral("（費目22 ")))
                << c.what << " " << rest.toStdString();
            EXPECT_TRUE(rest.contains(QStringLiteral("費目30"))) << c.what << " " << rest.toStdString();
            w->close();
        }
    }
}

} // namespace
