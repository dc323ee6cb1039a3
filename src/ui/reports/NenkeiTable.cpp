// The yearly table: its build from the year's data, its painting by row
// kind, the two-click drill-downs into searches, the per-item detail and
// the graphs, and the arrow keys over the selected cell.
#include <QPainter>
#include <QStackedWidget>

#include "core/DateModule.h"
#include "core/FindPlacement.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/NenkeiHelpName.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportFind.h"
#include "ui/reports/ReportHooks.h"
#include "ui/reports/ReportPaint.h"

namespace {

using Align = Kit::ListBox::Align;
using Border = Kit::ListBox::Border;

// Fallback background for rows outside the list; rows with data take theirs from
// ReportPaint::KindBack.
QColor stripe(int row)
{
    return row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
}

} // namespace

// NowYear is not set here: callers store the year there first, and later clicks work from NowYear.
// CLRow and CLColumn are left alone, so the mark stays at the same cell position when the year
// changes.
void NenkeiWindow::CreateYearList(qint64 year)
{
    // The page is read as one action: a failure its reads all meet is said
    // once.
    HanyoMessageModule::OneAction action;
    // page() is this index, and SetWindowSize chooses which list to lay out by it, so the page has
    // to be switched before the layout at the end.
    PPanelNenkei->setCurrentIndex(0);
    NenkeiData::YearTable t;
    {
        const ReportItems::Page words(QStringLiteral("年間集計を表示できませんでした。"));
        // A table left with its heading alone was not read; one whose
        // balances failed still shows its sums, and one whose totals passed
        // the range shows its heading for its graphs to say so.
        PageUnread = !NenkeiData::BuildYear(year, t) && t.rows.size() <= 1 && ReportItems::Unread(t.failure);
    }
    // The totals are taken over even after a failed build, so that they belong to the same year as
    // the rows and the failure text kept beside them.
    KeiSyunyu = t.keiSyunyu;
    KeiShisyutsu = t.keiShisyutsu;
    KeiShisyutsuMinus = t.keiShisyutsuMinus;
    SumsFailure = t.failure;
    infoSt2->setText(NenkeiData::PeriodLabel(year));
    infoSt1->setText(QString::number(year));

    Kit::ListBox *lb = NListBox;
    lb->DeleteAllRows();
    // layoutPass fits the column widths only when the table has exactly 19 columns.
    lb->setColumnCount(19);
    // The first four columns get no width: they carry data for the handlers, such as the row kind
    // in column 1 and the item ID in column 2.
    lb->setColumnWidths(QStringLiteral("0,0,0,0,"));
    for (const QStringList &r : t.rows)
        lb->AddRow(r);
    for (int c = 5; c <= 18; ++c)
        lb->setColumnAlignment(c, Align::Right);
    lb->setColumnAlignment(4, Align::Left);
    // Alignment and borders set per cell need the rows in place, and the heading's centring
    // overrides the column alignments set above.
    for (int r = 0; r < lb->ListCount(); ++r) {
        if (lb->Cell(r, 1) == QStringLiteral("1")) {
            for (int c = 0; c <= 18; ++c) {
                lb->setCellAlignment(r, c, Align::Center);
                lb->setCellBorderBottom(r, c, Border::ThinDotted);
                // Column 18 is the last one, so no line is drawn to its right.
                if (c != 18)
                    lb->setCellBorderRight(r, c, Border::ThinDotted);
            }
        } else {
            for (int c = 0; c <= 17; ++c)
                lb->setCellBorderRight(r, c, Border::ThinDotted);
        }
    }
    // ArrowBtn_MouseDown ignores a disabled button, so the middle arrow does nothing while this
    // year is shown.
    const bool now = year == thisYear();
    ArrowBtn[1]->setEnabled(!now);
    ArrowBtn[1]->setText(now ? QStringLiteral("-") : QStringLiteral("●"));
    // Another window already showing this year under the same title is closed. Idou reads the
    // title set here to tell whether the period has changed.
    takeTitle(QStringLiteral("年間集計：%1年").arg(year));
    // Last, because the layout divides the height by the number of rows and measures the cell
    // texts.
    SetWindowSize();
}

// ---- painting ----

bool NenkeiWindow::NListBox_CellTextPaint(Kit::CellPaint &p)
{
    // A row outside the list leaves the kind null and is given the main font colour.
    const QString kind = p.row >= 0 && p.row < NListBox->ListCount() ? NListBox->Cell(p.row, 1) : QString();
    if (p.row == CLRow && p.column == CLColumn)
        p.g.setPen(ReportPaint::MarkPen(kind == QStringLiteral("4")));
    else
        p.g.setPen(kind.isNull() ? AppearanceModule::MainFontColor : ReportPaint::KindPen(kind));
    return false;
}

bool NenkeiWindow::NListBox_CellBackgroundPaint(Kit::CellPaint &p)
{
    QColor c = p.row >= 0 && p.row < NListBox->ListCount() ? ReportPaint::KindBack(NListBox->Cell(p.row, 1), p.row)
                                                           : stripe(p.row);
    // The mark overrides the row's own colour; the text handler picks the matching pen by the same
    // test.
    if (p.row == CLRow && p.column == CLColumn)
        c = AppearanceModule::BackColorYellow;
    p.fill(c);
    return true;
}

// ---- clicks ----

bool NenkeiWindow::NListBox_MouseDown()
{
    FindModule::SetClickPosition();
    return false;
}

// A click on an unmarked cell only marks it and explains it in the help line; a second click on
// that cell opens what the help announced.
bool NenkeiWindow::NListBox_CellClick(int row, int column)
{
    Kit::ListBox *lb = NListBox;
    if (row < 0 || row >= lb->ListCount())
        return false;
    const QString kind = lb->Cell(row, 1);
    // The arrow keys move the same mark, so one click on a cell reached by keys already counts as
    // the second.
    const bool first = !(row == CLRow && column == CLColumn);
    const NenkeiData::Period period = NenkeiData::CellPeriod(NowYear, column);
    const QString ptext = NenkeiData::PeriodText(period);
    const bool heading = kind == QStringLiteral("1");
    if (first) {
        CLRow = row;
        CLColumn = column;
        QString help;
        if (column == 4) {
            // The graphs come with the graph window; until then the cell
            // says nothing.
            if (heading && ReportHooks::MakeBouGraphZenkamokuOfTheYear)
                help = QStringLiteral("年間支出の推移グラフを開きます。");
            else if (!heading && ReportHooks::MakeBouGraphHimokuSuii)
                help = lb->Cell(row, 4) + QStringLiteral("の推移グラフを開きます。");
        } else if (column >= 5 && column <= 18) {
            // The help is given only when the graph's hook is set, since the second click would
            // otherwise open nothing.
            if (heading) {
                if (ReportHooks::MakeBouGraphTukiFromNenkei)
                    help = column <= 16 ? QStringLiteral("月間支出の費目別グラフを開きます。")
                                        : QStringLiteral("年間支出の費目別グラフを開きます。");
            } else if (kind == QStringLiteral("3") || kind == QStringLiteral("4")) {
                const qint64 id = lb->Cell(row, 2).toLongLong();
                const std::optional<QString> name =
                    NenkeiHelpName::name(HelpStaticText, kind == QStringLiteral("3") ? 3 : 4, id);
                if (name)
                    help = *name + ptext + QStringLiteral("の内訳を開きます。");
            } else if (kind == QStringLiteral("5")) {
                help = QStringLiteral("収入内訳") + ptext + QStringLiteral("を開きます。");
            } else if (kind == QStringLiteral("6")) {
                help = QStringLiteral("支出内訳") + ptext + QStringLiteral("を開きます。");
            } else if (kind == QStringLiteral("7")) {
                help = QStringLiteral("収入および支出の内訳") + ptext + QStringLiteral("を開きます。");
            }
        }
        // After a failed name read help is still empty, so the line that NenkeiHelpName::name
        // cleared stays clear.
        if (!help.isEmpty())
            HelpStaticText->setText(help);
        // The whole view is repainted because the old mark has to vanish as the new one appears.
        lb->viewport()->update();
        return false;
    }

    if (column == 4) {
        if (heading) {
            if (ReportHooks::MakeBouGraphZenkamokuOfTheYear)
                ReportHooks::MakeBouGraphZenkamokuOfTheYear(*this);
        } else {
            BouGraphItem(row);
        }
        return false;
    }
    // Columns 0 to 3 can be marked but open nothing.
    if (column < 5 || column > 18)
        return false;
    if (heading) {
        // The month's own calendar year is passed, which can differ from NowYear: in accounting
        // year 2020 starting in April, column 14 is January 2021.
        if (column <= 16)
            BouGraphTuki(period.year, period.month, column);
        else
            BouGraphTuki(NowYear, 13, 17);
        return false;
    }
    ReportFind::Request r;
    r.kikanKaisi = r.kikanSyuryo = true;
    r.strKikanKaisi = DateModule::Get8KetaFromDate(period.first);
    r.strKikanSyuryo = DateModule::Get8KetaFromDate(period.last);
    if (kind == QStringLiteral("5") || kind == QStringLiteral("6")) {
        const bool in = kind == QStringLiteral("5");
        r.kasiKariRyouhou = true;
        r.plKanjo = in ? 3 : 4;
        ReportFind::run(r, (in ? QStringLiteral("費目別明細：全収入") : QStringLiteral("費目別明細：全支出")) + ptext);
    } else if (kind == QStringLiteral("7")) {
        r.onlyAndAllSyusi = true;
        ReportFind::run(r, QStringLiteral("費目別明細：全収入・全支出") + ptext);
    } else if (kind == QStringLiteral("3") || kind == QStringLiteral("4")) {
        // The row kinds 3 and 4 are also the income and expense numbers, so the kind is passed on
        // as it is. Columns 17 and 18 both ask for month 13, the whole year.
        if (ReportHooks::OpenKamokuTuki)
            ReportHooks::OpenKamokuTuki(kind.toLongLong(), lb->Cell(row, 2).toLongLong(), period.year,
                                        column <= 16 ? period.month : 13);
    }
    return false;
}

// Takes the row's index in the list, not its item ID.
void NenkeiWindow::BouGraphItem(qint64 row)
{
    if (ReportHooks::MakeBouGraphHimokuSuii)
        ReportHooks::MakeBouGraphHimokuSuii(*this, row);
}

// For the whole year the caller passes month 13 with column 17.
void NenkeiWindow::BouGraphTuki(qint64 year, qint64 month, qint64 column)
{
    if (ReportHooks::MakeBouGraphTukiFromNenkei)
        ReportHooks::MakeBouGraphTukiFromNenkei(year, month, column, *this);
}

// ---- keys ----

void NenkeiWindow::moveSelection(Kit::ListBox *lb, const QString &key)
{
    // With no mark yet, the first key of whatever kind only places it at the top left.
    if (CLColumn < 0 && CLRow < 0) {
        CLColumn = 0;
        CLRow = 0;
    } else {
        // The key of the event stands for the arrow held down.
        const ushort k = key.isEmpty() ? 0 : key.at(0).unicode();
        if (k == 0x1c)
            --CLColumn;
        else if (k == 0x1d)
            ++CLColumn;
        else if (k == 0x1f)
            ++CLRow;
        else if (k == 0x1e)
            --CLRow;
        const qint64 columns = lb->ColumnCount(), rows = lb->ListCount();
        // Past the last column the mark wraps to the first: with 19 columns, from 18 to 0, and
        // back from 0 to 18.
        if (CLColumn > columns - 1)
            CLColumn = 0;
        // The keys leave out the last four rows: with 20 rows, down from row 15 goes to 0 and up
        // from 0 goes to 15.
        if (CLRow > rows - 5)
            CLRow = 0;
        if (CLColumn < 0)
            CLColumn = columns - 1;
        if (CLRow < 0)
            CLRow = rows - 5;
    }
    lb->viewport()->update();
}

bool NenkeiWindow::NListBox_KeyDown(const QString &key)
{
    moveSelection(NListBox, key);
    return false;
}
