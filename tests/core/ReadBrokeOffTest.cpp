// Reads of the posting core that break off part-way (a damaged page met in
// the middle of a table or index): nothing is booked, rewritten or re-derived
// from part of the rows, no total is formed from part of them, and the one
// read box says why.
#include <QCoreApplication>

#include "core/PostingSums.h"
#include "platform/Messages.h"
#include "support/BrokenRead.h"
#include "support/PrintQString.h"
#include "core/PostingFixture.h"

namespace {

class ReadBrokeOffTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        App.intMinusHoseiV2 = 0;
    }
    void TearDown() override
    {
        App.intMinusHoseiV2 = 0;
        PostingTest::TearDown();
    }
    static QStringList readBox() { return {HanyoMessageModule::ReadBrokeOffMessage()}; }
    // n rows into a table in one statement: `columns` and the values of each
    // row as SQL over i = 1..n.
    static void fill(const char *table, const char *columns, const char *values, qint64 n)
    {
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                "INSERT INTO %1 (%2) SELECT %3 FROM n")
                     .arg(QLatin1String(table), QLatin1String(columns), QLatin1String(values)),
                 {n});
    }
    static void damage(const char *name)
    {
        ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QLatin1String(name)));
    }
};

// 600 recurring expenses of a 100-character text, each due on the 1st of this
// month: a read of them that breaks off books none of them and leaves every
// next month as it was. The check's read box and the posting's failure share
// one box, the posting's.
TEST_F(ReadBrokeOffTest, RecurringPostingBooksNothingFromPartOfTheRecurringEntries)
{
    fill("Teiki",
         "KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
         "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, JikaiNengetu, Sakujo",
         "1, 0, 4, 1, 100, 1, 2, 100, printf('%.100c', 'x'), 1, 202403, 0", 600);
    damage("Teiki");
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Teiki")));
    Platform::recordedMessages().clear();

    EXPECT_FALSE(App.CheckTeiki());
    App.DoRegular(0, QStringLiteral("毎月の記帳（20240305102030）"));
    EXPECT_EQ(count(QStringLiteral("VededData")), 0);
    // The rows of the first pages read as before; none moved on a month.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Teiki WHERE TeikiID <= 20 AND JikaiNengetu = 202403"))
                  .toLongLong(),
              20);
    EXPECT_EQ(shownThisTurn(), QStringList{QStringLiteral("毎月の記帳を実行できませんでした。")});
}

// 600 old-form entries (income on the debit side) of a 100-character memo:
// the correction, asked and answered, rewrites none of them when its read of
// them breaks off, and asks again at the next login.
TEST_F(ReadBrokeOffTest, MinusCorrectionRewritesNothingFromPartOfTheEntries)
{
    fill("VededData",
         "Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, KasikataKamokuID, "
         "KasikataKingaku, Naiyo, Memo2",
         "20200101, 3, 1, 1000, 1, 1, 1000, 'n', printf('%.100c', 'm')", 600);
    damage("VededData");
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("VededData")));
    Platform::recordedMessages().clear();
    Platform::scriptedQuestionAnswers() = {1};

    App.ConvMinusGyakuKanjo();
    EXPECT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE VededDataID <= 20 AND "
                                       "KarikataKanjo = 3 AND KarikataKingaku = 1000 AND Memo2 NOT LIKE '%調整%'"))
                  .toLongLong(),
              20);
    EXPECT_EQ(App.intMinusHoseiV2, 0);
    EXPECT_EQ(shownThisTurn(), readBox());
}

// The bulk re-derivation of the outstanding payments writes nothing when a
// read it needs breaks off: here the payment rows of a transaction (600 of
// them, as only a damaged or hand-edited file holds), one of which it would
// rewrite.
TEST_F(ReadBrokeOffTest, BulkRederivationWritesNothingWhenAReadBreaksOff)
{
    const qint64 id = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 1500, QStringLiteral("スーパー"));
    fill("SiharaiMisai", "VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, SiharaiKingaku, SiharaiSumi",
         "(SELECT MAX(VededDataID) FROM VededData), 99999999, 1, -1, 1500, 0", 599);
    ASSERT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai WHERE VededDataID = ?"), {id}).toLongLong(),
              600);
    setCardRule(1, 2, 15, 0, 10, 2);
    damage("SiharaiMisai");
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("SiharaiMisai")));
    const qint64 changes = bookValue(QStringLiteral("SELECT total_changes()")).toLongLong();
    Platform::recordedMessages().clear();

    SiharaiModule::SetMatometeSiharaiData(QStringLiteral("20240301"), QStringLiteral("99999999"), 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai WHERE SiharaiMisaiID <= 20 AND "
                                       "SiharaiHiduke = 99999999"))
                  .toLongLong(),
              20);
    // Said once as the run's failure, the read's words as its reason.
    const QStringList said = shownThisTurn();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.first(), QStringLiteral("支払未済データを一括更新できませんでした。何も変更していません。"));
}

// The movements of every item of a class, read from the debit side's index
// item by item: when that read breaks off part-way the result is no shorter
// list but a failure, said once by the read box.
TEST_F(ReadBrokeOffTest, ClassTotalsOfPartOfTheItemsAreAFailure)
{
    fill("VededData",
         "Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, KasikataKamokuID, "
         "KasikataKingaku, Naiyo",
         "20240301 + i % 28, 4, 100 + i % 300, 1000000 + i, 1, 1, 1000000 + i, 'n'", 3000);
    bool ok = false;
    ASSERT_EQ(PostingSums::GetKamokuBetuSyukei(4, QStringLiteral("20240101"), QStringLiteral("20241231"), &ok).size(),
              300);
    ASSERT_TRUE(ok);
    damage("VededData_KarikataSum");
    Platform::recordedMessages().clear();

    const QHash<qint64, qint64> sums =
        PostingSums::GetKamokuBetuSyukei(4, QStringLiteral("20240101"), QStringLiteral("20241231"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(sums.isEmpty());
    EXPECT_EQ(shownThisTurn(), readBox());
}

} // namespace

// The name check of an add or a modify reads the whole class: when that read
// breaks off, the name is not taken as free. Nothing is added or changed, and
// the look-up's own box is the one word said.
TEST_F(ReadBrokeOffTest, ANameThatCannotBeLookedUpIsNeitherAddedNorGiven)
{
    fill("Hiyo", "HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo",
         "i + 15, printf('%.100c', 'e') || i, 0, 0, i + 15, 0", 600);
    damage("Hiyo");
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Hiyo")));
    const qint64 changes = bookValue(QStringLiteral("SELECT total_changes()")).toLongLong();
    Platform::recordedMessages().clear();

    EXPECT_EQ(KanjoKamokuModule::TuikaHiyoKamoku(QStringLiteral("新しい費目"), 0, 0), 0);
    EXPECT_EQ(shownThisTurn(), QStringList{QStringLiteral(
                                   "「新しい費目」を記録できませんでした。データのファイルが壊れています（database "
                                   "disk image is malformed）")});
    EXPECT_FALSE(KanjoKamokuModule::SyuseiHiyoKamoku(1, QStringLiteral("別の名前"), 0, 0, 0));
    EXPECT_EQ(shownThisTurn(),
              QStringList{QStringLiteral("「別の名前」を記録できませんでした。データのファイルが壊れています（database "
                                         "disk image is malformed）")});
    EXPECT_EQ(bookValue(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
}
