#pragma once
// The searches a click on a graph runs: one request of the criteria the
// graph handlers use, written into the search request of FindModule in one
// place, then FindModule::DoFind.
#include <QString>
#include <QtGlobal>

namespace GraphFind {

struct Request {
    bool BoolOnlySisyutu = false;
    bool BoolFindKikanKaisi = false;
    QString strFindKikanKaisi = QStringLiteral("00000000");
    bool BoolFindKikanSyuryo = false;
    QString strFindKikanSyuryo = QStringLiteral("99999999");
    qint64 intFindKariKanjo = -1;
    qint64 intFindKariKamoku = -1;
    QString strFindKariKoredake; // item IDs each followed by ","
    bool BoolFindKasiKariRyouhou = false;
    qint64 intFindKasiKariPLKanjo = -1;
    bool BoolOnlyAndAllSyusi = false;

    // The accounting month (year, month), or the accounting year of `year`
    // when month is 0 or 13 (or any value outside 1-12).
    void setPeriod(qint64 year, qint64 month);
};

// Resets the search request, writes r into it and runs DoFind with the title
// (no count, no time, ordinary placement, no replace buttons).
void run(const Request &r, const QString &title);
// The request of the last run (tests read what a click asked for).
const Request &lastRequest();

} // namespace GraphFind
