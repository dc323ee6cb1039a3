/*
 * Drives Kit::ListBox through its calls, its hooks and sent mouse and key events, then compares
 * texts, widths, selection and logged hook calls with expected values. Data, sorting and change
 * reports are tested on lists that are not shown, while tests with mouse events first show the
 * list and wait until it is exposed. The two fixtures fill the list before they install their
 * recording hooks, so filling leaves nothing in a fresh log or counter. Row order is checked by
 * reading a whole column as a list of texts, which works for hidden columns too.
 */
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "KitTestUtil.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"

using Kit::ListBox;

namespace {
QStringList column(const ListBox &l, int c)
{
    QStringList out;
    for (int r = 0; r < l.ListCount(); ++r)
        out.append(l.Cell(r, c));
    return out;
}

// A list that is never shown: names in column 0, keys in hidden column 1.
void fill(ListBox &l, const QStringList &keys)
{
    // Width 0 hides column 1 but keeps its data, so the keys can be sorted by and read back
    // without being laid out.
    l.setColumnCount(2);
    l.setColumnWidths(QStringLiteral("*,0"));
    for (const QString &k : keys) {
        l.AddRow(QStringLiteral("n") + k);
        // AddRow with one text fills column 0 alone, so the key goes into the new last row in a
        // second call.
        l.setCell(l.LastIndex(), 1, k);
    }
}
} // namespace

TEST(ListBox, WidthTextReadsBackAndLaysOutColumns)
{
    ListBox l;
    l.resize(400, 200);
    l.setColumnCount(5);
    const QString widths = QStringLiteral("0,36,50%,*,0");
    // Covers each form of width at once: points, a percentage of the viewport and a star for what
    // is left. In a viewport of 398 points, 50% is 199 and the star gets 398 - 36 - 199 = 163;
    // both zeros hide their columns.
    l.setColumnWidths(widths);
    EXPECT_EQ(l.ColumnWidths(), widths);
    const int vw = l.viewport()->width();
    ASSERT_GT(vw, 100);
    EXPECT_EQ(l.ColumnWidthActual(0), 0);
    EXPECT_EQ(l.ColumnWidthActual(1), 36);
    EXPECT_EQ(l.ColumnWidthActual(2), qRound(vw * 0.5));
    EXPECT_EQ(l.ColumnWidthActual(3), vw - 36 - qRound(vw * 0.5));
    EXPECT_EQ(l.ColumnWidthActual(4), 0);
    EXPECT_TRUE(l.isColumnHidden(0));
    EXPECT_TRUE(l.isColumnHidden(4));

    // Hidden columns keep their data.
    l.AddRow(QStringList{QStringLiteral("id7"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                         QStringLiteral("kind")});
    EXPECT_EQ(l.Cell(0, 0), QStringLiteral("id7"));
    EXPECT_EQ(l.Cell(0, 4), QStringLiteral("kind"));
    // Refilling keeps the layout.
    l.DeleteAllRows();
    l.AddRow(QStringLiteral("id8"));
    EXPECT_TRUE(l.isColumnHidden(0));
    EXPECT_EQ(l.ColumnWidthActual(1), 36);

    // Shares follow the width; missing entries and the empty text share
    // equally.
    l.resize(600, 200);
    EXPECT_EQ(l.ColumnWidthActual(3), l.viewport()->width() - 36 - qRound(l.viewport()->width() * 0.5));
    l.setColumnWidths(QStringLiteral("100,2*"));
    const int rest = l.viewport()->width() - 100;
    // Two entries for five columns: the three missing ones count as one share each beside the 2*,
    // so there are 5 shares and column 1 gets two of them. With 498 points left that is 498 * 2 /
    // 5 = 199.
    EXPECT_EQ(l.ColumnWidthActual(1), rest * 2 / 5);
    // Integer division loses points, yet the columns together must fill the rest exactly, so the
    // remainder has to go to one of them.
    EXPECT_EQ(l.ColumnWidthActual(1) + l.ColumnWidthActual(2) + l.ColumnWidthActual(3) + l.ColumnWidthActual(4), rest);
    // Widths the user drags are read back as points.
    l.setColumnsResizable(true);
    l.setColumnWidths(widths);
    // Dragging turns the percentage and the star into plain points in the text read back; the
    // fixed 0 and 36 stay as they were.
    l.horizontalHeader()->resizeSection(2, 120);
    EXPECT_EQ(l.ColumnWidths(), QStringLiteral("0,36,120,%1,0").arg(l.ColumnWidthActual(3)));
    l.setColumnWidths(QString());
    EXPECT_EQ(l.ColumnWidths(), QString());
    // Five equal shares of a width that does not divide by 5 leave up to 4 points over, hence the
    // tolerance.
    EXPECT_NEAR(l.ColumnWidthActual(0), l.viewport()->width() / 5, 4);
}

TEST(ListBox, SortsNumericKeysAsNumbersAndKeepsTotalRowLast)
{
    ListBox l;
    // Mixes numbers, a word, an empty key and a pair of equal keys. Compared as texts, "10" and
    // "100" would come before "9".
    fill(l, {"10", "9", "abc", "-5", "100", "", "9"});
    l.AddRow(QStringLiteral("total"));
    l.setCell(l.LastIndex(), 1, QStringLiteral("0"));
    l.setRowKeptLast(l.LastIndex(), true);
    // Marks the first of the two rows with key 9, so that a sort that swaps equal keys shows in
    // column 0.
    l.setCell(1, 0, QStringLiteral("first9")); // equal keys keep their order
    l.setListIndex(1);

    l.setHeadingIndex(1);
    // Ascending order puts the empty key first, then numbers by value, then words. The total row's
    // 0 belongs between -5 and 9 by value, but being kept last overrides the sort.
    EXPECT_EQ(column(l, 1), (QStringList{"", "-5", "9", "9", "10", "100", "abc", "0"}));
    EXPECT_EQ(l.Cell(2, 0), QStringLiteral("first9"));
    EXPECT_EQ(l.ListIndex(), 2); // the selection follows its row

    l.setColumnSortDirectionAt(1, -1);
    l.Sort();
    // Descending reverses the keys but not the equal ones: the row named first9 is still the upper
    // of the two, now at index 3, and the total row still ends the list.
    EXPECT_EQ(column(l, 1), (QStringList{"abc", "100", "10", "9", "9", "-5", "", "0"}));
    EXPECT_EQ(l.Cell(3, 0), QStringLiteral("first9"));
    EXPECT_EQ(l.Cell(7, 0), QStringLiteral("total"));
    EXPECT_EQ(l.ListIndex(), 3);
}

TEST(ListBox, SortKeyHookAnswersForTheCellText)
{
    ListBox l;
    // As texts "x10" would sort before "x9"; the hook gives the numbers.
    fill(l, {"x9", "x10", "x-2"});
    l.AddRow(QStringLiteral("total"));
    l.setRowKeptLast(l.LastIndex(), true);
    // The hook's answer replaces the cell text as the key and is itself compared as a number:
    // "x-2" gives -2, "x9" gives 9 and "x10" gives 10.
    l.onSortKey = [&l](int row, int column) { return l.Cell(row, column).mid(1); };
    l.setHeadingIndex(1);
    // The total row has an empty key, which would come first in ascending order if the row were
    // not kept last.
    EXPECT_EQ(column(l, 1), (QStringList{"x-2", "x9", "x10", ""}));
    l.setColumnSortDirectionAt(1, -1);
    l.Sort();
    EXPECT_EQ(column(l, 1), (QStringList{"x10", "x9", "x-2", ""}));
    EXPECT_EQ(l.Cell(3, 0), QStringLiteral("total"));
}

TEST(ListBox, TextKeysSortByCodePoint)
{
    ListBox l;
    // U+2FA07 lies beyond the basic plane and must sort after full-width
    // forms, which UTF-16 order would put after it.
    const QString high = QString::fromUcs4(U"\U0002FA07");
    fill(l, {high, QStringLiteral("ｚ"), QStringLiteral("!"), QString(QChar(1))});
    l.setHeadingIndex(1);
    // In UTF-16 the character U+2FA07 starts with the surrogate D87E, which is less than FF5A, the
    // code of ｚ. Comparing code units would therefore swap the last two rows.
    EXPECT_EQ(column(l, 1), (QStringList{QString(QChar(1)), "!", QStringLiteral("ｚ"), high}));
}

TEST(ListBox, SelectionChangesFromCodeRunTheChangeHandler)
{
    ListBox l; // never shown
    l.setSelectionType(ListBox::SelectionType::Multiple);
    fill(l, {"a", "b", "c", "d"});
    QList<int> seen;
    // Packs the number of selected rows and the list index into one figure: two rows selected with
    // index 1 give 21, and an empty selection gives 0 * 10 - 1 = -1.
    l.onChange = [&] { seen.append(l.SelCount() * 10 + l.ListIndex()); };

    l.setListIndex(1);
    l.setListIndex(1); // the same row again still reports
    // Adds row 3 to the selection without dropping row 1, and the list index stays at 1, so the
    // report is 21.
    l.setSelected(3, true);
    EXPECT_TRUE(l.Selected(1) && l.Selected(3) && !l.Selected(2));
    l.DeselectAll();
    l.DeselectAll(); // clearing an empty selection reports too
    l.setListIndex(2);
    l.RemoveRow(2); // removing the selected row is a change
    l.RemoveRow(0); // nothing selected: no change
    l.setListIndex(0);
    l.DeleteAllRows();
    // In order: row 1 twice, row 3 added, two clearings, row 2 selected and removed, row 0
    // selected, and the list emptied. RemoveRow(0) adds no entry, since nothing was selected then.
    EXPECT_EQ(seen, (QList<int>{11, 11, 21, -1, -1, 12, -1, 10, -1}));
    EXPECT_EQ(l.ListIndex(), -1);
}

TEST(ListBox, ChangeHandlerMayReselectWithoutRecursion)
{
    ListBox l;
    fill(l, {"a", "b", "c"});
    int calls = 0;
    l.onChange = [&] {
        ++calls;
        // Selecting the current row again from within the handler must not report, or the handler
        // would call itself without end. Outside a handler the same call does report.
        l.setListIndex(l.ListIndex() < 0 ? 0 : l.ListIndex()); // same row: silent, empty: one more change
    };
    l.setListIndex(2);
    EXPECT_EQ(calls, 1);
    l.DeselectAll();
    // Clearing makes call 2, whose handler finds index -1 and selects row 0. That makes call 3,
    // whose handler selects row 0 again in silence.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(l.ListIndex(), 0);
}

namespace {
// A shown list of three rows whose hooks write what they see to one log, so a test can compare the
// order of press, click, change and double click. Each entry holds the list index or cell at that
// moment, and the press and click hooks return false to let the list go on.
struct ShownList : ::testing::Test {
    ListBox l;
    QStringList log;
    void SetUp() override
    {
        l.resize(300, 200);
        l.setColumnCount(2);
        l.setColumnWidths(QStringLiteral("*,*"));
        for (int i = 0; i < 3; ++i)
            l.AddRow(QStringList{QString::number(i), QStringLiteral("x")});
        l.show();
        // Cell positions and mouse events need a window that is on the screen. If this fails, the
        // hooks below are not installed and the test body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
        l.onMouseDown = [this](const Kit::Press &p) {
            // Logs the index as it is before the press takes effect; a contextual press is marked
            // with R.
            log.append(QStringLiteral("down%1:%2").arg(p.contextual ? "R" : "").arg(l.ListIndex()));
            return false;
        };
        l.onCellClick = [this](int r, int c, int, int) {
            log.append(QStringLiteral("click:%1,%2").arg(r).arg(c));
            return false;
        };
        l.onChange = [this] { log.append(QStringLiteral("change:%1").arg(l.ListIndex())); };
        l.onDoubleClick = [this] { log.append(QStringLiteral("dbl:%1").arg(l.ListIndex())); };
    }
    QPoint at(int row, int col) const { return l.cellRect(row, col).center(); }
};
} // namespace

TEST_F(ShownList, PressComesBeforeSelectionAndClickBeforeDoubleClick)
{
    // The second press of a double click arrives as a double-click event.
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, at(1, 1));
    QTest::mouseDClick(l.viewport(), Qt::LeftButton, {}, at(1, 1));
    // The first press sees no selection, then selects row 1. The second finds row 1 already
    // selected, so it logs no change between its click and the double click.
    EXPECT_EQ(log, (QStringList{"down:-1", "click:1,1", "change:1", "down:1", "click:1,1", "dbl:1"}));

    // A plain press below the last row leaves no row selected.
    log.clear();
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, QPoint(10, l.viewport()->height() - 5));
    // There is no cell under the pointer, so no click is logged; the press hook still sees row 1
    // before the selection is cleared.
    EXPECT_EQ(log, (QStringList{"down:1", "change:-1"}));

    // A handler that takes the press keeps the list from selecting.
    log.clear();
    // Replaces the fixture's hook. Returning true ends the press there, so neither the click nor
    // the change hook runs.
    l.onMouseDown = [this](const Kit::Press &) {
        log.append(QStringLiteral("taken"));
        return true;
    };
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, at(2, 0));
    EXPECT_EQ(log, (QStringList{"taken"}));
    EXPECT_EQ(l.ListIndex(), -1);
}

TEST_F(ShownList, ContextualPressOffersTheMenu)
{
    QVariant chosen;
    l.onConstructContextualMenu = [&](QMenu &m, int, int) {
        m.addAction(QStringLiteral("一週間後"))->setData(7);
        m.addAction(QStringLiteral("一ヶ月後"))->setData(30);
        return true;
    };
    l.onContextualMenuAction = [&](QAction *a) {
        chosen = a->data();
        return true;
    };
    Kit::Script::begin();
    // The answer has to be queued before the click, because the menu is put up and answered while
    // the click is still being handled.
    Kit::Script::pushMenuChoice(QStringLiteral("一ヶ月後"));
    QTest::mouseClick(l.viewport(), Qt::RightButton, {}, at(0, 0));
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
    // Read with value(), so an empty log fails the comparison instead of reading past the end. The
    // -1 shows that the press hook runs before the contextual press could select a row.
    EXPECT_EQ(log.value(0), QStringLiteral("downR:-1"));
    // The action handed to the hook is the chosen one with its own data: 30 belongs to the second
    // entry, not to a position in the menu.
    EXPECT_EQ(chosen, QVariant(30));
}

TEST_F(ShownList, HeaderPressSortsOnlyWhenNoHandlerTakesIt)
{
    // The values run downwards, so an ascending sort has to reverse them. As texts "10" would come
    // before "2", so the order 2, 6, 10 also shows that they are compared as numbers.
    for (int r = 0; r < 3; ++r)
        l.setCell(r, 1, QString::number(10 - r * 4)); // 10, 6, 2
    l.setListIndex(0);
    log.clear();
    QHeaderView *h = l.horizontalHeader();
    const QPoint col1(h->sectionViewportPosition(1) + 5, h->height() / 2);

    QList<int> pressed;
    l.onHeaderPressed = [&](int c) {
        pressed.append(c);
        return true;
    };
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, col1);
    EXPECT_EQ(pressed, QList<int>{1});
    EXPECT_EQ(column(l, 1), (QStringList{"10", "6", "2"}));

    // With no handler installed the header sorts by itself: the first press ascending, the next
    // one on the same column descending.
    l.onHeaderPressed = nullptr;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, col1);
    EXPECT_EQ(column(l, 1), (QStringList{"2", "6", "10"}));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, col1);
    EXPECT_EQ(column(l, 1), (QStringList{"10", "6", "2"}));
    EXPECT_EQ(l.ColumnSortDirectionAt(1), -1);
    // The selected row holds 10. It goes to row 2 in the ascending sort and back to row 0 in the
    // descending one, so index 0 is also what a selection that follows its row gives.
    EXPECT_EQ(l.ListIndex(), 0); // the header press itself selects nothing
}

TEST_F(ShownList, CheckBoxCellsToggleOnlyByTheUserReportingTheCell)
{
    l.setCellType(1, 1, ListBox::CellType::CheckBox);
    QList<QPoint> actions;
    // Stored as x = column and y = row, the reverse of the order in which the hook gets them.
    l.onCellAction = [&](int r, int c) { actions.append(QPoint(c, r)); };
    l.setCellCheck(1, 1, true); // from code: no action
    EXPECT_TRUE(actions.isEmpty());
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.checkBoxRect(1, 1).center());
    // The box was checked from code, so one click by the user clears it. The click is used up by
    // the box: the row is not selected either.
    EXPECT_FALSE(l.CellCheck(1, 1));
    EXPECT_EQ(actions, QList<QPoint>{QPoint(1, 1)});
    EXPECT_EQ(l.ListIndex(), -1);
    EXPECT_TRUE(l.checkBoxRect(0, 1).isNull()); // plain cell
    // An indent moves the box with the text.
    l.setCellIndent(1, 1, 20);
    // The indent of 20 plus the 2 points between the box and the cell's left edge.
    EXPECT_EQ(l.checkBoxRect(1, 1).left(), l.cellRect(1, 1).left() + 22);
}

TEST_F(ShownList, BackgroundHookPaintsTheEmptyRowsBelowTheLastRow)
{
    QSet<int> rows;
    QSet<int> textRows;
    // Returning false leaves the rest of the cell's painting to the list. The hook gets row
    // numbers past the last row too, so stripes chosen by odd and even rows run on without a
    // break.
    l.onCellBackgroundPaint = [&](Kit::CellPaint &p) {
        rows.insert(p.row);
        p.fill(p.row % 2 ? Qt::white : Qt::lightGray);
        return false;
    };
    l.onCellTextPaint = [&](Kit::CellPaint &p) {
        textRows.insert(p.row);
        p.g.setPen(Qt::red);
        return false;
    };
    // Grabbing paints the whole list at once, so both sets are filled before they are checked.
    l.grab();
    EXPECT_TRUE(rows.contains(0) && rows.contains(2));
    EXPECT_TRUE(rows.contains(3) && rows.contains(4)) << "stripes continue below the last row";
    EXPECT_FALSE(textRows.contains(3)) << "empty rows have no text";
}

TEST(ListBox, ATextWiderThanItsCellIsElidedAndShownWholeOnHover)
{
    ListBox l;
    l.resize(300, 100);
    l.setColumnCount(2);
    l.setColumnWidths(QStringLiteral("60,*"));
    const QString balance = QStringLiteral("-99,999,999,999,779,999");
    l.AddRow(QStringList{balance, QStringLiteral("12")});
    l.AddRow(QStringList{QStringLiteral("-5"), balance});
    EXPECT_TRUE(l.CellElided(0, 0));
    EXPECT_FALSE(l.CellElided(0, 1));
    EXPECT_FALSE(l.CellElided(1, 0));
    EXPECT_FALSE(l.CellElided(1, 1));
    // Asking about a row that does not exist gives false rather than failing.
    EXPECT_FALSE(l.CellElided(5, 0));
}

TEST(ListBox, ColumnTextWidthIsTheLeastWidthThatElidesNothing)
{
    ListBox l;
    l.resize(300, 100);
    l.setColumnCount(2);
    l.AddRow(QStringList{QStringLiteral("12,345,678"), QStringLiteral("x")});
    l.AddRow(QStringList{QStringLiteral("-1,000,000"), QStringLiteral("y")});
    // Bold usually makes a text wider, so the measure has to use each cell's own font and not one
    // font for the whole column.
    l.setCellBold(1, 0, true);
    l.AddRow(QStringList{QString(), QStringLiteral("z")});
    const int need = l.ColumnTextWidth(0);
    ASSERT_GT(need, 40);
    // Tries the measured width and one point less: at the first no text may be elided, at the
    // second at least one must be. A measure that is too large fails the second case.
    for (const int width : {need, need - 1}) {
        l.setColumnWidths(QStringLiteral("%1,*").arg(width));
        const bool any = l.CellElided(0, 0) || l.CellElided(1, 0);
        EXPECT_EQ(any, width < need) << width;
    }
}

TEST(ListBox, AColumnKeptWholeTakesTheRoomOfItsWidestTextAndTheSharesTheRest)
{
    // Shown, so that its resizes reach it at once.
    ListBox l;
    l.resize(300, 200);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    l.setColumnCount(4);
    const QString widths = QStringLiteral("0,40%,40%,*");
    l.setColumnWidths(widths);
    l.setColumnKeptWhole(3, true);
    EXPECT_TRUE(l.ColumnKeptWhole(3));
    EXPECT_FALSE(l.ColumnKeptWhole(2));
    // The plain layout, with no column widened: in a viewport of 300 points the two 40% columns
    // take 120 each and the star gets the remaining 60.
    const auto laidOut = [&l] {
        const int vw = l.viewport()->width();
        return l.ColumnWidthActual(1) == qRound(vw * 0.4) && l.ColumnWidthActual(3) == vw - 2 * qRound(vw * 0.4);
    };
    const auto whole = [&l](const char *at) {
        for (int r = 0; r < l.ListCount(); ++r)
            EXPECT_FALSE(l.CellElided(r, 3)) << at << " " << l.Cell(r, 3).toStdString();
        // The kept column is as wide as its widest text but no narrower than its own share. The
        // star is what 40% and 40% leave, a fifth of the viewport.
        EXPECT_EQ(l.ColumnWidthActual(3), std::max(l.ColumnTextWidth(3), l.viewport()->width() / 5)) << at;
    };
    l.AddRow(QStringList{QStringLiteral("1"), QStringLiteral("財布"), QStringLiteral("○○銀行"), QStringLiteral("500")});
    EXPECT_TRUE(laidOut());

    // A wide amount: the two shares split what it leaves.
    l.AddRow(QStringList{QStringLiteral("2"), QStringLiteral("財布"), QStringLiteral("○○銀行"),
                         QStringLiteral("12,345,678,901")});
    whole("added");
    EXPECT_FALSE(laidOut());
    // Both columns had the same percentage, so they give up room evenly; an odd number of points
    // leaves them 1 apart.
    EXPECT_LE(std::abs(l.ColumnWidthActual(1) - l.ColumnWidthActual(2)), 1);
    EXPECT_EQ(l.ColumnWidthActual(1) + l.ColumnWidthActual(2) + l.ColumnWidthActual(3), l.viewport()->width());
    // Widening changes the actual widths and not the text that was set, so the plain layout can
    // come back when the wide text goes.
    EXPECT_EQ(l.ColumnWidths(), widths);
    EXPECT_TRUE(l.isColumnHidden(0));

    // A larger font, a narrower list, a bold cell.
    QFont f = l.font();
    f.setPixelSize(18);
    l.setFont(f);
    whole("font");
    l.resize(200, 200);
    whole("narrower");
    l.setCellBold(1, 3, true);
    whole("bold");
    // Where the share is enough, the columns are as laid out again.
    l.resize(1400, 200);
    EXPECT_TRUE(laidOut());
    l.resize(300, 200);
    whole("back");
    // Row 1 held the wide amount, in bold. The 500 left in row 0 fits the share again, even in the
    // larger font.
    l.RemoveRow(1);
    EXPECT_TRUE(laidOut());
    l.setCell(0, 3, QStringLiteral("-98,765,432,100"));
    whole("set");
    l.DeleteAllRows();
    EXPECT_TRUE(laidOut());
    // Once the column is no longer kept whole, the same amount that widened it before is elided
    // within its share.
    l.setColumnKeptWhole(3, false);
    l.AddRow(QStringList{QStringLiteral("3"), QString(), QString(), QStringLiteral("-98,765,432,100")});
    EXPECT_TRUE(laidOut());
    EXPECT_TRUE(l.CellElided(0, 3));
}

TEST(ListBox, FiguresMeasureAsTheyArePainted)
{
    // Texts that differ only in their digits, in fonts of their own widths;
    // a column takes the width the painter's measure gives.
    const QStringList texts{QStringLiteral("-1,111,111"), QStringLiteral("-8,888,888"), QStringLiteral("4,444.44"),
                            QStringLiteral("7,777.77"),   QStringLiteral("1"),          QStringLiteral("-0"),
                            QStringLiteral("99,999,999"), QStringLiteral("11,111,111"), QStringLiteral("円")};
    // The empty name keeps the list's default font. Where a family is not installed Qt picks a
    // substitute, and as the list and the metrics below use the same font the comparison still
    // holds.
    for (const char *family : {"", "DejaVu Serif", "Nimbus Roman", "Noto Sans CJK JP"})
        for (const bool bold : {false, true}) {
            ListBox l;
            if (*family) {
                QFont f = l.font();
                f.setFamily(QString::fromLatin1(family));
                l.setFont(f);
            }
            l.setColumnCount(2);
            l.setColumnKeptWhole(0, true);
            QFont f = l.font();
            f.setBold(bold);
            const QFontMetrics fm(f);
            for (const QString &t : texts) {
                l.AddRow(t);
                // Bold is set after the text, so a width taken when the row was added has to be
                // brought up to date.
                l.setCellBold(l.LastIndex(), 0, bold);
                l.setCell(l.LastIndex(), 1, t);
                l.setCellBold(l.LastIndex(), 1, bold);
                // Column 0 is kept whole and column 1 is not; both hold the same texts, and
                // whether a column is kept whole must not change its measure.
                EXPECT_EQ(l.ColumnTextWidth(0), l.ColumnTextWidth(1)) << family << bold << " " << t.toStdString();
                int widest = 0;
                // The expected width is the widest text so far plus 4 points for the room beside
                // it. All rows share one weight, so one set of metrics serves for them all.
                for (int r = 0; r < l.ListCount(); ++r)
                    widest = std::max(widest, 4 + fm.horizontalAdvance(l.Cell(r, 0)));
                EXPECT_EQ(l.ColumnTextWidth(0), widest) << family << bold << " " << t.toStdString();
            }
        }
}

// A hidden column stays hidden when a kept-whole column takes room from
// the others, whether it is 0 points or 0 % wide; a percentage column that
// has width gives up its room with the shares.
TEST(ListBox, HiddenColumnsStayHiddenWhenAKeptWholeColumnWidens)
{
    ListBox l;
    l.resize(300, 200);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    l.setColumnCount(5);
    // After the two hidden columns and the two 40% parts the last column has 20%, too little for
    // its long amount, so it must take room from columns 2 and 3.
    l.setColumnWidths(QStringLiteral("0%,0,40%,*,20%"));
    l.setColumnKeptWhole(4, true);
    l.AddRow(QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("財布"), QStringLiteral("○○銀行"),
                         QStringLiteral("12,345,678,901,234")});
    EXPECT_FALSE(l.CellElided(0, 4));
    EXPECT_TRUE(l.isColumnHidden(0));
    EXPECT_TRUE(l.isColumnHidden(1));
    EXPECT_LE(std::abs(l.ColumnWidthActual(2) - l.ColumnWidthActual(3)), 1);
    EXPECT_EQ(l.ColumnWidthActual(2) + l.ColumnWidthActual(3) + l.ColumnWidthActual(4), l.viewport()->width());
}

TEST(ListBox, AKeptWholeColumnFollowsEveryChangeOfItsTexts)
{
    // Column 0 is kept whole; hidden column 1 holds the same texts with the
    // same bold and indents and is measured afresh each time.
    ListBox l;
    l.resize(300, 200);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    l.setColumnCount(3);
    l.setColumnWidths(QStringLiteral("20%,0,*"));
    l.setColumnKeptWhole(0, true);
    const auto add = [&l](const QString &text) { l.AddRow(QStringList{text, text, QStringLiteral("x")}); };
    const auto set = [&l](int row, const QString &text) {
        l.setCell(row, 0, text);
        l.setCell(row, 1, text);
    };
    const auto indent = [&l](int row, int points) {
        l.setCellIndent(row, 0, points);
        l.setCellIndent(row, 1, points);
    };
    const QString wide = QStringLiteral("-12,345,678,901"), wider = QStringLiteral("-1,234,567,890,123");
    // Each step works on the list the one before it left. After the insertion the rows are wider,
    // 500, -7 and wide, so the indent goes to row 3. Sorting moves them, so later steps find their
    // row by its text.
    const struct {
        const char *what;
        std::function<void()> change;
        // Whether the texts must push column 0 past its 20% share after the step.
        bool widened;
    } steps[] = {
        {"short texts", [&] { add(QStringLiteral("500")), add(QStringLiteral("-7")); }, false},
        {"a wide text", [&] { add(wide); }, true},
        {"a wider one inserted first", [&] { l.InsertRow(0, wider), l.setCell(0, 1, wider); }, true},
        {"the widest bold", [&] { l.setCellBold(0, 0, true), l.setCellBold(0, 1, true); }, true},
        {"the wide one indented", [&] { indent(3, 40); }, true},
        {"sorted", [&] { l.setHeadingIndex(1); }, true},
        {"a larger font",
         [&] {
             QFont f = l.font();
             // A font has either a point size or a pixel size, and pointSize() is -1 when it was
             // set in pixels, so the size in use is the one to enlarge.
             if (f.pointSize() > 0)
                 f.setPointSize(f.pointSize() + 5);
             else
                 f.setPixelSize(f.pixelSize() + 6);
             l.setFont(f);
         },
         true},
        {"the widest made short", [&] { set(int(column(l, 0).indexOf(wider)), QStringLiteral("1")); }, true},
        {"the indent taken away", [&] { indent(int(column(l, 0).indexOf(wide)), 0); }, true},
        {"the wide row removed", [&] { l.RemoveRow(int(column(l, 0).indexOf(wide))); }, false},
        {"wide again, then cleared",
         [&] {
             add(wider);
             // Makes sure the column did widen, or the clearing that follows would have nothing to
             // undo.
             EXPECT_GT(l.ColumnWidthActual(0), qRound(l.viewport()->width() * 0.2));
             l.DeleteAllRows();
         },
         false},
        {"refilled", [&] { add(QStringLiteral("3")), add(wide); }, true},
    };
    for (const auto &step : steps) {
        step.change();
        // Hidden column 1 serves as the reference: it has the same texts, bold and indents but is
        // not kept whole.
        const int widest = l.ColumnTextWidth(1), share = qRound(l.viewport()->width() * 0.2);
        EXPECT_EQ(l.ColumnTextWidth(0), widest) << step.what;
        EXPECT_EQ(l.ColumnWidthActual(0), std::max(widest, share)) << step.what;
        EXPECT_EQ(l.ColumnWidthActual(0) > share, step.widened) << step.what;
        // Column 1 is hidden, so columns 0 and 2 must fill the viewport between them after each
        // step.
        EXPECT_EQ(l.ColumnWidthActual(0) + l.ColumnWidthActual(2), l.viewport()->width()) << step.what;
        for (int r = 0; r < l.ListCount(); ++r)
            EXPECT_FALSE(l.CellElided(r, 0)) << step.what << " " << l.Cell(r, 0).toStdString();
    }
}

TEST(ListBox, AResizeOfALongListMeasuresNoTextAndAFillMeasuresEachOnce)
{
    // Rows in the layout of the search results: two kept-whole amounts.
    const int rows = 5000;
    ListBox l;
    l.resize(600, 300);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    l.setColumnCount(5);
    l.setColumnWidths(QStringLiteral("0,*,*,60,60"));
    l.setColumnKeptWhole(3, true);
    l.setColumnKeptWhole(4, true);
    // The counter keeps running, so each part of the test takes its value first and checks the
    // difference.
    qint64 before = l.textMeasurements();
    for (int r = 0; r < rows; ++r) {
        // 7919 shares no factor with 100000, so the 5000 amounts all differ: 0, 7919000, 15838000
        // and so on. The product stays below 40 million and fits an int.
        const QString amount = QString::number(r * 7919 % 100000 * 1000);
        l.AddRow(QStringList{QString::number(r), QStringLiteral("内容"), QStringLiteral("食費"), amount, amount});
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c < 5; ++c) {
            l.setCellAlignment(r, c, ListBox::Align::Right);
            l.setCellBorderRight(r, c, ListBox::Border::ThinDotted);
        }
    // Two kept-whole cells in each of 5000 rows allow 10,000 measurements. The alignments and
    // borders set above must add none, and neither must the texts of the other columns.
    EXPECT_LE(l.textMeasurements() - before, 2 * rows) << "fill";

    // Changes that leave every text and font as it is, so the widths already known must be enough.
    const struct {
        const char *what;
        std::function<void()> change;
    } free[] = {
        {"resize", [&] { l.resize(500, 300); }},
        {"resize back", [&] { l.resize(600, 300); }},
        {"width text", [&] { l.setColumnWidths(QStringLiteral("0,*,*,40,40")); }},
        {"kept whole again", [&] { l.setColumnKeptWhole(3, true); }},
        {"sort", [&] { l.setHeadingIndex(4); }},
    };
    for (const auto &f : free) {
        before = l.textMeasurements();
        f.change();
        EXPECT_EQ(l.textMeasurements() - before, 0) << f.what;
    }
    // The width text set in the steps above gives this column 40 points, so anything more comes
    // from its being kept whole.
    EXPECT_GT(l.ColumnWidthActual(3), 40);
    before = l.textMeasurements();
    for (int i = 0; i < 100; ++i)
        l.RemoveRow(0);
    // Allows one measurement for each kept-whole cell removed; measuring the remaining rows again
    // at each removal would go far beyond that.
    EXPECT_LE(l.textMeasurements() - before, 2 * 100) << "removals";
    before = l.textMeasurements();
    l.DeleteAllRows();
    EXPECT_EQ(l.textMeasurements() - before, 0) << "clear";
    // With no texts left the column falls back to the 40 points of its width text.
    EXPECT_EQ(l.ColumnWidthActual(3), 40);
}

namespace {
// Five rows "a" to "e" with an ID in hidden column 1, a tag on that cell and
// a row tag, moved about by pressing, moving and releasing the mouse.
struct DragList : ::testing::Test {
    ListBox l;
    int changes = 0;
    void SetUp() override
    {
        l.resize(300, 200);
        l.setColumnCount(2);
        l.setColumnWidths(QStringLiteral("*,0"));
        const QStringList names{"a", "b", "c", "d", "e"};
        for (int i = 0; i < names.size(); ++i) {
            l.AddRow(QStringList{names[i], QString::number(i + 1)});
            // Tags run from 101 to 105 beside the IDs 1 to 5, so a tag left behind by a moved row
            // no longer matches its ID.
            l.setCellTag(i, 1, 100 + i + 1);
            l.setRowTag(i, QStringLiteral("row") + names[i]);
        }
        l.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
        l.onChange = [this] { ++changes; };
    }
    QPoint at(int row) const { return l.cellRect(row, 0).center(); }
    // Press on row `from`, move in two steps and release at `to`.
    void drag(int from, QPoint to)
    {
        QTest::mousePress(l.viewport(), Qt::LeftButton, {}, at(from));
        QTest::mouseMove(l.viewport(), (at(from) + to) / 2);
        QTest::mouseMove(l.viewport(), to);
        QTest::mouseRelease(l.viewport(), Qt::LeftButton, {}, to);
    }
    QString order() const { return column(l, 0).join(QString()); }
};
} // namespace

TEST_F(DragList, DraggedRowTakesThePlaceOfTheRowReleasedOn)
{
    l.setDragReorderRows(true);
    // Taking b out of abcde leaves acde, and putting it in at index 3 gives acdbe. The dragged row
    // ends at the index of the row released on, which puts it below that row going down and above
    // it going up.
    const struct {
        int from;
        int to; // -1: below the last row
        const char *order;
        int selected;
    } cases[] = {
        {1, 3, "acdbe", 3}, // down: below the row released on
        {3, 0, "dabce", 0}, // up: above it
        {0, -1, "bcdea", 4},
        {4, 4, "abcde", 4}, // released on itself
    };
    for (const auto &c : cases) {
        l.DeleteAllRows();
        // Fills the emptied list again with abcde, so each case starts from the same order; the
        // drag setting made above stays on.
        SetUp();
        const QPoint to = c.to < 0 ? QPoint(10, l.viewport()->height() - 3) : at(c.to);
        drag(c.from, to);
        EXPECT_EQ(order(), QString::fromLatin1(c.order)) << c.from << "->" << c.to;
        EXPECT_EQ(l.ListIndex(), c.selected) << "the dragged row stays selected";
        // Every row still carries its own hidden ID, cell tag and row tag.
        for (int r = 0; r < l.ListCount(); ++r) {
            // Works out the ID from the row's letter: "c" is at position 2, so its ID is 3 and its
            // cell tag 103, wherever the row now is.
            const int id = QString::fromLatin1("abcde").indexOf(l.Cell(r, 0)) + 1;
            EXPECT_EQ(l.Cell(r, 1), QString::number(id));
            EXPECT_EQ(l.CellTag(r, 1), QVariant(100 + id));
            EXPECT_EQ(l.RowTag(r), QVariant(QStringLiteral("row") + l.Cell(r, 0)));
        }
    }
}

TEST_F(DragList, TheSelectionChangeIsReportedOnceTheRowHasMoved)
{
    l.setDragReorderRows(true);
    // Neither a row nor the -1 of an empty selection, so a handler that did not run would show.
    int selectedAtChange = -2;
    l.onChange = [&] {
        ++changes;
        selectedAtChange = l.ListIndex();
    };
    drag(0, at(2));
    EXPECT_EQ(order(), QStringLiteral("bcade"));
    EXPECT_EQ(changes, 2); // the press selected row 0, the move took it to 2
    // The handler must already see the new index; a report sent before the move was complete would
    // give 0 or -1.
    EXPECT_EQ(selectedAtChange, 2);
}

TEST_F(DragList, OffByDefaultAndForPressesTakenOrTooShort)
{
    EXPECT_FALSE(l.DragReorderRows());
    drag(0, at(3));
    EXPECT_EQ(order(), QStringLiteral("abcde"));

    l.setDragReorderRows(true);
    // A press that a handler takes begins no drag.
    l.onMouseDown = [](const Kit::Press &) { return true; };
    drag(0, at(3));
    EXPECT_EQ(order(), QStringLiteral("abcde"));
    // Removes the first hook, so the next drag is stopped by the cell click hook alone.
    l.onMouseDown = nullptr;
    l.onCellClick = [](int, int, int, int) { return true; };
    drag(0, at(3));
    EXPECT_EQ(order(), QStringLiteral("abcde"));
    l.onCellClick = nullptr;

    // A move shorter than the drag distance is a plain click.
    QTest::mousePress(l.viewport(), Qt::LeftButton, {}, at(1));
    QTest::mouseMove(l.viewport(), at(1) + QPoint(0, 2));
    QTest::mouseRelease(l.viewport(), Qt::LeftButton, {}, at(1) + QPoint(0, 2));
    EXPECT_EQ(order(), QStringLiteral("abcde"));
    // The press still does its usual work and selects the row, though no drag began.
    EXPECT_EQ(l.ListIndex(), 1);

    // Escape ends a drag where it is.
    QTest::mousePress(l.viewport(), Qt::LeftButton, {}, at(1));
    QTest::mouseMove(l.viewport(), at(4));
    // Escape comes while the button is still down, so the release over row 4 must no longer move
    // anything.
    QTest::keyClick(&l, Qt::Key_Escape);
    QTest::mouseRelease(l.viewport(), Qt::LeftButton, {}, at(4));
    EXPECT_EQ(order(), QStringLiteral("abcde"));
}

TEST_F(DragList, RowsKeptLastStayLast)
{
    l.setDragReorderRows(true);
    l.setRowKeptLast(4, true); // "e", a total row
    // Released on the total row, b would land below it by the usual rule and give acdeb; it stops
    // just above instead.
    drag(1, at(4));
    EXPECT_EQ(order(), QStringLiteral("acdbe"));
    drag(0, QPoint(10, l.viewport()->height() - 3));
    EXPECT_EQ(order(), QStringLiteral("cdbae"));
    // The total row cannot be dragged away from the end either, so the order stays as it was.
    drag(4, at(0));
    EXPECT_EQ(order(), QStringLiteral("cdbae"));
}
