#include "core/PostingDb.h"

#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "core/DateModule.h"
#include "platform/Messages.h"
#include "storage/operationDB.h"

namespace PostingDb {

QSqlDatabase book()
{
    return operationDB::VededDB;
}

bool connectBook()
{
    return operationDB::ConnectOpenBook(operationDB::VededDB);
}

QString connectionError()
{
    const QSqlDatabase &db = operationDB::VededDB;
    if (!db.isValid() || !db.lastError().isValid())
        return QString();
    return operationDB::ErrorText(db.lastError());
}

QString errorText(const QSqlQuery &q)
{
    return operationDB::ErrorText(q.lastError());
}

void box(const QString &message)
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 440, 204);
}

QString nowStamp()
{
    const DateValue now;
    return DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now);
}

namespace {

// The kept statements of one connection, valid while its driver lives.
struct ConnectionStatements {
    QPointer<QSqlDriver> driver;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;
};

QHash<QString, ConnectionStatements> &statementCache()
{
    static QHash<QString, ConnectionStatements> cache;
    return cache;
}

} // namespace

Stmt::Stmt(const QSqlDatabase &db, const QString &sql) : db_(db), sql_(sql)
{
    ConnectionStatements &c = statementCache()[db.connectionName()];
    if (c.driver.isNull() || c.driver != db.driver()) {
        c.statements.clear();
        c.driver = db.driver();
    }
    const auto found = c.statements.constFind(sql);
    if (found != c.statements.cend() && !found.value()->isActive()) {
        q_ = found.value();
        fromCache_ = true;
        prepared_ = true;
        return;
    }
    q_ = std::make_shared<QSqlQuery>(db);
    q_->setForwardOnly(true);
    // A statement that does not prepare, or a second use of one that is still
    // active, is not kept.
    prepared_ = q_->prepare(sql);
    if (prepared_ && found == c.statements.cend() && !c.driver.isNull())
        c.statements.insert(sql, q_);
}

Stmt::~Stmt()
{
    q_->finish();
}

void Stmt::prepareFresh()
{
    q_ = std::make_shared<QSqlQuery>(db_);
    q_->setForwardOnly(true);
    prepared_ = q_->prepare(sql_);
    if (!prepared_)
        return;
    ConnectionStatements &c = statementCache()[db_.connectionName()];
    if (!c.driver.isNull() && c.driver == db_.driver())
        c.statements.insert(sql_, q_);
}

bool Stmt::exec()
{
    // A statement that did not prepare keeps the database's message of that
    // failure in query().lastError().
    if (!prepared_ || Savepoint::lost(db_))
        return false;
    for (int i = 0; i < values_.size(); ++i)
        q_->bindValue(i, values_[i]);
    if (q_->exec())
        return true;
    Savepoint::noteFailure(db_, errorText(*q_));
    if (!fromCache_)
        return false;
    // A kept statement that a close of its connection has finalized fails
    // before it reaches the database, which then gives no error code of its
    // own. A failure the database reports is never run again: a full disk,
    // say, may have rolled the whole transaction back, and a second try
    // would write outside it.
    if (!q_->lastError().nativeErrorCode().isEmpty())
        return false;
    fromCache_ = false;
    prepareFresh();
    if (!prepared_)
        return false;
    for (int i = 0; i < values_.size(); ++i)
        q_->bindValue(i, values_[i]);
    if (q_->exec())
        return true;
    // The run that did reach the database failed as any step may: its
    // write may have ended the transaction.
    Savepoint::noteFailure(db_, errorText(*q_));
    return false;
}

int Savepoint::depth_ = 0;
bool Savepoint::doomed_ = false;
QString Savepoint::lostReason_;

namespace {

bool isBook(const QSqlDatabase &db)
{
    return db.connectionName() == book().connectionName();
}

} // namespace

void Savepoint::noteFailure(const QSqlDatabase &db, const QString &reason)
{
    if (depth_ == 0 || doomed_ || !isBook(db) || operationDB::InTransaction(db))
        return;
    doomed_ = true;
    lostReason_ = reason;
    // Begun again, the savepoints under their names; what is written from
    // here on is undone with it, so it needs no write lock of its own.
    if (!operationDB::Begin(db, operationDB::Tx::Reads))
        return;
    for (int i = 1; i <= depth_; ++i)
        QSqlQuery(db).exec(QStringLiteral("SAVEPOINT posting_%1").arg(i));
}

bool Savepoint::lost(const QSqlDatabase &db)
{
    return doomed_ && depth_ > 0 && isBook(db) && !operationDB::InTransaction(db);
}

Savepoint::Savepoint()
{
    name_ = QStringLiteral("posting_%1").arg(depth_ + 1);
    if (lost(book())) {
        error_ = lostReason_;
        return;
    }
    began_ = depth_ == 0 && !operationDB::InTransaction(book());
    // A savepoint outside a transaction would begin one as a reader: the
    // transaction is begun as a writer first, and the savepoint is its
    // outermost.
    if (QSqlError failure; began_ && !operationDB::Begin(book(), operationDB::Tx::Writes, &failure)) {
        error_ = operationDB::ErrorText(failure);
        return;
    }
    Stmt s(book(), QStringLiteral("SAVEPOINT ") + name_);
    open_ = s.exec();
    if (open_) {
        ++depth_;
        return;
    }
    error_ = errorText(s.query());
    if (began_)
        operationDB::EndTransaction(book());
}

Savepoint::~Savepoint()
{
    if (open_)
        rollback();
}

bool Savepoint::release()
{
    if (!open_)
        return false;
    if (doomed_) {
        error_ = lostReason_;
        rollback();
        return false;
    }
    {
        Stmt s(book(), QStringLiteral("RELEASE ") + name_);
        // A RELEASE that found the transaction ended (its own first run, a
        // kept statement a reopen had finalized, notes it) released only the
        // one begun again: nothing of the batch is kept.
        if (s.exec() && !doomed_) {
            // The transaction this savepoint began is committed with it; a
            // commit refused has ended it whole.
            QSqlError failure;
            const bool kept = !began_ || operationDB::Commit(book(), &failure);
            open_ = false;
            --depth_;
            if (!kept)
                error_ = operationDB::ErrorText(failure);
            return kept;
        }
        error_ = doomed_ ? lostReason_ : errorText(s.query());
    }
    rollback();
    return false;
}

void Savepoint::rollback()
{
    if (!open_)
        return;
    open_ = false;
    --depth_;
    // A savepoint that began the transaction ends it whole: after a refused
    // RELEASE (another program reading the book, a full disk) SQLite keeps
    // the transaction open, and ROLLBACK TO + RELEASE would be refused the
    // same way, leaving the next command to write inside it. The outermost
    // savepoint of a transaction SQLite ended ends the one begun again: the
    // caller's own transaction is gone with it.
    if (began_ || (doomed_ && depth_ == 0)) {
        operationDB::EndTransaction(book());
        if (depth_ == 0)
            doomed_ = false;
        return;
    }
    Stmt(book(), QStringLiteral("ROLLBACK TO ") + name_).exec();
    Stmt(book(), QStringLiteral("RELEASE ") + name_).exec();
}

QString rowText(const QSqlRecord &r)
{
    QString text;
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = r.value(i);
        // A NULL is marked apart from any text; the unit separator ends each value.
        text += r.fieldName(i) + (v.isNull() ? QString(QChar(0x1e)) : QChar(u'=') + v.toString()) + QChar(0x1f);
    }
    return text;
}

QString rowField(const QString &rowText, const QString &name)
{
    // Each value follows its column's name and ends with the unit separator.
    qsizetype at = rowText.startsWith(name) ? 0 : -1;
    if (at < 0) {
        at = rowText.indexOf(QChar(0x1f) + name);
        if (at < 0)
            return QString();
        ++at;
    }
    const qsizetype start = at + name.size();
    if (start >= rowText.size() || (rowText.at(start) != u'=' && rowText.at(start) != QChar(0x1e)))
        return QString();
    const qsizetype end = rowText.indexOf(QChar(0x1f), start);
    return rowText.mid(start, end < 0 ? -1 : end - start);
}

} // namespace PostingDb
