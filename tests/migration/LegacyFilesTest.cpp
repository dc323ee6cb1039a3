// The readers of the previous version's record, account, start-up and colour
// files, over bytes built by the test writer.
#include <gtest/gtest.h>

#include "LegacyWriter.h"
#include "migration/LegacyFiles.h"
#include "support/PrintQString.h"

using namespace LegacyWriter;
using namespace LegacyFiles;

// Feeds old-format bytes, made by hand or with the LegacyWriter helpers, to the LegacyFiles
// readers and compares what comes back. Files of repeated records give a list with a partialTail
// flag; the password, account and start-up files give values with a complete flag, and cut input
// still yields what could be read before the cut. writeRegular goes the other way and is checked
// by reading its bytes back. GetBankNO and accountSide read no file: they turn account names and
// old account numbers into positions and IDs. The tests share no state and need no order.
TEST(LegacyFilesTest, RecordFilesTakeWholeRecordsOnlyAndFlagAPartialTail)
{
    // Empty files give no record at all.
    EXPECT_TRUE(readItems(QByteArray()).records.isEmpty());
    EXPECT_FALSE(readItems(QByteArray()).partialTail);
    EXPECT_TRUE(readTransferDay(QByteArray()).records.isEmpty());
    EXPECT_TRUE(readHouseholdDay(QByteArray()).records.isEmpty());
    EXPECT_TRUE(readRegular(QByteArray()).records.isEmpty());

    const QByteArray transfers = transfer(-1, 0, 5000) + transfer(12, 3, -300) + transfer(1, 10, 10000);
    // Three records in 24 bytes make eight bytes each. The cut to 20 bytes further down relies on
    // this: 2 x 8 + 4 ends inside the third record.
    ASSERT_EQ(transfers.size(), 24);
    const auto t = readTransferDay(transfers);
    ASSERT_EQ(t.records.size(), 3);
    EXPECT_EQ(t.records[1].from, 12);
    EXPECT_EQ(t.records[1].to, 3);
    EXPECT_EQ(t.records[1].amount, -300);
    EXPECT_FALSE(t.partialTail);

    // Every cut inside the last record drops it and says so.
    const QByteArray hh = household(0, QStringLiteral("昼食"), QStringLiteral("食費"), -800) +
                          household(-1, QString(), QString(), std::numeric_limits<qint32>::min());
    // Cutting 1 to 7 bytes leaves some of the last record in place, so there is a tail to flag
    // each time, while the first record must come through whole.
    for (int cut = 1; cut < 8; ++cut) {
        const auto h = readHouseholdDay(hh.left(hh.size() - cut));
        ASSERT_EQ(h.records.size(), 1) << cut;
        EXPECT_TRUE(h.partialTail);
        EXPECT_EQ(h.records[0].description, QStringLiteral("昼食"));
        EXPECT_EQ(h.records[0].item, QStringLiteral("食費"));
    }
    // Uncut, the second record is complete even with two empty texts, and the smallest 32-bit
    // amount keeps its sign.
    EXPECT_EQ(readHouseholdDay(hh).records[1].amount, std::numeric_limits<qint32>::min());
    EXPECT_EQ(readTransferDay(transfers.left(20)).records.size(), 2);
    EXPECT_TRUE(readTransferDay(transfers.left(20)).partialTail);

    // The size 1 is given because a literal without it would be measured up to its first zero byte
    // and add nothing.
    const QByteArray items = item(0, QStringLiteral("A")) + item(1, QStringLiteral("B")) + QByteArray("\x00", 1);
    const auto it = readItems(items);
    ASSERT_EQ(it.records.size(), 2);
    EXPECT_TRUE(it.partialTail);
}

TEST(LegacyFilesTest, TheRecurringWriterRoundTripsThroughTheReader)
{
    // The third record holds the extremes: a negative day, texts at and over the 255 that a length
    // byte can state, the smallest amount and no schedule.
    const QList<RegularRecord> recs = {
        {25, -1, QStringLiteral("家賃"), QStringLiteral("住居費"), -3000, QStringLiteral("20090401")},
        {31, 12, QString(), QStringLiteral("給料"), 250000, QStringLiteral("20090502")},
        {-5, 19, QString(255, u'x'), QString(300, u'y'), std::numeric_limits<qint32>::min(), QString()},
    };
    // The first record has day 25 and account -1, so the bytes begin with 00 19 and then ff ff.
    const QByteArray bytes = writeRegular(recs);
    // The fields in their order: two 16-bit integers first, big-endian.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("0019ffff"));
    const auto back = readRegular(bytes);
    ASSERT_EQ(back.records.size(), 3);
    EXPECT_FALSE(back.partialTail);
    // The item is not compared in this loop, since the 300 letters of the third record cannot come
    // back whole.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.records[i].day, recs[i].day);
        EXPECT_EQ(back.records[i].account, recs[i].account);
        EXPECT_EQ(back.records[i].description, recs[i].description);
        EXPECT_EQ(back.records[i].amount, recs[i].amount);
        EXPECT_EQ(back.records[i].schedule, recs[i].schedule);
    }
    EXPECT_EQ(back.records[0].item, QStringLiteral("住居費"));
    // A text longer than its length byte keeps its first 255 bytes.
    EXPECT_EQ(back.records[2].item, QString(255, u'y'));
}

TEST(LegacyFilesTest, PasswordIsItsLengthAndBytesWithLineEndsDropped)
{
    EXPECT_EQ(readPassword(QByteArray("\x06secret")).password, QStringLiteral("secret"));
    // A length byte of 32 or more and a byte of 0x80 or more stay out of it.
    const QByteArray long40 = QByteArray(1, char(40)) + QByteArray(40, 'p');
    // 40 is also the code of a printable character, the opening bracket, so a length byte dropped
    // merely as a control character would show up in front of the password.
    EXPECT_EQ(readPassword(long40).password, QString(40, u'p'));
    const QByteArray jp = sjis(QStringLiteral("暗号"));
    EXPECT_EQ(readPassword(QByteArray(1, char(jp.size() + 2)) + jp + "\r\n").password, QStringLiteral("暗号"));
    // The literal is split because a, b and c are hex digits and would otherwise be taken into the
    // escape. The length says 8 but three bytes follow: they are kept, and complete turns false.
    const auto cut = readPassword(QByteArray("\x08"
                                             "abc"));
    EXPECT_EQ(cut.password, QStringLiteral("abc"));
    EXPECT_FALSE(cut.complete);
    EXPECT_FALSE(readPassword(QByteArray()).complete);
}

TEST(LegacyFilesTest, AccountFilesGiveListsOfNamesAndBalances)
{
    // Zero-length names: ten empty names.
    const auto zero = readBankPrefs(bankPrefs({}));
    EXPECT_EQ(zero.names, QStringList(10));
    EXPECT_TRUE(zero.complete);
    // Ten zero bytes are ten length bytes of 0, hence ten empty names.
    EXPECT_EQ(readDebtPrefs(QByteArray(10, '\0')).names, QStringList(10));

    const QString n255(255, u'n');
    const auto names =
        readBankPrefs(bankPrefs({QStringLiteral("A,B"), QString(), QStringLiteral("三井")}) + QByteArray("trailing"));
    // A comma is part of the name and splits nothing. The empty second name keeps its place, so
    // the third stays at index 2.
    EXPECT_EQ(names.names.at(0), QStringLiteral("A,B"));
    EXPECT_EQ(names.names.at(2), QStringLiteral("三井"));
    // 255 is the longest length one byte can state; read as a signed byte it would be -1.
    EXPECT_EQ(readDebtPrefs(debtPrefs({n255, QStringLiteral("x")})).names.mid(0, 2),
              (QStringList{n255, QStringLiteral("x")}));
    const auto shortNames = readDebtPrefs(text(QStringLiteral("a")) + QByteArray("\x05"
                                                                                 "ab"));
    // The second name promises five bytes and has two, so it is dropped rather than shortened,
    // unlike a cut password. The list is still filled up to ten, so positions keep their meaning.
    EXPECT_EQ(shortNames.names, (QStringList{QStringLiteral("a")} + QStringList(9)));
    EXPECT_FALSE(shortNames.complete);

    const auto zeros = readBankBalance(QByteArray(84, '\0'));
    EXPECT_EQ(zeros.values, QList<qint64>(11, 0));
    QByteArray bb = bankBalance(0, {});
    // Numbers are big-endian: fffffffe is -2, and 00000100 is 256, where the other byte order
    // would give 65536.
    bb.replace(0, 4, QByteArray::fromHex("fffffffe"));
    bb.replace(80, 4, QByteArray::fromHex("00000100"));
    const auto bal = readBankBalance(bb);
    ASSERT_EQ(bal.values.size(), 11);
    EXPECT_EQ(bal.values.at(0), 256); // the wallet first
    EXPECT_EQ(bal.values.at(1), -2);
    EXPECT_EQ(bal.values.mid(2), QList<qint64>(9, 0)); // bytes 40-79 never show
    // 82 bytes end halfway through the wallet's number at offset 80. It becomes 0, not a half-read
    // value, and the list keeps its 11 places.
    const auto cut = readBankBalance(bb.left(82));
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(cut.values.size(), 11);
    EXPECT_EQ(cut.values.at(0), 0);
    EXPECT_EQ(readDebtBalance(debtBalance({-50000, 7})).values.mid(0, 2), (QList<qint64>{-50000, 7}));
}

TEST(LegacyFilesTest, GetBankNOMatchesExactBeforePartialBanksBeforeDebts)
{
    std::array<QString, 10> bank, debt;
    const QString wallet = QStringLiteral("財布");
    // All twenty names are still empty here, so without its own rule an empty search text would
    // match the first bank.
    EXPECT_EQ(GetBankNO(QString(), true, bank, debt, wallet), -1);
    EXPECT_EQ(GetBankNO(QStringLiteral("x"), false, bank, debt, wallet), -1);
    bank[3] = QStringLiteral("Same");
    debt[1] = QStringLiteral("same");
    // Case is ignored. Bank 3 and debt 1 both match, and the bank wins; the debt would have given
    // 10 + 1 = 11.
    EXPECT_EQ(GetBankNO(QStringLiteral("SAME"), false, bank, debt, wallet), 3);
    debt[0] = QStringLiteral("Card");
    bank[5] = QStringLiteral("Card Bank");
    EXPECT_EQ(GetBankNO(QStringLiteral("card"), false, bank, debt, wallet), 10);
    bank[4] = QStringLiteral("ab");
    debt[2] = QStringLiteral("xxabcxx");
    // The listed name must contain the search text, not the reverse: bank 4, "ab", is no match for
    // "abc", while debt 2 is and gives 10 + 2 = 12.
    EXPECT_EQ(GetBankNO(QStringLiteral("abc"), true, bank, debt, wallet), 12);
    EXPECT_EQ(GetBankNO(QStringLiteral("abc"), false, bank, debt, wallet), -1);
    bank[0] = wallet;
    // The wallet's name gives -1 even when bank 0 bears the same name.
    EXPECT_EQ(GetBankNO(wallet, false, bank, debt, wallet), -1);
}

TEST(LegacyFilesTest, AppPrefsReadModeAndStartBook)
{
    const auto f = readAppPrefs(appPrefs(1, QStringLiteral("Kakeibo_0003")));
    EXPECT_EQ(f.mode, 1);
    EXPECT_EQ(f.startBook, QStringLiteral("Kakeibo_0003"));
    EXPECT_TRUE(f.complete);
    EXPECT_EQ(readAppPrefs(appPrefs(-1, QString())).mode, -1);
    // An empty name that was read is a value, unlike the start book below, which has none.
    EXPECT_EQ(readAppPrefs(appPrefs(qint8(0xff), QString())).startBook, QString());
    // The old writer's layout: the book ID byte is read as the length of a
    // name that is not there.
    const QByteArray bk = saveAppPrefsBk(QStringLiteral("p"), 1, 3);
    // The name p takes a length byte and one letter; mode and book ID take one byte each.
    EXPECT_EQ(bk.size(), 2 + 2);
    const auto b = readAppPrefs(bk);
    EXPECT_EQ(b.mode, 1);
    EXPECT_FALSE(b.startBook.has_value());
    EXPECT_FALSE(b.complete);
    EXPECT_FALSE(readAppPrefs(QByteArray()).mode.has_value());
}

TEST(LegacyFilesTest, GraphColourLines)
{
    // Missing numbers and words count as 0, a fourth number is ignored, fractions are cut off
    // (12.9 gives 12), and numbers outside 0 to 255 go to the nearer end (300 gives 255, -5 gives
    // 0).
    const struct {
        const char *line;
        QColor colour;
    } cases[] = {
        {"255,128", QColor(255, 128, 0)},   {"10,20,30,40", QColor(10, 20, 30)},
        {"12.9,7.2,0.5", QColor(12, 7, 0)}, {"", QColor(0, 0, 0)},
        {",abc,", QColor(0, 0, 0)},         {"300,-5,256", QColor(255, 0, 255)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readGraphColors(QByteArray(c.line) + "\r\n")[0], c.colour) << c.line;
    // LF, CR and CR LF each end one line. If CR LF counted twice, an empty line would push the
    // last colour from index 4 to 5.
    const auto five = readGraphColors("1,1,1\n2,2,2\r3,3,3\r\n4,4,4\n5,5,5");
    EXPECT_EQ(five[4], QColor(5, 5, 5));
    EXPECT_EQ(five[5], QColor(0, 0, 0));
    EXPECT_EQ(five[23], QColor(0, 0, 0));
}

TEST(LegacyFilesTest, OldAccountNumbersMapToClassAndID)
{
    // From -1 to 9 the class is 1 and the ID n + 2, so 9 gives 11; from 10 to 19 the class is 2
    // and the ID n - 9, so 19 gives 10. Numbers on either side of that range have no account.
    const struct {
        qint64 n;
        std::optional<std::pair<qint64, qint64>> side;
    } cases[] = {{-1, {{1, 1}}},  {0, {{1, 2}}},      {9, {{1, 11}}},     {10, {{2, 1}}},
                 {19, {{2, 10}}}, {-2, std::nullopt}, {20, std::nullopt}, {25, std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(accountSide(c.n), c.side) << c.n;
}
