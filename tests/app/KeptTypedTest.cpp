// The file that keeps what an end could store nowhere else: whole, UTF-8,
// named with the book and the time within a file name's length; its note
// said once by the start's one box; a note whose file a kill left unmade
// says nothing.
#include "AppFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <sys/file.h>

#include "app/BackUpModule.h"
#include "app/KeptTyped.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "support/KillSweep.h"
#include "support/KillSweepCalls.h"

namespace {

BackUpModule::Typed sweptTyped()
{
    BackUpModule::Typed t;
    t.diaries.insert(20270101, QStringLiteral("元日の日記"));
    t.memo = QStringLiteral("元日のメモ");
    return t;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class KeptTypedTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2026, 5, 15), QTime(9, 8, 7))));
    }
    void TearDown() override
    {
        Platform::setClock(nullptr);
        AppTest::TearDown();
    }

    static BackUpModule::Typed typed()
    {
        BackUpModule::Typed t;
        t.diaries.insert(20260514, QStringLiteral("十四日の日記\n二行目"));
        t.memo = QStringLiteral("メモ");
        t.settings.insert(QStringLiteral("MisaiCheckNisuu"), QStringLiteral("12"));
        return t;
    }

    static QString read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(KeptTypedTest, TheFileHoldsEveryTextAndIsSaidOnceByOneBox)
{
    QString why;
    const QString first = KeptTyped::Write(QStringLiteral("家計簿/A"), typed(), &why);
    ASSERT_FALSE(first.isEmpty()) << why.toStdString();
    // The same second, the same book: a name of its own.
    const QString second = KeptTyped::Write(QStringLiteral("家計簿/A"), typed(), &why);
    ASSERT_FALSE(second.isEmpty()) << why.toStdString();
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).absolutePath(), KeptTyped::Folder());
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("20260515090807_家計簿_A.txt"));
    const QString text = read(first);
    EXPECT_TRUE(text.contains(QStringLiteral("――2026年5月14日の日記――\n十四日の日記\n二行目\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("――メモ――\nメモ\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nMisaiCheckNisuu＝12\n"))) << text.toStdString();
    EXPECT_EQ(KeptTyped::Unsaid(), (QStringList{first, second}));
    KeptTyped::SayUnsaid();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    const QString box = Platform::recordedMessages()[0].message;
    EXPECT_TRUE(box.contains(QDir::toNativeSeparators(first)) && box.contains(QDir::toNativeSeparators(second)))
        << box.toStdString();
    Platform::recordedMessages().clear();
    KeptTyped::SayUnsaid();
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
    // Said, the files stay.
    EXPECT_TRUE(QFileInfo(first).isFile() && QFileInfo(second).isFile());
}

TEST_F(KeptTypedTest, ALongBookNameIsCutToFitAndANoteWithoutItsFileSaysNothing)
{
    QString why;
    const QString path = KeptTyped::Write(QString(300, QChar(0x5BB6)), typed(), &why);
    ASSERT_FALSE(path.isEmpty()) << why.toStdString();
    EXPECT_LE(QFileInfo(path + QStringLiteral(".unsaid")).fileName().toUtf8().size(), Platform::kLongestFileNameBytes);
    EXPECT_TRUE(path.endsWith(QStringLiteral(".txt")));
    // A note holding nothing (an end killed as it made it), a note of an
    // earlier build naming a file never made and that build's note cut
    // short as it went in say nothing, and go.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".unsaid"));
    const QString dir = KeptTyped::Folder();
    writeFile(dir + QStringLiteral("/20260515090807_空.txt.unsaid"), QByteArray());
    writeFile(dir + QStringLiteral("/20260515090807_旧.txt.unsaid"), QByteArrayLiteral("20260515090807_旧.txt"));
    writeFile(dir + QStringLiteral("/.tomekari-save-Zz9Yy8"), QStringLiteral("20260515090807_無.txt").toUtf8());
    EXPECT_TRUE(KeptTyped::Unsaid().isEmpty());
    KeptTyped::SayUnsaid();
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
    EXPECT_TRUE(QDir(KeptTyped::Folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// What a kill left half put in place holds what was typed: a note holding
// the text without its file, one whose name another file took meanwhile,
// the hidden copy an earlier build's save left of a file or of a note are
// each put in place under a name of their own and said; nothing typed is
// taken away.
TEST_F(KeptTypedTest, WhatAKillLeftHalfInPlaceIsPutInPlaceAndSaid)
{
    const QString dir = KeptTyped::Folder();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QByteArray a = QByteArrayLiteral("家計簿「A」で入力し、…\n――メモ――\nAのメモ\n");
    const QByteArray b = QByteArrayLiteral("家計簿「B」で入力し、…\n――メモ――\nBのメ");
    const QByteArray c = QByteArrayLiteral("家計簿「C」で入力し、…\n――メモ――\nCのメモ\n");
    writeFile(dir + QStringLiteral("/20260101010101_A.txt.unsaid"), a);
    writeFile(dir + QStringLiteral("/20260101010101_B.txt.unsaid"), b);
    writeFile(dir + QStringLiteral("/20260101010101_B.txt"), QByteArrayLiteral("もとからあるファイル"));
    writeFile(dir + QStringLiteral("/.tomekari-save-Ab12Cd"), c);
    // An earlier build's file whose note was cut short as it went in.
    const QByteArray d = QByteArrayLiteral("家計簿「D」で入力し、…\n");
    writeFile(dir + QStringLiteral("/20260101010101_D.txt"), d);
    writeFile(dir + QStringLiteral("/.tomekari-save-Qq1Ww2"), QByteArrayLiteral("20260101010101_D.txt"));
    const QStringList files = KeptTyped::Unsaid();
    ASSERT_EQ(files.size(), 4) << files.join(u' ').toStdString();
    QByteArrayList held;
    for (const QString &f : files)
        held << read(f).toUtf8();
    std::sort(held.begin(), held.end());
    QByteArrayList expected{a, b, c, d};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(held, expected);
    EXPECT_TRUE(files.contains(dir + QStringLiteral("/20260101010101_A.txt")));
    EXPECT_TRUE(files.contains(dir + QStringLiteral("/20260101010101_B_2.txt")));
    EXPECT_EQ(read(dir + QStringLiteral("/20260101010101_B.txt")), QStringLiteral("もとからあるファイル"));
    KeptTyped::SayUnsaid();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    for (const QString &f : files)
        EXPECT_TRUE(Platform::recordedMessages()[0].message.contains(QDir::toNativeSeparators(f)));
    // Said once, and nothing hidden is left.
    EXPECT_EQ(
        QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\.|unsaid$"))),
        QStringList());
    Platform::recordedMessages().clear();
    KeptTyped::SayUnsaid();
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// Each call of the writing failing once in turn (a full disk, a failing
// one): the file is whole and named, or none is made, nothing is left
// behind, and why is said.
TEST_F(KeptTypedTest, AFailedCallOfTheWritingMakesTheFileWholeOrNoneAndSaysWhy)
{
    ASSERT_TRUE(QDir().mkpath(KeptTyped::Folder()));
    const std::vector<std::string> folders{QFileInfo(KeptTyped::Folder()).canonicalFilePath().toStdString()};
    for (const int error : {ENOSPC, EIO}) {
        int refused = 0;
        for (long long n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "call " << n << " failing with " << error);
            ASSERT_LT(n, 50);
            QDir(KeptTyped::Folder()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(KeptTyped::Folder()));
            QString why;
            KillSweep::Calls::startFailing(n, error, folders);
            const QString path = KeptTyped::Write(QStringLiteral("本"), sweptTyped(), &why);
            const long long calls = KillSweep::Calls::counted();
            KillSweep::Calls::stop();
            const QStringList left = QDir(KeptTyped::Folder()).entryList(QDir::Files | QDir::Hidden);
            if (path.isEmpty()) {
                EXPECT_FALSE(why.isEmpty());
                EXPECT_EQ(left, QStringList()) << left.join(u' ').toStdString();
                ++refused;
                continue;
            }
            EXPECT_TRUE(read(path).contains(QStringLiteral("――メモ――\n") + *sweptTyped().memo + u'\n'));
            EXPECT_EQ(KeptTyped::Unsaid(), QStringList{path});
            if (calls < n)
                break;
        }
        EXPECT_GT(refused, 0);
    }
}

// A note an end is writing now (its lock held) is left to it.
TEST_F(KeptTypedTest, ANoteAnEndIsWritingIsLeftToIt)
{
    const QString dir = KeptTyped::Folder();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString note = dir + QStringLiteral("/20260101010101_A.txt.unsaid");
    writeFile(note, QByteArray());
    QFile held(note);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);
    EXPECT_TRUE(KeptTyped::Unsaid().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(note));
}

} // namespace

// The kept file's writing killed at each of its calls: the next start names
// every file that holds what was typed, each holding what was written of it,
// leaves nothing hidden, and the text written whole is named whole.
KILL_SWEEP_COMMAND(WriteTheKeptFile)
{
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2027, 1, 1), QTime(20, 47, 30))));
    KillSweep::StartCounting();
    QString why;
    EXPECT_FALSE(KeptTyped::Write(QStringLiteral("本"), sweptTyped(), &why).isEmpty()) << why.toStdString();
}

namespace {

::testing::AssertionResult nextStartNamesWhatWasTyped(int *whole)
{
    Platform::recordedMessages().clear();
    KeptTyped::SayUnsaid();
    const QDir dir(KeptTyped::Folder());
    const QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
    if (!left.filter(QRegularExpression(QStringLiteral("^\\.|unsaid$"))).isEmpty())
        return ::testing::AssertionFailure() << "left: " << left.join(u' ').toStdString();
    if (left.size() > 1)
        return ::testing::AssertionFailure() << "files: " << left.join(u' ').toStdString();
    const QString box = Platform::recordedMessages().isEmpty() ? QString() : Platform::recordedMessages()[0].message;
    if (Platform::recordedMessages().size() > 1)
        return ::testing::AssertionFailure() << "boxes: " << Platform::recordedMessages().size();
    for (const QString &name : left) {
        const QString path = dir.filePath(name);
        if (!box.contains(QDir::toNativeSeparators(path)))
            return ::testing::AssertionFailure() << name.toStdString() << " unnamed: " << box.toStdString();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return ::testing::AssertionFailure() << "unreadable " << name.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        const QString memo = QStringLiteral("――メモ――\n") + *sweptTyped().memo + u'\n';
        if (text.isEmpty() || !text.startsWith(QStringLiteral("家計簿「本」")))
            return ::testing::AssertionFailure() << name.toStdString() << " holds " << text.toStdString();
        if (text.contains(memo) && text.endsWith(QStringLiteral("――ここまで――\n")))
            ++*whole;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(KeptTypedTest, AKillAtEachCallOfTheWritingLeavesWhatWasTypedNamedByTheNextStart)
{
    static int whole = 0;
    whole = 0;
    KillSweep::Command c;
    c.name = "WriteTheKeptFile";
    c.prepare = [](const QString &) {};
    c.afterKill = [](const QString &, int) { return nextStartNamesWhatWasTyped(&whole); };
    c.afterComplete = [](const QString &) {
        int complete = 0;
        const ::testing::AssertionResult r = nextStartNamesWhatWasTyped(&complete);
        if (!r || complete != 1)
            return r ? ::testing::AssertionFailure() << "not whole" : r;
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(KillSweep::Sweep(c));
    // Killed once the text was written (as the file went in place, or after),
    // the next start names it whole.
    EXPECT_GE(whole, 1);
}

} // namespace
