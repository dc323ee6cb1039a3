#pragma once
// How the reports hand a drill-down to the search engine: the request of
// one search (period, class and item on either side, description) is set
// in FindModule's request and the engine runs it. The last request is kept
// for the tests.
#include <QString>
#include <QtGlobal>

namespace ReportFind {

struct Request {
    // Period, both ends yyyymmdd.
    bool kikanKaisi = false, kikanSyuryo = false;
    QString strKikanKaisi, strKikanSyuryo;
    // Class (3 income, 4 expenses) and item (-1 every item of the class) on
    // either side.
    bool kasiKariRyouhou = false;
    qint64 plKanjo = -1;
    qint64 plKamoku = -1;
    // Only entries with an income or expense item on a side; only income;
    // only expenses.
    bool onlySyusi = false, onlySyunyu = false, onlySisyutu = false;
    // Every income or expense entry (the other criteria are then ignored).
    bool onlyAndAllSyusi = false;
    // Description.
    bool content = false;
    QString strContent;
    bool allSame = false;
};

// The request of the last search started through run().
const Request &lastRequest();

// Resets FindModule's request, sets it from r and runs the search with the
// title, without hit count or time in the title, the placement posMode (0
// beside the pointer, 1 the left edge of the screen, 2 right of the
// previous window) and no replace buttons. Returns the number of hits (0
// without a search engine).
qint64 run(const Request &r, const QString &title, qint64 posMode = 0);

// Whether a search engine is installed.
bool available();

// Whether a drill-down started through run() is being run now: the dates of
// its search are a report's period, which a change of the book's periods
// makes another.
bool Running();

} // namespace ReportFind
