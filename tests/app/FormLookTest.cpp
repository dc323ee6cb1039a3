// The look at a file's form reads a book whatever journal mode it is in and
// writes nothing at its place: a book in WAL mode whose last entries are
// still in its log is a book, and the look reads those entries; another
// program's file in WAL mode is no book, and stays as it was.
#include "AppFixture.h"

#include "FormLookFiles.h"
#include "support/OtherProgramsFile.h"
#include "support/PrintQString.h"

namespace {

class FormLookTest : public AppTest {
protected:
    static QString file() { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")); }

    // The book put in WAL mode by another tool, a diary written into its
    // log and left there unmerged; its -shm taken away.
    static void intoWalWithADiary()
    {
        ASSERT_NO_FATAL_FAILURE(FormLookFiles::InWalMode(file(), true, [](QSqlQuery &q) {
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES "
                                              "(20240105, 'ログの中の日記', '20240105090000', '20240105090000')")));
        }));
        ASSERT_GT(QFileInfo(file() + QStringLiteral("-wal")).size(), 0);
    }
};

TEST_F(FormLookTest, ABookInWalModeIsABookAndItsLogIsRead)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    ASSERT_NO_FATAL_FAILURE(intoWalWithADiary());
    const QStringList before = FormLookFiles::Beside(file());
    // The look reads what the log holds, and writes nothing.
    QString diary;
    EXPECT_EQ(operationDB::LookAtForm(
                  file(),
                  [&diary](const QSqlDatabase &db) {
                      QSqlQuery q(db);
                      if (q.exec(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240105")) && q.next())
                          diary = q.value(0).toString();
                  }),
              std::optional<bool>(true));
    EXPECT_EQ(diary, QStringLiteral("ログの中の日記"));
    EXPECT_EQ(FormLookFiles::Beside(file()), before);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// A book left by a write cut short that took its settings' table out: the
// look rolls its journal back in memory and finds the book whole, and the
// file and its journal stay as they were, for the book's own open to roll
// back.
TEST_F(FormLookTest, ABookWithAHotJournalIsReadRolledBackAndStaysAsItWas)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    ASSERT_NO_FATAL_FAILURE(FormLookFiles::HotJournal(file(), QStringLiteral("DROP TABLE Prefs")));
    const QStringList before = FormLookFiles::Beside(file());
    qint64 settings = -1;
    EXPECT_EQ(operationDB::LookAtForm(file(),
                                      [&settings](const QSqlDatabase &db) {
                                          QSqlQuery q(db);
                                          if (q.exec(QStringLiteral("SELECT COUNT(*) FROM Prefs")) && q.next())
                                              settings = q.value(0).toLongLong();
                                      }),
              std::optional<bool>(true));
    EXPECT_GT(settings, 0);
    EXPECT_EQ(FormLookFiles::Beside(file()), before);
}

TEST_F(FormLookTest, AnotherProgramsFileInWalModeIsNoBookAndStaysAsItWas)
{
    const QString other = QDir(root()).filePath(QStringLiteral("other.sqlite"));
    for (const bool inLog : {true, false}) {
        SCOPED_TRACE(inLog ? "its log beside it" : "its log merged");
        ASSERT_NO_FATAL_FAILURE(FormLookFiles::WriteWal(other, OtherProgramsFile::Tables().at(1), inLog));
        const QStringList before = FormLookFiles::Beside(other);
        EXPECT_EQ(operationDB::LookAtForm(other), std::optional<bool>(false));
        EXPECT_EQ(FormLookFiles::Beside(other), before);
    }
}

} // namespace
