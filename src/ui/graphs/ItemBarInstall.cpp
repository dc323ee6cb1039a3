// Connects the report windows' graph buttons to the item bar graphs.
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportHooks.h"
// The yearly report comes with its own hooks; until it is part of the
// program its graphs have nothing to connect to.
#if __has_include("ui/reports/NenkeiWindow.h")
#include "ui/reports/NenkeiWindow.h"
#define HAVE_NENKEI_WINDOW 1
#endif

namespace ItemBarGraphs {

void install()
{
    ReportHooks::MakeBouGraphTukiFromGekkei = [](GekkeiWindow &r) {
        auto *w = new GraphWindow();
        const ReportGraphSource src = ReportGraphSources::fromGekkeiItems(r);
        MakeBouGraphTukiFromGekkei(*w, src.NowMonth.Year(), src.NowMonth.Month(), src);
    };
    ReportHooks::MakeBouGraphHikakuTuki = [](GekkeiWindow &r) {
        auto *w = new GraphWindow();
        MakeBouGraphHikakuTuki(*w, ReportGraphSources::fromGekkeiHikaku(r));
    };
    ReportHooks::MakeBouGraphTukiYosan = [](GekkeiWindow &r) {
        auto *w = new GraphWindow();
        const ReportGraphSource src = ReportGraphSources::fromGekkeiYosan(r);
        MakeBouGraphTukiYosan(*w, src.NowMonth.Year(), src.NowMonth.Month(), src);
    };
#ifdef HAVE_NENKEI_WINDOW
    ReportHooks::MakeBouGraphTukiFromNenkei = [](qint64 year, qint64 month, qint64 column, NenkeiWindow &r) {
        auto *w = new GraphWindow();
        MakeBouGraphTukiFromNenkei(*w, year, month, column, ReportGraphSources::fromNenkei(r));
    };
    ReportHooks::MakeBouGraphZenkamokuOfTheYear = [](NenkeiWindow &r) {
        auto *w = new GraphWindow();
        MakeBouGraphZenkamokuOfTheYear(*w, ReportGraphSources::fromNenkei(r));
    };
    ReportHooks::MakeBouGraphHimokuSuii = [](NenkeiWindow &r, qint64 row) {
        auto *w = new GraphWindow();
        MakeBouGraphHimokuSuii(*w, ReportGraphSources::fromNenkei(r), row);
    };
#endif
}

} // namespace ItemBarGraphs
