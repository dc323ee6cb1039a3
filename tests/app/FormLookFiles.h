#pragma once
// Files at a book's path that a look at their form could write into if it
// opened them as SQLite does by default: another program's database in
// write-ahead-log mode (its last changes still in its -wal, or merged), and
// the few files beside a book's that the tests compare byte for byte.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "storage/operationDB.h"
#include "support/OtherProgramsFile.h"

namespace FormLookFiles {

// A connection named `connection` of another program to `file`, not yet
// open: through that program's SQLite (the system's own file layer,
// whatever layer the tests have put over it). The caller removes it.
inline QSqlDatabase OtherProgramsConnection(const QString &connection, const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?vfs=unix"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    return db;
}

// `write` run by another program on `file` in WAL mode, through that
// program's connection (OtherProgramsConnection). Where `inLog`, that
// program closes without merging its log, which stays beside the file; the
// -shm (only an index of the log, made again by any reader) is taken away.
inline void InWalMode(const QString &file, bool inLog, const std::function<void(QSqlQuery &)> &write)
{
    const QString connection = QStringLiteral("other program in WAL mode");
    {
        QSqlDatabase db = OtherProgramsConnection(connection, file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next());
        ASSERT_EQ(q.value(0).toString(), QStringLiteral("wal"));
        q.finish();
        if (inLog)
            ASSERT_EQ(sqlite3_db_config(operationDB::Handle(db), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr),
                      SQLITE_OK);
        write(q);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QFile::remove(file + QStringLiteral("-shm"));
}

// Another program's database made anew at `file` in WAL mode with the table
// createTable makes (two columns) and a row in it. Where `inLog`, that
// program closed without merging its log: the table and the row are in the
// -wal beside the file, which holds the header alone. Otherwise the log was
// merged at its close, and only the file's header says WAL.
inline void WriteWal(const QString &file, const QString &createTable, bool inLog)
{
    for (const char *side : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(side));
    ASSERT_NO_FATAL_FAILURE(
        InWalMode(file, inLog, [&createTable](QSqlQuery &q) { OtherProgramsFile::MakeTable(q, createTable); }));
    ASSERT_EQ(QFileInfo(file + QStringLiteral("-wal")).exists(), inLog);
    if (inLog)
        ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.read(20);
    ASSERT_EQ(header.size(), 20);
    ASSERT_EQ(header.at(18), 2);
    ASSERT_EQ(header.at(19), 2);
}

// The book at `file` as a kill in the middle of a write leaves it: `change`
// run in a transaction of another connection (through the system's own file
// layer), its pages written into the file before the commit (a cache too
// small to hold them), and then that connection gone without a word: the
// file holds the change cut short, and its journal beside it is hot (no one
// holds the file), for the next open to roll back.
inline void HotJournal(const QString &file, const QString &change)
{
    const QString work = file + QStringLiteral(".writer");
    for (const char *side : {"", "-journal"})
        QFile::remove(work + QLatin1String(side));
    ASSERT_TRUE(QFile::copy(file, work));
    const QString connection = QStringLiteral("writer cut short");
    {
        QSqlDatabase db = OtherProgramsConnection(connection, work);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &sql :
             {QStringLiteral("PRAGMA journal_mode = DELETE"), QStringLiteral("PRAGMA cache_size = 2"),
              QStringLiteral("BEGIN"), change, QStringLiteral("CREATE TABLE Spill (x BLOB)"),
              QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                             "INSERT INTO Spill SELECT randomblob(2000) FROM n")})
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        // The file and its journal as they stand in the middle of the write.
        for (const char *side : {"", "-journal"}) {
            QFile::remove(file + QLatin1String(side));
            ASSERT_TRUE(QFile::copy(work + QLatin1String(side), file + QLatin1String(side)));
        }
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QFile::remove(work);
    ASSERT_GT(QFileInfo(file + QStringLiteral("-journal")).size(), 0);
}

// The file and each of the files SQLite keeps beside it, as what stands
// there: its bytes' digest, or that nothing does.
inline QStringList Beside(const QString &file)
{
    QStringList out;
    for (const char *side : {"", "-wal", "-shm", "-journal"}) {
        const QString path = file + QLatin1String(side);
        QFile f(path);
        // Only a file is read: a named pipe in its place would wait.
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            !f.open(QIODevice::ReadOnly)) {
            out << QFileInfo(path).fileName() + QStringLiteral(": nothing");
            continue;
        }
        out << QFileInfo(path).fileName() + QStringLiteral(": ") +
                   QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return out;
}

} // namespace FormLookFiles
