// The first save of a new book's settings with another program reading the
// book across its commit: no key is written, one box says the settings were
// not saved, the connection is out of its transaction, and the save run
// again writes every key, still there after the book is reopened.
#include "AppFixture.h"

#include <memory>

#include "platform/Clock.h"
#include "support/HeldCommit.h"

namespace {

class HeldCommitAppSweep : public AppTest {
protected:
    void TearDown() override
    {
        Platform::setClock(nullptr);
        AppTest::TearDown();
    }
};

TEST_F(HeldCommitAppSweep, TheNewBooksFirstSaveWritesEveryKeyOrNone)
{
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(10, 30))));
    addBook(1, QStringLiteral("家計簿"), 1);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    QSqlQuery(operationDB::VededDB)
        .exec(QStringLiteral("UPDATE Prefs SET PrefValue = '20200101' WHERE PrefKey = 'SKD'"));
    QSqlQuery(operationDB::VededDB).exec(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'XoDiary'"));
    ReadSweep::Command c;
    c.setUp = [] { App.BooSakuseiTablePref = true; };
    c.run = [] { App.SavePrefFile(); };
    c.result = [] {
        QStringList rows;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs ORDER BY PrefKey, ID"));
        while (q.next())
            rows << q.value(0).toString() + u'=' + q.value(1).toString();
        return rows.join(u'\n');
    };
    c.tearDown = [] { App.BooSakuseiTablePref = false; };
    c.failureWords = TomekariApp::PrefSave::BookFailedMessage();
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(c, &s));
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("SKD=20200101")));
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("XoDiary=091")));
}

} // namespace
