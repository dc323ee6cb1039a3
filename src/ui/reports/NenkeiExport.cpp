// The yearly table's CSV export ("集計結果..."), written with the reports'
// CSV engine: the heading line as it stands, then one line per row with the
// thousands separators taken out and a "%" after the shares.
#include "platform/FileNames.h"
#include "storage/App.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportCsv.h"

bool NenkeiWindow::_MFSaveSyukei_Action()
{
    QString label = infoSt1->text() + infoSt2->text();
    label.replace(u'/', u'.');
    ReportCsv::Export e;
    if (!e.choose(this, label + QStringLiteral("の年間集計をCSV形式で書き出します。"),
                  Platform::FileNameWith(ReportCsv::NowStamp() + u'_', App.KakeiboName,
                                         u'_' + label + QStringLiteral("年間集計.csv"))))
        return true;
    // A budget window never builds the table.
    const Kit::ListBox *lb = NListBox;
    const int rows = page() == 0 ? lb->ListCount() : 0;
    if (rows == 0) {
        e.writeRaw(QStringLiteral("年間集計データなし"));
    } else {
        QStringList head;
        for (int c = 4; c <= 18; ++c)
            head << lb->Cell(0, c);
        e.writeRaw(head.join(u','));
        const QString ph = ReportCsv::Placeholder();
        for (int r = 1; r < rows; ++r) {
            QString line = lb->Cell(r, 4) + ph;
            for (int c = 5; c <= 17; ++c)
                line += QString(lb->Cell(r, c)).remove(u',') + ph;
            const QString share = lb->Cell(r, 18);
            line += share.isEmpty() || share == QStringLiteral("-") ? share : share + QStringLiteral("%");
            e.writeData(line);
        }
    }
    e.finish();
    return true;
}
