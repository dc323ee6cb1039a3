// Every box whose reason is a damaged file says the way back to the data
// after the reason, once, wherever the damage was met.
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "storage/operationDB.h"
#include "support/BrokenRead.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

namespace {

const QString kConnection = QStringLiteral("WayBackTest");

class WayBackTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        Platform::recordedMessages().clear();
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db_.setDatabaseName(QDir(root()).filePath(QStringLiteral("book.sqlite")));
        ASSERT_TRUE(db_.open());
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(operationDB::BookTableStatements().first())); // the entries table
        ASSERT_TRUE(q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO VededData (VededDataID, Hiduke, Naiyo) SELECT i, 20240101, printf('%.100c', 'x') FROM n")));
        ASSERT_TRUE(BrokenRead::DamageMiddle(db_, QStringLiteral("VededData")));
    }
    void TearDown() override
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
        Platform::recordedMessages().clear();
        TempDataFolderTest::TearDown();
    }
    // The failure of a read over the damaged entries.
    QSqlError damagedRead()
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Naiyo FROM VededData")));
        while (q.next()) {
        }
        EXPECT_TRUE(operationDB::ReadBrokeOff(q));
        return q.lastError();
    }
    QSqlDatabase db_;
};

// The read box of a loop that broke off, the tagged box of a listing, the
// box of a command: each says the way back once; a box that says it already
// and a box of another failure get none.
TEST_F(WayBackTest, EveryBoxOfADamagedFileSaysTheWayBackOnce)
{
    const QSqlError damaged = damagedRead();
    const QString reason = operationDB::ErrorText(damaged);
    ASSERT_TRUE(reason.startsWith(HanyoMessageModule::DamagedFileWords()));
    const QString way = HanyoMessageModule::DamagedWayBack();
    const struct {
        const char *box;
        std::function<void()> show;
        QString wayBack;
    } cases[] = {
        {"a loop that broke off",
         [&] {
             QSqlQuery q(db_);
             q.setForwardOnly(true);
             q.exec(QStringLiteral("SELECT Naiyo FROM VededData"));
             while (q.next()) {
             }
             operationDB::ReadToEnd(q);
         },
         way},
        {"a listing's tagged box", [&] { HanyoMessageModule::MsgHanyoBox(reason + QStringLiteral("/検索")); }, way},
        {"a command's box",
         [&] { HanyoMessageModule::CommandFailed(QStringLiteral("書き出せませんでした。"), reason); },
         way},
        {"a box that says it already",
         [&] { HanyoMessageModule::MsgHanyoBox(operationDB::OpenFailedMessage(reason, QStringLiteral("本"), damaged)); },
         QString()},
        {"another failure",
         [] { HanyoMessageModule::MsgHanyoBox(QStringLiteral("データのファイルがほかのプログラムに使われています（x）")); },
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        Platform::recordedMessages().clear();
        c.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(Platform::recordedMessages().size(), 1);
        EXPECT_EQ(Platform::recordedMessages()[0].wayBack, c.wayBack);
    }
}

} // namespace
