// The rows of a selection straight from SQLite. The binding and the variants
// follow Qt's SQLite driver step by step, so that the export reads each cell
// as it did through QSqlQuery; the tests compare the two on every kind of
// value.
#include "io/csv/BookRows.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

#include "storage/operationDB.h"

namespace CsvExport {

namespace {

// The values Qt's driver binds as NULL: an empty variant, and a null string,
// byte array, date or time.
bool isNullValue(const QVariant &v)
{
    // In Qt 6 a variant that holds a null string no longer reports itself as null, so this test
    // catches only the empty variant and the typed nulls need the cases below. An empty but
    // non-null string passes both and is bound as empty text.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

// The length goes to SQLite in bytes, so "abc" is passed as 6. SQLITE_TRANSIENT makes SQLite take
// its own copy, which is needed because callers pass temporaries that are gone before the
// statement is stepped.
int bindText(sqlite3_stmt *stmt, int i, const QString &s)
{
    return sqlite3_bind_text16(stmt, i, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

int bindValue(sqlite3_stmt *stmt, int i, const QVariant &v)
{
    if (isNullValue(v))
        return sqlite3_bind_null(stmt, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, i, v.toDouble());
    // An unsigned value such as 3000000000 does not fit the 32-bit bind above, so it takes the
    // 64-bit one.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, i, v.toLongLong());
    case QMetaType::QDateTime:
        return bindText(stmt, i, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(stmt, i, v.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QString:
        return bindText(stmt, i, *static_cast<const QString *>(v.constData()));
    // A date has no case of its own and arrives here, bound as its ISO text such as 2024-05-31.
    default:
        return bindText(stmt, i, v.toString());
    }
}

// A text cell the way the driver reads it: as UTF-16 from SQLite itself,
// which also decides what an ill-formed UTF-8 byte becomes.
QString text16(sqlite3_stmt *stmt, int c)
{
    // The text must be fetched before its length: this call may convert the cell to UTF-16, and
    // the byte count below is that of the converted form.
    const auto *chars = static_cast<const QChar *>(sqlite3_column_text16(stmt, c));
    const int bytes = sqlite3_column_bytes16(stmt, c);
    return QString(chars, bytes / qsizetype(sizeof(QChar)));
}

} // namespace

BookRows::BookRows(const QSqlDatabase &db) : connection_(db) {}

BookRows::~BookRows()
{
    sqlite3_finalize(stmt_);
}

// Ends the current statement and always returns false, so that callers can return its result
// directly. The message and code are read before the finalize, while they still describe the
// failure. Where SQLite itself reports no error, as with a wrong parameter count, the text in what
// stands.
bool BookRows::fail(const QString &what)
{
    failed_ = true;
    error_ = what;
    if (db_) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db_));
        // The database's words, as every other read of the book gives them
        // to the user (and notes them for the boxes of one action).
        if (!reason.isEmpty() && reason != QLatin1String("not an error"))
            error_ = operationDB::ErrorText(
                QSqlError(what, reason, QSqlError::StatementError, QString::number(sqlite3_errcode(db_))));
    }
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return false;
}

// Prepares the query and binds its values but fetches nothing. All state of an earlier run is
// dropped first, so one object can run several queries in turn.
bool BookRows::run(const FindModule::Query &query)
{
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    names_.clear();
    failed_ = false;
    error_.clear();
    db_ = nullptr;
    const QSqlDatabase &db = connection_;
    if (db.isOpen() && db.driver() && db.driverName() == QLatin1String("QSQLITE")) {
        // The driver hands out its sqlite3 pointer inside a variant, and the type name is checked
        // before the cast. The handle stays Qt's: this class finalizes its statement but never
        // closes the connection.
        const QVariant h = db.driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            db_ = *static_cast<sqlite3 *const *>(h.constData());
    }
    if (!db_)
        return fail(QStringLiteral("The book is not open"));
    if (query.isEmpty())
        return fail(QStringLiteral("No query"));

    const QString &sql = query.statement;
    const void *tail = nullptr;
    if (sqlite3_prepare16_v2(db_, sql.utf16(), int((sql.size() + 1) * sizeof(QChar)), &stmt_, &tail) != SQLITE_OK)
        return fail(QStringLiteral("Unable to execute statement"));
    if (!stmt_)
        return fail(QStringLiteral("No statement")); // only blanks or a comment
    // SQLite compiles only the first statement and leaves tail pointing behind it. "SELECT 1; "
    // leaves a blank and passes, while "SELECT 1; SELECT 2" is refused instead of losing its
    // second half.
    if (tail && !QString(static_cast<const QChar *>(tail)).trimmed().isEmpty())
        return fail(QStringLiteral("Unable to execute multiple statements at a time"));

    const int count = sqlite3_bind_parameter_count(stmt_);
    // SQLite treats a parameter left unbound as NULL, so without this check a short list would run
    // and quietly select the wrong rows.
    if (count != query.params.size())
        return fail(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < count; ++i)
        if (bindValue(stmt_, i + 1, query.params.at(i)) != SQLITE_OK)
            return fail(QStringLiteral("Unable to bind parameters"));

    // The names as Qt's driver takes them for the record: without quotes.
    for (int i = 0, n = sqlite3_column_count(stmt_); i < n; ++i)
        names_ << QString(static_cast<const QChar *>(sqlite3_column_name16(stmt_, i))).remove(u'"');
    return true;
}

// False means either the end of the rows or a failed read; failed_ tells them apart.
bool BookRows::next()
{
    if (!stmt_)
        return false;
    switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        // Finalized at once, because another step on a finished statement could start the query
        // over. With stmt_ null, later calls just return false.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return false;
    default:
        return fail(QStringLiteral("Unable to fetch row"));
    }
}

// Gives the first match, or -1, which type() reports as NULL: for a missing column text() is then
// empty and number() is 0.
int BookRows::column(const QString &name) const
{
    for (qsizetype i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int BookRows::type(int c) const
{
    return stmt_ && c >= 0 && c < names_.size() ? sqlite3_column_type(stmt_, c) : SQLITE_NULL;
}

bool BookRows::isInteger(int c) const
{
    return type(c) == SQLITE_INTEGER;
}

// Goes to SQLite without the range check of type(), so call it only on a current row and a valid
// column, normally after isInteger().
qint64 BookRows::integer(int c) const
{
    return sqlite3_column_int64(stmt_, c);
}

bool BookRows::isText(int c) const
{
    return type(c) == SQLITE_TEXT;
}

bool BookRows::isNull(int c) const
{
    return type(c) == SQLITE_NULL;
}

// The view points into SQLite's own memory. It holds only until the next step, the end of the
// statement or a conversion of the same cell, such as text() reading it as UTF-16; copy the bytes
// to keep them longer.
QByteArrayView BookRows::utf8(int c) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, c));
    return QByteArrayView(bytes, sqlite3_column_bytes(stmt_, c));
}

QVariant BookRows::value(int c) const
{
    switch (type(c)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, c)), sqlite3_column_bytes(stmt_, c));
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, c);
    case SQLITE_NULL:
        // A null variant that still carries the string type, not an empty variant.
        return QVariant(QMetaType::fromType<QString>());
    default:
        return text16(stmt_, c);
    }
}

QString BookRows::text(int c) const
{
    switch (type(c)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt_, c));
    case SQLITE_TEXT:
        return text16(stmt_, c);
    case SQLITE_NULL:
        return QString();
    // Floats and blobs take the variant's own conversion to text; the cases above avoid building a
    // variant for the commoner cells.
    default:
        return value(c).toString();
    }
}

qint64 BookRows::number(int c) const
{
    switch (type(c)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt_, c);
    case SQLITE_NULL:
        return 0;
    default:
        return operationDB::IntOf(value(c));
    }
}

} // namespace CsvExport
