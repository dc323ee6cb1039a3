// Amounts at the edges of the 64-bit range, texts that must come back as
// stored, and sums that a locked or damaged book cannot give.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <functional>
#include <limits>

#include "PostingFixture.h"
#include "core/PostingSums.h"
#include "platform/Messages.h"
#include "storage/App.h"

namespace {

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

TEST(AmountLimits, JoinAndArithmeticNeverWrapOrRound)
{
    // Positive input never comes back negative, whatever its size.
    const struct {
        const char *main, *sub;
    } huge[] = {{"92233720368547758", "08"},
                {"99999999999999999999", "99"},
                {"92233720368547758", "07"},
                {"1", "99999999999999999999"}};
    for (const auto &c : huge) {
        const qint64 v = TomekariApp::GetGakuAndHojo(QString::fromLatin1(c.main), QString::fromLatin1(c.sub));
        EXPECT_GT(v, 0) << c.main << "/" << c.sub;
        EXPECT_FALSE(TomekariApp::KingakuHaniNai(v)) << c.main << "/" << c.sub;
    }
    EXPECT_LT(TomekariApp::GetGakuAndHojo(QStringLiteral("-99999999999999999999"), QStringLiteral("99")), 0);

    // Whole numbers are computed exactly, beyond the 53 bits of a double.
    EXPECT_EQ(TomekariApp::ToHankaku(QStringLiteral("9007199254740993+0")), 9007199254740993);
    EXPECT_EQ(TomekariApp::ToHankaku(QStringLiteral("9007199254740993-1")), 9007199254740992);
    EXPECT_EQ(TomekariApp::ToHankaku(QStringLiteral("3*3002399751580331")), 9007199254740993);
    // Beyond the range a step saturates with the right sign.
    EXPECT_EQ(TomekariApp::ToHankaku(QStringLiteral("9223372036854775807+1")), kMax);
    EXPECT_EQ(TomekariApp::ToHankaku(QStringLiteral("-9223372036854775807-10")), kMin);
    EXPECT_EQ(TomekariApp::ToHankaku(QStringLiteral("-9223372036854775808/-1")), kMax);
    EXPECT_EQ(TomekariApp::ToHankaku(QStringLiteral("4611686018427387904*-4")), kMin);

    // The range of the book.
    EXPECT_TRUE(TomekariApp::KingakuHaniNai(999'999'999'999'999));
    EXPECT_TRUE(TomekariApp::KingakuHaniNai(-999'999'999'999'999));
    EXPECT_FALSE(TomekariApp::KingakuHaniNai(1'000'000'000'000'000));
    EXPECT_FALSE(TomekariApp::KingakuHaniNai(-1'000'000'000'000'000));
    EXPECT_FALSE(TomekariApp::KingakuHaniNai(kMin));

    // Sort keys of any stored amount keep their order.
    EXPECT_EQ(TomekariApp::ConvNumForDecSort(kMax, true), QStringLiteral("9223372037954775807"));
    EXPECT_EQ(TomekariApp::ConvNumForDecSort(kMin, false), QStringLiteral("9223372037954775808"));
    EXPECT_EQ(TomekariApp::ConvNumForDecSort(kMin, true), QStringLiteral("-9223372035754775808"));
}

using HardeningBookTest = PostingTest;

TEST_F(HardeningBookTest, TextsComeBackExactlyAsTyped)
{
    const QString fffd(QChar(QChar::ReplacementCharacter));
    const struct {
        QString typed, stored;
    } cases[] = {
        {QString(QChar(0xFEFF)) + QStringLiteral("abc"), QString(QChar(0xFEFF)) + QStringLiteral("abc")},
        {QString(QChar(0xFEFF)) + QChar(0xFEFF) + QStringLiteral("x"), QString(QChar(0xFEFF)) + QChar(0xFEFF) + u'x'},
        {QStringLiteral("a") + QChar(0xFEFF), QStringLiteral("a") + QChar(0xFEFF)},
        {QStringLiteral("絵文字 ") + QString::fromUcs4(U"\U0001F600"),
         QStringLiteral("絵文字 ") + QString::fromUcs4(U"\U0001F600")},
        {QString(), QStringLiteral("")},
        // Never byte-swapped: the noncharacter becomes U+FFFD, as SQLite
        // reads it anyway.
        {QString(QChar(0xFFFE)) + QStringLiteral("abc"), fffd + QStringLiteral("abc")},
        {QString(QChar(0xFFFE)) + QChar(0xFFFE), fffd + fffd},
        // A lone surrogate becomes U+FFFD and never takes the next character.
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("bc") + QChar(0xDC00),
         QStringLiteral("a") + fffd + QStringLiteral("bc") + fffd},
    };
    for (const auto &c : cases) {
        const qint64 id = book(DateValue(2024, 3, 1), 4, 1, 1, 1, 100, c.typed);
        EXPECT_EQ(bookValue(QStringLiteral("SELECT Naiyo FROM VededData WHERE VededDataID = ?"), {id}).toString(),
                  c.stored)
            << c.typed.toStdString();
        // Settings take the same path.
        App.SavePrefKobetu(QStringLiteral("testkey"), c.typed);
        EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("testkey")).value, c.stored) << c.typed.toStdString();
    }
}

TEST_F(HardeningBookTest, ASumThatCannotBeReadIsReportedNeverZero)
{
    book(DateValue(2024, 3, 1), 1, 1, 3, 1, 777);
    bool ok = false;
    EXPECT_EQ(App.GetKanjoKamokuSyukei(1, 1, QStringLiteral("00000000"), QStringLiteral("99999999"), &ok), 777);
    EXPECT_TRUE(ok);

    // Another connection holds the book's write lock and has written: a
    // read must wait, and gives up after the busy timeout.
    const int oldTimeout = operationDB::BusyTimeoutMs;
    operationDB::BusyTimeoutMs = 100;
    operationDB::CloseKakeiboDB();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
    const QString other = QStringLiteral("locker_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(operationDB::KakeiboDBFile(App.UserName));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('x', 'y')"));
        Platform::recordedMessages().clear();

        EXPECT_EQ(App.GetKanjoKamokuSyukei(1, 1, QStringLiteral("00000000"), QStringLiteral("99999999"), &ok), 0);
        EXPECT_FALSE(ok);
        bool read = true;
        EXPECT_TRUE(PostingSums::GetKamokuBetuZandaka(QStringLiteral("20241231"), true, &read).isEmpty());
        EXPECT_FALSE(read);
        App.GetAllZandaka(DateValue(2024, 12, 31), true, &read);
        EXPECT_FALSE(read);
        PostingSums::GetKamokuBetuSyukei(3, QStringLiteral("00000000"), QStringLiteral("99999999"), &read);
        EXPECT_FALSE(read);
        App.GetKanjoKamokuAriNasi(1, 1, QStringLiteral("00000000"), QStringLiteral("99999999"), &read);
        EXPECT_FALSE(read);
        EXPECT_GE(Platform::recordedMessages().size(), 5);
        for (const auto &m : Platform::recordedMessages())
            EXPECT_TRUE(m.message.contains(QStringLiteral("locked"))) << m.message.toStdString();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(other);
    operationDB::BusyTimeoutMs = oldTimeout;
    EXPECT_EQ(App.GetKanjoKamokuSyukei(1, 1, QStringLiteral("00000000"), QStringLiteral("99999999"), &ok), 777);
    EXPECT_TRUE(ok);
}

TEST_F(HardeningBookTest, TotalsBeyondTheRangeAreReportedNotWrapped)
{
    // Amounts a damaged or foreign book may hold: their sum leaves 64 bits.
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                            "VALUES (20240301, 1, 1, ?, 3, 1, 0, '', 1), (20240302, 1, 1, ?, 3, 1, 0, '', 1)"),
             {kMax, kMax});
    bool ok = true;
    App.GetKanjoKamokuSyukei(1, 1, QStringLiteral("00000000"), QStringLiteral("99999999"), &ok);
    EXPECT_FALSE(ok);
    ok = true;
    App.GetKanjoKamokuSyukei(1, 0, QStringLiteral("00000000"), QStringLiteral("99999999"), &ok);
    EXPECT_FALSE(ok);
    ok = true;
    App.GetAllZandaka(DateValue(2024, 12, 31), true, &ok);
    EXPECT_FALSE(ok);
    // Said in words, once for all three.
    QCoreApplication::processEvents();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message, HanyoMessageModule::TotalOutOfRangeMessage());
}

// A true total of exactly -2^63 is the value that stands for a failed total:
// it is failed and said like a total beyond the range, never given as a sum
// with success.
TEST_F(HardeningBookTest, ATotalOfExactlyMinusTwoToTheSixtyThreeIsAFailedTotal)
{
    const qint64 L = TomekariApp::MaxKingaku;
    // 2^63 is 9,223 amounts at the limit and this; split over two accounts
    // of each side, so that the database can sum every account.
    const qint64 rest = 372'036'854'785'031;
    ASSERT_EQ(9223 * static_cast<unsigned __int128>(L) + rest, static_cast<unsigned __int128>(1) << 63);
    struct Result {
        qint64 value;
        bool ok;
    };
    const auto from = QStringLiteral("00000000"), to = QStringLiteral("99999999");
    // The total of a whole class over every date.
    const auto classTotal = [&](qint64 kanjo) {
        return [&, kanjo] {
            bool ok = true;
            const qint64 v = App.GetKanjoKamokuSyukei(kanjo, 0, from, to, &ok);
            return Result{v, ok};
        };
    };
    const struct {
        const char *what;
        qint64 kari, kasi; // the classes booked, IDs 1 and 2 of each
        std::function<Result()> total;
        Result want;
    } cases[] = {
        {"the incomes",
         1,
         3,
         classTotal(3),
         {0, false}},
        {"the debts",
         4,
         2,
         classTotal(2),
         {0, false}},
        // The net worth is a total the reports show: 計算不能 in its place.
        {"the net worth",
         4,
         2,
         [] {
             bool ok = false;
             const qint64 v = App.GetAllZandaka(DateValue(2024, 12, 31), true, &ok);
             return Result{v, ok};
         },
         {TomekariApp::KeisanHuno, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        execBook(QStringLiteral("DELETE FROM VededData"));
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9223) "
                                "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                                "SELECT 20240301, ?, 1 + (i >= 5000), CASE WHEN i = 9223 THEN ? ELSE ? END, ?, "
                                "1 + (i >= 5000), CASE WHEN i = 9223 THEN ? ELSE ? END, '', 1 FROM n"),
                 {c.kari, rest, L, c.kasi, rest, L});
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        const Result r = c.total();
        EXPECT_EQ(r.value, c.want.value);
        EXPECT_EQ(r.ok, c.want.ok);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
    }
}

} // namespace
