#pragma once
// Shared helpers of the posting core on the open book's connection; not for
// other modules.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>

#include "platform/Messages.h"
#include "storage/operationDB.h"

namespace PostingDb {

// The open book's connection.
QSqlDatabase book();
// True when the book connection can be used; brings a closed connection of a
// known file back up.
bool connectBook();
// The error text of the connection itself (empty when it reports none).
QString connectionError();
// The database's own message of a failed statement.
QString errorText(const QSqlQuery &q);
// The OK box with the message only, 440 x 204.
void box(const QString &message);
// While a HeldBoxes lives, the OK boxes of the steps under it (box() and
// every other OK box, the read box included) are kept instead of shown, for
// a caller that says the failure of its command in one box of its own.
class HeldBoxes {
public:
    // The first box kept, as one text; empty when none was.
    QString first() const { return held_.firstText(); }

private:
    HanyoMessageModule::HeldMessages held_;
};

// A stored number as a whole number, and a text bound as a parameter (never
// NULL): the storage layer's reading and binding, under the posting core's names.
inline qint64 toInt64(const QVariant &v)
{
    return operationDB::IntOf(v);
}
inline QVariant textParam(const QString &s)
{
    return operationDB::TextParam(s);
}

// The current moment of the clock as the 14-digit stamp yyyymmddhhmmss.
QString nowStamp();

// Every value of a row as one text (a NULL told apart from an empty text), so
// that a row read when a form opened can be compared with the row as the
// book holds it when the form writes.
QString rowText(const class QSqlRecord &r);
// The value of column `name` in a row's text (rowText), marked as rowText
// marks it; a null text where the row's text holds no such column.
QString rowField(const QString &rowText, const QString &name);

// A statement that stays prepared on its connection between calls, so that a
// batch of postings does not parse the same text ten thousand times. The
// prepared statements of a connection are dropped when the connection is
// replaced; one that a close and reopen has invalidated is prepared afresh
// when it fails. A statement already in use further up the call chain gets a
// fresh one of its own. Values are bound by position, in the order given.
// Rows are read forward only.
class Stmt {
public:
    Stmt(const QSqlDatabase &db, const QString &sql);
    ~Stmt();
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    Stmt &bind(const QVariant &v)
    {
        values_.append(v);
        return *this;
    }
    bool exec();
    QSqlQuery &query() { return *q_; }

private:
    void prepareFresh();

    QSqlDatabase db_;
    QString sql_;
    std::shared_ptr<QSqlQuery> q_;
    bool fromCache_ = false;
    bool prepared_ = false;
    QVariantList values_;
};

// One SQLite transaction around a write of several rows. It nests: inside a
// transaction that a caller already opened it becomes a savepoint of it, so a
// posting can be part of a larger batch. Unless release() succeeds, everything
// written since the constructor is undone when the guard goes away.
class Savepoint {
public:
    Savepoint();
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    // False when the savepoint could not be opened.
    bool ok() const { return open_; }
    // Keeps what was written (commits at the outermost level). False (after
    // undoing everything) when the database refused; the error is in error().
    bool release();
    // Undoes everything written since the constructor.
    void rollback();
    QString error() const { return error_; }

    // After a failed statement of the book inside a savepoint: when SQLite
    // has ended the whole transaction by itself (a disk error, a full disk),
    // a transaction is begun again with the savepoints open, so that the
    // steps that go on write inside it and not on their own; the outermost
    // release then refuses it, with the failure's reason, and undoes all.
    static void noteFailure(const QSqlDatabase &db, const QString &reason);
    // Whether a statement must not run: the transaction was lost and could
    // not be begun again.
    static bool lost(const QSqlDatabase &db);

private:
    static int depth_;
    static bool doomed_; // the transaction was ended by SQLite
    static QString lostReason_;
    QString name_;
    bool open_ = false;
    bool began_ = false; // the savepoint opened the transaction
    QString error_;
};

} // namespace PostingDb
