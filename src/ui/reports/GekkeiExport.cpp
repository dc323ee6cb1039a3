// The monthly report's CSV export ("集計結果..."): the summary file of the
// normal page and the comparison file of the comparison page, written with
// the reports' CSV engine.
#include <QLocale>

#include "core/DateModule.h"
#include "platform/FileNames.h"
#include "storage/App.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportCsv.h"

bool GekkeiWindow::_MFSaveSyukei_Action()
{
    // A page other than 0 or 1 writes nothing, and the result is true all the same.
    if (page() == 0)
        SaveSummaryCsv();
    else if (page() == 1)
        SaveComparisonCsv();
    return true;
}

namespace {

// Amounts are shown with thousands separators, which would split a CSV field: "1,234" becomes
// "1234". The argument is a copy, so the list's cell keeps its commas.
QString noCommas(QString s)
{
    return s.remove(u',');
}

// "12.5" becomes "12.5%", while a blank or "-" stands for a share without a figure and stays bare.
QString percent(const QString &s)
{
    return s.isEmpty() || s == QStringLiteral("-") ? s : s + QStringLiteral("%");
}

// The summary line of one row: columns 4 to 9.
QString summaryLine(const Kit::ListBox *lb, int r)
{
    // Columns 4 and 5 hold free text that may contain commas, so the fields are joined by the
    // placeholder and passed to writeData. Lines with literal commas as separators go to writeRaw.
    const QString ph = ReportCsv::Placeholder();
    return lb->Cell(r, 4) + ph + lb->Cell(r, 5) + ph + noCommas(lb->Cell(r, 6)) + ph + percent(lb->Cell(r, 7)) + ph +
           noCommas(lb->Cell(r, 8)) + ph + percent(lb->Cell(r, 9));
}

void section(ReportCsv::Export &e, const Kit::ListBox *lb, const QString &title, const QString &heading)
{
    // An empty list gives one line, the title followed by データなし, and no heading.
    if (lb->ListCount() == 0) {
        e.writeRaw(title + QStringLiteral(",データなし"));
        return;
    }
    e.writeRaw(title);
    e.writeRaw(heading);
    for (int r = 0; r < lb->ListCount(); ++r)
        e.writeData(summaryLine(lb, r));
}

// The platform's short date in the Japanese form, "/" made ".".
QString shortDate(const DateValue &d)
{
    // The slashes are still in this result; SaveSummaryCsv replaces them after joining both dates.
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(d.toQDate(), QLocale::ShortFormat);
}

} // namespace

void GekkeiWindow::SaveSummaryCsv()
{
    const qint64 y = NowMonth.Year(), m = NowMonth.Month();
    QString period = shortDate(DateModule::GetStartGatudo(y, m)) + QStringLiteral("〜") +
                     shortDate(DateModule::GetFinishGatudo(y, m));
    // The period becomes part of the file name, where a slash would act as a path separator:
    // 2024/05/01 turns into 2024.05.01.
    period.replace(u'/', u'.');
    // The bracket opened here is closed by both texts that use ym, the prompt and the file name.
    const QString ym = QStringLiteral("%1年%2月（").arg(y).arg(m) + period;
    ReportCsv::Export e;
    if (!e.choose(this, ym + QStringLiteral("）の月間集計をCSV形式で書き出します。"),
                  Platform::FileNameWith(ReportCsv::NowStamp() + u'_', App.KakeiboName,
                                         u'_' + ym + QStringLiteral("）月間集計.csv"))))
        return;
    section(e, ContentsListBox, QStringLiteral("【内容別集計】"),
            QStringLiteral("内容,費目,収入金額,収入割合,支出金額,支出割合"));
    section(e, ItemsListBox, QStringLiteral("【費目別集計】"),
            QStringLiteral("費目,内容,収入金額,収入割合,支出金額,支出割合"));
    e.finish();
}

void GekkeiWindow::SaveComparisonCsv()
{
    // The months come from the list's own headings, so the file is named after the comparison on
    // screen even though it is built elsewhere.
    const QString h5 = HikakuListBox->Heading(5), h6 = HikakuListBox->Heading(6);
    const QString months = QStringLiteral("（ ") + h5 + QStringLiteral("／") + h6 + QStringLiteral("）");
    ReportCsv::Export e;
    if (!e.choose(this, QStringLiteral("表示中の月間比較") + months + QStringLiteral("をCSV形式で書き出します。"),
                  Platform::FileNameWith(ReportCsv::NowStamp() + u'_', App.KakeiboName,
                                         QStringLiteral("_月間比較") + months + QStringLiteral(".csv"))))
        return;
    if (HikakuListBox->ListCount() == 0) {
        e.writeRaw(QStringLiteral("データなし"));
    } else {
        QStringList heading;
        // Columns 4 to 8 are the visible ones; the rows below must keep this order to stay under
        // their headings.
        for (int c = 4; c <= 8; ++c)
            heading << HikakuListBox->Heading(c);
        e.writeRaw(heading.join(u','));
        const QString ph = ReportCsv::Placeholder();
        for (int r = 0; r < HikakuListBox->ListCount(); ++r)
            e.writeData(HikakuListBox->Cell(r, 4) + ph + noCommas(HikakuListBox->Cell(r, 5)) + ph +
                        noCommas(HikakuListBox->Cell(r, 6)) + ph + noCommas(HikakuListBox->Cell(r, 7)) + ph +
                        HikakuListBox->Cell(r, 8));
    }
    e.finish();
}
