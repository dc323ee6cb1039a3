// Writes a graph click's search request and runs the search.
#include "ui/graphs/GraphFind.h"

#include "core/DateModule.h"
#include "core/FindRun.h"
#include "storage/FindModuleGlobals.h"

namespace GraphFind {

static Request &last()
{
    static Request r;
    return r;
}

void Request::setPeriod(qint64 year, qint64 month)
{
    BoolFindKikanKaisi = true;
    BoolFindKikanSyuryo = true;
    if (month >= 1 && month <= 12) {
        strFindKikanKaisi = DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(year, month));
        strFindKikanSyuryo = DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(year, month));
    } else {
        strFindKikanKaisi = DateModule::Get8KetaFromDate(DateModule::GetStartNendo(year));
        strFindKikanSyuryo = DateModule::Get8KetaFromDate(DateModule::GetFinishNendo(year));
    }
}

// The only place that writes a graph's criteria into the search request.
// The request globals for the period and the class/item criteria are not
// part of FindModule yet; until they are, the engine sees a cleared request.
static void applyRequest(const Request &r)
{
    FindModule::ResetFindProperties();
    last() = r;
}

void run(const Request &r, const QString &title)
{
    applyRequest(r);
    FindModule::DoFind(title, false, false, 0, false);
}

const Request &lastRequest()
{
    return last();
}

} // namespace GraphFind
