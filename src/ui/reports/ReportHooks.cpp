// The report windows' hooks into later windows.
#include "ui/reports/ReportHooks.h"

namespace ReportHooks {

// Each hook starts empty, and calling an empty std::function throws std::bad_function_call, so a
// hook has to be tested before it is called.
std::function<void(GekkeiWindow &)> MakeBouGraphTukiFromGekkei;
std::function<void(GekkeiWindow &)> MakeBouGraphHikakuTuki;
std::function<void(GekkeiWindow &)> MakeBouGraphTukiYosan;
std::function<void(qint64, qint64, qint64, qint64)> OpenKamokuTuki;
std::function<void(qint64)> OpenNenKei;

void reset()
{
    MakeBouGraphTukiFromGekkei = nullptr;
    MakeBouGraphHikakuTuki = nullptr;
    MakeBouGraphTukiYosan = nullptr;
    OpenKamokuTuki = nullptr;
    OpenNenKei = nullptr;
}

} // namespace ReportHooks
