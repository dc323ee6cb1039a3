#pragma once
// A file of another program at a book's path (a sync tool's conflict, a
// folder restored over another): an SQLite database of that program's own
// tables, some of them named as a book's are.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace OtherProgramsFile {

// The one table createTable makes (two columns) and a row in it, through
// q's connection.
inline void MakeTable(QSqlQuery &q, const QString &createTable)
{
    ASSERT_TRUE(q.exec(createTable)) << q.lastError().text().toStdString();
    const QString table = createTable.section(u' ', 2, 2);
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 VALUES (1, 'その人のデータ')").arg(table)))
        << q.lastError().text().toStdString();
    q.finish();
}

// The file made anew at `file` with the one table createTable makes (two
// columns) and a row in it; what was at `file` is taken out first.
inline void Write(const QString &file, const QString &createTable)
{
    QFile::remove(file);
    const QString connection = QStringLiteral("other program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        MakeTable(q, createTable);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Tables of another program's, each bearing the name of one of a book's.
inline const QStringList &Tables()
{
    static const QStringList tables = {
        QStringLiteral("CREATE TABLE Diary (id INTEGER PRIMARY KEY, body TEXT)"),
        QStringLiteral("CREATE TABLE Prefs (name TEXT, value TEXT)"),
        QStringLiteral("CREATE TABLE VededData (id INTEGER, payload TEXT)"),
        QStringLiteral("CREATE TABLE Hiyo (id INTEGER, cost TEXT)"),
        QStringLiteral("CREATE TABLE Sisan (id INTEGER, asset TEXT)"),
    };
    return tables;
}

} // namespace OtherProgramsFile
