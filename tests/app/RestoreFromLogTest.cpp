// The restore of a backup that another program put in WAL mode, its last
// commits still in its log: the new book holds what the restore's check read
// (the file with the commits of its log), in rollback-journal mode as every
// book is, whatever the -shm beside the log says; the chosen file, its log
// and its -shm stay as they were.
#include "BackupFixture.h"

#include <QSqlQuery>

#include "FormLookFiles.h"
#include "app/SelectKakeiboWindow.h"
#include "support/PrintQString.h"

namespace {

class RestoreFromLogTest : public BackupBookTest {
protected:
    // The days of a book's diary, in order, as SQLite itself reads the
    // file; "unread" where it cannot.
    static QString days(const QString &file)
    {
        QStringList out;
        bool read = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("days"));
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                read = q.exec(QStringLiteral("SELECT Hiduke, Nikki FROM Diary ORDER BY Hiduke"));
                while (read && q.next())
                    out << q.value(0).toString() + u' ' + q.value(1).toString();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("days"));
        return read ? out.join(u',') : QStringLiteral("unread");
    }

    static QHash<QString, QByteArray> filesIn(const QString &folder)
    {
        QHash<QString, QByteArray> out;
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            out.insert(name, fileBytes(dir.filePath(name)));
        return out;
    }
};

TEST_F(RestoreFromLogTest, TheNewBookHoldsTheCommitsOfTheBackupsLogWhateverItsShmSays)
{
    const QString in = folder(QStringLiteral("in"));
    const QString lie = QDir(in).filePath(QStringLiteral("lie.tomekaribk"));
    ASSERT_TRUE(QFile::copy(bookFile(), lie));
    ASSERT_EQ(days(lie), QString());
    // Two commits of another program in the backup's log, left there with
    // its -shm; the -shm as it stood after the first kept too.
    QByteArray firstShm;
    const QString connection = QStringLiteral("another program");
    {
        QSqlDatabase db = FormLookFiles::OtherProgramsConnection(connection, lie);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next());
        q.finish();
        ASSERT_EQ(sqlite3_db_config(operationDB::Handle(db), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES "
                                          "(20240301, '一つ目', '20240301090000', '20240301090000')")));
        firstShm = fileBytes(lie + QStringLiteral("-shm"));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES "
                                          "(20240302, '二つ目', '20240302090000', '20240302090000')")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    const QByteArray main = fileBytes(lie), wal = fileBytes(lie + QStringLiteral("-wal")),
                     shm = fileBytes(lie + QStringLiteral("-shm"));
    ASSERT_GT(wal.size(), 32);
    ASSERT_GE(shm.size(), 32768);
    // The file alone holds neither commit.
    {
        const QString alone = QDir(folder(QStringLiteral("alone"))).filePath(QStringLiteral("alone.sqlite"));
        touch(alone, main);
        ASSERT_EQ(days(alone), QString());
    }

    const struct {
        const char *what;
        std::optional<QByteArray> shm;
    } cases[] = {
        {"the -shm as its writer left it", shm},
        {"the -shm of the first commit", firstShm},
        {"the -shm zeroed", QByteArray(shm.size(), '\0')},
        {"the -shm cut", shm.left(100)},
        {"no -shm", std::nullopt},
    };
    const QString done =
        QStringLiteral("バックアップファイル「lie.tomekaribk」を、家計簿「復元D」として復元しました。");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(lie + QStringLiteral("-shm"));
        if (c.shm)
            touch(lie + QStringLiteral("-shm"), *c.shm);
        const QHash<QString, QByteArray> before = filesIn(in);
        Platform::recordedMessages().clear();
        answerName(QStringLiteral("復元D"));
        Kit::Script::push([](QDialog &d) {
            static_cast<SelectKakeiboWindow &>(d).CancelBtn->click();
            return d.result();
        });
        files_->push(lie);
        Platform::scriptedQuestionAnswers() = {1};
        App.LoadBackUp();
        QCoreApplication::processEvents();
        ASSERT_EQ(shownMessages(), QStringList{done});
        const QString made = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
        EXPECT_EQ(days(made), QStringLiteral("20240301 一つ目,20240302 二つ目"));
        EXPECT_EQ(storedName(made), QStringLiteral("復元D"));
        // In rollback-journal mode, nothing beside it.
        const QByteArray header = fileBytes(made).left(20);
        EXPECT_EQ(int(header[18]), 1);
        EXPECT_EQ(int(header[19]), 1);
        EXPECT_EQ(QDir(QFileInfo(made).path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(made).fileName()});
        EXPECT_EQ(filesIn(in), before);
        // The next case restores under the same name and number.
        forgetRestoredBook();
    }
}

// A backup a kill left in the middle of a write (a hot journal beside it):
// the check reads it rolled back, and the new book is that book, not the
// write cut short; the file and its journal stay as they were.
TEST_F(RestoreFromLogTest, ABackupWithAHotJournalIsRestoredRolledBack)
{
    const QString in = folder(QStringLiteral("in"));
    const QString cut = QDir(in).filePath(QStringLiteral("cut.tomekaribk"));
    operationDB::CloseKakeiboDB();
    ASSERT_TRUE(QFile::copy(bookFile(), cut));
    const QString content = bookContent(cut);
    ASSERT_NO_FATAL_FAILURE(FormLookFiles::HotJournal(cut, QStringLiteral("DROP TABLE Prefs")));
    ASSERT_TRUE(QFileInfo::exists(cut + QStringLiteral("-journal")));
    const QHash<QString, QByteArray> before = filesIn(in);
    answerName(QStringLiteral("復元J"));
    Kit::Script::push([](QDialog &d) {
        static_cast<SelectKakeiboWindow &>(d).CancelBtn->click();
        return d.result();
    });
    files_->push(cut);
    Platform::scriptedQuestionAnswers() = {1};
    App.LoadBackUp();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral(
                                   "バックアップファイル「cut.tomekaribk」を、家計簿「復元J」として復元しました。")});
    const QString made = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
    EXPECT_EQ(bookContent(made), content);
    EXPECT_EQ(storedName(made), QStringLiteral("復元J"));
    EXPECT_EQ(filesIn(in), before);
}

} // namespace
