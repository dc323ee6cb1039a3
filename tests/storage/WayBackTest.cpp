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

// The way out an open's box gives goes by why the open failed: a damaged file
// (or one that cannot be opened at all) is restored from a backup; a full
// disk, a file or folder that may not be written, or another program holding
// it wants that seen to.
TEST(WayOutTest, TheWayOutOfAFailedOpenFitsItsReason)
{
    const auto failure = [](int code) {
        return QSqlError(QStringLiteral("x"), QStringLiteral("x"), QSqlError::ConnectionError, QString::number(code));
    };
    const QString damaged = HanyoMessageModule::DamagedWayBack();
    const struct {
        int code;
        const char *says;
    } cases[] = {
        {11, nullptr},                     // SQLITE_CORRUPT
        {26, nullptr},                     // SQLITE_NOTADB
        {10, nullptr},                     // SQLITE_IOERR
        {266, nullptr},                    // SQLITE_IOERR_READ
        {13, "ディスクの空きを作って"},    // SQLITE_FULL
        {8, "読み書きできるか"},           // SQLITE_READONLY
        {1288, "読み書きできるか"},        // SQLITE_READONLY_DIRECTORY
        {3, "読み書きできるか"},           // SQLITE_PERM
        {14, nullptr},                     // SQLITE_CANTOPEN: gone, or something else in its place
        {5, "ほかのプログラムを終了して"}, // SQLITE_BUSY
    };
    for (const auto &c : cases) {
        const QString way = operationDB::WayOut(failure(c.code));
        if (!c.says)
            EXPECT_EQ(way, damaged) << c.code;
        else
            EXPECT_TRUE(way.contains(QString::fromUtf8(c.says)) && way != damaged) << c.code << " " << way.toStdString();
    }
}
