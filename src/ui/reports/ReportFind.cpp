// The reports' drill-downs into the search engine.
#include "ui/reports/ReportFind.h"

#include "core/FindRun.h"
#include "storage/FindModuleGlobals.h"

namespace ReportFind {

namespace {
Request last;
}

const Request &lastRequest()
{
    return last;
}

qint64 run(const Request &r, const QString &title)
{
    last = r;
    FindModule::ResetFindProperties();
    // FindModule's request holds the description criterion only; the
    // period and class/item criteria travel in lastRequest() until the
    // request takes them.
    FindModule::BoolFindContent = r.content;
    FindModule::strFindContent = r.strContent;
    FindModule::BoolNaiyoAllSame = r.allSame;
    return FindModule::DoFind(title, false, false, 0, false);
}

bool available()
{
    return FindModule::DoFindAvailable();
}

} // namespace ReportFind
