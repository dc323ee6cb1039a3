// The report windows' lists as the item graphs read them.
#include "ui/graphs/ReportGraphSource.h"
#include "ui/kit/ListBox.h"
#include "ui/reports/GekkeiWindow.h"
#if __has_include("ui/reports/NenkeiWindow.h")
#include "ui/reports/NenkeiWindow.h"
#define HAVE_NENKEI_WINDOW 1
#endif

namespace ReportGraphSources {

namespace {
QList<QStringList> rowsOf(const Kit::ListBox &lb)
{
    QList<QStringList> rows;
    const int n = lb.ListCount(), cols = lb.ColumnCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        QStringList cells;
        cells.reserve(cols);
        for (int c = 0; c < cols; ++c)
            cells << lb.Cell(r, c);
        rows << cells;
    }
    return rows;
}
} // namespace

ReportGraphSource fromGekkeiItems(const GekkeiWindow &w)
{
    ReportGraphSource s;
    s.rows = rowsOf(*w.ItemsListBox);
    s.NowMonth = w.NowMonth;
    s.HikakuMonth = w.HikakuMonth;
    return s;
}

ReportGraphSource fromGekkeiHikaku(const GekkeiWindow &w)
{
    ReportGraphSource s;
    s.rows = rowsOf(*w.HikakuListBox);
    s.NowMonth = w.NowMonth;
    s.HikakuMonth = w.HikakuMonth;
    return s;
}

ReportGraphSource fromGekkeiYosan(const GekkeiWindow &w)
{
    ReportGraphSource s;
    s.rows = rowsOf(*w.YosanLB);
    s.NowMonth = w.NowMonth;
    s.HikakuMonth = w.HikakuMonth;
    return s;
}

#ifdef HAVE_NENKEI_WINDOW
ReportGraphSource fromNenkei(const NenkeiWindow &w)
{
    ReportGraphSource s;
    s.rows = rowsOf(*w.NListBox);
    s.NowYear = w.NowYear;
    s.KeiShisyutsu = w.KeiShisyutsu;
    s.KeiShisyutsuMinus = w.KeiShisyutsuMinus;
    s.KeiSyunyu = w.KeiSyunyu;
    return s;
}
#endif

} // namespace ReportGraphSources
