// The reports' drill-downs into the search engine.
#include "ui/reports/ReportFind.h"

#include <utility>

#include "core/FindRun.h"
#include "storage/FindModuleGlobals.h"

namespace ReportFind {

namespace {
// Shared by every caller in the process: run() overwrites it before the search starts, so it holds
// the newest request even while that search is still going.
Request last;
bool running = false;
} // namespace

const Request &lastRequest()
{
    return last;
}

qint64 run(const Request &r, const QString &title, qint64 posMode)
{
    last = r;
    // The reset has to come first: the dates, the class and item and the match mode below are
    // assigned only when their flag is on, and would otherwise keep the values of an earlier
    // search.
    FindModule::ResetFindProperties();
    FindModule::BoolFindKikanKaisi = r.kikanKaisi;
    if (r.kikanKaisi)
        FindModule::strFindKikanKaisi = r.strKikanKaisi;
    FindModule::BoolFindKikanSyuryo = r.kikanSyuryo;
    if (r.kikanSyuryo)
        FindModule::strFindKikanSyuryo = r.strKikanSyuryo;
    FindModule::BoolFindKasiKariRyouhou = r.kasiKariRyouhou;
    if (r.kasiKariRyouhou) {
        FindModule::intFindKasiKariPLKanjo = r.plKanjo;
        FindModule::intFindKasiKariPLKamoku = r.plKamoku;
    }
    FindModule::BoolOnlySyusi = r.onlySyusi;
    FindModule::BoolOnlySyunyu = r.onlySyunyu;
    FindModule::BoolOnlySisyutu = r.onlySisyutu;
    FindModule::BoolOnlyAndAllSyusi = r.onlyAndAllSyusi;
    FindModule::BoolFindContent = r.content;
    FindModule::strFindContent = r.strContent;
    if (r.content)
        FindModule::BoolNaiyoAllSame = r.allSame;
    // The former value is put back instead of a plain false, so that a run() ending inside another
    // one leaves Running() true for the outer search.
    const bool was = std::exchange(running, true);
    const qint64 hits = FindModule::DoFind(title, false, false, posMode, false);
    running = was;
    return hits;
}

bool Running()
{
    return running;
}

bool available()
{
    return FindModule::DoFindAvailable();
}

} // namespace ReportFind
