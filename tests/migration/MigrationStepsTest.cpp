// One old user folder converted into an open book: items, currencies,
// accounts, recurring entries, diary, transfers, household entries, opening
// balances and memo, and the problems reported on the way.
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "LegacyWriter.h"
#include "migration/LegacyPaths.h"
#include "migration/Migration.h"
#include "migration/RegularFileWriter.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/GraphColorModule.h"
#include "storage/operationDB.h"
#include "support/FailingReads.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

using namespace LegacyWriter;

namespace {

// Runs Migration::MigrateUser on a hand-made old user folder and lets a test compare the resulting
// book with expected rows. A test writes old files with file(), calls migrate(), then reads the
// open book through rows() and the reported lines through problems(). The password hook stores
// what it is given in passwords_ instead of protecting a book. The report and the password list
// outlive a single migrate() call, so a test that converts several users has to clear them between
// runs.
class MigrationStepsTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        old_ = root() + QStringLiteral("/old");
        // Points the migration at this test's own tree; TearDown replaces both paths with empty
        // strings so that they do not carry over into the next test.
        LegacyPaths::setOverride(old_, root() + QStringLiteral("/prefs"));
        App.ShokikaProperties();
        Platform::recordedMessages().clear();
        // Returning true tells the migration that the password was set. A test that needs the
        // failing case replaces this hook.
        hooks_.setPassword = [this](const QString &pw) {
            passwords_ << pw;
            return true;
        };
    }
    void TearDown() override
    {
        // migrate() leaves its book open for the queries, so it is closed here before the base
        // class tears down.
        operationDB::CloseKakeiboDB();
        LegacyPaths::setOverride(QString(), QString());
        TempDataFolderTest::TearDown();
    }
    // The path is relative to the user's folder: "prefs/Items" for the default user becomes
    // old/U/prefs/Items.
    void file(const QString &rel, const QByteArray &bytes, const QString &user = QStringLiteral("U"))
    {
        put(old_ + u'/' + user, rel, bytes);
    }

    // Converts an old user (by default "U") into a new book, in one
    // transaction; the book stays open.
    bool migrate(const QString &user = QStringLiteral("U"), const QString &book = QStringLiteral("Kakeibo_0001"))
    {
        // A test may convert several users in turn, and the book of the previous run is still open
        // at this point.
        operationDB::CloseKakeiboDB();
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        EXPECT_TRUE(operationDB::OpenKakeiboDB(book));
        // A fresh run drops whatever the previous user left in it, while report_ is shared by
        // pointer and keeps collecting.
        run_ = Migration::UserRun{};
        run_.user = user;
        // A fixed stamp lets tests compare the stored times, and the memo text that contains the
        // stamp, literally.
        run_.stamp = QStringLiteral("20240102030405");
        run_.hooks = &hooks_;
        run_.report = &report_;
        operationDB::VededDB.transaction();
        // The result is kept apart from the commit: the transaction is committed even when
        // MigrateUser returns false, so a caller must check the returned value before relying on
        // the rows.
        const bool ok = Migration::MigrateUser(run_);
        EXPECT_TRUE(operationDB::VededDB.commit());
        return ok;
    }
    // Gives one string per row with the columns joined by "|". SQL NULL becomes the word NULL, so
    // it can be told from an empty text: "a||NULL" is a text, an empty text and a null. A query
    // that fails is a test failure and gives an empty list.
    static QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(operationDB::VededDB);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << f.join(u'|');
        }
        return out;
    }
    // Flattens the report into one list in the report's own order, dropping the user names, so
    // tests can check the sequence of the lines as well as their wording.
    QStringList problems() const
    {
        QStringList out;
        for (const auto &[user, list] : report_.users())
            out += list;
        return out;
    }

    QString old_;
    Migration::Hooks hooks_;
    Migration::Report report_;
    Migration::UserRun run_;
    QStringList passwords_;
};

// Kind 0 goes to Syueki and kinds 1 and 5 go to Hiyo, each table numbering its own rows from 1.
// The nameless item takes no number: D follows B as 2. The nameless item and the two leftover
// bytes together give a single problem line.
TEST_F(MigrationStepsTest, ItemsCurrencyPasswordAndMemo)
{
    // The last two bytes are a kind with no name after it. Their length is passed explicitly
    // because a QByteArray built from a plain C string would end at the first zero byte.
    file(QStringLiteral("prefs/Items"), item(0, QStringLiteral("A")) + item(1, QStringLiteral("B")) +
                                            item(1, QString()) + item(0, QStringLiteral("C")) +
                                            item(5, QStringLiteral("D")) + QByteArray("\x00\x01", 2));
    // Field 35 is expected as Syosu and field 37 as the currency's name, which makes the row
    // "2|ドル|1|2" beside the built-in 円; the asset rows then all use currency 2.
    file(QStringLiteral("prefs/Prefs"), PrefsFile().set(35, {1}).setText(37, QStringLiteral("ドル")).bytes());
    // The leading byte is the length: 8 covers the six letters and the CR LF. The hook must
    // receive the six letters alone.
    file(QStringLiteral("Password"), QByteArray("\x08secret\r\n"));
    file(QStringLiteral("bank/bank prefs"), bankPrefs({QStringLiteral("銀行")}));
    ASSERT_TRUE(migrate());

    EXPECT_EQ(rows(QStringLiteral("SELECT SyuekiID, Kamoku, Junban, Sakujo FROM Syueki ORDER BY 1")),
              (QStringList{QStringLiteral("1|A|1|0"), QStringLiteral("2|C|2|0")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT HiyoID, Kamoku, Junban FROM Hiyo ORDER BY 1")),
              (QStringList{QStringLiteral("1|B|1"), QStringLiteral("2|D|2")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT TukaID, Tuka, Syosu, Junban FROM TukaKanri ORDER BY 1")),
              (QStringList{QStringLiteral("1|円|0|1"), QStringLiteral("2|ドル|1|2")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT TukaID FROM Sisan")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(passwords_, QStringList{QStringLiteral("secret")});
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("TukaTanni")).value, QStringLiteral("ドル"));
    // The value is not fixed by the input, so its length is all that is checked.
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("SKD")).value.size(), 8);
    EXPECT_FALSE(App.LookupPrefKobetu(QStringLiteral("BarColorR0")).value.isEmpty()); // the palette is stored
    // There is no Memo file here, yet the key must exist once with an empty value.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Prefs WHERE PrefKey = 'VededMemo' AND PrefValue = ''")),
              QStringList{QStringLiteral("1")});
    ASSERT_EQ(problems().size(), 1);
    EXPECT_TRUE(problems().first().startsWith(QStringLiteral("prefs/Items：")));
}

// The old files hold closing balances and the book needs opening ones, so the movements are taken
// back: opening = closing - debits + credits. The wallet (account -1) closes at 5000 and paid out
// 3000 + 5000, which gives 13000. The first bank gives 10000 - 3000 + 5000 = 12000, and the card
// gives -50000 - 10000 + 20000 = -40000.
TEST_F(MigrationStepsTest, AccountsKeepEverySlotAndTheOpeningBalancesMeetTheClosingOnes)
{
    file(QStringLiteral("prefs/Prefs"), PrefsFile().setText(97, QStringLiteral("がま口")).bytes());
    file(QStringLiteral("prefs/Items"), item(1, QStringLiteral("食費")));
    // The memo's line ends are bare CR, and the stored text must keep them unchanged.
    file(QStringLiteral("prefs/Memo"), sjis(QStringLiteral("一行目\r二行目\r")));
    file(QStringLiteral("bank/bank prefs"), bankPrefs({QStringLiteral("A銀行"), QStringLiteral("B銀行")}));
    file(QStringLiteral("bank/bank balance"), bankBalance(5000, {10000, 0}));
    file(QStringLiteral("bank/debt prefs"), debtPrefs({QStringLiteral("カード")}));
    file(QStringLiteral("bank/debt balance"), debtBalance({-50000}));
    // Bank (slot 0): debits 3000, credits 5000. Card (slot 10): debits 10000,
    // credits 20000.
    file(QStringLiteral("idoudata/2009/03/07"), transfer(-1, 0, 3000) + transfer(0, 10, 5000) + transfer(-1, 10, 5000));
    // Month and day stand without a leading zero here, unlike in the transfer's path; both
    // spellings must be accepted, or the card's opening balance would lack the 20000.
    file(QStringLiteral("kakeidata/2009/3/8"), household(10, QStringLiteral("外食"), QStringLiteral("食費"), -20000));
    ASSERT_TRUE(migrate());

    const QStringList assets = rows(QStringLiteral("SELECT SisanID, Kamoku, Junban, Sakujo, SaisyuZandaka, "
                                                   "KaisiZandaka FROM Sisan ORDER BY 1"));
    // The wallet and ten bank slots make 11 rows, named or not. A slot without a name is kept with
    // Sakujo 1, so IDs stay tied to account numbers: bank slot n is SisanID n + 2, and debt slot
    // n, counted from 10, is HusaiID n - 9.
    ASSERT_EQ(assets.size(), 11);
    EXPECT_EQ(assets[0], QStringLiteral("1|がま口|1|0|5000|13000"));
    EXPECT_EQ(assets[1], QStringLiteral("2|A銀行|2|0|10000|12000"));
    EXPECT_EQ(assets[2], QStringLiteral("3|B銀行|3|0|0|0"));
    EXPECT_EQ(assets[10], QStringLiteral("11||11|1|0|0"));
    const QStringList debts =
        rows(QStringLiteral("SELECT HusaiID, Kamoku, Sakujo, KaisiZandaka FROM Husai ORDER BY 1"));
    ASSERT_EQ(debts.size(), 10);
    EXPECT_EQ(debts[0], QStringLiteral("1|カード|0|-40000"));
    EXPECT_EQ(debts[9], QStringLiteral("10||1|0"));

    // The first row is the first transfer, wallet to bank: credit 1/1, debit 1/2. A transfer
    // carries the stamp in Memo2 and no Naiyo, and other tests use that Memo2 to tell transfers
    // from household entries.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Hiduke, KasikataKanjo, KasikataKamokuID, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKingaku, TukaID, TuikaNitiji, Memo1, Memo2, Naiyo "
                            "FROM VededData ORDER BY VededDataID LIMIT 1")),
        QStringList{QStringLiteral("20090307|1|1|1|2|3000|3000|1|20240102030405||データ移行（20240102030405）|NULL")});
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("VededMemo")).value, QStringLiteral("一行目\r二行目\r"));
    EXPECT_TRUE(problems().isEmpty()) << problems().join(u'\n').toStdString();
}

// The kind of the item and the sign of the amount decide the two sides. Kinds are 1 asset, 2 debt,
// 3 income and 4 expense. A positive amount debits the account and credits the item, a negative or
// zero one does the reverse, and the amount is stored without its sign. So 食費 at -800 gives 4/1
// against 1/1, and at +800 the two sides swap.
TEST_F(MigrationStepsTest, HouseholdEntriesFollowTheSideTable)
{
    file(QStringLiteral("prefs/Items"), item(1, QStringLiteral("食費")) + item(0, QStringLiteral("給料")) +
                                            item(0, QStringLiteral("両方")) + item(1, QStringLiteral("両方")));
    const QString none;
    // An unknown name is added by the sign of its first amount: 新 at 500 becomes income 3 and
    // stays income at -200, while 別 at 0 becomes expense 3. A blank name gets a placeholder item
    // of the matching kind. 両方 exists as both kinds and is taken as the expense, even with a
    // positive amount. The smallest qint32 has no positive counterpart in 32 bits, so its expected
    // 2147483648 needs a wider type.
    file(QStringLiteral("kakeidata/2009/03/07"),
         household(-1, QStringLiteral("昼"), QStringLiteral("食費"), -800) +
             household(-1, none, QStringLiteral("食費"), 800) + household(0, none, QStringLiteral("給料"), 1500) +
             household(0, none, QStringLiteral("給料"), -1000) + household(0, none, QStringLiteral("新"), 500) +
             household(0, none, QStringLiteral("新"), -200) + household(0, none, QStringLiteral("別"), 0) +
             household(12, none, QString(), 3000) + household(0, none, QString(), std::numeric_limits<qint32>::min()) +
             household(0, none, QStringLiteral("両方"), 10) + household(25, none, QStringLiteral("食費"), -1) +
             QByteArray("\x00\x01\x00", 3));
    ASSERT_TRUE(migrate());
    // Items: expense 1 食費, 2 両方, then added; income 1 給料, 2 両方, then added.
    const QStringList got = rows(QStringLiteral(
        "SELECT KarikataKanjo || '/' || KarikataKamokuID, KasikataKanjo || '/' || KasikataKamokuID, KarikataKingaku, "
        "KasikataKingaku FROM VededData ORDER BY VededDataID"));
    const QStringList expected = {
        QStringLiteral("4/1|1/1|800|800"),
        QStringLiteral("1/1|4/1|800|800"),
        QStringLiteral("1/2|3/1|1500|1500"),
        QStringLiteral("3/1|1/2|1000|1000"),
        QStringLiteral("1/2|3/3|500|500"),
        QStringLiteral("3/3|1/2|200|200"),
        QStringLiteral("4/3|1/2|0|0"),
        QStringLiteral("2/3|3/4|3000|3000"),
        QStringLiteral("4/4|1/2|2147483648|2147483648"),
        QStringLiteral("1/2|4/2|10|10"),
    };
    // Twelve pieces of input leave ten rows: account 25 does not exist, and the last three bytes
    // are too short for a record.
    EXPECT_EQ(got, expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kamoku FROM Syueki WHERE SyuekiID = 4")),
              QStringList{QStringLiteral("【空欄（収益）】")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Kamoku FROM Hiyo WHERE HiyoID = 4")),
              QStringList{QStringLiteral("【空欄（費用）】")});
    // Household entries leave both memo columns NULL, which sets them apart from transfers.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Hiduke, Memo1 IS NULL, Memo2 IS NULL FROM VededData")),
              QStringList{QStringLiteral("20090307|1|1")});
    const QStringList p = problems();
    // The blank names and the items added on the way are no problems; just the bad account and the
    // incomplete record are reported, in file order.
    ASSERT_EQ(p.size(), 2) << p.join(u'\n').toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("口座番号 25")));
    EXPECT_TRUE(p[1].startsWith(QStringLiteral("kakeidata/2009/03/07：最後の記録")));
}

// Days 25 and 28 stay as they are, while 29 and 31 are stored as 32. In these rows KessaiDoniti
// matches the last character of the schedule text and JikaiNengetu its first six characters read
// as a number: "20090401" gives 1 and 200904, "2009" gives 9 and 2009, and "abc" gives 0 for both.
// Sides and new items follow the same rule as household entries, so 新 is added as income by the 10
// and debited by the -7.
TEST_F(MigrationStepsTest, RecurringEntries)
{
    file(QStringLiteral("prefs/Items"), item(1, QStringLiteral("家賃")) + item(0, QStringLiteral("給料")));
    file(QStringLiteral("bank/regular"),
         regular(25, -1, QStringLiteral("X"), QStringLiteral("家賃"), -3000, QStringLiteral("20090401")) +
             regular(31, 12, QStringLiteral("Y"), QStringLiteral("給料"), 5000, QStringLiteral("20090502")) +
             regular(28, 0, QString(), QStringLiteral("新"), 10, QStringLiteral("abc")) +
             regular(29, 0, QString(), QStringLiteral("新"), -7, QStringLiteral("2009")) +
             regular(1, 25, QString(), QStringLiteral("家賃"), -1, QStringLiteral("20090401")));
    ASSERT_TRUE(migrate());
    EXPECT_EQ(rows(QStringLiteral("SELECT KessaiBi, KessaiDoniti, KarikataKanjo || '/' || KarikataKamokuID, "
                                  "KasikataKanjo || '/' || KasikataKamokuID, KarikataKingaku, KasikataKingaku, Naiyo, "
                                  "JikaiNengetu, TukaID, Sakujo FROM Teiki ORDER BY TeikiID")),
              (QStringList{
                  QStringLiteral("25|1|4/1|1/1|3000|3000|X|200904|NULL|0"),
                  QStringLiteral("32|2|2/3|3/1|5000|5000|Y|200905|NULL|0"),
                  QStringLiteral("28|0|1/2|3/2|10|10||0|NULL|0"),
                  QStringLiteral("32|9|3/2|1/2|7|7||2009|NULL|0"),
              }));
    // The fifth record names account 25 and must be dropped with a report, without costing the
    // four before it.
    ASSERT_EQ(problems().size(), 1);
    EXPECT_TRUE(problems().first().contains(QStringLiteral("口座番号 25")));
}

// A round trip: what SaveRegular writes must be readable by the migration. Account 3 comes back as
// asset 5, account 11 as debt 2, and day 30 as 32. 利息 is in no item list, so its positive amount
// adds it as income 1.
TEST_F(MigrationStepsTest, TheRecurringFileWriterFeedsTheRecurringStep)
{
    file(QStringLiteral("prefs/Items"), item(1, QStringLiteral("家賃")));
    const QList<LegacyFiles::RegularRecord> recs = {
        {27, 3, QStringLiteral("家賃払い"), QStringLiteral("家賃"), -80000, QStringLiteral("20240301")},
        {30, 11, QString(), QStringLiteral("利息"), 12, QStringLiteral("20240400")},
    };
    // An empty user name must be refused.
    EXPECT_FALSE(TeikiFile::SaveRegular(QString(), recs));
    ASSERT_TRUE(TeikiFile::SaveRegular(QStringLiteral("U"), recs));
    const QString path = old_ + QStringLiteral("/U/bank/regular");
    const QByteArray written = LegacyPaths::readFile(path).value_or(QByteArray());
    // No records: the file is left as it is.
    EXPECT_TRUE(TeikiFile::SaveRegular(QStringLiteral("U"), {}));
    // readFile returns an optional, and an empty optional never equals a byte array, so this also
    // fails if the file has vanished.
    EXPECT_EQ(LegacyPaths::readFile(path), written);
    ASSERT_TRUE(migrate());
    EXPECT_EQ(
        rows(QStringLiteral("SELECT KessaiBi, KessaiDoniti, KarikataKanjo || '/' || KarikataKamokuID, "
                            "KasikataKanjo || '/' || KasikataKamokuID, KarikataKingaku, Naiyo, JikaiNengetu "
                            "FROM Teiki ORDER BY TeikiID")),
        (QStringList{QStringLiteral("27|1|4/1|1/5|80000|家賃払い|202403"), QStringLiteral("32|0|2/2|3/1|12||202404")}));
}

// Sorts out what counts as a day: a name that is not a number gets one message, and a number that
// makes no valid date gets another. The empty file of 2009/02/10, the stray file among the month
// folders and the empty month folder give neither a row nor a message.
TEST_F(MigrationStepsTest, DayTreesValidateDatesAndReportWhatTheySkip)
{
    file(QStringLiteral("diary/2009/03/05"), sjis(QStringLiteral("晴れ\r")));
    // The same date as 03/05 in another spelling; the text of the first file must be the one kept.
    file(QStringLiteral("diary/2009/3/5"), sjis(QStringLiteral("二つ目")));
    file(QStringLiteral("diary/2009/04/31"), sjis(QStringLiteral("ない日")));
    file(QStringLiteral("diary/2009/02/10"), QByteArray());
    file(QStringLiteral("diary/2010/12/15.txt"), sjis(QStringLiteral("十五日")));
    for (const char *name : {"0", "32", "abc", ".DS_Store", "._15"})
        file(QStringLiteral("diary/2010/12/") + QLatin1String(name), QByteArray("x"));
    file(QStringLiteral("diary/2010/stray"), QByteArray("x"));
    file(QStringLiteral("diary/2011/13/01"), QByteArray("x"));
    // A folder with a valid day name: the name alone must not be enough to treat it as a day file.
    QDir().mkpath(old_ + QStringLiteral("/U/diary/2010/12/07"));
    QDir().mkpath(old_ + QStringLiteral("/U/diary/2012/01"));
    file(QStringLiteral("idoudata/2009/02/30"), transfer(-1, 0, 1));
    file(QStringLiteral("idoudata/2009/02/28"), transfer(-1, 0, 2));
    ASSERT_TRUE(migrate());
    EXPECT_EQ(rows(QStringLiteral("SELECT Hiduke, Nikki, TuikaNitiji, SyuseiNitiji FROM Diary ORDER BY 1")),
              QStringList{QStringLiteral("20090305|晴れ\r|20240102030405|20240102030405")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Hiduke, KarikataKingaku FROM VededData")),
              QStringList{QStringLiteral("20090228|2")});
    // The desktop's own files (.DS_Store, ._15) are passed over unsaid.
    const QString wrongDate = QStringLiteral("：日付が正しくないため移行しませんでした。");
    const QString noDay = QStringLiteral("：日付のファイルではないため移行しませんでした。");
    // The order matters. Within the diary, the duplicate 2009/3/5 comes after even the 2011 path,
    // so rejected names are listed ahead of duplicates found among the accepted files. The diary's
    // lines come before those of idoudata.
    EXPECT_EQ(problems(),
              (QStringList{
                  QStringLiteral("diary/2009/04/31") + wrongDate,
                  QStringLiteral("diary/2010/12/0") + wrongDate,
                  QStringLiteral("diary/2010/12/07：ファイルではないため移行しませんでした。"),
                  QStringLiteral("diary/2010/12/15.txt") + noDay,
                  QStringLiteral("diary/2010/12/32") + wrongDate,
                  QStringLiteral("diary/2010/12/abc") + noDay,
                  QStringLiteral("diary/2011/13/01") + wrongDate,
                  QStringLiteral("diary/2009/3/5：同じ日付のファイルがすでに移行されているため移行しませんでした。"),
                  QStringLiteral("idoudata/2009/02/30") + wrongDate,
              }));
}

// A day is read only from a file whose whole name is the day: a stale copy
// beside the day file ("07.tmp", "07~", ".07.swp", which sort before "7") is
// named and left, and the day file itself is carried, in every day tree.
TEST_F(MigrationStepsTest, StaleCopiesBesideADayFileAreNamedAndTheDayIsCarried)
{
    file(QStringLiteral("prefs/Items"), item(1, QStringLiteral("食費")));
    struct Tree {
        QString name;
        std::function<QByteArray(qint32)> bytes;
        QString query;
    };
    // Transfers and household entries share the table VededData, so the queries separate them by
    // Memo2, which transfers fill and household entries leave NULL. The list follows the order in
    // which the trees are reported.
    const QList<Tree> trees = {
        {QStringLiteral("diary"), [](qint32 a) { return sjis(QString::number(a)); },
         QStringLiteral("SELECT Hiduke, Nikki FROM Diary")},
        {QStringLiteral("idoudata"), [](qint32 a) { return transfer(-1, 0, a); },
         QStringLiteral("SELECT Hiduke, KarikataKingaku FROM VededData WHERE Memo2 IS NOT NULL")},
        {QStringLiteral("kakeidata"), [](qint32 a) { return household(-1, QString(), QStringLiteral("食費"), -a); },
         QStringLiteral("SELECT Hiduke, KarikataKingaku FROM VededData WHERE Memo2 IS NULL")},
    };
    const char *const stale[] = {"07.tmp", "07~", ".07.swp"};
    for (const Tree &t : trees) {
        // The real day file holds 700 and the stale copies 999, so a copy read by mistake shows up
        // in the amount.
        file(t.name + QStringLiteral("/2009/03/7"), t.bytes(700));
        for (const char *name : stale)
            file(t.name + QStringLiteral("/2009/03/") + QLatin1String(name), t.bytes(999));
    }
    ASSERT_TRUE(migrate());
    QStringList want;
    for (const Tree &t : trees) {
        EXPECT_EQ(rows(t.query), QStringList{QStringLiteral("20090307|700")}) << t.name.toStdString();
        // The names are listed in sorted order here, not in the order they were written: "." sorts
        // before "0", and "07." before "07~". Unlike .DS_Store, the dot file .07.swp must be
        // reported.
        for (const char *name : {".07.swp", "07.tmp", "07~"})
            want << t.name + QStringLiteral("/2009/03/") + QLatin1String(name) +
                        QStringLiteral("：日付のファイルではないため移行しませんでした。");
    }
    EXPECT_EQ(problems(), want);
}

// A diary or memo file that ends inside a two-byte character keeps the text
// before it, and the summary names the file; a last byte that only looks
// like a lead byte (亜 is 88 9F) is the end of a whole character.
TEST_F(MigrationStepsTest, ADiaryOrMemoCutInsideACharacterKeepsWhatReadsAndIsNamed)
{
    // 0x90 and 0x82 each open a two-byte CP932 character whose second byte is absent here.
    file(QStringLiteral("diary/2009/03/07"), sjis(QStringLiteral("晴れ")) + "\x90");
    // The second byte of 亜, 9F, is itself in the range of lead bytes, so looking at the last byte
    // alone would wrongly call this file cut; the characters have to be followed from the start.
    file(QStringLiteral("diary/2009/03/08"), sjis(QStringLiteral("亜")));
    // Nothing readable is left of this file, so it gives no diary row but is still named in the
    // problems.
    file(QStringLiteral("diary/2009/03/09"), QByteArray("\x82"));
    file(QStringLiteral("prefs/Memo"), sjis(QStringLiteral("メモ")) + "\x82");
    ASSERT_TRUE(migrate());
    EXPECT_EQ(rows(QStringLiteral("SELECT Hiduke, Nikki FROM Diary ORDER BY 1")),
              (QStringList{QStringLiteral("20090307|晴れ"), QStringLiteral("20090308|亜")}));
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("VededMemo")).value, QStringLiteral("メモ"));
    const QString cut = QStringLiteral("：最後の文字が途中で切れているため、その文字は移行しませんでした。");
    EXPECT_EQ(problems(), (QStringList{QStringLiteral("diary/2009/03/07") + cut,
                                       QStringLiteral("diary/2009/03/09") + cut, QStringLiteral("prefs/Memo") + cut}));
}

// The old password protects the new book whenever there is one to set;
// otherwise the summary says the book has none, and it never shows the
// password itself.
TEST_F(MigrationStepsTest, APasswordThatCannotBeSetIsReportedWithoutShowingIt)
{
    bool hashWorks = true;
    // Captures by reference, so changing hashWorks in the loop changes the hook's answer for the
    // next case.
    hooks_.setPassword = [&](const QString &pw) {
        passwords_ << pw;
        return hashWorks;
    };
    const QString none = QStringLiteral("この家計簿はパスワードなしで移行しました。");
    const QString cut = QStringLiteral("Password：パスワードを一部読み取れなかったため、") + none +
                        QStringLiteral("「一般設定」の「基本」でパスワードを設定してください。");
    struct Case {
        const char *user;
        QByteArray bytes; // empty: a folder named Password
        bool hashWorks;
        QStringList passed;
        QStringList problems;
    };
    // The first byte states the length and the rest is compared with it. "\x02\r\n" is complete
    // but empty once its line end is removed, whereas "\x0a\r\n" promises ten bytes and holds two,
    // so it counts as cut. An empty passed list means the hook must not be called at all. The
    // single zero byte needs its explicit length, or the array would be empty and be taken for the
    // folder case.
    const std::vector<Case> cases = {
        {"plain", QByteArray("\x06secret"), true, {QStringLiteral("secret")}, {}},
        {"nothing", QByteArray("\x00", 1), true, {}, {QStringLiteral("Password：パスワードが空のため、") + none}},
        {"line ends", QByteArray("\x02\r\n"), true, {}, {QStringLiteral("Password：パスワードが空のため、") + none}},
        // A password cut short, or cut inside a character, is no password
        // the user set: the book is left open and the summary says how to
        // guard it again.
        {"cut short", QByteArray("\x06pw9"), true, {}, {cut}},
        {"cut in a character", QByteArray("\x03pw\x88"), true, {}, {cut}},
        {"cut to nothing", QByteArray("\x0a\r\n"), true, {}, {cut}},
        {"hash fails",
         QByteArray("\x06secret"),
         false,
         {QStringLiteral("secret")},
         {QStringLiteral("Password：パスワードを設定できなかったため、") + none}},
        {"unreadable", QByteArray(), true, {}, {QStringLiteral("Password：ファイルを読み込めませんでした。") + none}},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString user = QString::fromLatin1(c.user);
        // Creating Password/x makes Password a folder, which exists but cannot be read as a file.
        if (c.bytes.isEmpty())
            QDir().mkpath(old_ + u'/' + user + QStringLiteral("/Password/x"));
        else
            file(QStringLiteral("Password"), c.bytes, user);
        // The report and the passwords of the previous case would otherwise be counted in this
        // one.
        report_ = Migration::Report{};
        passwords_.clear();
        hashWorks = c.hashWorks;
        // The growing number gives each case a new book: Kakeibo_0001, Kakeibo_0002 and so on.
        ASSERT_TRUE(migrate(user, QStringLiteral("Kakeibo_%1").arg(++n, 4, 10, QLatin1Char('0')))) << c.user;
        EXPECT_EQ(passwords_, c.passed) << c.user;
        EXPECT_EQ(problems(), c.problems) << c.user;
        EXPECT_FALSE(report_.summary().contains(QStringLiteral("secret"))) << c.user;
    }
}

// A date has one day file in each tree: a second file of a date already
// migrated ("5" beside "05", or 3/05 beside 03/05) is reported and skipped;
// a file that gave nothing to migrate takes no date.
TEST_F(MigrationStepsTest, ASecondDayFileOfOneDateIsReportedAndSkippedInTheTransferAndHouseholdTrees)
{
    file(QStringLiteral("prefs/Items"), item(1, QStringLiteral("食費")));
    struct Tree {
        QString name;
        std::function<QByteArray(qint32)> record;
    };
    const QList<Tree> trees = {
        {QStringLiteral("idoudata"), [](qint32 a) { return transfer(-1, 0, a); }},
        {QStringLiteral("kakeidata"), [](qint32 a) { return household(-1, QString(), QStringLiteral("食費"), -a); }},
    };
    for (const Tree &t : trees) {
        // Two records in one file share its date and must both be kept; the rule is one file per
        // date, not one record.
        file(t.name + QStringLiteral("/2009/03/05"), t.record(100) + t.record(200));
        // The amounts 901 and 902 belong to the skipped files, so either of them among the rows
        // would show which duplicate got through.
        file(t.name + QStringLiteral("/2009/03/5"), t.record(901));
        file(t.name + QStringLiteral("/2009/3/05"), t.record(902));
        // The empty 06 is met before 6. If it claimed the date, the 300 would be lost.
        file(t.name + QStringLiteral("/2009/03/06"), QByteArray());
        file(t.name + QStringLiteral("/2009/03/6"), t.record(300));
    }
    ASSERT_TRUE(migrate());
    const QStringList day = {QStringLiteral("20090305|100"), QStringLiteral("20090305|200"),
                             QStringLiteral("20090306|300")};
    // Both trees use the same dates and both must arrive in full, so a date taken in idoudata must
    // not block it in kakeidata. Transfers come first in the book.
    EXPECT_EQ(rows(QStringLiteral("SELECT Hiduke, KarikataKingaku FROM VededData ORDER BY VededDataID")), day + day);
    EXPECT_EQ(
        problems(),
        (QStringList{
            QStringLiteral("idoudata/2009/03/5：同じ日付のファイルがすでに移行されているため移行しませんでした。"),
            QStringLiteral("idoudata/2009/3/05：同じ日付のファイルがすでに移行されているため移行しませんでした。"),
            QStringLiteral("kakeidata/2009/03/5：同じ日付のファイルがすでに移行されているため移行しませんでした。"),
            QStringLiteral("kakeidata/2009/3/05：同じ日付のファイルがすでに移行されているため移行しませんでした。"),
        }));
}

// The colour file: read when it can be, the default palette when it is
// missing (silently) or cannot be read (reported).
TEST_F(MigrationStepsTest, GraphColoursFromTheFileOrTheDefaultsWithUnreadableFilesReported)
{
    // The palette is global, so the default colour is read from it before a migration can change
    // it.
    GraphColorModule::makeDefaultGraphColors(QString());
    const QColor defaultFirst = GraphColorModule::BarColor[0];
    const QColor earlierUser(1, 2, 3);
    // If the two colours were equal, the test could not tell a reset palette from one left over.
    ASSERT_NE(defaultFirst, earlierUser);
    struct Case {
        const char *user;
        std::function<void(const QString &user)> make;
        QColor first;
        QStringList problems;
    };
    const std::vector<Case> cases = {
        {"missing", [](const QString &) {}, defaultFirst, {}},
        {"readable",
         [this](const QString &u) { file(QStringLiteral("prefs/gcolor"), "9,8,7\n", u); },
         QColor(9, 8, 7),
         {}},
        // A folder where the file should be: it exists but cannot be read.
        {"folder",
         [this](const QString &u) { QDir().mkpath(old_ + u'/' + u + QStringLiteral("/prefs/gcolor/x")); },
         defaultFirst,
         {QStringLiteral("prefs/gcolor：ファイルを読み込めませんでした。グラフの色は既定の色にしました。")}},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString user = QString::fromLatin1(c.user);
        // The user's folder must exist even in the "missing" case, where just the colour file is
        // absent.
        QDir().mkpath(old_ + u'/' + user);
        c.make(user);
        report_ = Migration::Report{};
        // Stands for the palette left by a user converted earlier. A run that finds no usable
        // colour file must replace it with the default rather than pass it on to this book.
        GraphColorModule::BarColor[0] = earlierUser;
        ASSERT_TRUE(migrate(user, QStringLiteral("Kakeibo_%1").arg(++n, 4, 10, QLatin1Char('0')))) << c.user;
        EXPECT_EQ(GraphColorModule::BarColor[0], c.first) << c.user;
        // The book stores the palette the user ended up with.
        EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("BarColorR0")).value, QString::number(c.first.red())) << c.user;
        EXPECT_EQ(problems(), c.problems) << c.user;
    }
}

TEST_F(MigrationStepsTest, AnEmptyUserFolderStillGetsItsWalletAndSlots)
{
    QDir().mkpath(old_ + QStringLiteral("/U"));
    ASSERT_TRUE(migrate());
    // SQLite yields 1 for a true comparison, so the sum counts the rows with Sakujo 0: of the 11
    // asset slots just the wallet is in use, under its default name 財布.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), SUM(Sakujo = 0) FROM Sisan")), QStringList{QStringLiteral("11|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Kamoku FROM Sisan WHERE SisanID = 1")), QStringList{QStringLiteral("財布")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Husai")), QStringList{QStringLiteral("10")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TukaKanri")), QStringList{QStringLiteral("1")});
    // Without a Password file the hook is not called and nothing is reported, unlike with a file
    // that holds an empty password.
    EXPECT_TRUE(passwords_.isEmpty());
    EXPECT_TRUE(problems().isEmpty());
}

} // namespace

namespace {

// The household step with each read of the new book failing once in turn: a
// name whose look-up failed is no missing item, so the run either fails
// whole or ends as the intact run does, never with a second item of a name.
TEST_F(MigrationStepsTest, AnItemLookUpThatFailsFailsTheRunAndMakesNoSecondItem)
{
    file(QStringLiteral("prefs/Items"), item(1, QStringLiteral("食費")) + item(0, QStringLiteral("給料")));
    // 食費 is looked up for two records. If a failed look-up passed for a missing name, a second 食費
    // would be added.
    file(QStringLiteral("kakeidata/2009/03/07"), household(-1, QStringLiteral("昼"), QStringLiteral("食費"), -800) +
                                                     household(0, QString(), QStringLiteral("給料"), 1500) +
                                                     household(0, QString(), QStringLiteral("食費"), -300));
    // The letters h and s keep the two tables apart, so a name may stand once in each without
    // counting as a duplicate.
    const QString items = QStringLiteral("SELECT 'h', Kamoku FROM Hiyo UNION ALL SELECT 's', Kamoku FROM Syueki "
                                         "ORDER BY 1, 2");
    const QString entries = QStringLiteral("SELECT KarikataKanjo, KarikataKamokuID, KasikataKanjo, "
                                           "KasikataKamokuID, KarikataKingaku FROM VededData ORDER BY 1, 2, 3, 4, 5");
    // Converts the user into a new book with its nth read failing.
    const auto once = [&](long long failAt, bool &ok) {
        operationDB::CloseKakeiboDB();
        // Each run needs a new book; rows left by the one before would hide or fake a duplicate.
        QDir(QDir(TomekariApp::GetTomekariFolder()).filePath(QStringLiteral("Kakeibo_0001"))).removeRecursively();
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        EXPECT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        App.ShokikaProperties();
        // Armed after the book is open, so the count covers the reads of the migration and not
        // those of opening it.
        EXPECT_TRUE(FailingReads::Arm(failAt));
        run_ = Migration::UserRun{};
        run_.user = QStringLiteral("U");
        run_.stamp = QStringLiteral("20240102030405");
        run_.hooks = &hooks_;
        run_.report = &report_;
        operationDB::VededDB.transaction();
        ok = Migration::MigrateUser(run_);
        // The count is taken before Disarm and before the commit, so it covers MigrateUser alone.
        const long long reads = FailingReads::Reads();
        FailingReads::Disarm();
        // Unlike migrate(), a failed run is rolled back here, so the checks afterwards see what a
        // caller that gives up would leave behind.
        if (ok)
            ok = operationDB::VededDB.commit();
        else
            operationDB::VededDB.rollback();
        return reads;
    };
    FailingReads::Guard sound;
    bool ok = false;
    // With a limit that is never reached no read fails; this run supplies the number of reads and
    // the intact result for comparison.
    const long long reads = once(std::numeric_limits<long long>::max(), ok);
    ASSERT_TRUE(ok);
    const QStringList intactItems = rows(items), intactEntries = rows(entries);
    ASSERT_EQ(intactEntries.size(), 3);
    // With no reads counted, the loop below would check nothing and still pass.
    ASSERT_GT(reads, 0);
    for (long long n = 1; n <= reads; ++n) {
        once(n, ok);
        const QStringList got = rows(items);
        // Turning the list into a set merges equal entries, so the sizes differ exactly when an
        // item occurs twice. This is checked for failed runs as well.
        EXPECT_EQ(QSet<QString>(got.begin(), got.end()).size(), got.size())
            << "read " << n << ": " << got.join(u',').toStdString();
        // A run that reports success despite the failed read must match the intact one in
        // accounts, item IDs and amounts.
        if (ok)
            EXPECT_EQ(rows(entries), intactEntries) << "read " << n;
    }
}

} // namespace
