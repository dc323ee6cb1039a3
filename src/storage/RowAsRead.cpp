// Changing and deleting a row only where it is still as it was read (see
// RowAsRead.h).
#include "storage/RowAsRead.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "storage/operationDB.h"

namespace RowAsRead {

QVariant Bound(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QString)
        return operationDB::TextParam(v.toString());
    return v;
}

namespace {

// A column's name as SQL names it: quoted, so that whatever a book's file
// calls an extra column of its own stays a name in the statement. Backquotes,
// as SQLite never takes a backquoted name it does not find for a text, as it
// does a double-quoted one: a column that is not there fails the statement.
QString named(const QString &column)
{
    QString quoted = column;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.typeId() == b.typeId() && a.toString() == b.toString();
    return a == b;
}

// "keyColumn = ? AND c1 IS ? AND …", its values appended to binds.
QString asReadWhere(const QString &keyColumn, const QVariant &key, const Values &asRead, QVariantList &binds)
{
    QStringList terms{named(keyColumn) + QStringLiteral(" = ?")};
    binds.append(key);
    for (const auto &[column, value] : asRead) {
        terms.append(named(column) + QStringLiteral(" IS ?"));
        binds.append(Bound(value));
    }
    return terms.join(QStringLiteral(" AND "));
}

Result run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds, bool reads)
{
    Result r;
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        r.error = q.lastError();
        return r;
    }
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        r.error = q.lastError();
        return r;
    }
    if (reads) {
        if (q.next()) {
            r.outcome = Outcome::Done;
        } else if (q.lastError().type() != QSqlError::NoError) {
            r.error = q.lastError();
            return r;
        } else {
            r.outcome = Outcome::GoneOrChanged;
        }
        return r;
    }
    r.outcome = q.numRowsAffected() > 0 ? Outcome::Done : Outcome::GoneOrChanged;
    return r;
}

} // namespace

Values Of(const QSqlRecord &record)
{
    Values values;
    values.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        values.append({record.fieldName(i), record.value(i)});
    return values;
}

bool Same(const Values &a, const Values &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first || !sameValue(a[i].second, b[i].second))
            return false;
    return true;
}

Result Delete(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
              const Values &asRead)
{
    QVariantList binds;
    const QString where = asReadWhere(keyColumn, key, asRead, binds);
    return run(db, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where, binds, false);
}

Result Update(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
              const Values &asRead, const Values &wanted)
{
    QStringList sets;
    QVariantList binds;
    for (const auto &[column, value] : wanted) {
        bool unchanged = false;
        for (const auto &[readColumn, readValue] : asRead)
            if (readColumn == column) {
                unchanged = sameValue(readValue, value);
                break;
            }
        if (unchanged)
            continue;
        sets.append(named(column) + QStringLiteral(" = ?"));
        binds.append(Bound(value));
    }
    if (sets.isEmpty())
        return Check(db, table, keyColumn, key, asRead);
    const QString where = asReadWhere(keyColumn, key, asRead, binds);
    return run(db,
               QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE ") + where,
               binds, false);
}

Result Check(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
             const Values &asRead)
{
    QVariantList binds;
    const QString where = asReadWhere(keyColumn, key, asRead, binds);
    return run(db, QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") + where, binds, true);
}

} // namespace RowAsRead
