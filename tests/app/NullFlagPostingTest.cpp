// The login's recurring posting on a book whose recurring entry, account and
// item have no hidden flag (NULL, as a book of an older build or another tool
// leaves them): the entry is offered and posted as a shown one is.
#include "AppFixture.h"

#include "core/PostingHooks.h"
#include "support/PrintQString.h"

namespace {

// Runs the same login twice on one book, first with the hidden flags at 0 and then at NULL, and
// compares what was asked and booked. The helper rewrites the book's rows directly, closes the
// book, logs in with a scripted answer and returns the questions followed by one line of totals.
// The 0 run is the yardstick for the NULL run.
class NullFlagPostingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("本"), 1);
        saved_ = PostingHooks::ShowRegularBatch;
        PostingHooks::ShowRegularBatch = [](const QString &, const QString &) { return true; };
    }
    void TearDown() override
    {
        PostingHooks::ShowRegularBatch = saved_;
        AppTest::TearDown();
    }

    // What the login asked and booked, the flags all `flag`.
    static QStringList askedAndPosted(const char *flag)
    {
        operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001"));
        QSqlQuery q(operationDB::VededDB);
        // Emptying both tables keeps the first run's postings and entry out of the second. The
        // flag goes in as SQL text, so "NULL" becomes a real NULL and not a string.
        for (const QString &sql :
             {QStringLiteral("DELETE FROM VededData"), QStringLiteral("DELETE FROM Teiki"),
              QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                             "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                             "JikaiNengetu, Sakujo) VALUES (1, 0, 4, 2, 500, 1, 2, 500, '家賃', 1, 202001, %1)"),
              QStringLiteral("UPDATE Hiyo SET Sakujo = %1 WHERE HiyoID = 2"),
              QStringLiteral("UPDATE Sisan SET Sakujo = %1 WHERE SisanID = 2")})
            EXPECT_TRUE(q.exec(sql.contains(u'%') ? sql.arg(QLatin1String(flag)) : sql)) << sql.toStdString();
        operationDB::CloseKakeiboDB();

        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers() = {1};
        App.UserName = QStringLiteral("Kakeibo_0001");
        App.LogIn();
        QStringList seen;
        for (const Platform::QuestionRecord &r : Platform::recordedQuestions())
            seen << r.message;
        // The aggregates give one row even when nothing was posted: the line is then "0|||".
        QSqlQuery v(operationDB::VededDB);
        v.exec(QStringLiteral("SELECT COUNT(*), MIN(KarikataKamokuID), MIN(KasikataKamokuID), SUM(KarikataKingaku) "
                              "FROM VededData"));
        if (v.next())
            seen << QStringLiteral("%1|%2|%3|%4")
                        .arg(v.value(0).toString(), v.value(1).toString(), v.value(2).toString(),
                             v.value(3).toString());
        App.LogOut();
        return seen;
    }

    std::function<bool(const QString &, const QString &)> saved_;
};

TEST_F(NullFlagPostingTest, ARecurringEntryWithoutAHiddenFlagIsOfferedAndPostedAsAShownOne)
{
    const QStringList shown = askedAndPosted("0");
    ASSERT_TRUE(
        shown.contains(QStringLiteral("毎月の記帳で、記帳日の到来したものがあります。予定どおり記帳しますか。")))
        << shown.join(u'|').toStdString();
    // Without this check, two runs that both posted nothing would compare equal below.
    ASSERT_FALSE(shown.last().startsWith(u'0')) << "posted";
    EXPECT_EQ(askedAndPosted("NULL"), shown);
}

} // namespace
