// The monthly report's comparison page: the build of the comparison list
// with its captions and title, its painting, numeric sorting, the double
// click into two searches and the choice of the comparison month.
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>

#include "core/DateModule.h"
#include "core/FindPlacement.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/GekkeiData.h"
#include "ui/reports/GekkeiViewsData.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportFind.h"
#include "ui/reports/ReportPaint.h"
#include "ui/reports/ReportText.h"

namespace {

using Align = Kit::ListBox::Align;
using Border = Kit::ListBox::Border;

using ReportText::YearMonth;

} // namespace

// Rebuilds the whole comparison page from NowMonth, HikakuMonth and App.intGekkeiHikakuTaisyo,
// which must be set beforehand. The rows come from GekkeiViewsData::BuildHikaku; the painting,
// sorting and double-click handlers later read the hidden columns filled here.
void GekkeiWindow::buildHikaku()
{
    Kit::ListBox *lb = HikakuListBox;
    lb->DeleteAllRows();
    // Columns 9 to 12 hold the numeric keys of the amounts and the rate.
    lb->setColumnCount(13);
    // Width 0 hides a column. Hidden column 0 gives the item ID and column 1 the kind that
    // painting and the double click go by; the five visible widths add up to 100%.
    lb->setColumnWidths(QStringLiteral("0,0,0,0,30%,25%,17%,15%,13%,0,0,0,0"));
    for (int c = 4; c <= 8; ++c)
        lb->setColumnAlignment(c, Align::Center);
    // The two months, the difference and the rate show whole; the names give
    // up the room.
    for (int c = 5; c <= 8; ++c)
        lb->setColumnKeptWhole(c, true);
    setPage(1);
    setViewButtons(1);
    App.TukiWinSyurui = 1;

    const qint64 y = NowMonth.Year(), m = NowMonth.Month();
    QList<QStringList> rows;
    // Cleared first, so that a failure from an earlier build is not taken for one of this month.
    SumsFailure[1].clear();
    {
        const ReportItems::Page words(QStringLiteral("月間比較を表示できませんでした。"));
        // BuildHikaku has to stay first in the condition, because it fills the rows and the
        // failure text that the other two tests look at. A build that fails but still delivers
        // rows does not count as unread.
        PageUnread =
            !GekkeiViewsData::BuildHikaku(y, m, HikakuMonth.Year(), HikakuMonth.Month(), rows, &SumsFailure[1]) &&
            rows.isEmpty() && ReportItems::Unread(SumsFailure[1]);
    }
    for (const QStringList &r : rows)
        lb->AddRow(r);
    // Cell formats can be set only once the rows exist; they override the centred column alignment
    // given above.
    for (int r = 0; r < lb->ListCount(); ++r) {
        lb->setCellAlignment(r, 4, Align::Left);
        for (int c = 5; c <= 8; ++c)
            lb->setCellAlignment(r, c, Align::Right);
        lb->setCellBold(r, 5, true);
        for (int c = 0; c <= 7; ++c)
            lb->setCellBorderRight(r, c, Border::ThinDotted);
    }

    // The caption comes from the stored month count, but the date beside it from HikakuMonth. The
    // two must describe the same month, which is why selHikakuTaisyo sets them together.
    const QString caption = GekkeiViewsData::HikakuCaption(App.intGekkeiHikakuTaisyo);
    strHikakuTaisyoShort = caption;
    strHikakuTaisyoLong = caption + QStringLiteral("（") + YearMonth(HikakuMonth) + QStringLiteral("）");
    NangatuST->setText(QStringLiteral("（") + GekkeiData::PeriodText(y, m) + QStringLiteral("）"));
    HikakuSt->setText(strHikakuTaisyoLong + QStringLiteral("との比較"));
    TukiField->setText(QString::number(m));
    NenField->setText(QString::number(y) + QStringLiteral("年"));
    // One heading for each of the 13 columns, blank for the hidden ones. The CSV export reads
    // headings 4 to 8 back, and names its file after 5 and 6.
    lb->setHeadings({QString(), QString(), QString(), QString(), QStringLiteral("費目"), YearMonth(NowMonth), caption,
                     QStringLiteral("増減額"), QStringLiteral("増減率"), QString(), QString(), QString(), QString()});
    takeTitle(QStringLiteral("月間比較：") + YearMonth(NowMonth) + QStringLiteral("（") + caption +
              QStringLiteral("との比較）"));
    MButton[1]->setText(showsThisMonth() ? QStringLiteral("-") : QStringLiteral("●"));
    SizeAnbun(false, App.TukiWinUeCon);
}

// ---- painting ----

bool GekkeiWindow::HikakuListBox_CellBackgroundPaint(Kit::CellPaint &p)
{
    // The area below the last row is painted too, and there is no kind to read there, so it only
    // gets alternating stripes: in a list of three rows, row 5 is odd and takes MainBackColor.
    p.fill(p.row >= 0 && p.row < HikakuListBox->ListCount()
               ? ReportPaint::KindBack(HikakuListBox->Cell(p.row, 1), p.row)
               : (p.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor));
    // The list draws its selection over this.
    return false;
}

bool GekkeiWindow::HikakuListBox_CellTextPaint(Kit::CellPaint &p)
{
    QColor c = AppearanceModule::MainFontColor;
    if (p.row >= 0 && p.row < HikakuListBox->ListCount()) {
        const QString kind = HikakuListBox->Cell(p.row, 1);
        const bool total = kind == QStringLiteral("5") || kind == QStringLiteral("6");
        c = ReportPaint::KindPen(kind);
        // Both the difference and the rate take their colour from the sign in column 7, so the two
        // always agree. The colours swap between the classes: "+1,200" gets NenIriMojiColor on an
        // income row (kind 3) but NenDeMojiColor on an expense row (kind 4). A difference without
        // a sign gets NenZanMojiColor, and kinds 5 and 6 keep the pen of their kind.
        if (p.column == 7 || p.column == 8) {
            const QString d = HikakuListBox->Cell(p.row, 7);
            const bool up = d.contains(u'+'), down = !up && d.contains(u'-');
            if (kind == QStringLiteral("3"))
                c = up     ? AppearanceModule::NenIriMojiColor
                    : down ? AppearanceModule::NenDeMojiColor
                           : AppearanceModule::NenZanMojiColor;
            else if (kind == QStringLiteral("4"))
                c = up     ? AppearanceModule::NenDeMojiColor
                    : down ? AppearanceModule::NenIriMojiColor
                           : AppearanceModule::NenZanMojiColor;
            else if (!total)
                c = AppearanceModule::NenZanMojiColor;
        }
    }
    p.g.setPen(c);
    return false;
}

// ---- sorting: amounts and rates by their numbers ----

bool GekkeiWindow::HikakuListBox_SortColumn(int column)
{
    // False leaves the other columns, such as the names, to the list's own sorting.
    if (column < 5 || column > 8 || HikakuListBox->ListCount() == 0)
        return false;
    // One flag serves all four columns, so the direction turns over at each sort, even when
    // another column is chosen.
    BoolSortDirection = !BoolSortDirection;
    // Visible columns 5 to 8 have their numeric keys in 9 to 12, so a click on column 6 sorts by
    // column 10. Sorted as text, "1,000" would come before "900".
    const int key = column + 4;
    HikakuListBox->setColumnSortDirectionAt(key, BoolSortDirection ? -1 : 1);
    HikakuListBox->setHeadingIndex(key);
    return true;
}

// ---- drill-down ----

bool GekkeiWindow::HikakuListBox_MouseDown()
{
    FindModule::SetClickPosition();
    return false;
}

void GekkeiWindow::HikakuListBox_DoubleClick()
{
    const int row = HikakuListBox->ListIndex();
    // A double click with no row selected opens nothing.
    if (row < 0)
        return;
    ReportFind::Request r;
    QString part;
    const QString kind = HikakuListBox->Cell(row, 1);
    // Kinds 3 and 4 are single items, searched by class and item ID; 5, 6 and 7 are summary rows
    // that search all income, all expenses or both. Any other kind opens no search.
    if (kind == QStringLiteral("3") || kind == QStringLiteral("4")) {
        r.kasiKariRyouhou = true;
        r.plKanjo = kind.toLongLong();
        r.plKamoku = qint64(HikakuListBox->Cell(row, 0).toDouble());
        part = QStringLiteral("明細：") + QString(HikakuListBox->Cell(row, 4)).remove(QStringLiteral("　"));
    } else if (kind == QStringLiteral("5")) {
        r.onlySyunyu = true;
        part = QStringLiteral("明細：全収入");
    } else if (kind == QStringLiteral("6")) {
        r.onlySisyutu = true;
        part = QStringLiteral("明細：全支出");
    } else if (kind == QStringLiteral("7")) {
        r.onlySyusi = true;
        part = QStringLiteral("明細：全収入及び全支出");
    } else {
        return;
    }
    r.kikanKaisi = r.kikanSyuryo = true;
    // Captures the request by reference and overwrites only its two dates, so the second search
    // repeats the first one's conditions for the comparison month. The dates follow the accounting
    // month, which need not match the calendar month.
    const auto period = [&r](const DateValue &d) {
        r.strKikanKaisi = DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(d.Year(), d.Month()));
        r.strKikanSyuryo = DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(d.Year(), d.Month()));
    };
    period(NowMonth);
    // The month that could not be listed, said once, opens no comparison
    // month beside a list that is not there.
    if (ReportFind::run(r, QStringLiteral("月間比較") + part + QStringLiteral(" ") + YearMonth(NowMonth), 1) < 0)
        return;
    period(HikakuMonth);
    ReportFind::run(r,
                    QStringLiteral("比較対象") + part + QStringLiteral(" ") + YearMonth(HikakuMonth) +
                        QStringLiteral("（") + strHikakuTaisyoShort + QStringLiteral("）"),
                    2);
}

// ---- the comparison month ----

void GekkeiWindow::selHikakuTaisyo()
{
    const int row = PMSelHikakuTaisyo->ListIndex();
    qint64 n = row < 0 ? 0 : PMSelHikakuTaisyo->RowTag(row).toLongLong();
    // A negative tag marks the choice where the user types the number of months. No selection and
    // an empty answer both end as 0, which leaves the present comparison untouched.
    if (n < 0) {
        const QString answer = AllPurposeAnswerWindow::Ask(
            QStringLiteral("月間比較"), QStringLiteral("　何か月前と比較しますか。月数で入力してください。"));
        n = answer.isEmpty() ? 0 : GekkeiViewsData::TypedCount(answer);
    }
    if (n == 0)
        return;
    // Kept now because the rebuild below gives the window a new title, and followUp needs the
    // former one.
    const QString old = windowTitle();
    // Counting starts from day 1, since a day such as the 31st does not exist in every month. With
    // February 2024 and n = 3 the comparison month is November 2023.
    DateValue h(NowMonth.Year(), NowMonth.Month(), 1);
    h.addMonths(-n);
    HikakuMonth = DateValue(h.Year(), h.Month(), 1);
    // The count and HikakuMonth are both stored before the rebuild, which reads them for the
    // caption and the rows.
    App.intGekkeiHikakuTaisyo = n;
    GekkeiHikaku();
    followUp(old);
}
