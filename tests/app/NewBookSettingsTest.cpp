// The first save of a new book's settings, with each of its reads failing
// once in turn: a key that cannot be read is no key that is unset, so the
// creation stamp and the password keys are never written over; the save is
// whole or not made, said once.
#include "AppFixture.h"

#include <memory>

#include "platform/Clock.h"
#include "support/ReadSweep.h"

namespace {

class NewBookSettingsTest : public AppTest {};

TEST_F(NewBookSettingsTest, TheFirstSaveWritesEveryKeyOrNoneAndNeverOverAStamp)
{
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(10, 30))));
    addBook(1, QStringLiteral("家計簿"), 1);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    // The stamp of the book's making is there; the filler is not yet.
    QSqlQuery(operationDB::VededDB).exec(QStringLiteral("UPDATE Prefs SET PrefValue = '20200101' WHERE PrefKey = 'SKD'"));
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
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("SKD=20200101")));
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("XoDiary=091")));
    Platform::setClock(nullptr);
}

} // namespace
