// Amounts at the edges of the 64-bit range, texts that must come back as
// stored, and sums that a locked or damaged book cannot give.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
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
        EXPECT_EQ(App.LoadPrefKobetu(QStringLiteral("testkey")), c.stored) << c.typed.toStdString();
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

} // namespace
