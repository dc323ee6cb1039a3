// Reconciling a balance: reading the listed figure, the real-balance dialog,
// matching the difference and forcing the opening balance.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <gtest/gtest.h>

#include "core/PostingFixture.h"
#include "support/PrintQString.h"
#include "support/ReadSweep.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/main/Reconcile.h"

namespace {

// Follows a reconciliation from the listed balance text through the dialog to its two outcomes.
// matchDifference asks the user and hands over to the callbacks in MatchServices, while
// forceOpeningBalance reads the book, rewrites the account's opening balance and reports the old
// and new figures. Answers are scripted, for the dialog through Kit::Script and for questions
// through Platform, and must be in place before the call that asks. App.Gaika is shared state that
// switches amounts to two decimals, so the fixture turns it off before and after each test.
class ReconcileTest : public PostingTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the settings below are made
        // and undone while it is in place.
        PostingTest::SetUp();
        App.Gaika = false;
        App.TukaTanni = QStringLiteral("円");
        Kit::Script::begin();
    }
    void TearDown() override
    {
        // Closes the script begun in SetUp, so each test, even one that shows no dialog, has a
        // matching begin and end.
        EXPECT_EQ(Kit::Script::end(), 0);
        App.Gaika = false;
        PostingTest::TearDown();
    }
};

TEST_F(ReconcileTest, ListedFigureBackToTheBooksSense)
{
    // Class 2, the liabilities, is listed with its sign turned round: 12,000 owed is -12000 in the
    // book. Class 1 keeps its sign, and a lone "-" reads as 0.
    EXPECT_EQ(Reconcile::bookBalanceFromText(QStringLiteral("12,000"), 2), -12000);
    EXPECT_EQ(Reconcile::bookBalanceFromText(QStringLiteral("-3,500"), 1), -3500);
    EXPECT_EQ(Reconcile::bookBalanceFromText(QStringLiteral("-"), 1), 0);
    App.Gaika = true;
    // With Gaika on, the result counts hundredths, so 1,234.50 becomes 123450.
    EXPECT_EQ(Reconcile::bookBalanceFromText(QStringLiteral("1,234.50"), 1), 123450);
}

// A listed balance that reads 計算不能 stays a failed total in the book's
// sense, and a book balance beyond the range is one too.
TEST_F(ReconcileTest, FailedBalancesStayFailed)
{
    EXPECT_EQ(Reconcile::bookBalanceFromText(QStringLiteral("計算不能"), 1), TomekariApp::KeisanHuno);
    // The sign change for class 2 must leave the failure value alone; negated, it would pass for
    // an ordinary amount.
    EXPECT_EQ(Reconcile::bookBalanceFromText(QStringLiteral("計算不能"), 2), TomekariApp::KeisanHuno);
    const qint64 max = std::numeric_limits<qint64>::max();
    // The two figures add up to more than a qint64 can hold, so the sum has to be refused before
    // it wraps. With the first figure negative, the sum on the next line fits and is returned as
    // it is.
    EXPECT_EQ((Reconcile::BookFigures{TomekariApp::MaxKingaku, max - 1}.balance()), TomekariApp::KeisanHuno);
    EXPECT_EQ((Reconcile::BookFigures{-TomekariApp::MaxKingaku, max - 1}.balance()), max - 1 - TomekariApp::MaxKingaku);
    // Pending events are run before the messages are read, so that a message posted for later is
    // counted as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

TEST_F(ReconcileTest, WidenedBoundsAreATenthEitherSide)
{
    // Both bounds are cut down to whole numbers: 1234 gives 1110.6 and 1357.4, so 1110 and 1357.
    // Small amounts therefore widen only downwards, as 1 does to 0 and 1.
    const std::pair<qint64, Reconcile::Bounds> cases[] = {
        {1, {0, 1}}, {3, {2, 3}}, {10, {9, 11}}, {20, {18, 22}}, {1234, {1110, 1357}}, {99999, {89999, 109998}}};
    for (const auto &[a, b] : cases) {
        EXPECT_EQ(Reconcile::widenedBounds(a).lower, b.lower) << a;
        EXPECT_EQ(Reconcile::widenedBounds(a).upper, b.upper) << a;
    }
}

TEST_F(ReconcileTest, DialogTextsDateNoteAndPreset)
{
    const QString heading = QStringLiteral("口座残高（2024年3月4日 現在）");
    AllPurposeKingakuWindow &dlg = AllPurposeKingakuWindow::instance();
    // The balance is dated the 4th and the other date is the 5th, which brings the note about the
    // date into the text.
    Reconcile::setUpDialog(dlg, Reconcile::Mode::Match, QStringLiteral("財布"), heading, 500, DateValue(2024, 3, 4),
                           DateValue(2024, 3, 5));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("残高を合わせるために"));
    EXPECT_EQ(
        dlg.QuestionStaticText->text(),
        QStringLiteral("　口座「財布」の残高を合わせるために、差額を家計データを検索するか、収入・支出を入力します。\n"
                       "「財布」の口座残高（2024年3月4日 現在）を入力してください。\n"
                       " ※ 2024年3月4日 時点での残高ですのでご注意ください。"));
    EXPECT_EQ(dlg.height(), 224);
    EXPECT_EQ(dlg.GakuEditField->text(), QStringLiteral("500"));
    EXPECT_EQ(dlg.lblTuka->text(), QStringLiteral("円"));
    EXPECT_TRUE(dlg.OKButton->isDefault());
    // The press is queued before askRealBalance, which waits for an answer once the dialog is up.
    Kit::Script::push(Kit::Script::press(QStringLiteral("OK")));
    // OK without typing returns the preset.
    EXPECT_EQ(Reconcile::askRealBalance(dlg), std::optional<qint64>(500));

    AllPurposeKingakuWindow &force = AllPurposeKingakuWindow::instance();
    // The heading still says the 4th although both dates are now the 5th: the text takes the
    // heading as given.
    Reconcile::setUpDialog(force, Reconcile::Mode::Force, QStringLiteral("○○カード"), heading, -35,
                           DateValue(2024, 3, 5), DateValue(2024, 3, 5));
    EXPECT_EQ(force.windowTitle(), QStringLiteral("強制的に残高を修正する"));
    EXPECT_EQ(
        force.QuestionStaticText->text(),
        QStringLiteral(
            "　開始時残高を変更することにより、口座「○○カード」の残高を強制的に修正します。\n"
            "　開始時残高を変更してもよろしければ、口座残高（2024年3月4日 現在）を入力してOKボタンを押してください。"));
    EXPECT_EQ(force.height(), 204);
    EXPECT_EQ(force.GakuEditField->text(), QStringLiteral("-35"));
    Kit::Script::push(Kit::Script::press(QStringLiteral("Cancel")));
    // Cancel gives no value at all, which keeps it apart from a real balance of 0.
    EXPECT_EQ(Reconcile::askRealBalance(force), std::nullopt);
}

TEST_F(ReconcileTest, NegativeSubUnitPresetReadsBackUnchanged)
{
    App.Gaika = true;
    // The preset passes through text with two decimals and back. -5 is the hard case: it is
    // written -0.05, and its whole part 0 cannot carry the minus, so the sign has to be handled
    // apart from the digits.
    for (qint64 listed : {qint64(345), qint64(5), qint64(0), qint64(-1234), qint64(-5)}) {
        AllPurposeKingakuWindow &dlg = AllPurposeKingakuWindow::instance();
        Reconcile::setUpDialog(dlg, Reconcile::Mode::Match, QStringLiteral("財布"), QString(), listed,
                               DateValue(2024, 3, 5), DateValue(2024, 3, 5));
        Kit::Script::push(Kit::Script::press(QStringLiteral("OK")));
        EXPECT_EQ(Reconcile::askRealBalance(dlg), std::optional<qint64>(listed)) << listed;
    }
}

// One recorded search, with its fields in the order of the callback's arguments so that the
// lambdas can fill it directly. A first search goes by amount; a widened one goes by lower and
// upper.
struct Call {
    QString title;
    qint64 amount, kanjo, id, lower, upper;
};

TEST_F(ReconcileTest, MatchSearchesThenWidensOnlyOnOk)
{
    QList<Call> searches;
    QList<QList<qint64>> inputs;
    Reconcile::MatchServices s;
    s.search = [&](const QString &t, qint64 a, qint64 k, qint64 i, qint64 lo, qint64 up) {
        searches.append({t, a, k, i, lo, up});
        // The number of hits, which the widening question repeats to the user.
        return qint64(2);
    };
    s.openInput = [&](qint64 a, qint64 b, qint64 c, qint64 d, qint64 e, bool close) {
        // The close flag is stored as 1 or 0 so that a whole call compares as one list.
        inputs.append({a, b, c, d, e, close ? 1 : 0});
    };

    // No difference: only the message.
    Reconcile::matchDifference(0, 1, 1, s);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("不一致はありません。")});
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());

    // Search, then widen with OK.
    Platform::scriptedQuestionAnswers() = {1, 1};
    // The first answer chooses the search, the second agrees to widen it.
    Reconcile::matchDifference(2500, 1, 2, s);
    ASSERT_EQ(Platform::recordedQuestions().size(), 2);
    const Platform::QuestionRecord &choice = Platform::recordedQuestions()[0];
    EXPECT_EQ(choice.type, 3);
    EXPECT_EQ(choice.message, QStringLiteral("差額2,500円を検索するか、収入として入力するか選択してください。"));
    EXPECT_EQ(choice.actionCaption, QStringLiteral("検索"));
    // Entering the income sits in the cancel slot and is chosen by answer 2; the button that reads
    // Cancel is the alternate one.
    EXPECT_EQ(choice.cancelCaption, QStringLiteral("収入入力"));
    EXPECT_EQ(choice.alternateCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(choice.actionEnabled);
    EXPECT_EQ(Platform::recordedQuestions()[1].message,
              QStringLiteral("　金額と口座が一致する記帳が 2件見つかりました。条件を広げて再度検索を行いますか？"));
    ASSERT_EQ(searches.size(), 2);
    EXPECT_EQ(searches[0].title, QStringLiteral("残高が合わない原因かも知れない"));
    EXPECT_EQ(searches[0].amount, 2500);
    EXPECT_EQ(searches[0].kanjo, 1);
    EXPECT_EQ(searches[0].id, 2);
    EXPECT_EQ(searches[1].title, QStringLiteral("残高が合わない原因かも知れない（条件広め）"));
    // The widened search passes -1 for the amount and relies on the bounds, a tenth either side of
    // 2500.
    EXPECT_EQ(searches[1].amount, -1);
    EXPECT_EQ(searches[1].lower, 2250);
    EXPECT_EQ(searches[1].upper, 2750);

    // Esc at the widening question refuses like Cancel.
    searches.clear();
    // Old questions must go, as the checks below look at index 0.
    Platform::recordedQuestions().clear();
    Platform::scriptedQuestionAnswers() = {1, -1};
    Reconcile::matchDifference(-1000, 2, 1, s);
    EXPECT_EQ(searches.size(), 1);
    // A negative difference is worded as an expense and shown without its sign.
    EXPECT_EQ(Platform::recordedQuestions()[0].message,
              QStringLiteral("差額1,000円を検索するか、支出として入力するか選択してください。"));
    EXPECT_EQ(Platform::recordedQuestions()[0].cancelCaption, QStringLiteral("支出入力"));

    // Booking: the entry window with the positive amount, closing after one.
    Platform::scriptedQuestionAnswers() = {2};
    Reconcile::matchDifference(-1000, 2, 1, s);
    ASSERT_EQ(inputs.size(), 1);
    // 4 is the expense class, chosen because the difference is negative; 2 and 1 are the account,
    // 1000 is the amount without its sign, and the last 1 is the close flag.
    EXPECT_EQ(inputs[0], QList<qint64>({4, 2, 1, -1, 1000, 1}));
    // Esc at the choice does nothing.
    Platform::scriptedQuestionAnswers() = {-1};
    Reconcile::matchDifference(300, 1, 1, s);
    // Both counts stand where the earlier steps left them, so Esc neither searched nor opened the
    // entry window.
    EXPECT_EQ(inputs.size(), 1);
    EXPECT_EQ(searches.size(), 1);

    // A search that fails (reported by the search itself) asks nothing more.
    Platform::recordedQuestions().clear();
    searches.clear();
    s.search = [&](const QString &t, qint64 a, qint64 k, qint64 i, qint64 lo, qint64 up) {
        searches.append({t, a, k, i, lo, up});
        return qint64(-1);
    };
    // The second answer is there to expose a mistake: if widening were offered after the failure,
    // it would be accepted and a second search recorded.
    Platform::scriptedQuestionAnswers() = {1, 1};
    Reconcile::matchDifference(300, 1, 1, s);
    EXPECT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_EQ(searches.size(), 1);

    // Without the search window its button is offered disabled.
    Platform::recordedQuestions().clear();
    s.search = nullptr;
    Platform::scriptedQuestionAnswers() = {-1};
    Reconcile::matchDifference(300, 1, 1, s);
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_FALSE(Platform::recordedQuestions()[0].actionEnabled);
}

TEST_F(ReconcileTest, TheDifferenceReadsWithItsLeadingZeroInTheSubUnitMode)
{
    App.Gaika = true;
    // The callbacks can stay unset, because each question is answered with Esc and none of them is
    // reached.
    Reconcile::MatchServices s;
    const struct {
        qint64 difference;
        const char *message;
    } cases[] = {
        {5, "差額0.05円を検索するか、収入として入力するか選択してください。"},
        {-5, "差額0.05円を検索するか、支出として入力するか選択してください。"},
        {-90, "差額0.90円を検索するか、支出として入力するか選択してください。"},
        {123450, "差額1,234.50円を検索するか、収入として入力するか選択してください。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.difference);
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers() = {-1};
        Reconcile::matchDifference(c.difference, 1, 1, s);
        ASSERT_EQ(Platform::recordedQuestions().size(), 1);
        EXPECT_EQ(Platform::recordedQuestions()[0].message, QString::fromUtf8(c.message));
    }
}

TEST_F(ReconcileTest, ForcingMovesTheOpeningBalanceByTheDifference)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
    book(DateValue(2024, 3, 1), 1, 1, 3, 1, 15000); // salary into the purse: 25,000
    // The book says 25,000 and the real figure is 24,000, so the opening balance drops by the
    // 1,000 between them, from 10,000 to 9,000.
    Reconcile::forceOpeningBalance(1, 1, 24000, QStringLiteral("20240305"), QStringLiteral("財布"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1")).toLongLong(), 9000);
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral(
                  "「財布」の開始時残高を以下のとおり変更しました。\n　変更前：10,000\n　変更後：9,000")});

    // A liability: stored -50,000, the book owes 30,000, the real debt is
    // 35,000.
    Platform::recordedMessages().clear();
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -50000 WHERE HusaiID = 1"));
    book(DateValue(2024, 3, 2), 2, 1, 1, 1, 20000); // repayment
    // -50,000 plus the repayment of 20,000 is -30,000. The real -35,000 is 5,000 lower, so the
    // opening balance becomes -55,000.
    Reconcile::forceOpeningBalance(2, 1, -35000, QStringLiteral("20240305"), QStringLiteral("○○カード"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Husai WHERE HusaiID = 1")).toLongLong(), -55000);
    // The message shows a liability as a positive debt, the reverse of the stored sign.
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral(
                  "「○○カード」の開始時残高を以下のとおり変更しました。\n　変更前：50,000\n　変更後：55,000")});

    // Equal balances write nothing.
    Platform::recordedMessages().clear();
    // The call before this one already brought the book to -35,000, so the same figure now finds
    // no difference.
    Reconcile::forceOpeningBalance(2, 1, -35000, QStringLiteral("20240305"), QStringLiteral("○○カード"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("不一致はありません。")});
}

// A forced opening balance beyond the amount range is refused with the range
// message and nothing changes; one at its end is stored. An opening balance of
// 0, before or after, reads 0.
TEST_F(ReconcileTest, ForcingKeepsTheOpeningBalanceWithinTheRangeAndShowsZero)
{
    // One entry of this size is the most an amount may be, so two of them push the needed opening
    // balance out of range.
    const qint64 max = TomekariApp::MaxKingaku;
    const QString range = QStringLiteral(
        "金額が大きすぎます。-999,999,999,999,999 から 999,999,999,999,999 までの金額を入力してください。");
    const struct {
        const char *name;
        qint64 opening;
        QList<std::pair<qint64, qint64>> entries; // (debit class, credit class) of max, between the purse and item 1
        // The balance to force, followed by the opening balance expected in the table afterwards;
        // for a refused case that is the old one.
        qint64 real;
        qint64 stored;
        QString message;
    } cases[] = {
        {"two incomes forced to 0", 0, {{1, 3}, {1, 3}}, 0, 0, range},
        {"two expenses forced to 0", 0, {{4, 1}, {4, 1}}, 0, 0, range},
        {"an income forced to 0",
         0,
         {{1, 3}},
         0,
         -max,
         QStringLiteral(
             "「財布」の開始時残高を以下のとおり変更しました。\n　変更前：0\n　変更後：-999,999,999,999,999")},
        {"an opening forced to 0",
         500,
         {},
         0,
         0,
         QStringLiteral("「財布」の開始時残高を以下のとおり変更しました。\n　変更前：500\n　変更後：0")},
    };
    // One income of max needs an opening balance of -max to reach 0, which is the end of the range
    // and is stored. Two would need -2 × max, which is refused.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one book, so the entries of the previous case have to go before the
        // balance is set up again.
        execBook(QStringLiteral("DELETE FROM VededData"));
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1"), {c.opening});
        for (const auto &[kari, kasi] : c.entries)
            book(DateValue(2024, 3, 1), kari, 1, kasi, 1, max);
        Platform::recordedMessages().clear();
        Reconcile::forceOpeningBalance(1, 1, c.real, QStringLiteral("20240305"), QStringLiteral("財布"));
        EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1")).toLongLong(), c.stored);
        EXPECT_EQ(shownMessages(), QStringList{c.message});
    }
}

TEST_F(ReconcileTest, ForcingAnAccountNotYetListedUsesTheBooksBalance)
{
    // The bank has an opening balance of 10,000 but no entry, so its row
    // shows "-"; forcing it to 10,000 changes nothing.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 2"));
    // The figures come from the book up to the given day and not from the listed text, where "-"
    // would read as 0 and produce a false difference of 10,000.
    const std::optional<Reconcile::BookFigures> f = Reconcile::readBookFigures(1, 2, QStringLiteral("20240305"));
    // Fatal, because the optional is dereferenced on the next line.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->balance(), 10000);
    Reconcile::forceOpeningBalance(1, 2, 10000, QStringLiteral("20240305"), QStringLiteral("○○銀行"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("不一致はありません。")});
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 2")).toLongLong(), 10000);
}

TEST_F(ReconcileTest, AnUpdateThatChangesNoRowIsReportedAsFailed)
{
    // An UPDATE that matches no row is no error to the database, so the failure has to be told
    // from the number of rows changed. The message therefore has no database text after it, unlike
    // the one below.
    Reconcile::forceOpeningBalance(1, 99, 500, QStringLiteral("20240305"), QStringLiteral("なし"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("資産口座の開始残高を修正できませんでした。")});

    Platform::recordedMessages().clear();
    // Here the database itself refuses the UPDATE, and its text must reach the user.
    failWritesOf(QStringLiteral("Husai"), QStringLiteral("UPDATE"));
    Reconcile::forceOpeningBalance(2, 1, -500, QStringLiteral("20240305"), QStringLiteral("○○カード"));
    ASSERT_EQ(shownMessages().size(), 1);
    // What did not happen first, the database's text after it.
    EXPECT_TRUE(shownMessages()[0].startsWith(QStringLiteral("負債口座の開始残高を修正できませんでした。")));
    EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("forced failure")));
}

TEST_F(ReconcileTest, AFailedReadStopsBeforeAnyWrite)
{
    // With the table renamed, the balance cannot be read. The single message, ending with the
    // missing table, shows that no second failure from a write followed.
    execBook(QStringLiteral("ALTER TABLE Sisan RENAME TO SisanGone"));
    Reconcile::forceOpeningBalance(1, 1, 500, QStringLiteral("20240305"), QStringLiteral("財布"));
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].endsWith(QStringLiteral("（表「Sisan」がありません）")))
        << shownMessages()[0].toStdString();
}

// Forcing with each of its reads failing once: the opening balance moved as
// on a sound disk, or kept, said once as the forcing's failure.
TEST_F(ReconcileTest, ForcingWithEachReadFailingMovesTheOpeningOrNothingSaidOnce)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
    book(DateValue(2024, 3, 1), 1, 1, 3, 1, 15000);
    ReadSweep::Command c;
    c.run = [] { Reconcile::forceOpeningBalance(1, 1, 24000, QStringLiteral("20240305"), QStringLiteral("財布")); };
    // The stored opening balance tells the outcomes apart: 9000 when the forcing went through,
    // 10000 when it was given up.
    c.result = [] { return bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1")).toString(); };
    // A failed read is reported in the same words as a failed update, since for the user the
    // forcing did not happen in either case.
    c.failureWords = QStringLiteral("資産口座の開始残高を修正できませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("9000"));
    // Some run must have ended with the balance kept, or the failure path was not exercised.
    EXPECT_GT(s.nothingRuns, 0);
}

} // namespace
