// Single keys of the two settings tables: Prefs of the open book and AppPrefs
// of the application database. Neither opens nor closes a connection; the
// caller has the database open.
#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace {

struct PrefTable {
    QSqlDatabase &db;
    QString table;
    QString keyColumn;
    QString valueColumn;
    QString tag; // "VededDB" or "AppDB"
};

// Prepares, binds and runs one statement; false on any failure.
bool run(QSqlQuery &q, const QString &sql, std::initializer_list<QString> values)
{
    if (!q.prepare(sql))
        return false;
    for (const QString &v : values)
        q.addBindValue(operationDB::TextParam(v));
    return q.exec();
}

void report(const PrefTable &t, const char *code, const QSqlError &e)
{
    HanyoMessageModule::MsgHanyoBox(t.tag + u' ' + QLatin1String(code) + operationDB::ErrorText(e), QString(),
                                    QString(), 440, 204);
}

QString loadKey(const PrefTable &t, const QString &key)
{
    QSqlQuery q(t.db);
    if (!run(q, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.valueColumn, t.table, t.keyColumn), {key})) {
        report(t, "Error04: ", q.lastError());
        return QString();
    }
    // Should a key have several rows, the last one returned wins.
    QString value;
    while (q.next())
        value = q.value(0).toString();
    return value;
}

void saveKey(const PrefTable &t, const QString &key, const QString &value)
{
    // A null text would bind as NULL; the table keeps texts.
    const QString text = value.isNull() ? QStringLiteral("") : value;
    QSqlQuery find(t.db);
    if (!run(find, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.keyColumn, t.table, t.keyColumn), {key})) {
        report(t, "Error01: ", find.lastError());
        return;
    }
    const bool hasRow = find.next();
    find.finish();

    QSqlQuery write(t.db);
    if (hasRow) {
        // Every row of the key takes the value. A failed update is reported
        // and leaves the stored value as it was.
        if (!run(write, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(t.table, t.valueColumn, t.keyColumn),
                 {text, key}))
            report(t, "Error02:", write.lastError());
        return;
    }
    // The insert's failure is reported too, so that a lost setting never
    // passes silently.
    if (!run(write, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(t.table, t.keyColumn, t.valueColumn),
             {key, text}))
        report(t, "Error03:", write.lastError());
}

PrefTable bookTable()
{
    return {operationDB::VededDB, QStringLiteral("Prefs"), QStringLiteral("PrefKey"), QStringLiteral("PrefValue"),
            QStringLiteral("VededDB")};
}
PrefTable appTable()
{
    return {operationDB::AppDB, QStringLiteral("AppPrefs"), QStringLiteral("AppPrefKey"),
            QStringLiteral("AppPrefValue"), QStringLiteral("AppDB")};
}

} // namespace

QString TomekariApp::LoadPrefKobetu(const QString &key)
{
    return loadKey(bookTable(), key);
}

void TomekariApp::SavePrefKobetu(const QString &key, const QString &value)
{
    saveKey(bookTable(), key, value);
}

QString TomekariApp::LoadAppPrefKobetu(const QString &key)
{
    return loadKey(appTable(), key);
}

void TomekariApp::SaveAppPrefKobetu(const QString &key, const QString &value)
{
    saveKey(appTable(), key, value);
}
