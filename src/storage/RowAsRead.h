#pragma once
// The one way a row that was listed or read is changed or deleted later: only
// where the row is still, value for value, the one that was read, so that a
// row another copy of the program changed meanwhile, or a new row that took
// its key, is left as it is and told apart from a failure of the book.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

class QSqlRecord;

namespace RowAsRead {

// A row's values by column, as the caller read them (a NULL is a null
// QVariant, as the driver gives it). Column and table names are the code's
// own, never a value from the user, a file or the book: they are written into
// the statement; every value is bound.
using Values = QList<QPair<QString, QVariant>>;

// Every column of a record read by a query (SELECT * or a list of columns).
Values Of(const QSqlRecord &record);

// A value as a statement that matches a row as read binds it: a NULL as
// NULL, a text through the one binding of texts (so that a leading byte-order
// mark is matched as it is stored).
QVariant Bound(const QVariant &v);

// Whether two reads of a row hold the same columns with the same values (a
// NULL only matching a NULL): the row a command reads on is the one listed.
bool Same(const Values &a, const Values &b);

enum class Outcome {
    Done,          // the row was as read, and the command was done on it
    GoneOrChanged, // no row is there as read: deleted, changed, or another row
    Failed,        // the statement failed: the book was not looked at or not written
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QSqlError error; // the database's error, where Failed

    bool done() const { return outcome == Outcome::Done; }
    bool goneOrChanged() const { return outcome == Outcome::GoneOrChanged; }
    bool failed() const { return outcome == Outcome::Failed; }
};

// DELETE FROM table WHERE keyColumn = key AND every column of asRead IS its
// value as read.
Result Delete(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
              const Values &asRead);

// UPDATE table SET (only the columns of `wanted` whose value differs from
// asRead's, and those asRead does not hold) WHERE the row is as read. Where
// nothing differs, nothing is written and the row is only looked at: Done
// where it is still as read.
Result Update(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
              const Values &asRead, const Values &wanted);

// Whether the row is still as read (Done), without writing: for a command
// that reads the row on (a cut, a copy, the form a double click opens) inside
// the transaction or read that uses it.
Result Check(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
             const Values &asRead);

} // namespace RowAsRead
