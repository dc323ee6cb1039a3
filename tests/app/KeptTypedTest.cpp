// The file that keeps what an end could store nowhere else: whole, UTF-8,
// named with the book and the time within a file name's length; its note
// said once by the start's one box; a note whose file a kill left unmade
// says nothing.
#include "AppFixture.h"

#include <QDir>
#include <QFile>

#include "app/BackUpModule.h"
#include "app/KeptTyped.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"

namespace {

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
    // A kill between the note and its file leaves the note alone.
    QFile::remove(path);
    EXPECT_TRUE(KeptTyped::Unsaid().isEmpty());
    KeptTyped::SayUnsaid();
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
    EXPECT_TRUE(QDir(KeptTyped::Folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
