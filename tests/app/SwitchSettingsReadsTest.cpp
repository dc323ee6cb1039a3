// The switch from A to B after a setting of A changed (and a diary typed),
// A's reads failing from each one on, run as main runs it: one box or one
// question for the one command, and a setting the file holds after it is
// never said as not stored; one it does not hold is said by the question.
#include "WayBackFixture.h"

#include <QPlainTextEdit>

#include "app/BookMenu.h"
#include "support/FailingReads.h"
#include "ui/kit/Menus.h"

namespace {

using SwitchSettingsReadsTest = WayBackTest;

TEST_F(SwitchSettingsReadsTest, TheSwitchAfterASettingChangedSaysOneThingAndNeverNotStoredForWhatWasStored)
{
    const QString notStored = QStringLiteral("設定を保存できませんでした");
    for (const bool diary : {false, true}) {
        SCOPED_TRACE(diary ? "a diary typed" : "no diary");
        long long swept = 0;
        for (long long nth = 1;; ++nth) {
            SCOPED_TRACE("reads failing from " + std::to_string(nth));
            ASSERT_LT(nth, 100) << "the sweep does not end";
            long long failed = 0;
            QString name;
            runGuarded([&] {
                // 破棄する at the question, should one come.
                Platform::scriptedQuestionAnswers() = {2};
                App.MisaiCheckNisuu = 41;
                if (diary)
                    MainWindow::current()->NikkiField->setPlainText(QStringLiteral("切り替える前の日記"));
                ASSERT_TRUE(FailingReads::ArmFile(file_, nth, true));
                Kit::menus().choose(QStringLiteral("MSelectedKakeibo"),
                                    int(BookMenu::MSelectedKakeibo.indexOf(QStringLiteral("B"))));
                failed = FailingReads::Failed();
                FailingReads::Disarm();
                name = App.KakeiboName;
            });
            FailingReads::Disarm();
            QStringList said;
            for (const Platform::MessageRecord &m : Platform::recordedMessages())
                said << m.message;
            for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
                said << q.message;
            Platform::scriptedQuestionAnswers().clear();
            const bool stored = valueIn(file_, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = "
                                                              "'MisaiCheckNisuu'")) == QStringLiteral("41");
            const std::string text = said.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(name, QStringLiteral("B"));
            EXPECT_LE(said.size(), 1) << text;
            if (stored)
                EXPECT_TRUE(said.filter(notStored).isEmpty()) << text;
            else
                EXPECT_EQ(said.filter(QStringLiteral("家計簿の") + notStored).size(), 1) << text;
            ASSERT_NO_FATAL_FAILURE(putBack());
            if (failed == 0)
                break;
            ++swept;
        }
        EXPECT_GT(swept, 15) << "the switch read too little to sweep";
    }
}

} // namespace
