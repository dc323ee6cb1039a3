// The normal page of the monthly report: the build of the item and
// description tables with their formats, title and captions, and the two
// tables' painting, sorting and drill-downs.
#include <QPainter>
#include <QStackedWidget>

#include "core/DateModule.h"
#include "platform/Appearance.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/GekkeiData.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportFind.h"
#include "ui/reports/ReportHooks.h"
#include "ui/reports/ReportText.h"

namespace {

using Align = Kit::ListBox::Align;
using Border = Kit::ListBox::Border;

// Cell 1 of each row holds its kind: 3 income, 4 expense, 5 the total. Painting, sorting and the
// double clicks all read these fixed column positions, so a change of column order has to be
// carried through every one of them.
void fill(Kit::ListBox *lb, const QStringList &headings, const QList<GekkeiData::Row> &rows)
{
    lb->DeleteAllRows();
    lb->setColumnCount(10);
    // Income and expense show whole (large amounts, the decimal sub-unit);
    // the text column gives up the room.
    lb->setColumnKeptWhole(6, true);
    lb->setColumnKeptWhole(8, true);
    lb->setHeadings(headings);
    for (const GekkeiData::Row &r : rows) {
        lb->AddRow(r);
        // The total is pinned as it is added, while LastIndex still names it; no later sort then
        // has to treat it apart.
        if (r.value(1) == QStringLiteral("5"))
            lb->setRowKeptLast(lb->LastIndex(), true);
    }
}

// Borders and alignments are set cell by cell on the rows present, so this has to run after fill.
void format(Kit::ListBox *lb, bool items)
{
    // The last column gets no right border: with ten columns c stops at 8. In the item table 6 and
    // 8 lose theirs too, so that an amount and the percentage beside it read as one block.
    for (int r = 0; r < lb->ListCount(); ++r)
        for (int c = 0; c <= lb->ColumnCount() - 2; ++c)
            lb->setCellBorderRight(r, c, items && (c == 6 || c == 8) ? Border::None : Border::ThinDotted);
    for (int c = items ? 4 : 0; c < lb->ColumnCount(); ++c)
        lb->setColumnAlignment(c, Align::Center);
    // Follows the centring of whole columns with the cells' own alignment: texts in 4 and 5 to the
    // left, figures in 6 to 9 to the right.
    for (int r = 0; r < lb->ListCount(); ++r)
        for (int c = 4; c <= 9; ++c)
            lb->setCellAlignment(r, c, c <= 5 ? Align::Left : Align::Right);
}

// Both ends of the search come from the accounting month, not from the calendar month, so a
// drill-down covers the same days as the table it was opened from.
ReportFind::Request monthRequest(const DateValue &month)
{
    ReportFind::Request r;
    r.kikanKaisi = r.kikanSyuryo = true;
    r.strKikanKaisi = DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(month.Year(), month.Month()));
    r.strKikanSyuryo = DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(month.Year(), month.Month()));
    return r;
}

using ReportText::YearMonth;

} // namespace

// Reads the month once, fills both tables from that one result, then formats and lays them out.
// The layout needs the row counts, and the switch to page 0 comes after it.
void GekkeiWindow::Gekkei()
{
    // The page is read as one action: a failure its reads all meet is said
    // once.
    HanyoMessageModule::OneAction action;
    const ReportItems::Page words(QStringLiteral("月間集計を表示できませんでした。"));
    const qint64 y = NowMonth.Year(), m = NowMonth.Month();
    const GekkeiData::PageOne data = GekkeiData::Build(y, m);
    SumsFailure[0] = data.failure;
    // Written on every build, so a later good read clears it. With no book connected it stays
    // false, even though there are no sums.
    PageUnread = data.connected && !data.summed && ReportItems::Unread(data.failure);
    fill(ItemsListBox,
         {QString(), QString(), QString(), QString(), QStringLiteral("費目"), QStringLiteral("内容（例）"),
          QStringLiteral("収入"), QStringLiteral("%"), QStringLiteral("支出"), QStringLiteral("%")},
         data.items);
    fill(ContentsListBox,
         {QString(), QString(), QString(), QString(), QStringLiteral("内容"), QStringLiteral("費目（例）"),
          QStringLiteral("収入"), QStringLiteral("%"), QStringLiteral("支出"), QStringLiteral("%")},
         data.contents);
    format(ContentsListBox, false);
    format(ItemsListBox, true);
    // The hidden totals: income, expense and the month's income less
    // expense, as the total row lists them; no figure when the sums could
    // not be read.
    const QList<qint64> totals{data.incomeSum, data.expenseSum,
                               TomekariApp::KingakuSa(data.incomeSum, data.expenseSum)};
    for (int r = 0; r < 3; ++r) {
        keiListBox->setCell(r, 1, data.summed ? App.AddCommas(totals[r]) : QString());
        keiListBox->setCellAlignment(r, 1, Align::Right);
    }

    takeTitle(QStringLiteral("月間集計：") + YearMonth(NowMonth));
    MButton[1]->setText(showsThisMonth() ? QStringLiteral("-") : QStringLiteral("●"));
    // Has to precede SizeAnbun, which takes a hidden description list to mean a page with a single
    // list.
    ContentsListBox->show();
    // The second argument puts the descriptions above the divider when true, the items when false.
    SizeAnbun(false, App.TukiWinUeCon);
    NaiyoStaticText->setText(QStringLiteral("内容別集計"));
    HimokuStaticText->setText(QStringLiteral("費目別集計"));
    NangatuST->setText(QStringLiteral("（") + GekkeiData::PeriodText(y, m) + QStringLiteral("）"));
    TukiField->setText(QString::number(m));
    NenField->setText(QString::number(y) + QStringLiteral("年"));
    setPage(0);
    App.TukiWinSyurui = 0;
    App.intBPanel = 0;
}

// ---- painting ----

namespace {

// Stripes go by the row's present position, not its content, so they stay regular after a sort.
QColor base(int row)
{
    return row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
}
QColor sisan(int row)
{
    return row % 2 == 0 ? AppearanceModule::BackColorSisanSub : AppearanceModule::BackColorSisan;
}
QColor husai(int row)
{
    return row % 2 == 0 ? AppearanceModule::BackColorHusaiSub : AppearanceModule::BackColorHusai;
}

} // namespace

// Starts from the plain stripe, and reads the kind only for rows inside the list; a position past
// the last row keeps that stripe.
bool GekkeiWindow::ItemsListBox_CellBackgroundPaint(Kit::CellPaint &p)
{
    QColor c = base(p.row);
    if (p.row >= 0 && p.row < ItemsListBox->ListCount()) {
        const bool total = ItemsListBox->Cell(p.row, 1) == QStringLiteral("5");
        const bool dark = Platform::isDarkAppearance();
        const bool even = p.row % 2 == 0;
        if (!total) {
            if (p.column == 6)
                c = sisan(p.row);
            else if (p.column == 8)
                c = husai(p.row);
        } else if (p.column == 6 || p.column == 7) {
            // In dark mode the total's two cells take opposite shades. On even row 8, column 6
            // gives true == true and the Sub shade, column 7 false == true and the plain one; on
            // an odd row they swap.
            c = !dark                     ? AppearanceModule::NenIriMojiColor
                : (p.column == 6) == even ? AppearanceModule::BackColorSisanSub
                                          : AppearanceModule::BackColorSisan;
        } else if (p.column == 8 || p.column == 9) {
            c = !dark                     ? AppearanceModule::NenDeMojiColor
                : (p.column == 8) == even ? AppearanceModule::BackColorHusaiSub
                                          : AppearanceModule::BackColorHusai;
        }
    }
    p.fill(c);
    // The list draws its selection over this, so the row a double click
    // opens stays in sight.
    return false;
}

// Only sets the pen. On the total row outside dark mode, columns 6 to 9 are filled with the income
// and expense text colours, so their figures switch to the background colour to stay readable.
bool GekkeiWindow::ItemsListBox_CellTextPaint(Kit::CellPaint &p)
{
    QColor c = AppearanceModule::MainFontColor;
    if (p.row >= 0 && p.row < ItemsListBox->ListCount()) {
        const QString kind = ItemsListBox->Cell(p.row, 1);
        if (kind == QStringLiteral("3"))
            c = AppearanceModule::NenIriMojiColor;
        else if (kind == QStringLiteral("4"))
            c = AppearanceModule::NenDeMojiColor;
        else if (kind == QStringLiteral("5"))
            c = p.column <= 5 || Platform::isDarkAppearance() ? AppearanceModule::NenZanMojiColor
                                                              : AppearanceModule::MainBackColor;
    }
    p.g.setPen(c);
    return false;
}

// Needs no look at the row's kind: the tints follow column and stripe alone, and the percentage
// columns 7 and 9 stay plain.
bool GekkeiWindow::ContentsListBox_CellBackgroundPaint(Kit::CellPaint &p)
{
    p.fill(p.column == 6 ? sisan(p.row) : p.column == 8 ? husai(p.row) : base(p.row));
    return false;
}

bool GekkeiWindow::ContentsListBox_CellTextPaint(Kit::CellPaint &p)
{
    QColor c = AppearanceModule::MainFontColor;
    if (p.row >= 0 && p.row < ContentsListBox->ListCount()) {
        const QString kind = ContentsListBox->Cell(p.row, 1);
        if (kind == QStringLiteral("3"))
            c = AppearanceModule::NenIriMojiColor;
        else if (kind == QStringLiteral("4"))
            c = AppearanceModule::NenDeMojiColor;
    }
    p.g.setPen(c);
    return false;
}

// ---- sorting: the amount keys as numbers, the total row last ----

void GekkeiWindow::sortBy(Kit::ListBox *lb, int column, bool withName)
{
    // One flag serves both tables and is flipped on each sort, whichever column was clicked. From
    // false, a click on income sorts key column 3 with direction 1; a following click on expense
    // finds the flag true, flips it and sorts key column 2 with direction 1.
    BoolSortDirection = !BoolSortDirection;
    const bool t = BoolSortDirection;
    // The direction is stored before the column is made the heading index, so the column is never
    // selected with its old direction.
    const auto sort = [lb](int key, int direction) {
        lb->setColumnSortDirectionAt(key, direction);
        lb->setHeadingIndex(key);
    };
    if (column == 6 || column == 7)
        t ? sort(3, 1) : sort(2, -1);
    else if (column == 8 || column == 9)
        t ? sort(3, -1) : sort(2, 1);
    else if (withName) {
        // Two passes in the same direction, by kind and then by key column 2, which is left as the
        // heading index.
        sort(1, t ? -1 : 1);
        sort(2, t ? -1 : 1);
    }
}

// Column 5, the example text, is refused like the hidden columns. Column 4 is let through and is
// the one case that reaches the name branch of sortBy.
bool GekkeiWindow::ItemsListBox_SortColumn(int column)
{
    if (ItemsListBox->ListCount() == 0)
        return false;
    if (column != 4 && (column < 6 || column > 9))
        return false;
    sortBy(ItemsListBox, column, true);
    return true;
}

// Unlike the item table, column 4 is refused here, so the name branch is switched off in the call.
bool GekkeiWindow::ContentsListBox_SortColumn(int column)
{
    if (ContentsListBox->ListCount() == 0 || column < 6 || column > 9)
        return false;
    sortBy(ContentsListBox, column, false);
    return true;
}

// ---- drill-downs ----

void GekkeiWindow::ItemsListBox_DoubleClick()
{
    const int row = ItemsListBox->ListIndex();
    if (row < 0)
        return;
    const QString kind = ItemsListBox->Cell(row, 1);
    if (kind == QStringLiteral("3") || kind == QStringLiteral("4")) {
        // The hook is a replaceable function and may be empty; a double click on an item then does
        // nothing.
        if (ReportHooks::OpenKamokuTuki)
            ReportHooks::OpenKamokuTuki(kind.toLongLong(), ItemsListBox->Cell(row, 0).toLongLong(), NowMonth.Year(),
                                        NowMonth.Month());
    } else if (kind == QStringLiteral("5")) {
        // The total belongs to no single item, so it opens a search over the month's income and
        // expense together.
        ReportFind::Request r = monthRequest(NowMonth);
        r.onlySyusi = true;
        ReportFind::run(r, QStringLiteral("費目別明細：全収入及び全支出 ") + YearMonth(NowMonth));
    }
}

// Searches the month for the description in the clicked row, limited to the class that row belongs
// to.
void GekkeiWindow::ContentsListBox_DoubleClick()
{
    const int row = ContentsListBox->ListIndex();
    if (row < 0)
        return;
    ReportFind::Request r = monthRequest(NowMonth);
    QString d = ContentsListBox->Cell(row, 4);
    // The list shows a blank description as "-". It is turned back into an empty string for the
    // search, and the title names it （空欄） instead.
    if (d == QStringLiteral("-"))
        d.clear();
    // Switched on even when the text is empty, so that a blank description is itself the
    // condition.
    r.content = true;
    r.allSame = true;
    r.strContent = d;
    const QString kind = ContentsListBox->Cell(row, 1);
    // The same description can occur under income and expense; the row's kind keeps the other
    // class out. A kind other than 3 or 4 sets neither limit.
    r.onlySyunyu = kind == QStringLiteral("3");
    r.onlySisyutu = kind == QStringLiteral("4");
    const QString title = QStringLiteral("内容別明細：") + (d.isEmpty() ? QStringLiteral("（空欄）") : d) +
                          QStringLiteral(" ") + YearMonth(NowMonth);
    ReportFind::run(r, title);
}
