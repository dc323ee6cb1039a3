// The restore's check of the file the user chose reads it as every look at a
// file's form does: beside a file of another program in WAL mode, or a
// backup kept in WAL mode, it makes no log and no index of one, and leaves
// a log that is there as it was.
#include "AppFixture.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "app/Restore.h"
#include "support/PrintQString.h"

namespace {

class RestoreCheckLooksTest : public AppTest {};

// Runs statements on a connection of its own to file; with keepLog, its
// close leaves the log beside the file (as a program that was killed, or
// holds it open, does).
void runOn(const QString &file, const QStringList &statements, bool keepLog = false)
{
    const QString connection = QStringLiteral("other program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        if (keepLog) {
            auto *h = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
            sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

TEST_F(RestoreCheckLooksTest, TheCheckWritesNothingBesideTheChosenFile)
{
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    const QString book = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    addBook(1, QStringLiteral("本"), 1);
    operationDB::CloseKakeiboDB();
    const struct {
        const char *name;
        bool aBook;
        bool keepLog;
        Restore::FileCheck check;
    } cases[] = {
        {"other-program.sqlite", false, false, Restore::FileCheck::NotABook},
        {"other-program-log.sqlite", false, true, Restore::FileCheck::NotABook},
        {"book-wal.tomekaribk", true, false, Restore::FileCheck::Book},
        {"book-wal-log.tomekaribk", true, true, Restore::FileCheck::Book},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = chosen.filePath(QString::fromLatin1(c.name));
        if (c.aBook)
            ASSERT_TRUE(QFile::copy(book, file));
        QStringList statements{QStringLiteral("PRAGMA journal_mode = WAL")};
        statements << (c.aBook ? QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240301, '晴れ')")
                               : QStringLiteral("CREATE TABLE Notes (ID INTEGER, Body TEXT)"));
        ASSERT_NO_FATAL_FAILURE(runOn(file, statements, c.keepLog));
        const QDir folder(chosen.path());
        const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        ASSERT_EQ(before.contains(QString::fromLatin1(c.name) + QStringLiteral("-wal")), c.keepLog);
        QHash<QString, QByteArray> bytes;
        for (const QString &f : before)
            bytes.insert(f, fileBytes(folder.filePath(f)));
        EXPECT_EQ(Restore::CheckBookFile(file), c.check);
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        for (const QString &f : before)
            EXPECT_EQ(fileBytes(folder.filePath(f)), bytes.value(f)) << f.toStdString();
    }
}

} // namespace
