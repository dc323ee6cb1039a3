// Two copies of the program on one book: a bulk replacement (置換) replaces
// each hit only while the book holds it as this copy's result list shows it.
// An entry the other copy changed, and the other copy's new entry that took a
// listed entry's id, are left byte for byte and named in the run's one box.
#include "FindEngineFixture.h"
#include "support/OtherCopy.h"
#include "ui/search/TikanRequest.h"

namespace {

class TikanTwoCopiesTest : public FindEngineTest {
protected:
    void TearDown() override
    {
        FM::ResetTikanProperties();
        FindEngineTest::TearDown();
    }
    static QString entryText(qint64 id)
    {
        return bookValue(QStringLiteral("SELECT Hiduke || '|' || KarikataKingaku || '|' || Naiyo || '|' || Memo2 "
                                        "FROM VededData WHERE VededDataID = ?"),
                         {id})
            .toString();
    }
};

TEST_F(TikanTwoCopiesTest, OnlyTheHitsStillAsListedAreReplaced)
{
    const qint64 lunch = entry(20240502, 4, 1, 1, 1, 1200, QStringLiteral("昼食"));
    const qint64 dinner = entry(20240514, 4, 1, 1, 1, 800, QStringLiteral("夕食"));
    const qint64 train = entry(20240520, 4, 2, 1, 1, 600, QStringLiteral("電車"));
    FM::BoolOnlySyusi = true;
    FM::BoolFindKikanKaisi = true;
    FM::strFindKikanKaisi = QStringLiteral("20240501");
    FM::BoolFindKikanSyuryo = true;
    FM::strFindKikanSyuryo = QStringLiteral("20240531");
    FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
    const QList<FindResultWindow *> ws = open<FindResultWindow>();
    ASSERT_EQ(ws.size(), 1);
    {
        // The other copy changes 昼食, deletes the newest entry and books B家賃,
        // which takes its id.
        OtherCopy other;
        ASSERT_TRUE(other.open());
        other.exec(QStringLiteral("UPDATE VededData SET Naiyo = 'B返品' WHERE VededDataID = ?"), {lunch});
        other.exec(QStringLiteral("DELETE FROM VededData WHERE VededDataID = ?"), {train});
        other.exec(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                  "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                                  "VALUES (20240601, 4, 3, 90000, 1, 1, 90000, 'B家賃', 1, '', '')"));
    }
    ASSERT_EQ(bookValue(QStringLiteral("SELECT VededDataID FROM VededData WHERE Naiyo = 'B家賃'")).toLongLong(), train);
    const QString lunchThen = entryText(lunch), rentThen = entryText(train);
    FM::ResetTikanProperties();
    FM::BoolTikanNaiyo = true;
    FM::strTikanNaiyo = QStringLiteral("外食");
    Platform::recordedMessages().clear();
    ws.first()->DoTikanSyusi();
    EXPECT_EQ(entryText(dinner), QStringLiteral("20240514|800|外食|置換実行（20240515103005）"));
    EXPECT_EQ(entryText(lunch), lunchThen);
    EXPECT_EQ(entryText(train), rentThen);
    EXPECT_EQ(shownMessages(),
              QStringList{
                  QStringLiteral("置換しました（1件）。ただし、2件は、一覧を表示した後にほかで（同じ家計簿を開いている"
                                 "別のプログラムなどで）変更・削除されていたため、置換していません。")});
}

} // namespace
