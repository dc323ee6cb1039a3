// The diary export file and its command.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/PostingFixture.h"
#include "platform/FileDialogs.h"
#include "support/BrokenRead.h"
#include "support/ReadSweep.h"
#include "ui/main/DiaryExport.h"

namespace {

// Pins the diary export at two levels: the bytes and suggested file name are checked as plain
// function results, then FSaveDiary is run against a test book. The command runs read the diary
// first, ask for a path only when there is something to write, then write the file and show one
// box. Dialog answers are scripted, and requests and boxes are recorded in lists shared across
// calls, so a test clears or re-scripts them between runs.
TEST(DiaryExportBytes, EntriesWithDatesAndLineBreakMarks)
{
    const QByteArray bytes = DiaryModule::BuildDiaryExport({{QStringLiteral("20240305"), QStringLiteral("a\r\nb\n")},
                                                            {QStringLiteral("20240306"), QString()},
                                                            {QStringLiteral("2024036"), QStringLiteral("x")}});
    // CR and LF each become their own U+23CE mark, so "\r\n" gives two. The seven-digit date comes
    // out as 9999/12/31. "b" stands as a separate literal because it is a hex digit and would
    // otherwise be read into \x8E.
    const QByteArray expected = QByteArray("Date: 2024/03/05\rText: a") + "\xE2\x8F\x8E\xE2\x8F\x8E" + "b" +
                                "\xE2\x8F\x8E" + "\r\rDate: 2024/03/06\rText: \r\rDate: 9999/12/31\rText: x\r\r";
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

TEST(DiaryExportBytes, SuggestedNameKeepsTheBookNameOutOfThePath)
{
    EXPECT_EQ(DiaryModule::DiaryExportFileName(DateValue(2024, 3, 5, 9, 8, 7), QStringLiteral("家計簿")),
              QStringLiteral("20240305090807_家計簿_日記データ.txt"));
    // Slashes, the backslash and the newline each turn into "_", while dots stay. The last two
    // underscores are the replaced newline and the separator.
    EXPECT_EQ(DiaryModule::DiaryExportFileName(DateValue(2024, 3, 5, 9, 8, 7), QStringLiteral("../a/b\\c\n")),
              QStringLiteral("20240305090807_.._a_b_c__日記データ.txt"));
    // 64 four-byte characters are cut at a whole character to fit a file name.
    QString wide;
    for (int i = 0; i < 64; ++i)
        wide += QString::fromUcs4(U"\U00020BB7");
    const QString name = DiaryModule::DiaryExportFileName(DateValue(2024, 3, 5, 9, 8, 7), wide);
    EXPECT_LE(name.toUtf8().size(), 255);
    // The stamp with its "_" takes 15 bytes and the ending 20, leaving 220 of 255: 55 characters
    // of four bytes. left() counts UTF-16 units, two for each of these characters.
    EXPECT_EQ(name, QStringLiteral("20240305090807_") + wide.left(2 * 55) + QStringLiteral("_日記データ.txt"));
}

class DiaryExportTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        Platform::fileRequests().clear();
    }
    void TearDown() override
    {
        Platform::setFileDialogService(nullptr);
        PostingTest::TearDown();
    }
    // Scripts one path for the next save request; an empty path plays the user cancelling.
    void answer(const QString &path)
    {
        Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{path}));
    }
};

TEST_F(DiaryExportTest, WritesEveryEntryAndCountsThem)
{
    // Inserted out of date order, so the expected text also proves the sorting. The empty diary is
    // still written and counted.
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240306, '二日目'), (20240305, '一日目'), "
                            "(20240307, '')"));
    const QString path = QDir(root()).filePath(QStringLiteral("diary.txt"));
    answer(path);
    DiaryModule::FSaveDiary();
    ASSERT_EQ(Platform::fileRequests().size(), 1);
    EXPECT_EQ(Platform::fileRequests()[0].kind, Platform::FileRequest::Save);
    EXPECT_EQ(Platform::fileRequests()[0].fileName, QStringLiteral("20240305102030_テスト家計簿_日記データ.txt"));
    EXPECT_EQ(Platform::fileRequests()[0].prompt, QStringLiteral("日記をテキスト形式で書き出します。"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("Date: 2024/03/05\rText: 一日目\r\rDate: 2024/03/06\rText: 二日目\r\r"
                             "Date: 2024/03/07\rText: \r\r"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("3件の日記データを書き出しました。")});
}

TEST_F(DiaryExportTest, NoDiaryCancelAndAFailedWrite)
{
    // A usable answer is scripted so that the empty request list shows the dialog was never
    // reached.
    answer(QStringLiteral("/unused"));
    DiaryModule::FSaveDiary();
    EXPECT_TRUE(Platform::fileRequests().isEmpty());
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("日記データはありません。")});

    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240305, 'x')"));
    Platform::recordedMessages().clear();
    answer(QString());
    DiaryModule::FSaveDiary();
    EXPECT_TRUE(shownMessages().isEmpty());

    // The parent folders do not exist, so the file cannot be opened for writing.
    answer(QDir(root()).filePath(QStringLiteral("missing/folder/diary.txt")));
    DiaryModule::FSaveDiary();
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].startsWith(QStringLiteral("日記データを書き出せませんでした。")));
}

TEST_F(DiaryExportTest, ADiaryReadThatBreaksOffWritesNoFileAndSaysItOnce)
{
    // 400 rows of 100 characters fill many database pages, so damage in the middle leaves earlier
    // rows readable.
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                            "INSERT INTO Diary (Hiduke, Nikki) SELECT 20200000 + i, printf('%.100c', 'x') FROM n"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Diary")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Diary")));
    const QString path = QDir(root()).filePath(QStringLiteral("diary.txt"));
    answer(path);
    DiaryModule::FSaveDiary();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(path));
    // The diary is read before the path is asked for, so a broken read never reaches the dialog.
    EXPECT_TRUE(Platform::fileRequests().isEmpty());
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("日記データを書き出せませんでした。")});
}

// The export with each of its reads failing once: the file of the whole
// diary, or no file and one box saying the export did not happen (never "no
// diary").
TEST_F(DiaryExportTest, EachReadFailingOnceWritesTheWholeDiaryOrNoFileSaidOnce)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240305, '一日目'), (20240306, '二日目')"));
    const QString path = QDir(root()).filePath(QStringLiteral("diary.txt"));
    ReadSweep::Command c;
    c.setUp = [&] { answer(path); };
    c.run = [] { DiaryModule::FSaveDiary(); };
    c.result = [&] {
        QFile f(path);
        // A missing file gives an empty string, which stands for a run that wrote nothing.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // A file left by one run would otherwise pass for the next run's result.
    c.tearDown = [&] { QFile::remove(path); };
    c.failureWords = QStringLiteral("日記データを書き出せませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    // Guards against a sweep that passes without a failed read ever stopping the export.
    EXPECT_GT(s.nothingRuns, 0);
}

} // namespace
