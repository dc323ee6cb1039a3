#pragma once
// The rows of a selection read straight from SQLite on the book's own
// connection, for the passes of the CSV export over a whole book. QSqlQuery
// copies every column of every row into variants (and every text into
// UTF-16) before one cell is read, which was most of the time of such a pass;
// this reads only the cells asked for. The statement is prepared and its
// values bound the way Qt's SQLite driver does it, and value() is the variant
// that QSqlQuery::value() gives for the same cell, so a caller reads exactly
// what it read through QSqlQuery.
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/FindQuery.h"

struct sqlite3;
struct sqlite3_stmt;

namespace CsvExport {

class BookRows {
public:
    // Reads on db's SQLite connection, as it is when run() is called; a
    // connection that is not open, or not Qt's SQLite driver, runs nothing.
    explicit BookRows(const QSqlDatabase &db);
    ~BookRows();
    BookRows(const BookRows &) = delete;
    BookRows &operator=(const BookRows &) = delete;

    // Prepares the statement, binds the values in order and runs it. False
    // when the query is empty, the statement does not compile or is more
    // than one, or the values do not match its placeholders; error() says
    // why.
    bool run(const FindModule::Query &query);
    // Moves to the next row: false at the end and on a failure, which
    // failed() then tells.
    bool next();
    bool failed() const { return failed_; }
    QString error() const { return error_; }

    // The column of the result with that name, as QSqlRecord::indexOf finds
    // it (case-insensitive); -1 when there is none.
    int column(const QString &name) const;

    // The cells of the current row. A column of -1 reads as NULL.
    bool isInteger(int c) const;
    qint64 integer(int c) const; // only for an integer cell
    bool isText(int c) const;
    bool isNull(int c) const;
    // A text cell's bytes as SQLite hands them out, valid until the next
    // call on this reader. Only for a text cell.
    QByteArrayView utf8(int c) const;
    // The variant QSqlQuery::value() gives for the cell.
    QVariant value(int c) const;
    // value(c).toString() and operationDB::IntOf(value(c)), without the
    // variant for the usual integer and text cells.
    QString text(int c) const;
    qint64 number(int c) const;

private:
    bool fail(const QString &what);
    int type(int c) const;

    QSqlDatabase connection_;
    ::sqlite3 *db_ = nullptr;
    ::sqlite3_stmt *stmt_ = nullptr;
    QStringList names_;
    bool failed_ = false;
    QString error_;
};

} // namespace CsvExport
