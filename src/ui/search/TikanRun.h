#pragma once
// The data half of a bulk replacement: reads each hit again, applies the
// replace request (TikanRequest.h), stamps and writes it through the posting
// core's update, all in one SQLite transaction, and builds the list cells
// from what the book then holds. No widgets: the result window applies the
// outcome to its rows.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "core/FindRows.h"

class DateValue;

namespace TikanRun {

// A VededData row as the replacement reads and writes it.
struct Stored {
    qint64 id = 0;
    QString hiduke; // yyyymmdd as stored
    qint64 kariKanjo = 0, kariID = 0, kariKingaku = 0;
    qint64 kasiKanjo = 0, kasiID = 0, kasiKingaku = 0;
    QString naiyo;
    qint64 tukaID = 0, junban = 0;
    QString memo1, memo2;
};

enum class Read { Found, Missing, Error };
// Reads one row by its ID; on Error the database's message is in *error (an
// amount that is no whole number: the message of totals that failed).
Read readStored(qint64 id, Stored &out, QString *error = nullptr);

// "置換実行（yyyymmddhhmmss）" appended to memo2 (after "," when not empty).
QString stampedMemo2(const QString &memo2, const DateValue &now);

// What a run did. codes holds one result code per ID given (0: the ID was
// below 1 or the run stopped before it); after a failure the whole run was
// rolled back, so no code is 1 (Replaced). selected counts the IDs of 1 or
// more, the rows the user chose, whether the run reached them or not.
struct Outcome {
    QList<int> codes;
    bool failed = false;
    QString error; // the reason already shown (empty where the book gave none)
    int selected = 0;
    int replaced = 0, failedRows = 0, notReplaced = 0, missing = 0, changedElsewhere = 0;
    int total() const { return replaced + failedRows + notReplaced + missing + changedElsewhere; }
};

// The income and expense request over these IDs, each listed with the cells
// of `listed` (the result list's row, as syusiCells builds it): a hit is
// replaced only while the book holds it as listed; one another copy of the
// program changed, or whose id its new entry took, is ChangedElsewhere and
// left as it is. Without listed cells, a hit is taken by its ID.
Outcome runSyusi(const QList<qint64> &ids, const QList<QStringList> &listed = {});
// The transfer request over these IDs (listed as idouCells builds them).
Outcome runIdou(const QList<qint64> &ids, const QList<QStringList> &listed = {});
// The words of a run that was kept: how many hits were replaced, and the
// hits left as changed or deleted elsewhere (all of them: none replaced).
// Said in a box of their own where hits were left, or where the rows could
// not be shown again.
QString DoneWords(const Outcome &o);

// The cells of a row of the income and expense list (19 columns, keys as the
// search writes them) and of the transfer list (18 columns) for a stored row,
// the names read through names (once per account or item for many rows).
// No cells when a name cannot be read (names then holds the failure).
QStringList syusiCells(const Stored &s, FindRows::Names &names);
QStringList idouCells(const Stored &s, FindRows::Names &names);

} // namespace TikanRun
