// File names built from a user's text: made safe, cut at a whole character
// to fit the file system's limit, the date and extension kept whole.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/FileNames.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

namespace {

// U+20BB7, four bytes in UTF-8 and a surrogate pair in UTF-16.
const QString kWide = QString::fromUcs4(U"\U00020BB7");

QString repeated(const QString &s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(FileNames, PathSeparatorsControlsAndLoneSurrogatesBecomeUnderscores)
{
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("家計簿"), QStringLiteral("家計簿")},
        {QStringLiteral("a/b\\c:d\te"), QStringLiteral("a_b_c_d_e")},
        {QStringLiteral("../x\n\r") + QChar(0x7F) + QChar(0x85), QStringLiteral(".._x____")},
        {QString(QChar(0xD842)) + u'a' + QChar(0xDFB7), QStringLiteral("_a_")},
        {kWide + kWide, kWide + kWide},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Platform::FileNamePart(c.in), c.out) << c.in.toStdString();
}

TEST(FileNames, TheNamePartIsCutAtAWholeCharacterToFit255Bytes)
{
    const QString prefix = QStringLiteral("20240305070809c_"), suffix = QStringLiteral(".tomekaribk");
    const qsizetype room = 255 - prefix.size() - suffix.size(); // 228 bytes for the name
    const struct {
        QString name;
        QString kept; // the name part expected in the result
    } cases[] = {
        {QStringLiteral("家計簿"), QStringLiteral("家計簿")},
        {QString(room, u'a'), QString(room, u'a')},
        {QString(room + 1, u'a'), QString(room, u'a')},
        // 64 four-byte characters: 57 fit (228 bytes), never half a pair.
        {repeated(kWide, 64), repeated(kWide, 57)},
        {u'a' + repeated(kWide, 64), u'a' + repeated(kWide, 56)},
        // Three-byte characters: 76 fill the room exactly.
        {QString(80, u'簿'), QString(76, u'簿')},
        {QStringLiteral("ab") + QString(80, u'簿'), QStringLiteral("ab") + QString(75, u'簿')},
        {repeated(QStringLiteral("/"), 300), QString(room, u'_')},
    };
    for (const auto &c : cases) {
        const QString name = Platform::FileNameWith(prefix, c.name, suffix);
        EXPECT_EQ(name, prefix + c.kept + suffix) << c.name.size();
        EXPECT_LE(name.toUtf8().size(), 255);
    }
}

class FileNamesOnDiskTest : public TempDataFolderTest {};

TEST_F(FileNamesOnDiskTest, ALongNameOfWideCharactersMakesAFile)
{
    const QString name = Platform::FileNameWith(QStringLiteral("20240305070809_"), repeated(kWide, 64),
                                                QStringLiteral("_日記データ.txt"));
    QFile f(QDir(root()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
    f.close();
    EXPECT_EQ(QDir(root()).entryList(QDir::Files), QStringList{name});
}

} // namespace
