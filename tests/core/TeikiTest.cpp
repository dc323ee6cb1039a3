// Recurring postings: due dates, the catch-up of months left behind, the
// month notes and batch stamp, failures that leave a row due, and the login's
// question.
#include <QCoreApplication>
#include <functional>

#include "core/PostingHooks.h"
#include "platform/Messages.h"
#include "core/PostingFixture.h"
#include "support/HolidayDamage.h"
#include "support/PrintQString.h"
#include "support/ReadSweep.h"
#include "support/UnwritableBook.h"
#include "support/TriggerRefusal.h"

namespace {

class TeikiTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        PostingHooks::ShowRegularBatch = [this](const QString &stamp, const QString &label) {
            listings.append(stamp + QStringLiteral("|") + label);
            return true;
        };
    }
    void TearDown() override
    {
        PostingHooks::ShowRegularBatch = nullptr;
        PostingTest::TearDown();
    }

    // An expense of `amount` on 食費 paid from the bank.
    static qint64 addTeiki(qint64 kessaiBi, qint64 doniti, qint64 jikai, qint64 amount,
                           const QString &naiyo = QStringLiteral("定期"), qint64 sakujo = 0)
    {
        execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                                "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                                "JikaiNengetu, Sakujo) VALUES (?, ?, 4, 1, ?, 1, 2, ?, ?, 1, ?, ?)"),
                 {kessaiBi, doniti, amount, amount, naiyo, jikai, sakujo});
        return bookValue(QStringLiteral("SELECT MAX(TeikiID) FROM Teiki")).toLongLong();
    }
    static qint64 jikai(qint64 teikiID)
    {
        return bookValue(QStringLiteral("SELECT JikaiNengetu FROM Teiki WHERE TeikiID = ?"), {teikiID}).toLongLong();
    }
    // "date|amount|memo1|memo2" of every transaction, by ID.
    static QStringList bookings()
    {
        QStringList rows;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT Hiduke, KarikataKingaku, Memo1, Memo2 FROM VededData ORDER BY VededDataID"));
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString());
        return rows;
    }

    QStringList listings;
    ReadSweep::Command loginPosting(bool listingReads, QStringList &kept);
};

const QString kNote = QStringLiteral("定期処理（%1年%2月分）   ");

} // namespace

TEST_F(TeikiTest, RowsLeftBehindAreBookedOncePerMonthUnderOneStamp)
{
    setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
    const qint64 rent = addTeiki(25, 0, 202402, 3000);
    const qint64 monthEnd = addTeiki(32, 0, 202402, 40);
    const qint64 hidden = addTeiki(1, 0, 202401, 7, QStringLiteral("休止"), 1);
    addTeiki(25, 0, 202406, 5); // not yet due
    ASSERT_TRUE(App.CheckTeiki());

    App.DoRegular(0, QStringLiteral("S"));
    const QString s = QStringLiteral("|S");
    EXPECT_EQ(bookings(), (QStringList{
                              // first pass: the oldest month of each row, in the order of the rows
                              QStringLiteral("20240225|3000|") + kNote.arg(2024).arg("02") + s,
                              QStringLiteral("20240229|40|") + kNote.arg(2024).arg("02") + s,
                              QStringLiteral("20240325|3000|") + kNote.arg(2024).arg("03") + s,
                              QStringLiteral("20240331|40|") + kNote.arg(2024).arg("03") + s,
                              QStringLiteral("20240425|3000|") + kNote.arg(2024).arg("04") + s,
                              QStringLiteral("20240430|40|") + kNote.arg(2024).arg("04") + s,
                          }));
    EXPECT_EQ(jikai(rent), 202405);
    EXPECT_EQ(jikai(monthEnd), 202405);
    EXPECT_EQ(jikai(hidden), 202401);
    EXPECT_FALSE(App.CheckTeiki());
    ASSERT_EQ(listings.size(), 1);
    EXPECT_TRUE(listings.first().startsWith(QStringLiteral("S|毎月の記帳（2024/5/20 09:00 実行分）")))
        << listings.first().toStdString();
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());

    // Nothing due: a run books nothing.
    App.DoRegular(0, QStringLiteral("T"));
    EXPECT_EQ(bookings().size(), 6);
}

TEST_F(TeikiTest, DueDatesFollowTheDayAndWeekendRules)
{
    struct Case {
        qint64 kessaiBi, doniti, jikai;
        QDate notDueOn, dueOn;
        const char *booked;
        qint64 next;
    } const cases[] = {
        // the 1st, a Sunday, moved back to Friday in the month before
        {1, 1, 202409, QDate(2024, 8, 29), QDate(2024, 8, 30), "20240830", 202410},
        // the month end, a Saturday, moved forward into the next month
        {32, 2, 202408, QDate(2024, 9, 1), QDate(2024, 9, 2), "20240902", 202409},
        // a day the month lacks falls on its last day, in that month
        {30, 0, 202402, QDate(2024, 2, 28), QDate(2024, 2, 29), "20240229", 202403},
        {31, 0, 202504, QDate(2025, 4, 29), QDate(2025, 4, 30), "20250430", 202505},
        // December moves on to January of the next year
        {10, 0, 202412, QDate(2024, 12, 9), QDate(2024, 12, 10), "20241210", 202501},
        {32, 0, 202302, QDate(2023, 2, 27), QDate(2023, 2, 28), "20230228", 202303},
    };
    for (const Case &c : cases) {
        execBook(QStringLiteral("DELETE FROM Teiki"));
        execBook(QStringLiteral("DELETE FROM VededData"));
        const qint64 id = addTeiki(c.kessaiBi, c.doniti, c.jikai, 100);
        setNow(QDateTime(c.notDueOn, QTime(23, 59, 59)));
        EXPECT_FALSE(App.CheckTeiki()) << c.jikai;
        App.DoRegular(0, QStringLiteral("S"));
        EXPECT_EQ(count(QStringLiteral("VededData")), 0) << c.jikai;

        setNow(QDateTime(c.dueOn, QTime(0, 0, 1)));
        EXPECT_TRUE(App.CheckTeiki()) << c.jikai;
        App.DoRegular(0, QStringLiteral("S"));
        const QString month = QString::number(c.jikai);
        EXPECT_EQ(bookings(), QStringList{QString::fromLatin1(c.booked) + QStringLiteral("|100|") +
                                          kNote.arg(month.left(4), month.mid(4)) + QStringLiteral("|S")})
            << c.jikai;
        EXPECT_EQ(jikai(id), c.next);
    }
}

// 600 recurring entries due at login on a book that refuses writes, from the
// first one or part-way: the run stops at the first write refused, says it
// once, and takes back all it had booked; every entry stays due and nothing
// is listed.
TEST_F(TeikiTest, ABookThatRefusesAWriteBooksNothingAndSaysItOnce)
{
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                            "INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                            "JikaiNengetu, Sakujo) SELECT 1, 0, 4, 1, 100, 1, 2, 100, printf('%.100c', 'x'), 1, "
                            "202403, 0 FROM n"));
    const struct {
        const char *book;
        std::function<::testing::AssertionResult()> refuse, allow;
        QString box;
    } cases[] = {
        {"read-only to every connection", [] { return UnwritableBook::MakeReadOnly(); },
         [] { return UnwritableBook::MakeWritable(); },
         QStringLiteral("データのファイルまたはフォルダに書き込めない状態です（読み取り専用のデータベースに書き込もうと"
                        "しました）")},
        // The first few dozen bookings still fit.
        {"full disk", [] { return UnwritableBook::MakeFull(2); }, [] { return UnwritableBook::MakeFull(100000); },
         QStringLiteral("ディスクの空きがなくなったため書き込めません（database or disk is full）")},
        {"the 300th advance refused",
         [] {
             execBook(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Teiki WHEN OLD.TeikiID = 300 "
                                     "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
             return ::testing::AssertionSuccess();
         },
         [] {
             execBook(QStringLiteral("DROP TRIGGER refuse"));
             return ::testing::AssertionSuccess();
         },
         QStringLiteral("定期収入及び支出の設定データで次回処理年月を更新できませんでした。") +
             TriggerRefused(QStringLiteral("forced failure"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.book);
        ASSERT_TRUE(c.refuse());
        Platform::recordedMessages().clear();
        App.DoRegular(0, QStringLiteral("S"));
        QCoreApplication::processEvents();
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().message, QStringLiteral("毎月の記帳を実行できませんでした。"));
        EXPECT_EQ(shown.first().explanation, c.box);
        Platform::recordedMessages().clear();
        EXPECT_EQ(count(QStringLiteral("VededData")), 0);
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Teiki WHERE JikaiNengetu = 202403")).toLongLong(),
                  600);
        EXPECT_TRUE(listings.isEmpty());
        EXPECT_TRUE(App.CheckTeiki());
        ASSERT_TRUE(c.allow());
    }
    // Once the book takes writes again, the run books all of them.
    App.DoRegular(0, QStringLiteral("T"));
    EXPECT_EQ(count(QStringLiteral("VededData")), 600);
    EXPECT_EQ(listings.size(), 1);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
}

TEST_F(TeikiTest, AnAmountStoredAsNoWholeNumberIsNeverBookedAsAnother)
{
    // A file edited by hand: the second row holds 200.5 on both sides.
    setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
    const qint64 good = addTeiki(25, 0, 202404, 100, QStringLiteral("good"));
    const qint64 edited = addTeiki(25, 0, 202404, 200, QStringLiteral("edited"));
    execBook(QStringLiteral("UPDATE Teiki SET KarikataKingaku = 200.5, KasikataKingaku = 200.5 WHERE TeikiID = ?"),
             {edited});
    ASSERT_TRUE(App.CheckTeiki());
    EXPECT_TRUE(shownMessages().isEmpty()) << "the check reads no amount";
    App.DoRegular(0, QStringLiteral("S"));
    QCoreApplication::processEvents();
    EXPECT_EQ(jikai(good), 202405);
    EXPECT_EQ(jikai(edited), 202404);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Naiyo = 'edited'")).toLongLong(), 0);
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

TEST_F(TeikiTest, RowsWithoutARealMonthAreNeverBooked)
{
    setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
    execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, JikaiNengetu, "
                            "Sakujo) VALUES (1, 0, 4, 1, 1, 1, 1, 1, 'x', NULL, 0), (1, 0, 4, 1, 1, 1, 1, 1, 'x', "
                            "202413, 0), (1, 0, 4, 1, 1, 1, 1, 1, 'x', 24013, 0)"));
    EXPECT_FALSE(App.CheckTeiki());
    App.DoRegular(0, QStringLiteral("S"));
    EXPECT_EQ(count(QStringLiteral("VededData")), 0);
}

TEST_F(TeikiTest, LoginQuestionPostsOnlyWhenAccepted)
{
    setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 8, 7)));
    EXPECT_FALSE(App.OfferRegular());
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());

    const qint64 id = addTeiki(25, 0, 202404, 100);
    Platform::scriptedQuestionAnswers() = {2, -1, 1};
    EXPECT_FALSE(App.OfferRegular());
    EXPECT_FALSE(App.OfferRegular());
    EXPECT_EQ(count(QStringLiteral("VededData")), 0);
    EXPECT_EQ(jikai(id), 202404);

    EXPECT_TRUE(App.OfferRegular());
    EXPECT_EQ(bookings(), QStringList{QStringLiteral("20240425|100|") + kNote.arg(2024).arg("04") +
                                      QStringLiteral("|毎月の記帳（20240520090807）")});
    ASSERT_EQ(Platform::recordedQuestions().size(), 3);
    const Platform::QuestionRecord q = Platform::recordedQuestions().first();
    EXPECT_EQ(q.type, 2);
    EXPECT_EQ(q.message, QStringLiteral("毎月の記帳で、記帳日の到来したものがあります。予定どおり記帳しますか。"));
    EXPECT_EQ(q.explanation,
              QStringLiteral("「今は実行しない」を選択すると、次回起動時に再度このメッセージを表示します。"));
    EXPECT_EQ(q.actionCaption, QStringLiteral("実行"));
    EXPECT_EQ(q.cancelCaption, QStringLiteral("今は実行しない"));
}

TEST_F(TeikiTest, ACardPostingGetsItsPaymentRow)
{
    setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
    setCardRule(1, 2, 15, 0, 10, 2);
    execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, JikaiNengetu, "
                            "Sakujo) VALUES (12, 0, 4, 6, 980, 2, 1, 980, '定額', 202405, 0)"));
    App.DoRegular(0, QStringLiteral("S"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT SiharaiHiduke || ',' || SiharaiKingaku FROM SiharaiMisai")).toString(),
              QStringLiteral("20240610,980"));
}

TEST_F(TeikiTest, NoPostingDateIsFormedFromHolidayRulesThatCannotBeRead)
{
    setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
    const qint64 plain = addTeiki(25, 0, 202404, 100, QStringLiteral("そのまま"));
    const qint64 forward = addTeiki(25, 2, 202404, 200, QStringLiteral("翌営業日"));
    const qint64 back = addTeiki(1, 1, 202405, 300, QStringLiteral("前営業日"));
    // A card posting on a day of its own, whose payment date moves.
    setCardRule(1, 2, 15, 0, 10, 2);
    execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, JikaiNengetu, "
                            "Sakujo) VALUES (12, 0, 4, 6, 980, 2, 1, 980, 'カード', 202405, 0)"));
    const qint64 card = bookValue(QStringLiteral("SELECT MAX(TeikiID) FROM Teiki")).toLongLong();
    ASSERT_NO_FATAL_FAILURE(HolidayDamage::damageRules());
    Platform::recordedMessages().clear();

    // Accepted at login: the rows whose posting date needs the holidays are
    // not due, and the card posting, whose payment date needs them, stops
    // the run; the run is one transaction, so nothing is booked and every
    // row stays due for the next login.
    Platform::scriptedQuestionAnswers() = {1};
    EXPECT_TRUE(App.OfferRegular());
    EXPECT_TRUE(bookings().isEmpty()) << bookings().join(u'|').toStdString();
    EXPECT_EQ(jikai(plain), 202404);
    EXPECT_EQ(jikai(forward), 202404);
    EXPECT_EQ(jikai(back), 202405);
    EXPECT_EQ(jikai(card), 202405);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 0);
    // The rows that wait are said in words, once; the evaluation's own box
    // gives the database's reason.
    const QStringList said = shownThisTurn();
    EXPECT_EQ(said.filter(QStringLiteral("休日の設定を読み込めなかった")).size(), 1) << said.join(u'|').toStdString();
    EXPECT_EQ(said.filter(QStringLiteral("2件")).size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said.filter(QStringLiteral("malformed")).size() == 1 ||
                said.contains(HanyoMessageModule::ReadBrokeOffMessage()))
        << said.join(u'|').toStdString();
}

// At login with the holiday rules damaged, of 300 entries whose posting date
// needs the holidays and 300 that need none, the 300 are posted and the
// others wait, said once in words before the question.
TEST_F(TeikiTest, EntriesThatWaitForTheHolidayRulesAreSaidOnceAtLogin)
{
    setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
    // Day 10 of May, a Friday: moved or not, due by today.
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                            "INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                            "JikaiNengetu, Sakujo) SELECT 10, CASE WHEN i % 2 = 0 THEN 2 ELSE 0 END, 4, 1, 100, 1, 2, "
                            "100, 'x', 1, 202405, 0 FROM n"));
    // A row moved forward from a day after today is not due whatever the
    // holidays, and does not wait.
    addTeiki(25, 2, 202405, 100);
    ASSERT_NO_FATAL_FAILURE(HolidayDamage::damageRules());
    Platform::recordedMessages().clear();

    Platform::scriptedQuestionAnswers() = {1};
    EXPECT_TRUE(App.OfferRegular());
    EXPECT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_EQ(count(QStringLiteral("VededData")), 300);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Teiki WHERE KessaiDoniti = 0 AND JikaiNengetu = 202406"))
                  .toLongLong(),
              300);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Teiki WHERE KessaiDoniti = 2 AND JikaiNengetu = 202405"))
                  .toLongLong(),
              301);
    EXPECT_EQ(listings.size(), 1);
    // One box: the rows that wait, with the rules' reason under them.
    const QStringList said = shownThisTurn();
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("休日の設定を読み込めなかった"))) << said.first().toStdString();
    EXPECT_TRUE(said.first().contains(HanyoMessageModule::DamagedFileWords())) << said.first().toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("毎月の記帳のうち300件"))) << said.first().toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("読み込めるようになるまで記帳しません")))
        << said.first().toStdString();
}

// The login's posting of due entries with each of its reads failing once in
// turn: it books all of them as the intact run does, or books nothing and
// says so once naming the check or the posting, or keeps a posting whose
// listing could not be read and says what it kept. With listingReads the
// listing reads the batch from the book too.
ReadSweep::Command TeikiTest::loginPosting(bool listingReads, QStringList &kept)
{
    setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 0, 0)));
    addTeiki(10, 0, 202404, 100, QStringLiteral("家賃"));
    addTeiki(25, 0, 202405, 200, QStringLiteral("保険"));
    addTeiki(1, 0, 202405, 300, QStringLiteral("通信"));
    // With listingReads the listing reads the batch from the book, as the
    // result window does; without, it only notes that it was shown.
    PostingHooks::ShowRegularBatch = [this, listingReads](const QString &stamp, const QString &) {
        if (!listingReads) {
            listings.append(QStringLiteral("3"));
            return true;
        }
        QSqlQuery q(operationDB::VededDB);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Memo2 = ?"));
        q.addBindValue(stamp);
        if (!q.exec() || !q.next()) {
            HanyoMessageModule::ReadBrokeOff(operationDB::ErrorText(q.lastError()));
            return false;
        }
        listings.append(q.value(0).toString());
        return true;
    };
    const auto state = [this] {
        QStringList teiki;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT TeikiID || ':' || JikaiNengetu FROM Teiki ORDER BY TeikiID"));
        while (q.next())
            teiki << q.value(0).toString();
        return bookings().join(u';') + u'#' + teiki.join(u',') + u'#' + listings.join(u',');
    };
    ReadSweep::Command c;
    c.setUp = [this] {
        listings.clear();
        Platform::scriptedQuestionAnswers() = {1};
    };
    c.run = [] { App.OfferRegular(); };
    c.result = state;
    c.failureWords = QStringLiteral("毎月の記帳");
    // Kept and said as kept: the intact run's bookings without their
    // listing (compared with the intact run's once the sweep is over).
    c.alsoSound = [&kept](const QString &result, const QStringList &boxes) {
        if (!result.endsWith(u'#') || boxes.size() != 1 || !boxes.first().contains(QStringLiteral("件を記帳しました")))
            return false;
        kept << result;
        return true;
    };
    return c;
}

TEST_F(TeikiTest, TheLoginsPostingWithEachReadFailingIsWholeOrNothingSaidOnce)
{
    QStringList kept;
    const ReadSweep::Command c = loginPosting(false, kept);
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
    EXPECT_GT(s.nothingRuns, 0);
    for (const QString &k : kept)
        EXPECT_TRUE(s.intactResult.startsWith(k)) << k.toStdString() << " / " << s.intactResult.toStdString();
}

// The same with the listing's read failing: the listing's own box is held,
// and the one box says what was kept, with the listing's reason.
TEST_F(TeikiTest, ThePostingsListingWithItsReadFailingSaysTheKeptPostingOnce)
{
    QStringList kept;
    EXPECT_TRUE(ReadSweep::Sweep(loginPosting(true, kept)));
}
