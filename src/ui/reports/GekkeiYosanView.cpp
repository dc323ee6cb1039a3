// The monthly report's budget page: the build of the budget list with its
// captions and title, the deletion of the month's individual budgets, the
// list's painting and its two-click edits and drill-down; and the binding
// of both added pages' controls.
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include "core/DateModule.h"
#include "core/FindPlacement.h"
#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/GekkeiData.h"
#include "ui/reports/GekkeiViewsData.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportHooks.h"
#include "ui/reports/ReportPaint.h"
#include "ui/reports/ReportText.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

using Align = Kit::ListBox::Align;
using Border = Kit::ListBox::Border;

using ReportText::YearMonth;

} // namespace

// Fills the budget page for NowMonth. With built set, those finished rows are shown and the book
// is not read here; with null the rows are read now. The menu entry is left to the caller, which
// compares titles through followUp where the month or view has changed.
void GekkeiWindow::buildYosan(const QList<QStringList> *built)
{
    setPage(2);
    App.TukiWinSyurui = 2;
    setViewButtons(2);
    Kit::ListBox *lb = YosanLB;
    lb->setColumnCount(9);
    // The first four columns have width 0 but are not spare: the click handler reads the row's
    // kind from column 0 and the item's id from column 1.
    lb->setColumnWidths(QStringLiteral("0,0,0,0,25%,*"));
    // The budget, the spending, the remainder and the share show whole; the
    // names give up the room.
    for (int c = 5; c <= 8; ++c)
        lb->setColumnKeptWhole(c, true);
    lb->setHeadings({QString(), QString(), QString(), QString(), QStringLiteral("費目"), QStringLiteral("予算"),
                     QStringLiteral("支出額"), QStringLiteral("残額"), QStringLiteral("消化率（%）")});
    lb->DeleteAllRows();
    const qint64 y = NowMonth.Year(), m = NowMonth.Month();
    QList<QStringList> rows;
    // Both marks of an earlier failure are cleared before either path, so rows handed in do not
    // inherit the state of a previous read.
    SumsFailure[2].clear();
    PageUnread = false;
    if (built) {
        rows = *built;
    } else {
        const ReportItems::Page words(QStringLiteral("月間予算を表示できませんでした。"));
        // The page counts as unread only when the build failed, left no rows, and its failure is
        // one that ReportItems::Unread recognises. A failure that still yields rows leaves them on
        // show, with its text kept in SumsFailure[2].
        PageUnread = !GekkeiViewsData::BuildYosan(y, m, rows, &SumsFailure[2]) && rows.isEmpty() &&
                     ReportItems::Unread(SumsFailure[2]);
    }
    for (const QStringList &r : rows)
        lb->AddRow(r);
    const int n = lb->ListCount();
    for (int r = 0; r < n; ++r) {
        for (int c = 4; c <= 7; ++c)
            lb->setCellBorderRight(r, c, Border::ThinDotted);
        // The last row gets a line above it to set it off from the rest, so the rows must arrive
        // with the total at the end.
        if (r == n - 1)
            for (int c = 4; c <= 8; ++c)
                lb->setCellBorderTop(r, c, Border::ThinDotted);
    }
    for (int c = 4; c <= 8; ++c)
        lb->setColumnAlignment(c, Align::Center);
    // The cell settings come after the centred column setting and override it for the data: names
    // to the left, amounts to the right.
    for (int r = 0; r < n; ++r) {
        lb->setCellAlignment(r, 4, Align::Left);
        for (int c = 5; c <= 8; ++c)
            lb->setCellAlignment(r, c, Align::Right);
    }
    takeTitle(QStringLiteral("月間予算：") + YearMonth(NowMonth));
    // This text is also read by the button handlers, which take "-" to mean that there is no
    // current month to go to.
    MButton[1]->setText(showsThisMonth() ? QStringLiteral("-") : QStringLiteral("●"));
    SizeAnbun(false, App.TukiWinUeCon);
    NangatuST->setText(QStringLiteral("（") + GekkeiData::PeriodText(y, m) + QStringLiteral("）"));
    TukiField->setText(QString::number(m));
    NenField->setText(QString::number(y) + QStringLiteral("年"));
    SizeAnbun(false, App.TukiWinUeCon);
}

void GekkeiWindow::PBDelYosan_Action()
{
    // Asked before the confirmation, so that nobody confirms a deletion that cannot be written.
    if (BookWriterLock::RefusesWrite(QStringLiteral("個別設定された予算を削除できませんでした。")))
        return;
    const qint64 y = NowMonth.Year(), m = NowMonth.Month();
    // Any answer other than 1 leaves the budgets as they are.
    if (HanyoMessageModule::MsgHanyoBox(
            2, YearMonth(NowMonth) + QStringLiteral("の各費目に個別設定された予算を削除し、基準予算額に戻します。"
                                                    "取り消しできませんのでご注意下さい。")) != 1)
        return;
    // ClearYosan receives the deletion and the rebuild of the rows as two callbacks and returns
    // the count together with the rows. Both capture year and month by value, so they work on the
    // month named in the question.
    const YosanModule::Cleared cleared =
        YosanModule::ClearYosan([y, m](QString *failure) { return YosanModule::DeleteYosan(y, m, -1, failure); },
                                [y, m](QList<QStringList> &rows) {
                                    QString said;
                                    return GekkeiViewsData::BuildYosan(y, m, rows, &said);
                                });
    const qint64 n = cleared.count;
    if (n > 0) {
        // The list is redrawn from the rows that came back with the deletion, before the message,
        // so the user already sees the new amounts behind it. A negative count reaches neither
        // branch and leaves the list untouched.
        buildYosan(&cleared.rows);
        HanyoMessageModule::MsgHanyoBox(QString::number(n) + QStringLiteral("件削除しました。"));
    } else if (n == 0) {
        // As the yearly budget page says it.
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("個別設定はありませんでした。"));
    }
}

// ---- painting ----

bool GekkeiWindow::YosanLB_CellBackgroundPaint(Kit::CellPaint &p)
{
    const bool even = p.row % 2 == 0;
    QColor c = even ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
    // The budget column has a darker pair of colours to show where amounts can be set. The row
    // test keeps that shade off the area outside the list's rows.
    if (p.column == 5 && p.row >= 0 && p.row < YosanLB->ListCount())
        c = even ? AppearanceModule::MainBackKoimeSubColor : AppearanceModule::MainBackKoimeColor;
    // Tested last so that the marked cell overrides both the stripe and the budget column's shade.
    if (p.row == YosanCLRow && p.column == YosanCLColumn)
        c = AppearanceModule::BackColorYellow;
    p.fill(c);
    return true;
}

bool GekkeiWindow::YosanLB_CellTextPaint(Kit::CellPaint &p)
{
    // The spending, and a remainder below 0, in the expense colour.
    const bool red = p.row >= 0 && p.row < YosanLB->ListCount() &&
                     (p.column == 6 || (p.column == 7 && YosanLB->Cell(p.row, 7).contains(u'-')));
    // The marked cell lies on yellow, so its pen comes from MarkPen, which is still told whether
    // the amount belongs in the expense colour.
    if (p.row == YosanCLRow && p.column == YosanCLColumn)
        p.g.setPen(ReportPaint::MarkPen(red));
    else
        p.g.setPen(red ? AppearanceModule::NenDeMojiColor : AppearanceModule::MainFontColor);
    // Only the pen has been chosen here; the text itself is not drawn in this handler, unlike the
    // background, which is filled completely above.
    return false;
}

// ---- clicks ----

bool GekkeiWindow::YosanLB_MouseDown()
{
    FindModule::SetClickPosition();
    return false;
}

// Works in two clicks. The first on a cell marks it and explains in the help label what a second
// would do; the second on the same cell does it. Kind "4" is an item row and "6" the total row. On
// an item, column 5 edits the budget and other columns open the breakdown; on the total, column 5
// is the one that acts.
bool GekkeiWindow::YosanLB_CellClick(int row, int column)
{
    Kit::ListBox *lb = YosanLB;
    if (row < 0 || row >= lb->ListCount())
        return false;
    const QString kind = lb->Cell(row, 0);
    const QString ym = YearMonth(NowMonth) + QStringLiteral(" ");
    // A change of row or column alone makes this a first click again, so moving from an item's
    // name to its budget does not open the editor at once.
    if (row != YosanCLRow || column != YosanCLColumn) {
        YosanCLRow = row;
        YosanCLColumn = column;
        if (kind == QStringLiteral("4"))
            helpLabel->setText(
                ym + lb->Cell(row, 4) +
                (column == 5 ? QStringLiteral(" の予算額を設定します。") : QStringLiteral(" の内訳を表示します。")));
        else if (kind == QStringLiteral("6"))
            helpLabel->setText(column == 5
                                   ? ym + QStringLiteral("の予算額を設定します。入力された金額を各費目に配分します。")
                                   : QString());
        // The background painter reads YosanCLRow and YosanCLColumn, so without a repaint the
        // yellow would stay on the old cell.
        lb->viewport()->update();
        return false;
    }
    const qint64 y = NowMonth.Year(), m = NowMonth.Month();
    if (kind == QStringLiteral("4")) {
        // Text that is not a number gives 0, which the budget edit below turns away by asking for
        // an id above 0.
        const qint64 id = qint64(lb->Cell(row, 1).toDouble());
        if (column == 5) {
            // The list is shown again only after a positive result, so an edit that changed
            // nothing costs no new read.
            if (id > 0 && YosanModule::HensyuYosan(y, m, id) > 0)
                YosanModule::ShowAgainAfterSet(false, QStringLiteral("月間予算"), [this] { GekkeiYosan(); });
        } else if (ReportHooks::OpenKamokuTuki) {
            ReportHooks::OpenKamokuTuki(4, id, y, m);
        }
    } else if (kind == QStringLiteral("6") && column == 5) {
        // The present total serves twice: as the amount offered in the entry window and as the
        // base handed to the spreading of the new one.
        const qint64 old = App.DeleteCommas(lb->Cell(row, 5));
        // A total that could not be formed cannot be spread over the items.
        if (TomekariApp::IsKeisanHuno(old)) {
            HanyoMessageModule::TotalOutOfRange();
            return false;
        }
        // The lock is checked before the amount is asked for, so that no entry is typed in vain.
        if (BookWriterLock::RefusesWrite(QStringLiteral("予算を配分できませんでした。")))
            return false;
        const bool ok = AllPurposeKingakuWindow::Ask(
            QStringLiteral("予算設定"),
            QStringLiteral("　") + ym +
                QStringLiteral(
                    "の予算額を設定します。入力された金額を各費目に配分します。一ヶ月分の予算額を入力してください。"),
            old);
        // Ask reports whether the entry was accepted, while the amount itself arrives in
        // App.TempKingakuAnswer. Zero is a valid budget; a negative amount is refused with a
        // message.
        if (ok && App.TempKingakuAnswer >= 0) {
            bool elsewhere = false;
            if (YosanModule::SetTukiAnbunYosan(y, m, App.TempKingakuAnswer, old, &elsewhere) > 0)
                YosanModule::ShowAgainAfterSet(true, QStringLiteral("月間予算"), [this] { GekkeiYosan(); });
            else if (elsewhere) // said, with the list shown again; a failure changed nothing
                GekkeiYosan();
        } else if (App.TempKingakuAnswer < 0) {
            HanyoMessageModule::MsgHanyoBox(QStringLiteral("マイナスの予算設定はできません。"));
        }
    }
    return false;
}

// ---- binding and installation ----

void GekkeiWindow::bindViews()
{
    // The lists know nothing of the report; each event is passed to a member of this window. The
    // lambdas hold this, so the handlers must not be called after the window is gone.
    HikakuListBox->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return HikakuListBox_CellBackgroundPaint(p); };
    HikakuListBox->onCellTextPaint = [this](Kit::CellPaint &p) { return HikakuListBox_CellTextPaint(p); };
    HikakuListBox->onMouseDown = [this](const Kit::Press &) { return HikakuListBox_MouseDown(); };
    HikakuListBox->onDoubleClick = [this] { HikakuListBox_DoubleClick(); };
    HikakuListBox->onSortColumn = [this](int c) { return HikakuListBox_SortColumn(c); };
    YosanLB->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return YosanLB_CellBackgroundPaint(p); };
    YosanLB->onCellTextPaint = [this](Kit::CellPaint &p) { return YosanLB_CellTextPaint(p); };
    YosanLB->onMouseDown = [this](const Kit::Press &) { return YosanLB_MouseDown(); };
    YosanLB->onCellClick = [this](int r, int c, int, int) { return YosanLB_CellClick(r, c); };
    // Sorting by a heading would move the total away from the last row, where buildYosan draws its
    // line.
    YosanLB->setHeaderSorts(false);
    connect(PBDelYosan, &QPushButton::clicked, this, [this] { PBDelYosan_Action(); });
}

void GekkeiWindow::installViews()
{
    // The set of hooks is shared by all windows of this class. Once it is filled, the view
    // buttons, the view cycle and the page rebuilds find the two added pages; before that they
    // keep to the normal view.
    Views &v = views();
    v.bind = [](GekkeiWindow &w) { w.bindViews(); };
    v.hikaku = [](GekkeiWindow &w) { w.buildHikaku(); };
    // Called without rows, so a page opened through the hook reads the book; ready rows are passed
    // only after a deletion.
    v.yosan = [](GekkeiWindow &w) { w.buildYosan(); };
    v.selHikakuTaisyoChange = [](GekkeiWindow &w) { w.selHikakuTaisyo(); };
}
