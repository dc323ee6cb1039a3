// Builds the weekly window for the seven days from Kaisibi: heading labels,
// the table, the centre button and the title.
#include "core/DateModule.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/SyuKeiData.h"
#include "ui/reports/SyuKeiWindow.h"

DateValue SyuKeiWindow::GetKaisibi(const DateValue &d)
{
    return SyuKeiData::GetKaisibi(d);
}

bool SyuKeiWindow::BoolKonsyu(const DateValue &d)
{
    return SyuKeiData::BoolKonsyu(d);
}

void SyuKeiWindow::Junbi()
{
    // The page is read as one action: a failure its reads all meet is said
    // once.
    HanyoMessageModule::OneAction action;
    const ReportItems::Page words(QStringLiteral("週間集計を表示できませんでした。"));
    using Align = Kit::ListBox::Align;
    using Border = Kit::ListBox::Border;
    // 1. The table.
    LBNikkei->DeleteAllRows();
    LBNikkei->setColumnCount(11);
    LBNikkei->setDefaultRowHeight(22);
    LBNikkei->setColumnWidths(QStringLiteral("0,0,*,*,*,*,*,*,*,*,*"));
    LBNikkei->setColumnAlignment(2, Align::Left);

    // 2. Day headings. Holiday rules that cannot be read mark no day and are
    // said once, in the week's words.
    const DateValue first(Kaisibi.Year(), Kaisibi.Month(), Kaisibi.Day());
    DateModule::HeldHolidayFailure holidays;
    for (int i = 1; i <= 7; ++i) {
        DateValue d = first;
        d.addDays(i - 1);
        lblHiniti[size_t(i)]->setText(QString::number(d.Day()));
        lblYoubi[size_t(i)]->setText(DateModule::getYoubiSt(d.DayOfWeek(), 0));
        lblTuki[size_t(i)]->setText(QString::number(d.Month()) + QStringLiteral("月"));
        // Sundays and holidays, and Saturdays, in the calendar's colours,
        // which read in both looks (the amount colours are near-white in
        // the dark one).
        QColor c = AppearanceModule::MainFontColor;
        if (d.DayOfWeek() == 1 || DateModule::intSyukujitu(d, true) > 1)
            c = AppearanceModule::TxtColorKyujitu;
        else if (d.DayOfWeek() == 7)
            c = AppearanceModule::TxtColorDoyoubi;
        Common::setTextColor(lblHiniti[size_t(i)], c);
        Common::setTextColor(lblYoubi[size_t(i)], c);
        Common::setTextColor(lblTuki[size_t(i)], c);
    }
    lblHiniti[8]->setText(QStringLiteral("週計"));
    if (holidays.failed())
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("週間集計の祝日を表示できませんでした。") + QChar(13) +
                                            holidays.reason(),
                                        QString(), QString(), 440, 204);

    // 3. Year and week number.
    const SyuKeiData::Heading h = SyuKeiData::WeekHeading(first);
    lblNen1->setText(h.nen1);
    lblNen2->setText(h.nen2);
    lblTuki[0]->setText(h.tuki0);
    lblHiniti[0]->setText(h.hiniti0);
    QFont f = lblHiniti[0]->font();
    f.setPixelSize(h.hiniti0Size);
    lblHiniti[0]->setFont(f);
    lblYoubi[0]->setText(h.youbi0);

    // 4.-8. Rows.
    const SyuKeiData::Table t = SyuKeiData::BuildWeek(first);
    for (const SyuKeiData::Row &r : t.rows) {
        QStringList cells{r.kind, r.id, r.label};
        for (const QString &d : r.days)
            cells << d;
        cells << r.week;
        LBNikkei->AddRow(cells);
        if (r.id == QStringLiteral("-1"))
            LBNikkei->setCellAlignment(LBNikkei->LastIndex(), 2, Align::Center);
    }

    // 9. Alignment and borders.
    for (int c = 3; c <= 10; ++c)
        LBNikkei->setColumnAlignment(c, Align::Right);
    for (int r = 0; r < LBNikkei->ListCount(); ++r) {
        const bool total = LBNikkei->Cell(r, 1) == QStringLiteral("-1");
        const QString kind = LBNikkei->Cell(r, 0);
        for (int c = 0; c <= 10; ++c) {
            if (total && kind == QStringLiteral("3"))
                LBNikkei->setCellBorderBottom(r, c, Border::ThinDotted);
            if (total && kind == QStringLiteral("4")) {
                LBNikkei->setCellBorderTop(r, c, Border::ThinDotted);
                LBNikkei->setCellBorderBottom(r, c, Border::ThinSolid);
            }
            if (c != 10)
                LBNikkei->setCellBorderRight(r, c, Border::ThinDotted);
        }
    }

    // 10.-12.
    ClickColumn = -1;
    ClickRow = -1;
    SetWindowSize();
    CenterBtn->setText(BoolKonsyu(Kaisibi) ? QStringLiteral("-") : QStringLiteral("●"));

    // 13. Title; another window showing the same week gives way.
    const QString title = SyuKeiData::WeekTitle(first);
    if (QWidget *other = WindowModule::WinTitleCheck(title); other && other != this)
        other->close();
    setWindowTitle(title);
}
