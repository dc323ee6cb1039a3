// Connects the report windows' graph buttons to the item bar graphs.
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportHooks.h"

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
}

} // namespace ItemBarGraphs
