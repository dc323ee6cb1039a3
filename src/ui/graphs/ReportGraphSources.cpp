// The report windows' lists as the item graphs read them.
#include "ui/graphs/ReportGraphSource.h"
#include "ui/kit/ListBox.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"

namespace ReportGraphSources {

namespace {
// Reads through ColumnCount(), which counts hidden columns too, so a row always has one text per
// column and a graph's column numbers match the list's own, whatever is on show.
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

// One of the monthly window's lists (on page `page`) with the months it shows.
ReportGraphSource gekkeiSource(const GekkeiWindow &w, const Kit::ListBox &lb, int page)
{
    ReportGraphSource s;
    s.rows = rowsOf(lb);
    s.NowMonth = w.NowMonth;
    s.HikakuMonth = w.HikakuMonth;
    // The page number picks the failure text and must belong to the list passed with it: 0 items,
    // 1 comparison, 2 budget. NowYear and the yearly totals stay zero here.
    s.failure = w.SumsFailure[size_t(page)];
    return s;
}
} // namespace

ReportGraphSource fromGekkeiItems(const GekkeiWindow &w)
{
    return gekkeiSource(w, *w.ItemsListBox, 0);
}

ReportGraphSource fromGekkeiHikaku(const GekkeiWindow &w)
{
    return gekkeiSource(w, *w.HikakuListBox, 1);
}

ReportGraphSource fromGekkeiYosan(const GekkeiWindow &w)
{
    return gekkeiSource(w, *w.YosanLB, 2);
}

ReportGraphSource fromNenkei(const NenkeiWindow &w)
{
    // The two months keep their default values, as a yearly table has none; a builder given this
    // source reads NowYear instead.
    ReportGraphSource s;
    s.rows = rowsOf(*w.NListBox);
    s.NowYear = w.NowYear;
    s.KeiShisyutsu = w.KeiShisyutsu;
    s.KeiShisyutsuMinus = w.KeiShisyutsuMinus;
    s.KeiSyunyu = w.KeiSyunyu;
    s.failure = w.SumsFailure;
    return s;
}

} // namespace ReportGraphSources
