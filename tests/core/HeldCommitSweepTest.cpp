// The login's recurring posting with another program reading the book across
// its commit: nothing is booked and no entry moves on, one box names the
// posting, the connection is out of its transaction, and the posting run
// again books every due entry, still there after the book is reopened.
#include <QSqlQuery>

#include "core/PostingFixture.h"
#include "core/PostingHooks.h"
#include "platform/Messages.h"
#include "support/HeldCommit.h"

namespace {

class HeldCommitTeikiSweep : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        PostingHooks::ShowRegularBatch = [this](const QString &, const QString &) {
            listings << QStringLiteral("shown");
            return true;
        };
    }
    void TearDown() override
    {
        PostingHooks::ShowRegularBatch = nullptr;
        PostingTest::TearDown();
    }
    static void addTeiki(qint64 kessaiBi, qint64 jikai, qint64 amount, const QString &naiyo)
    {
        execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                                "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                                "JikaiNengetu, Sakujo) VALUES (?, 0, 4, 1, ?, 1, 2, ?, ?, 1, ?, 0)"),
                 {kessaiBi, amount, amount, naiyo, jikai});
    }

    QStringList listings;
};

TEST_F(HeldCommitTeikiSweep, TheLoginsPostingBooksEveryDueEntryOrNone)
{
    setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
    addTeiki(10, 202404, 100, QStringLiteral("家賃"));
    addTeiki(25, 202405, 200, QStringLiteral("保険"));
    addTeiki(1, 202405, 300, QStringLiteral("通信"));
    ReadSweep::Command c;
    c.setUp = [this] {
        listings.clear();
        Platform::scriptedQuestionAnswers() = {1};
    };
    c.run = [] { App.OfferRegular(); };
    c.result = [this] {
        QStringList rows;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT Hiduke, KarikataKingaku, Memo1 FROM VededData ORDER BY VededDataID"));
        while (q.next())
            rows << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        q.exec(QStringLiteral("SELECT TeikiID || ':' || JikaiNengetu FROM Teiki ORDER BY TeikiID"));
        while (q.next())
            rows << q.value(0).toString();
        return rows.join(u';') + u'#' + listings.join(u',');
    };
    c.tearDown = [] {
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedQuestions().clear();
    };
    c.failureWords = QStringLiteral("毎月の記帳");
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(c, &s));
    // April's rent and May's, and May's phone: three bookings, one listing.
    EXPECT_EQ(s.intactResult.count(QStringLiteral("|定期処理（")), 3) << s.intactResult.toStdString();
    EXPECT_TRUE(s.intactResult.endsWith(QStringLiteral("#shown"))) << s.intactResult.toStdString();
}

} // namespace
