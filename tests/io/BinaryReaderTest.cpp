#include <gtest/gtest.h>

#include "io/BinaryReader.h"
#include "support/PrintQString.h"

using namespace IoFiles;

TEST(BinaryReaderTest, ReadsBigEndianIntegersAndCp932Texts)
{
    QByteArray data;
    appendI16(data, -2);
    appendI32(data, -150050);
    appendI32(data, 0x01020304);
    appendPString(data, QStringLiteral("食費（外食）"));
    appendPString(data, QString());
    EXPECT_EQ(data.mid(2, 4), QByteArray::fromHex("fffdb5de"));
    EXPECT_EQ(data.mid(6, 4), QByteArray::fromHex("01020304"));
    // "食" is 0x90 0x48 in CP932.
    EXPECT_EQ(data.mid(11, 2), QByteArray::fromHex("9048"));

    BinaryReader r(data);
    EXPECT_EQ(r.readI16(), qint16(-2));
    EXPECT_EQ(r.readI32(), -150050);
    EXPECT_EQ(r.readI32(), 0x01020304);
    EXPECT_EQ(r.readPString(), QStringLiteral("食費（外食）"));
    EXPECT_EQ(r.readPString(), QString());
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.failed());
    EXPECT_FALSE(r.readU8().has_value());
    EXPECT_TRUE(r.failed());
}

TEST(BinaryReaderTest, ALongTextIsCutBetweenCharacters)
{
    // 128 two-byte characters are 256 bytes: the last one does not fit and
    // goes whole; a cut at 255 bytes would leave its lead byte behind.
    const QString kana = QString(128, QChar(0x3042));
    for (const QString &text : {kana, QStringLiteral("a") + kana}) {
        QByteArray data;
        appendPString(data, text);
        appendPString(data, QStringLiteral("次"));
        BinaryReader r(data);
        const auto first = r.readPString();
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(*first, text.left(text.size() == 128 ? 127 : 128));
        EXPECT_EQ(r.readPString(), QStringLiteral("次"));
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(BinaryReaderTest, AReadPastTheEndReadsNothing)
{
    // A text whose length byte promises more bytes than are left.
    QByteArray data;
    data.append(char(10));
    data.append("abc");
    BinaryReader r(data);
    EXPECT_FALSE(r.readPString().has_value());
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.position(), 0);

    BinaryReader shortInt(QByteArray::fromHex("000102"));
    EXPECT_FALSE(shortInt.readI32().has_value());
    EXPECT_EQ(shortInt.position(), 0);
    // Once failed, the reader stays failed.
    EXPECT_FALSE(shortInt.readU8().has_value());
}

TEST(BinaryReaderTest, ReadsBytesLongIntegersAndSingleFloats)
{
    QByteArray out;
    IoFiles::appendI8(out, -1);
    IoFiles::appendI64(out, -2);
    IoFiles::appendI64(out, std::numeric_limits<qint64>::max());
    IoFiles::appendF32(out, 0.5f);
    EXPECT_EQ(out.mid(1, 8), QByteArray::fromHex("fffffffffffffffe"));
    EXPECT_EQ(out.mid(17), QByteArray::fromHex("3f000000"));
    IoFiles::BinaryReader r(out);
    EXPECT_EQ(r.readI8(), qint8(-1));
    EXPECT_EQ(r.readI64(), qint64(-2));
    EXPECT_EQ(r.readI64(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(r.readF32(), 0.5f);
    EXPECT_TRUE(r.atEnd());
    // Seven bytes are no 64-bit integer, three no float.
    IoFiles::BinaryReader shortI64(QByteArray(7, '\x01'));
    EXPECT_FALSE(shortI64.readI64().has_value());
    EXPECT_EQ(shortI64.position(), 0);
    EXPECT_TRUE(shortI64.failed());
    IoFiles::BinaryReader shortF32(QByteArray(3, '\x01'));
    EXPECT_FALSE(shortF32.readF32().has_value());
    // Bytes that are not CP932 become replacement characters.
    EXPECT_TRUE(IoFiles::decodeCp932(QByteArray("\x81", 1)).contains(QChar(0xFFFD)));
}
