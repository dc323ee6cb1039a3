// A run of A in which the user set nothing, A's reads failing from each one
// on, run as main runs it: the switch to C whose password is not given says
// one box for the one failure and asks nothing, and 終了 asks nothing. What
// the user set in the run is known in memory; the page left is the
// program's own note, no setting of the user's to ask about.
#include "WayBackFixture.h"

#include "app/BookMenu.h"
#include "support/FailingReads.h"
#include "support/PrintQString.h"
#include "ui/kit/Menus.h"

namespace {

using UntouchedRunReadsTest = WayBackTest;

// What one run said: its boxes and questions, and how many reads failed.
struct Said {
    QStringList boxes, questions;
    long long failed = 0;
    QString name;
    std::string text() const
    {
        return (boxes.join(QStringLiteral("\n--\n")) + QStringLiteral("\n?? ") + questions.join(u'|')).toStdString();
    }
};

// A run of A, with A's reads failing from the nth on once the day page is
// up, that gives `command`; questions not meant to come are answered
// 破棄する, so that the run still ends.
template <typename Command> Said runFailing(const QString &file, long long nth, Command command)
{
    Said said;
    runGuarded([&] {
        Platform::scriptedQuestionAnswers() = {2, 2, 2};
        ASSERT_TRUE(FailingReads::ArmFile(file, nth, true));
        command();
        said.failed = FailingReads::Failed();
        FailingReads::Disarm();
        said.name = App.KakeiboName;
    });
    FailingReads::Disarm();
    // Every box of the run, the read box that waits for the end of its turn
    // too.
    for (const Platform::MessageRecord &m : Platform::recordedMessages())
        said.boxes << m.message;
    for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
        said.questions << q.message;
    Platform::scriptedQuestionAnswers().clear();
    return said;
}

TEST_F(UntouchedRunReadsTest, TheSwitchWhoseWayBackCannotReadTheBookSaysOneBoxAndAsksNothing)
{
    long long swept = 0;
    for (long long nth = 1;; ++nth) {
        SCOPED_TRACE("reads failing from " + std::to_string(nth));
        ASSERT_LT(nth, 100) << "the sweep does not end";
        const Said said = runFailing(file_, nth, [] {
            // C's password not given; the chooser that may follow, closed.
            for (int i = 0; i < 2; ++i)
                Kit::Script::push([](QDialog &d) {
                    d.reject();
                    return d.result();
                });
            Kit::menus().choose(QStringLiteral("MSelectedKakeibo"),
                                int(BookMenu::MSelectedKakeibo.indexOf(QStringLiteral("C"))));
        });
        Kit::Script::end();
        Kit::Script::begin();
        EXPECT_TRUE(said.questions.isEmpty()) << said.text();
        if (said.failed == 0) {
            // The intact run: A comes back, nothing said.
            EXPECT_EQ(said.name, QStringLiteral("A"));
            EXPECT_TRUE(said.boxes.isEmpty()) << said.text();
            break;
        }
        ++swept;
        EXPECT_EQ(said.boxes.size(), 1) << said.text();
        ASSERT_NO_FATAL_FAILURE(putBack());
    }
    EXPECT_GT(swept, 8) << "the switch read too little to sweep";
}

TEST_F(UntouchedRunReadsTest, TheQuitOfARunWhereNothingWasSetAsksNothingWhateverTheReads)
{
    long long swept = 0;
    for (long long nth = 1;; ++nth) {
        SCOPED_TRACE("reads failing from " + std::to_string(nth));
        ASSERT_LT(nth, 100) << "the sweep does not end";
        const Said said = runFailing(file_, nth, [] { Kit::menus().choose(QStringLiteral("FileQuit")); });
        EXPECT_TRUE(said.questions.isEmpty()) << said.text();
        EXPECT_TRUE(said.boxes.isEmpty()) << said.text();
        if (said.failed == 0)
            break;
        ++swept;
        ASSERT_NO_FATAL_FAILURE(putBack());
    }
    EXPECT_GT(swept, 3) << "the quit read too little to sweep";
}

} // namespace
