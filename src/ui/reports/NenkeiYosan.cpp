// The yearly budget page: its build from the budget store, the deletion of
// the year's individual budgets, and the list's painting, two-click edits
// (one month, a whole year, the re-split of a month's total, the monthly
// budget view) and arrow keys.
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>

#include "core/DateModule.h"
#include "core/FindPlacement.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "platform/Appearance.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/common/WindowModule.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/NenkeiHelpName.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportPaint.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

using Align = Kit::ListBox::Align;
using Border = Kit::ListBox::Border;

} // namespace

// Reads the rows into a local list first and hands them to showYosanList only afterwards, so the
// table is not touched while the budgets are being read. Showing is separate because
// PBDelYosan_Action already has rows in hand when it refreshes the page.
void NenkeiWindow::CreateYosanList(qint64 year)
{
    // The page is read as one action: a failure its reads all meet is said
    // once.
    HanyoMessageModule::OneAction action;
    QList<QStringList> rows;
    {
        // The block ends the life of words before the list is shown, so its message covers the
        // reading alone. PageUnread is set only when the build failed and left at most one row; a
        // failed build with more rows still counts as a page.
        const ReportItems::Page words(QStringLiteral("年間予算を表示できませんでした。"));
        PageUnread = !NenkeiData::BuildYosan(year, rows) && rows.size() <= 1;
    }
    showYosanList(year, rows);
}

void NenkeiWindow::showYosanList(qint64 year, const QList<QStringList> &rows)
{
    PPanelNenkei->setCurrentIndex(1);
    takeTitle(QStringLiteral("年間予算：%1年").arg(year));
    infoSt1->setText(QString::number(year));
    infoSt2->setText(NenkeiData::PeriodLabel(year));
    Kit::ListBox *lb = NYosanLB;
    lb->DeleteAllRows();
    lb->setColumnCount(18);
    // Columns 0 to 3 have no width and carry data for the handlers: 1 is the row's kind, 2 the
    // item's id, 3 the columns with a budget of their own. Column 4 holds the name, 5 to 16 the
    // months and 17 the year. A change of this layout must be followed in the paint and click
    // handlers below.
    lb->setColumnWidths(QStringLiteral("0,0,0,0,"));
    for (const QStringList &r : rows)
        lb->AddRow(r);
    for (int c = 5; c <= 17; ++c)
        lb->setColumnAlignment(c, Align::Right);
    lb->setColumnAlignment(4, Align::Left);
    // Kind "1" marks a heading row. Its cells are centred one by one, against the column
    // alignments set above, and get a line beneath. Column 17 is the last one and so has no line
    // on its right.
    for (int r = 0; r < lb->ListCount(); ++r) {
        const bool heading = lb->Cell(r, 1) == QStringLiteral("1");
        for (int c = 0; c <= 17; ++c) {
            if (heading) {
                lb->setCellAlignment(r, c, Align::Center);
                lb->setCellBorderBottom(r, c, Border::ThinDotted);
            }
            if (c != 17)
                lb->setCellBorderRight(r, c, Border::ThinDotted);
        }
    }
    const bool now = year == thisYear();
    ArrowBtn[1]->setEnabled(!now);
    ArrowBtn[1]->setText(now ? QStringLiteral("-") : QStringLiteral("●"));
    SetWindowSize();
}

// Nothing is deleted until the writer lock has been checked and the user has agreed. The deletion
// and the new reading of the year go to ClearYosan together, so the refreshed rows come back with
// the count.
void NenkeiWindow::PBDelYosan_Action()
{
    if (BookWriterLock::RefusesWrite(QStringLiteral("個別設定された予算を削除できませんでした。")))
        return;
    // The text continues a year that the question puts before it. With SimeTuki 3 and NowYear 2024
    // it gives 2024年4月〜2025年3月; with SimeTuki 12 the period is January to December of the one
    // year.
    const QString period =
        App.SimeTuki == 12
            ? QStringLiteral("年1月〜12月")
            : QStringLiteral("年%1月〜%2年%3月").arg(App.SimeTuki + 1).arg(NowYear + 1).arg(App.SimeTuki);
    const QString question =
        QString::number(NowYear) + QStringLiteral("年各月（") + QString::number(NowYear) + period +
        QStringLiteral(
            "）の各費目に個別設定された予算を削除し、基準予算額に戻します。取り消しできませんのでご注意下さい。");
    // Any answer but 1 leaves the budgets as they are.
    if (HanyoMessageModule::MsgHanyoBox(2, question) != 1)
        return;
    const YosanModule::Cleared cleared = YosanModule::ClearYosan(
        [this](QString *failure) -> qint64 {
            // A year closing in December is a calendar year, and one call with -1 in place of the
            // month covers it. With any other closing month the period spans two calendar years,
            // so each of the twelve months is deleted under its own year and month.
            if (App.SimeTuki == 12)
                return YosanModule::DeleteYosan(NowYear, -1, -1, failure);
            qint64 count = 0;
            for (int i = 0; i < 12; ++i) {
                const NenkeiData::YearMonth ym = NenkeiData::FiscalMonth(NowYear, i);
                const qint64 n = YosanModule::DeleteYosan(ym.year, ym.month, -1, failure);
                // A negative count means failure. It ends the loop and is passed on as -1, so the
                // sum of the earlier months is never taken for a complete result.
                if (n < 0)
                    return -1;
                count += n;
            }
            return count;
        },
        [this](QList<QStringList> &rows) { return NenkeiData::BuildYosan(NowYear, rows); });
    if (cleared.count < 0)
        return;
    // With a count of 0 nothing has changed, and the list stays as shown without a rebuild.
    if (cleared.count < 1) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("個別設定はありませんでした。"));
    } else {
        showYosanList(NowYear, cleared.rows);
        HanyoMessageModule::MsgHanyoBox(QString::number(cleared.count) + QStringLiteral("件削除しました。"));
    }
}

// ---- painting ----

bool NenkeiWindow::NYosanLB_CellTextPaint(Kit::CellPaint &p)
{
    QColor c = AppearanceModule::MainFontColor;
    // Painting can ask for rows outside the list, so the cells are read only for a row that
    // exists.
    const bool real = p.row >= 0 && p.row < NYosanLB->ListCount();
    // A budget set for its own month or year is emphasised.
    const bool own = real && p.column >= 5 && p.column <= 17 && NYosanLB->Cell(p.row, 1) == QStringLiteral("4") &&
                     NYosanLB->Cell(p.row, 3).contains(App.zeroSet(quint64(p.column)));
    // The colours are chosen in rising priority: the normal one, a budget of its own, the total
    // row, and last the clicked cell. Reordering these tests changes which one wins.
    if (own)
        c = AppearanceModule::TxtColorKyoutyou;
    // The total row stands on the expense band: its text takes the colour
    // of the yearly table's total rows, which reads on that band.
    if (real && NYosanLB->Cell(p.row, 1) == QStringLiteral("6"))
        c = ReportPaint::KindPen(QStringLiteral("6"));
    // MarkPen is told whether the budget is the cell's own, so that difference is not lost under
    // the mark.
    if (p.row == CLRow && p.column == CLColumn)
        c = ReportPaint::MarkPen(own);
    p.g.setPen(c);
    return false;
}

// Even and odd rows alternate, the total row (kind "6") has its own band, and the clicked cell
// overrides both. These tests must agree with those of NYosanLB_CellTextPaint, or text may land on
// a background its colour was not chosen for.
bool NenkeiWindow::NYosanLB_CellBackgroundPaint(Kit::CellPaint &p)
{
    QColor c = p.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
    if (p.row >= 0 && p.row < NYosanLB->ListCount() && NYosanLB->Cell(p.row, 1) == QStringLiteral("6"))
        c = Platform::isDarkAppearance() ? AppearanceModule::BackColorHusai : AppearanceModule::NenDeMojiColor;
    if (p.row == CLRow && p.column == CLColumn)
        c = AppearanceModule::BackColorYellow;
    p.fill(c);
    return true;
}

// ---- clicks ----

bool NenkeiWindow::NYosanLB_MouseDown()
{
    FindModule::SetClickPosition();
    return false;
}

// The first click on a cell marks it in CLRow and CLColumn and explains what it offers; a click on
// the cell already marked carries that out. The conditions in the two halves correspond, so a new
// kind of action needs a branch in both.
bool NenkeiWindow::NYosanLB_CellClick(int row, int column)
{
    Kit::ListBox *lb = NYosanLB;
    if (row < 0 || row >= lb->ListCount())
        return false;
    const QString kind = lb->Cell(row, 1);
    // A text that is not a number becomes 0, so the tests for id > 0 below leave out rows without
    // an item.
    const qint64 id = lb->Cell(row, 2).toLongLong();
    NenkeiData::YearMonth ym;
    const bool month = column >= 5 && column <= 16;
    // Column 5 is index 0, the first month of the fiscal year, and column 16 is index 11. For
    // other columns ym stays at its default, so ymText is used only where month is true.
    if (month)
        ym = NenkeiData::FiscalMonth(NowYear, column - 5);
    const QString ymText = QStringLiteral("%1年%2月").arg(ym.year).arg(ym.month);

    if (row != CLRow || column != CLColumn) {
        CLRow = row;
        CLColumn = column;
        QString help;
        if (kind == QStringLiteral("1") && month) {
            help = ymText + QStringLiteral("の月間予算画面を開きます。");
        } else if (kind == QStringLiteral("4") && id > 0 && month) {
            if (const std::optional<QString> name = NenkeiHelpName::name(HelpStaticText, 4, id))
                help = ymText + QStringLiteral(" ") + *name + QStringLiteral("の予算を設定します。");
        } else if (kind == QStringLiteral("4") && id > 0 && (column == 4 || column == 17)) {
            if (const std::optional<QString> name = NenkeiHelpName::name(HelpStaticText, 4, id))
                help = QStringLiteral("%1年 ").arg(NowYear) + *name + QStringLiteral("の年間予算を設定します。");
        } else if (kind == QStringLiteral("6") && month) {
            help = ymText + QStringLiteral(" の予算額を設定します。入力された金額を各費目に配分します。");
        }
        // A cell without an action, or an item whose name was not obtained, gives no help, and the
        // text is then not replaced here.
        if (!help.isEmpty())
            HelpStaticText->setText(help);
        // The whole view is repainted, since the previously marked cell must lose its colour too.
        lb->viewport()->update();
        return false;
    }

    if (kind == QStringLiteral("1") && month) {
        auto *w = new GekkeiWindow();
        w->NowMonth = DateValue(ym.year, ym.month, 1);
        // The comparison month starts at the clicked month and goes back by intGekkeiHikakuTaisyo
        // months: with 12, June 2025 is compared with June 2024.
        w->HikakuMonth = w->NowMonth;
        w->HikakuMonth.addMonths(-App.intGekkeiHikakuTaisyo);
        w->GekkeiYosan();
        w->show();
        WindowModule::RemakeWinMenu(w);
        WindowModule::TukeruCheckWinMenu(w->windowTitle());
    } else if (kind == QStringLiteral("4") && id > 0 && month) {
        if (YosanModule::HensyuYosan(ym.year, ym.month, id) >= 1)
            YosanModule::ShowAgainAfterSet(false, QStringLiteral("年間予算"), [this] { CreateYosanList(NowYear); });
    } else if (kind == QStringLiteral("4") && id > 0 && (column == 4 || column == 17)) {
        // The value 13 in place of a month asks for the budget of the whole year. The list is read
        // again only when the result is at least 1.
        if (YosanModule::HensyuYosan(NowYear, 13, id) >= 1)
            YosanModule::ShowAgainAfterSet(false, QStringLiteral("年間予算"), [this] { CreateYosanList(NowYear); });
    } else if (kind == QStringLiteral("6") && month) {
        // The cell holds the total as displayed, so "1,200,000" must lose its commas to become
        // 1200000.
        const qint64 old = App.DeleteCommas(lb->Cell(row, column));
        // A total that could not be formed cannot be spread over the items.
        if (TomekariApp::IsKeisanHuno(old)) {
            HanyoMessageModule::TotalOutOfRange();
            return false;
        }
        // Checked before the amount is asked for, so that nobody types a figure that cannot be
        // stored.
        if (BookWriterLock::RefusesWrite(QStringLiteral("予算を配分できませんでした。")))
            return false;
        const bool ok = AllPurposeKingakuWindow::Ask(
            QStringLiteral("予算設定"),
            QStringLiteral("　") + ymText +
                QStringLiteral(
                    " の予算額を設定します。入力された金額を各費目に配分します。一ヶ月分の予算額を入力してください。"),
            old);
        // The amount comes back through App.TempKingakuAnswer, while ok tells only whether the box
        // was confirmed. Zero is a valid total; a negative one is refused below.
        if (ok && App.TempKingakuAnswer >= 0) {
            bool elsewhere = false;
            if (YosanModule::SetTukiAnbunYosan(ym.year, ym.month, App.TempKingakuAnswer, old, &elsewhere) > 0)
                YosanModule::ShowAgainAfterSet(true, QStringLiteral("年間予算"), [this] { CreateYosanList(NowYear); });
            else if (elsewhere) // said, with the list shown again; a failure changed nothing
                CreateYosanList(NowYear);
        } else if (App.TempKingakuAnswer < 0) {
            HanyoMessageModule::MsgHanyoBox(QStringLiteral("マイナスの予算設定はできません。"));
        }
    }
    return false;
}

bool NenkeiWindow::NYosanLB_KeyDown(const QString &key)
{
    moveSelection(NYosanLB, key);
    return false;
}
