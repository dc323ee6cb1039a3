// The list of a recurring-posting run, through the search engine, on a disk
// that fails a read after the run was kept.
#include "FindEngineFixture.h"
#include "support/FailingReads.h"

namespace {

class RegularBatchListingTest : public FindEngineTest {
protected:
    void TearDown() override
    {
        FailingReads::Disarm();
        PostingHooks::ShowRegularBatch = nullptr;
        FindEngineTest::TearDown();
    }
};

} // namespace

// 600 entries due on days 1 to 15 of May are booked and moved on; the search
// that would list them meets a failed read. The user learns that the posting
// was kept, how many entries and from which day to which, and that its list
// could not be shown, so that nothing is typed in again by hand.
TEST_F(RegularBatchListingTest, APostingKeptIsSaidWhenItsListCannotBeRead)
{
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                            "INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                            "JikaiNengetu, Sakujo) SELECT 1 + i % 15, 0, 4, 1, 100, 1, 2, 100, 'x', 1, 202405, 0 "
                            "FROM n"));
    ASSERT_TRUE(PostingHooks::ShowRegularBatch);
    const auto listing = PostingHooks::ShowRegularBatch;
    PostingHooks::ShowRegularBatch = [listing](const QString &stamp, const QString &label) {
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toLongLong(), 600);
        EXPECT_TRUE(FailingReads::Arm(1));
        return listing(stamp, label);
    };
    Platform::recordedMessages().clear();

    App.DoRegular(0, QStringLiteral("毎月の記帳（20240515103005）"));
    EXPECT_EQ(FailingReads::Failed(), 1);
    FailingReads::Disarm();

    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Memo2 = '毎月の記帳（20240515103005）'"))
                  .toLongLong(),
              600);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Teiki WHERE JikaiNengetu = 202406")).toLongLong(), 600);
    EXPECT_TRUE(open<FindResultWindow>().isEmpty());
    const QStringList shown = shownThisTurn();
    const QStringList kept = shown.filter(QStringLiteral("毎月の記帳で600件を記帳しました"));
    ASSERT_EQ(kept.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(kept.first().contains(QStringLiteral("2024年5月1日〜2024年5月15日"))) << kept.first().toStdString();
    EXPECT_TRUE(kept.first().contains(QStringLiteral("一覧は、データを読み込めなかったため表示できませんでした")))
        << kept.first().toStdString();
}
