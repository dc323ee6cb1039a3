// The bulk replacement with another program reading the book across its
// commit: no row is replaced, one box names the replacement, the connection
// is out of its transaction, and the same replacement run again is stored
// and still there after the book is reopened.
#include <functional>

#include "FindEngineFixture.h"
#include "ui/search/TikanRequest.h"
#include "support/HeldCommit.h"

namespace {

// Four entries of May 2024 are stored and the bulk replacement is run on them from the search
// result window, once each for a description, an item and an account request. Each case hands
// HeldCommit::Sweep a command of lambdas: search and set the request, start the replacement, dump
// the table, close the windows. The search and replacement settings live in FM and outlast a case,
// so setUp resets both groups before filling them, and TearDown clears the replacement ones again.
class HeldCommitSearchSweep : public FindEngineTest {
protected:
    void SetUp() override
    {
        FindEngineTest::SetUp();
        // The sides chosen here fix the counts expected below. Kanjo 4 stands in the first, second
        // and fourth entry, so the item request stamps 3; kanjo 1 or 2 stands in all four, so the
        // account request stamps 4.
        entry(20240502, 4, 1, 1, 1, 1200, QStringLiteral("昼食"));
        entry(20240503, 1, 1, 4, 1, 200, QStringLiteral("返品"));
        entry(20240510, 1, 2, 3, 1, 250000, QStringLiteral("給料"));
        entry(20240514, 4, 1, 2, 1, 800, QStringLiteral("夕食"));
    }
    void TearDown() override
    {
        FM::ResetTikanProperties();
        FindEngineTest::TearDown();
    }
    static QString bookRows()
    {
        QStringList out;
        QSqlQuery q(operationDB::VededDB);
        // EXPECT_TRUE, because ASSERT_TRUE cannot be used in a function that returns a value. The
        // order by ID lets two dumps of an unchanged table compare equal as text.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                                          "KasikataKanjo, KasikataKamokuID, KarikataKingaku, Naiyo, Memo2 "
                                          "FROM VededData ORDER BY VededDataID")));
        while (q.next()) {
            QStringList c;
            for (int k = 0; k < 9; ++k)
                c << q.value(k).toString();
            out << c.join(u'|');
        }
        return out.join(u'\n');
    }
};

} // namespace

TEST_F(HeldCommitSearchSweep, TheBulkReplaceStoresEveryRowOrNone)
{
    const struct {
        const char *name;
        std::function<void()> request;
        int replaced; // rows the replacement stamps
    } cases[] = {
        {"description",
         [] {
             FM::BoolTikanNaiyo = true;
             FM::strTikanNaiyo = QStringLiteral("置換後");
         },
         4},
        {"item",
         [] {
             FM::BoolTikanHimoku = true;
             FM::intTikanHimoku = 2;
             FM::BoolTikanSyueki = false;
         },
         3},
        {"account",
         [] {
             FM::BoolTikanKouza = true;
             FM::intTikanKouza = 2;
             FM::BoolTikanSisan = true;
         },
         4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&c] {
            FM::ResetFindProperties();
            FM::BoolFindKikanKaisi = true;
            FM::strFindKikanKaisi = QStringLiteral("20240501");
            FM::BoolFindKikanSyuryo = true;
            FM::strFindKikanSyuryo = QStringLiteral("20240531");
            FM::BoolOnlySyusi = true;
            FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
            // Without this reset the item case would still carry the description request of the
            // case before it.
            FM::ResetTikanProperties();
            c.request();
        };
        cmd.run = [] {
            const QList<FindResultWindow *> ws = open<FindResultWindow>();
            ASSERT_EQ(ws.size(), 1);
            ws.first()->DoTikanSyusi();
        };
        cmd.result = [] { return bookRows(); };
        cmd.tearDown = [] { closeAll(); };
        cmd.failureWords = QStringLiteral("置換できませんでした。");
        HeldCommit::Summary s;
        EXPECT_TRUE(HeldCommit::Sweep(cmd, &s));
        // The stamp is counted in the dumped rows themselves, so a replacement that reported
        // success but wrote too few rows fails here.
        EXPECT_EQ(s.intactResult.count(QStringLiteral("置換実行（")), c.replaced) << s.intactResult.toStdString();
    }
}
