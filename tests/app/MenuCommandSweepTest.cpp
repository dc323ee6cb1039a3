// Menu commands of the main window with each of their reads failing once in
// turn, and the quit with its stores held off by another program reading the
// file: the due payment check opens the intact run's list or none; the quit
// stores the book's settings and the start settings whole or not at all,
// each said in one box.
#include <QSqlQuery>
#include <memory>

#include "BackupFixture.h"
#include "app/AppCommands.h"
#include "core/DateModule.h"
#include "core/SiharaiModule.h"
#include "platform/Clock.h"
#include "support/BookFixture.h"
#include "support/FailingReads.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"

namespace {

class DuePaymentSweepTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(23, 30))));
        App.MisaiCheckNisuu = 2;
        SiharaiModule::OpenWindowHook = [this](const SiharaiModule::WindowRequest &r) {
            opened << r.StrHiduke + u' ' + r.title;
        };
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        SiharaiModule::OpenWindowHook = nullptr;
        Platform::setClock(nullptr);
        App.MisaiCheckNisuu = 0;
        BookTest::TearDown();
    }
    QStringList opened;
};

// 支払日到来確認 with a payment due and one paid: the list of the due ones
// opens, or nothing does and the check says it could not be made. The check
// writes nothing (the day count lives in memory until the logout).
TEST_F(DuePaymentSweepTest, TheDueCheckOpensTheListOrSaysItCouldNotCheck)
{
    execBook(QStringLiteral("INSERT INTO SiharaiMisai (SiharaiMisaiID, VededDataID, SiharaiHiduke, HensaiHusaiID, "
                            "SiharaiSisanID, SiharaiKingaku, SiharaiSumi) VALUES (1, 1, 20240306, 1, 1, 1000, 0), "
                            "(2, 1, 20240304, 1, 1, 500, 1)"));
    ReadSweep::Command c;
    c.setUp = [this] { opened.clear(); };
    c.run = [] { AppCommands::_MSiharaiTourai_Action(); };
    c.result = [this] { return opened.join(u'\n'); };
    c.nothing = [] { return QString(); };
    c.failureWords = QStringLiteral("支払日確認を行えませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("20240307 "))) << s.intactResult.toStdString();
}

class QuitSweepTest : public BackupBookTest {
protected:
    void SetUp() override
    {
        BackupBookTest::SetUp();
        if (HasFatalFailure())
            return;
        appFile_ = dataPath(QStringLiteral("TomekariPrefs.sqlite"));
        operationDB::CloseAppDB();
        appBytes_ = fileBytes(appFile_);
        ASSERT_FALSE(appBytes_.isEmpty());
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        App.BooAtAppStart = false;
        BackupBookTest::TearDown();
    }
    // Rows of a table of a database file, read through a connection of
    // their own.
    static QString rows(const QString &file, const QString &sql)
    {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("quit_sweep_look"));
            db.setDatabaseName(file);
            if (!db.open())
                return QStringLiteral("unopened");
            QSqlQuery q(db);
            if (!q.exec(sql))
                out << QStringLiteral("unreadable");
            while (q.next())
                out << q.value(0).toString() + u'=' + q.value(1).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("quit_sweep_look"));
        return out.join(u'\n');
    }
    QString bookSettings() const
    {
        return rows(bookFile(), QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs ORDER BY PrefKey, rowid"));
    }
    QString startSettings() const
    {
        return rows(appFile_,
                    QStringLiteral("SELECT AppPrefKey, AppPrefValue FROM AppPrefs ORDER BY AppPrefKey, rowid"));
    }
    // The quit as 終了 runs it once the event loop has ended: the logout of
    // the open book, then the start settings. The book and the list of books
    // are as they were before each run; the settings in memory are the
    // user's changes.
    ReadSweep::Command quit()
    {
        ReadSweep::Command c;
        c.setUp = [this] {
            operationDB::CloseAppDB();
            QFile f(appFile_);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(appBytes_), appBytes_.size());
            f.close();
            // The start settings as loaded from the list put back: what
            // follows is this run's change.
            App.LoadAppPrefs();
            App.UserName = QStringLiteral("Kakeibo_0001");
            App.KakeiboName = QStringLiteral("家計簿");
            App.BooAtAppStart = false;
            App.AppPrefsUnread = false;
            App.AppKidouji = 1;
            App.AppKidouKakeiboID = 1;
            App.MisaiCheckNisuu = 7;
            DateModule::NowPagedate = DateValue(2024, 3, 4);
        };
        c.run = [] { App.Event_Close(); };
        c.tearDown = [] {
            App.MisaiCheckNisuu = 0;
            App.AppKidouji = 0;
            App.AppKidouKakeiboID = 0;
        };
        return c;
    }

    QString appFile_;
    QByteArray appBytes_;
};

// 終了 with each read of the book, then each read of the list of books,
// failing in turn; and with each file held by another reader across the
// store: each store is whole or not made, said once.
TEST_F(QuitSweepTest, TheQuitStoresEachSettingsWholeOrSaysItOnce)
{
    const struct {
        const char *name;
        bool book;
        const char *words;
        const char *holds;
    } cases[] = {
        {"the book's settings", true, "設定を保存できませんでした。", "MisaiCheckNisuu=7"},
        {"the start settings", false, "アプリケーションの設定を保存できませんでした。", "AppKidouKakeiboID=1"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c = quit();
        if (k.book)
            c.result = [this] { return bookSettings(); };
        else {
            c.result = [this] { return startSettings(); };
            c.failingFile = [this] { return appFile_; };
        }
        c.failureWords = QString::fromUtf8(k.words);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(k.holds))) << s.intactResult.toStdString();
        HeldCommit::Summary h;
        EXPECT_TRUE(HeldCommit::Sweep(c, &h));
    }
}

} // namespace
