// The weekly table's painting, cell clicks (day pages and the week's
// searches), arrow keys, and the balance graphs of the week.
#include <QPainter>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportFind.h"
#include "ui/reports/ReportMenus.h"
#include "ui/reports/ReportPaint.h"
#include "ui/reports/SyuKeiData.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

DateValue plusDays(const DateValue &d, qint64 n)
{
    // Built from the calendar day alone, so a time of day in d is dropped; a negative n goes back.
    DateValue r(d.Year(), d.Month(), d.Day());
    r.addDays(n);
    return r;
}

} // namespace

bool SyuKeiWindow::LBNikkei_CellBackgroundPaint(Kit::CellPaint &p)
{
    // Stripes even and odd rows. Rows beyond the list are coloured too, so the bounds are checked
    // below before a cell is read.
    QColor c = p.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
    if (p.row >= 0 && p.row < LBNikkei->ListCount()) {
        const QString kind = LBNikkei->Cell(p.row, 0);
        // Column 0 holds the row's kind and column 1 its item number, where "-1" marks the total
        // of all income (3) or all expenses (4). Those totals take the plain background instead of
        // the stripe.
        if (LBNikkei->Cell(p.row, 1) == QStringLiteral("-1") &&
            (kind == QStringLiteral("3") || kind == QStringLiteral("4")))
            c = AppearanceModule::MainBackColor;
    }
    // Comes last so that the clicked cell of the week's total column wins over both the stripe and
    // the plain background.
    if (ClickColumn == 10 && p.column == 10 && p.row == ClickRow)
        c = AppearanceModule::BackColorYellow;
    p.fill(c);
    return true;
}

bool SyuKeiWindow::LBNikkei_CellTextPaint(Kit::CellPaint &p)
{
    QColor c = AppearanceModule::MainFontColor;
    bool expense = false;
    // Only the total rows are coloured as income or expense; single items keep the main font
    // colour, and expense stays false for them.
    if (p.row >= 0 && p.row < LBNikkei->ListCount() && LBNikkei->Cell(p.row, 1) == QStringLiteral("-1")) {
        const QString kind = LBNikkei->Cell(p.row, 0);
        expense = kind == QStringLiteral("4");
        if (kind == QStringLiteral("3"))
            c = AppearanceModule::NenIriMojiColor;
        else if (expense)
            c = AppearanceModule::NenDeMojiColor;
    }
    // Replaces the colour chosen above, since the marked cell has a yellow background; MarkPen is
    // told whether this is the expense total.
    if (ClickColumn == 10 && p.column == 10 && p.row == ClickRow)
        c = ReportPaint::MarkPen(expense);
    p.g.setPen(c);
    return false;
}

bool SyuKeiWindow::LBNikkei_CellClick(int row, int column)
{
    // Columns 3 to 9 are the seven days, so column 5 is Kaisibi plus two days. A first click opens
    // the day's page, and a click on the column already selected brings the main window forward.
    if (column >= 3 && column <= 9) {
        if (column != ClickColumn) {
            // The column becomes selected only if the page could be opened, so a diary that cannot
            // be stored keeps the old selection.
            if (openDay(plusDays(Kaisibi, column - 3)))
                ClickColumn = column;
        } else if (MainWindow *m = MainWindow::current()) {
            m->show();
            Kit::windows().bringToFront(m);
        }
    } else if (column == 10) {
        // The first click marks the cell; a second click on the same one runs the search.
        if (ClickColumn != 10 || ClickRow != row) {
            ClickColumn = 10;
            ClickRow = row;
        } else {
            const DateValue start = plusDays(Kaisibi, 0);
            // Both ends belong to the period: a start of 7 July ends on 13 July.
            const DateValue end = plusDays(Kaisibi, 6);
            ReportFind::Request r;
            r.kikanKaisi = r.kikanSyuryo = true;
            r.strKikanKaisi = DateModule::Get8KetaFromDate(start);
            r.strKikanSyuryo = DateModule::Get8KetaFromDate(end);
            const QString period = SyuKeiData::PeriodText(start, end);
            const QString kind = LBNikkei->Cell(row, 0);
            // Stays empty when the row has no search or its item name could not be read, and an
            // empty title stops the search below.
            QString title;
            if (kind == QStringLiteral("4")) {
                // A negative number stands for all expenses and needs no name lookup; the number
                // is passed on to the search as it is.
                const qint64 id = LBNikkei->Cell(row, 1).toLongLong();
                r.kasiKariRyouhou = true;
                r.plKanjo = 4;
                r.plKamoku = id;
                // The window is titled by the item: one whose name cannot
                // be read opens nothing.
                const KanjoKamokuModule::Lookup item =
                    id < 0 ? KanjoKamokuModule::Lookup{} : KanjoKamokuModule::LookupKamokuMei(4, id);
                if (id >= 0 && item.failed())
                    HanyoMessageModule::MsgHanyoBox(
                        QStringLiteral("費目名を読み込めなかったため、明細を開けませんでした。\r") +
                        item.failureText());
                else
                    title = QStringLiteral("費目別明細：") + (id < 0 ? QStringLiteral("全支出") : item.name) + period;
            } else if (kind == QStringLiteral("3")) {
                // Income is searched as a whole, so no item number is set.
                r.kasiKariRyouhou = true;
                r.plKanjo = 3;
                title = QStringLiteral("費目別明細：全収入") + period;
            }
            if (!title.isEmpty())
                ReportFind::run(r, title);
        }
    } else {
        // A click on any other column clears the selection, which also makes LBNikkei_KeyDown
        // ignore the arrow keys.
        ClickColumn = -1;
    }
    LBNikkei->viewport()->update();
    SentakuHiduke();
    return false;
}

bool SyuKeiWindow::LBNikkei_KeyDown(const QString &key)
{
    // The arrows work only while a day column is selected.
    if (ClickColumn < 3 || ClickColumn > 9 || key.isEmpty())
        return false;
    const ushort code = key.at(0).unicode();
    qint64 pageStep = 0;
    // Up and down keep the weekday, so the column is noted here and set again after Junbi has
    // prepared the other week.
    const qint64 before = ClickColumn;
    switch (code) {
    case 28: // left
        // Leaving the first column goes to the last day of the week before. With a start of 8
        // July, left gives a start of 1 July and column 9, which is 7 July, one day back like the
        // page.
        if (ClickColumn > 3) {
            --ClickColumn;
        } else {
            Kaisibi = plusDays(Kaisibi, -7);
            Junbi();
            ClickColumn = 9;
        }
        pageStep = -1;
        break;
    case 29: // right
        // The mirror case: from the last column the next week is prepared and its first day
        // selected, one day on.
        if (ClickColumn < 9) {
            ++ClickColumn;
        } else {
            Kaisibi = plusDays(Kaisibi, 7);
            Junbi();
            ClickColumn = 3;
        }
        pageStep = 1;
        break;
    case 30: // up
        Kaisibi = plusDays(Kaisibi, -7);
        Junbi();
        ClickColumn = before;
        pageStep = -7;
        break;
    case 31: // down
        Kaisibi = plusDays(Kaisibi, 7);
        Junbi();
        ClickColumn = before;
        pageStep = 7;
        break;
    default:
        // Other keys leave before the repaint and the page move.
        return false;
    }
    LBNikkei->viewport()->update();
    // The step equals the distance the selection moved: one day for left and right, seven for up
    // and down.
    movePage(pageStep);
    SentakuHiduke();
    return false;
}

// ---- balance graphs of the week ----

bool SyuKeiWindow::graphsAvailable()
{
    return ReportMenus::balanceGraphsAvailable();
}

bool SyuKeiWindow::_MZandakaEnUtiwake_Action()
{
    // The breakdown is taken at the last day of the shown period.
    ReportMenus::openBreakdown(plusDays(Kaisibi, 6));
    return true;
}

bool SyuKeiWindow::_MZandakaSuiiGraph_Action(int index)
{
    // Valid indexes are 1 to 4, which also keeps the array access below away from index 0 and
    // beyond 4. The command counts as handled even when nothing opens.
    if (index <= 0 || index > 4 || !graphsAvailable())
        return true;
    const DateValue d = plusDays(Kaisibi, 6);
    // Index 1 uses a fixed count of 7; 2 to 4 take theirs from the settings. The count must be
    // known first, as trendStart works out the start from it and the period's last day.
    const qint64 n = index == 1 ? 7 : App.ZanGraphKaisu[size_t(index)];
    ReportMenus::openTrend(BalanceGraphs::trendStart(d, index, n), n, index);
    return true;
}
