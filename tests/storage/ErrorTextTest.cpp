// The text of a database failure: what happened in Japanese words chosen by
// SQLite's result code (or, for its general error, by its message), with the
// database's own message kept after it in （…）.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "support/ImmutableFolder.h"
#include "storage/operationDB.h"
#include "support/BrokenRead.h"
#include "support/FailingJournal.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"
#include "support/UnwritableBook.h"

namespace {

const QString kConnection = QStringLiteral("ErrorTextTest");
const QString kOther = QStringLiteral("ErrorTextTestOther");

// The text of a failure with words of its own: the words, then the
// database's own message in （…）.
QString withOwn(const QString &words, const QString &own)
{
    return words + QStringLiteral("（") + own + QStringLiteral("）");
}

// SQLite's messages a user meets that read in Japanese: "attempt to write a
// readonly database" and "unable to open database file".
const QString kReadOnlyOwn = QStringLiteral("読み取り専用のデータベースに書き込もうとしました");
const QString kCannotOpenOwn = QStringLiteral("データベースのファイルを開けませんでした");

class ErrorTextTest : public TempDataFolderTest {
public:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        Platform::recordedMessages().clear();
        wait_ = operationDB::BusyTimeoutMs;
        operationDB::BusyTimeoutMs = 50;
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db_.setDatabaseName(file());
        db_.setConnectOptions(operationDB::BusyTimeoutOption());
        ASSERT_TRUE(db_.open());
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, pad TEXT)")));
        ASSERT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                                  "INSERT INTO T (pad) SELECT printf('%.100c', 'x') FROM n")));
    }
    void TearDown() override
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
        QSqlDatabase::removeDatabase(kOther);
        operationDB::BusyTimeoutMs = wait_;
        Platform::recordedMessages().clear();
        TempDataFolderTest::TearDown();
    }
    QString file() const { return QDir(root()).filePath(QStringLiteral("t.sqlite")); }
    QString folder() const { return root(); }

    // The error of a statement that is expected to fail.
    QSqlError failing(const QString &sql)
    {
        QSqlQuery q(db_);
        if (q.exec(sql)) {
            while (q.next()) {
            }
        }
        EXPECT_NE(q.lastError().type(), QSqlError::NoError) << sql.toStdString();
        return q.lastError();
    }

    QSqlDatabase db_;
    int wait_ = 0;
};

// Each kind met for real on a database file.
TEST_F(ErrorTextTest, TheFailuresAUserCanActOnReadInJapaneseWithTheDatabasesText)
{
    const struct {
        const char *kind;
        std::function<QSqlError(ErrorTextTest &)> meet;
        QString words;
        // The database's message as it reads in Japanese; empty where it
        // reads as the database gave it.
        QString own = {};
    } cases[] = {
        {"a damaged file",
         [](ErrorTextTest &t) {
             EXPECT_TRUE(BrokenRead::DamageMiddle(t.db_, QStringLiteral("T")));
             return t.failing(QStringLiteral("SELECT * FROM T"));
         },
         QStringLiteral("データのファイルが壊れています")},
        {"a file that is no book",
         [](ErrorTextTest &t) {
             t.db_.close();
             QFile f(t.file());
             EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'z'));
             f.close();
             EXPECT_TRUE(t.db_.open());
             return t.failing(QStringLiteral("SELECT name FROM sqlite_master"));
         },
         QStringLiteral("ファイルがこのプログラムのデータの形式ではありません")},
        {"a book that cannot be written",
         [](ErrorTextTest &t) {
             EXPECT_TRUE(UnwritableBook::MakeReadOnly(t.db_));
             return t.failing(QStringLiteral("INSERT INTO T (pad) VALUES ('a')"));
         },
         QStringLiteral("データのファイルまたはフォルダに書き込めない状態です"), kReadOnlyOwn},
        {"a full disk",
         [](ErrorTextTest &t) {
             EXPECT_TRUE(UnwritableBook::MakeFull(0, t.db_));
             return t.failing(QStringLiteral("INSERT INTO T (pad) SELECT pad || pad || pad FROM T"));
         },
         QStringLiteral("ディスクの空きがなくなったため書き込めません")},
        {"a book whose folder cannot be written (no journal can be made beside it)",
         [](ErrorTextTest &t) {
             // Where the file system has no immutable folders, the failure
             // such a folder gives.
             if (!Immutable::set(t.folder(), true))
                 return QSqlError(QString(), QStringLiteral("unable to open database file"), QSqlError::StatementError,
                                  QStringLiteral("1544"));
             const QSqlError e = t.failing(QStringLiteral("INSERT INTO T (pad) VALUES ('a')"));
             EXPECT_TRUE(Immutable::set(t.folder(), false));
             return e;
         },
         QStringLiteral("データのファイルがあるフォルダに書き込めないため、変更を記録できません"), kCannotOpenOwn},
        {"a file another program holds",
         [](ErrorTextTest &t) {
             QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kOther);
             other.setDatabaseName(t.file());
             EXPECT_TRUE(other.open());
             EXPECT_TRUE(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
             const QSqlError e = t.failing(QStringLiteral("SELECT * FROM T"));
             QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
             other.close();
             return e;
         },
         QStringLiteral("データのファイルがほかのプログラムに使われています")},
        {"a table a read of the same connection holds",
         [](ErrorTextTest &t) {
             QSqlQuery reading(t.db_);
             EXPECT_TRUE(reading.exec(QStringLiteral("SELECT * FROM T")) && reading.next());
             return t.failing(QStringLiteral("DROP TABLE T"));
         },
         QStringLiteral("データのファイルがほかのプログラムに使われています")},
        {"a file that cannot be opened",
         [](ErrorTextTest &t) {
             t.db_.close();
             const QString dir = QDir(t.folder()).filePath(QStringLiteral("folder.sqlite"));
             EXPECT_TRUE(QDir().mkpath(dir));
             t.db_.setDatabaseName(dir);
             EXPECT_FALSE(t.db_.open());
             return t.db_.lastError();
         },
         QStringLiteral("データのファイルを開けません"), kCannotOpenOwn},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        db_.close();
        QFile::remove(file());
        db_.setDatabaseName(file());
        ASSERT_TRUE(db_.open());
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS T (id INTEGER PRIMARY KEY, pad TEXT)")));
        ASSERT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                                  "INSERT INTO T (pad) SELECT printf('%.100c', 'x') FROM n")));
        q.finish();
        const QSqlError e = c.meet(*this);
        ASSERT_FALSE(e.databaseText().isEmpty());
        EXPECT_EQ(operationDB::ErrorText(e), withOwn(c.words, c.own.isEmpty() ? e.databaseText() : c.own))
            << e.nativeErrorCode().toStdString();
    }
}

// The text of e where SQLite has noted no failure of the system: in a
// thread of its own, since SQLite's log is noted per thread.
QString unnoted(const QSqlError &e)
{
    QString text;
    std::thread([&] { text = operationDB::ErrorText(e); }).join();
    return text;
}

// The code decides, primary or extended, whatever the database's words:
// every result SQLite gives, each kind of constraint, has words of its own
// before the database's message.
TEST_F(ErrorTextTest, EveryResultCodeHasJapaneseWords)
{
    const QString general = QStringLiteral("データベースの処理でエラーが起きました");
    const QString ruleBroken = QStringLiteral("データのファイルの決まりに合わないため、書き込めません");
    const struct {
        const char *code;
        QString words;
        bool ownKept = true;
    } cases[] = {
        {"1", general}, // SQLITE_ERROR, of a statement of the program's own
        {"2", QStringLiteral("データベースの内部でエラーが起きました")},               // SQLITE_INTERNAL
        {"3", QStringLiteral("データのファイルを使う権限がありません")},               // SQLITE_PERM
        {"4", QStringLiteral("データベースが処理を途中で取り消しました")},             // SQLITE_ABORT
        {"5", QStringLiteral("データのファイルがほかのプログラムに使われています")},   // SQLITE_BUSY
        {"6", QStringLiteral("データのファイルがほかのプログラムに使われています")},   // SQLITE_LOCKED
        {"7", QStringLiteral("メモリが足りないため、続けられませんでした")},           // SQLITE_NOMEM
        {"8", QStringLiteral("データのファイルまたはフォルダに書き込めない状態です")}, // SQLITE_READONLY
        {"9", QStringLiteral("データベースの処理が中断されました")},                   // SQLITE_INTERRUPT
        {"10", QStringLiteral("ディスクの読み書きでエラーが起きました")},              // SQLITE_IOERR
        {"266", QStringLiteral("ディスクの読み書きでエラーが起きました")},             // SQLITE_IOERR_READ
        {"778", QStringLiteral("ディスクの読み書きでエラーが起きました")},             // SQLITE_IOERR_WRITE
        {"11", QStringLiteral("データのファイルが壊れています")},                      // SQLITE_CORRUPT
        {"12", QStringLiteral("データベースが必要なものを見つけられませんでした")},    // SQLITE_NOTFOUND
        {"13", QStringLiteral("ディスクの空きがなくなったため書き込めません")},        // SQLITE_FULL
        // SQLITE_CANTOPEN of a statement on an open book: its journal, for
        // a reason the system did not say (the reasons it says: below)
        {"14", QStringLiteral("変更を記録するためのファイルを作成できません")},
        {"15", QStringLiteral("データのファイルを使う順番を取れなかったため、続けられませんでした")}, // SQLITE_PROTOCOL
        {"16", QStringLiteral("データベースが空でした")},                                             // SQLITE_EMPTY
        {"17", QStringLiteral("データのファイルの構造が途中で変わったため、続けられませんでした")},   // SQLITE_SCHEMA
        {"18", QStringLiteral("データが大きすぎるため、扱えません")},                                 // SQLITE_TOOBIG
        {"19", ruleBroken},                                                           // SQLITE_CONSTRAINT
        {"2067", QStringLiteral("同じ値がすでに記録されているため、書き込めません")}, // SQLITE_CONSTRAINT_UNIQUE
        {"1555", QStringLiteral("同じ値がすでに記録されているため、書き込めません")}, // SQLITE_CONSTRAINT_PRIMARYKEY
        {"1299", QStringLiteral("値のない項目があるため、書き込めません")},           // SQLITE_CONSTRAINT_NOTNULL
        {"275",
         QStringLiteral("データのファイルの決まりに合わない値のため、書き込めません")}, // SQLITE_CONSTRAINT_CHECK
        {"787", QStringLiteral("関連するデータが見つからないため、書き込めません")},    // SQLITE_CONSTRAINT_FOREIGNKEY
        {"1811", ruleBroken},                                                           // SQLITE_CONSTRAINT_TRIGGER
        {"20", QStringLiteral("値の種類が合わないため、書き込めません")},               // SQLITE_MISMATCH
        {"21", QStringLiteral("データベースの使い方に誤りがありました")},               // SQLITE_MISUSE
        {"22", QStringLiteral("大きなファイルを扱えないディスクのため、続けられません")}, // SQLITE_NOLFS
        {"23", QStringLiteral("データベースの使用が認められませんでした")},               // SQLITE_AUTH
        {"24", QStringLiteral("データのファイルの形式に誤りがあります")},                 // SQLITE_FORMAT
        {"25", QStringLiteral("データベースに渡した値の番号が範囲を外れています")},       // SQLITE_RANGE
        {"26", QStringLiteral("ファイルがこのプログラムのデータの形式ではありません")},   // SQLITE_NOTADB
        {"27", QStringLiteral("データベースから注意がありました")},                       // SQLITE_NOTICE
        {"28", QStringLiteral("データベースから注意がありました")},                       // SQLITE_WARNING
        {"1544",
         QStringLiteral(
             "データのファイルがあるフォルダに書き込めないため、変更を記録できません")}, // SQLITE_READONLY_DIRECTORY
        // SQLITE_READONLY_DBMOVED: no permission to mend, the file was
        // replaced; SQLite's words (that the file may only be read) are no
        // reason, and the system has none for another file at the path.
        {"1032", QStringLiteral("家計簿のファイルが、開いたあとで別のファイルに置き換えられています"), false},
        {"", general}, // none given
    };
    const QString own = QStringLiteral("some words of the database");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QSqlError e(QStringLiteral("Unable to fetch row"), own, QSqlError::StatementError,
                          QString::fromLatin1(c.code));
        EXPECT_EQ(unnoted(e), c.ownKept ? withOwn(c.words, own) : c.words);
    }
    // SQLITE_CANTOPEN of the open itself: the file is what cannot be opened.
    const QSqlError open(QStringLiteral("Error opening database"), own, QSqlError::ConnectionError,
                         QStringLiteral("14"));
    EXPECT_EQ(operationDB::ErrorText(open), withOwn(QStringLiteral("データのファイルを開けません"), own));
    // A failure the database gave no words for: QtSql's text after the words.
    const QSqlError driver(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
    EXPECT_EQ(operationDB::ErrorText(driver), withOwn(general, driver.text()));
    // No failure: no text.
    EXPECT_EQ(operationDB::ErrorText(QSqlError()), QString());
}

// Each kind of constraint met for real: its words, then SQLite's message.
TEST_F(ErrorTextTest, EachConstraintABookMeetsReadsInWords)
{
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA foreign_keys = ON")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE K (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
                                      "b INTEGER CHECK (b > 0), t INTEGER REFERENCES T(id))")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE P (code TEXT PRIMARY KEY)")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO K (id, name, b, t) VALUES (1, 'a', 1, 1)")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO P VALUES ('x')")));
    const struct {
        const char *sql;
        QString words;
        const char *own;
    } cases[] = {
        {"INSERT INTO K (id, name) VALUES (2, 'a')", QStringLiteral("同じ値がすでに記録されているため、書き込めません"),
         "UNIQUE constraint failed: K.name"},
        {"INSERT INTO K (id, name) VALUES (1, 'b')", QStringLiteral("同じ値がすでに記録されているため、書き込めません"),
         "UNIQUE constraint failed: K.id"},
        {"INSERT INTO P VALUES ('x')", QStringLiteral("同じ値がすでに記録されているため、書き込めません"),
         "UNIQUE constraint failed: P.code"},
        {"INSERT INTO K (id, name) VALUES (3, NULL)", QStringLiteral("値のない項目があるため、書き込めません"),
         "NOT NULL constraint failed: K.name"},
        {"INSERT INTO K (id, name, b) VALUES (4, 'c', 0)",
         QStringLiteral("データのファイルの決まりに合わない値のため、書き込めません"),
         "CHECK constraint failed: b > 0"},
        {"INSERT INTO K (id, name, t) VALUES (5, 'd', 99999)",
         QStringLiteral("関連するデータが見つからないため、書き込めません"), "FOREIGN KEY constraint failed"},
        {"INSERT INTO T (zz) VALUES (1)", QStringLiteral("データのファイルに必要な表または列がありません"),
         "表「T」に列「zz」がありません"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QSqlError e = failing(QString::fromLatin1(c.sql));
        EXPECT_EQ(operationDB::ErrorText(e), withOwn(c.words, QString::fromUtf8(c.own)))
            << e.nativeErrorCode().toStdString() << " " << e.databaseText().toStdString();
    }
}

// SQLite's general error says a few things a book meets in use; they read
// in words of their own, never as the database's English alone.
TEST_F(ErrorTextTest, TheGeneralErrorsABookMeetsReadInWords)
{
    const QString missing = QStringLiteral("データのファイルに必要な表または列がありません");
    const QString undone = QStringLiteral("データベースが途中で変更を取り消したため、変更を記録できませんでした");
    const struct {
        const char *sql;
        QString words;
        // The database's message as it reads in Japanese; empty where it
        // reads as the database gave it.
        QString own = {};
    } cases[] = {
        {"SELECT * FROM Sisan", missing, QStringLiteral("表「Sisan」がありません")},
        {"SELECT missing FROM T", missing, QStringLiteral("列「missing」がありません")},
        {"COMMIT", undone},
        {"RELEASE posting_1", undone},
        {"ROLLBACK", undone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QSqlError e = failing(QString::fromLatin1(c.sql));
        ASSERT_FALSE(e.databaseText().isEmpty());
        EXPECT_EQ(operationDB::ErrorText(e), withOwn(c.words, c.own.isEmpty() ? e.databaseText() : c.own));
    }
}

// A write whose journal the system refuses to make, by the system's
// reason: the folder's refusals say the folder, a full disk (or the user's
// share of it used up) and a disk error say themselves, another reason is
// said in its own words; never the folder for what is not the folder.
TEST_F(ErrorTextTest, AJournalTheSystemRefusesIsSaidByTheSystemsReason)
{
    const QString unwritable = QStringLiteral("データのファイルがあるフォルダに書き込めないため、変更を記録できません");
    const QString full = QStringLiteral("ディスクの空きがなくなったため書き込めません");
    const struct {
        const char *name;
        int error;
        QString words;
        // The journal not made: its file not opened, or, where the folder
        // refuses it, the book only read.
        QString own = kCannotOpenOwn;
    } cases[] = {
        {"EIO", EIO, QStringLiteral("ディスクの読み書きでエラーが起きました")},
        {"ENOSPC", ENOSPC, full},
        {"EDQUOT", EDQUOT, full},
        {"EACCES", EACCES, unwritable, kReadOnlyOwn},
        {"EPERM", EPERM, unwritable},
        {"EROFS", EROFS, unwritable},
        {"EMFILE", EMFILE, QStringLiteral("開いているファイルが多すぎます")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSqlError e;
        {
            FailingJournal::Guard sound;
            ASSERT_TRUE(FailingJournal::Arm(folder(), c.error));
            e = failing(QStringLiteral("INSERT INTO T (pad) VALUES ('a')"));
            EXPECT_EQ(FailingJournal::Refused(), 1);
        }
        ASSERT_FALSE(e.databaseText().isEmpty());
        EXPECT_EQ(operationDB::ErrorText(e), withOwn(c.words, c.own)) << e.nativeErrorCode().toStdString();
        // Nothing was written.
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM T WHERE pad = 'a'")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
}

} // namespace
