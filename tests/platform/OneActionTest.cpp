// One action says one database failure once: the boxes of its statements that
// meet the same failure, and the read box for it, are not shown again while
// the action runs, also when a box of the action runs an event loop of its
// own; another failure, and the same failure in the next action, are said.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "support/ShownBoxes.h"
#include "platform/Messages.h"

namespace {

using HanyoMessageModule::MsgHanyoBox;
using HanyoMessageModule::OneAction;

const QString kDisk = QStringLiteral("disk I/O error");
const QString kMalformed = QStringLiteral("database disk image is malformed");

// The real box waits for the user in a modal loop of its own, in which the
// boxes said once per turn (queued to the event loop) come up.
class ModalLoopMessages : public Platform::MessageService {
public:
    void okBox(const Platform::MessageRecord &m) override
    {
        Platform::recordedMessages().append(m);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

class OneActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        HanyoMessageModule::NoteFailureReason(kDisk);
        HanyoMessageModule::NoteFailureReason(kMalformed);
    }
    void TearDown() override
    {
        Platform::setMessageService(nullptr);
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
    }
    // The texts shown, with what the event loop shows at the end of the turn.
    static QStringList shown() { return ShownBoxes::thisTurn(); }
};

} // namespace

TEST_F(OneActionTest, AFailureMetByManyStatementsOfOneActionIsSaidOnce)
{
    {
        OneAction action;
        MsgHanyoBox(kDisk + QStringLiteral("/有効科目数取得"));
        MsgHanyoBox(kDisk + QStringLiteral("/費用名取得"));
        MsgHanyoBox(QStringLiteral("Error: ") + kDisk);
        // The read box for the same failure stays away too.
        HanyoMessageModule::ReadBrokeOff(kDisk);
        EXPECT_TRUE(OneAction::failureSaid());
        // Another failure of the action is said, once.
        MsgHanyoBox(QStringLiteral("Error: ") + kMalformed + QStringLiteral("（家計データ登録時）"));
        MsgHanyoBox(kMalformed + QStringLiteral("/資産名取得"));
        // A box without a database reason is never held back.
        MsgHanyoBox(QStringLiteral("入力してください。"));
        MsgHanyoBox(QStringLiteral("入力してください。"));
    }
    EXPECT_EQ(shown(), (QStringList{kDisk + QStringLiteral("/有効科目数取得"),
                                    QStringLiteral("Error: ") + kMalformed + QStringLiteral("（家計データ登録時）"),
                                    QStringLiteral("入力してください。"), QStringLiteral("入力してください。")}));

    // The next action says the same failure again.
    {
        OneAction action;
        EXPECT_FALSE(OneAction::failureSaid());
        MsgHanyoBox(QStringLiteral("Error: ") + kDisk);
    }
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Error: ") + kDisk});
    EXPECT_FALSE(OneAction::failureSaid());

    // Outside an action every box is shown, as before.
    MsgHanyoBox(kDisk + QStringLiteral("/a"));
    MsgHanyoBox(kDisk + QStringLiteral("/b"));
    EXPECT_EQ(shown().size(), 2);
}

TEST_F(OneActionTest, TheReasonMayStandInTheExplanationAndTheReadBoxSaysItFirst)
{
    {
        OneAction action;
        // A read breaks off first: its box waits for the end of the turn, and
        // the statements after it that meet the same page keep quiet.
        HanyoMessageModule::ReadBrokeOff(kMalformed);
        MsgHanyoBox(kMalformed + QStringLiteral("/科目表示順取得"));
        MsgHanyoBox(QStringLiteral("設定を保存できませんでした。"), QString(), kMalformed);
    }
    EXPECT_EQ(shown(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
}

TEST_F(OneActionTest, ModalLoopsInsideTheActionDoNotEndIt)
{
    Platform::setMessageService(std::make_unique<ModalLoopMessages>());
    {
        OneAction outer;
        // The read box queued here comes up inside the next box's own loop,
        // before the action has ended ...
        HanyoMessageModule::ReadBrokeOff(kMalformed);
        MsgHanyoBox(QStringLiteral("Error: ") + kDisk);
        ASSERT_EQ(Platform::recordedMessages().size(), 2);
        EXPECT_EQ(Platform::recordedMessages()[1].message, HanyoMessageModule::ReadBrokeOffMessage());
        // ... and the action goes on: the same failures are not said again,
        // whatever the loops have run.
        {
            OneAction inner; // part of the outer action
            HanyoMessageModule::ReadBrokeOff(kMalformed);
            MsgHanyoBox(kDisk + QStringLiteral("/LoadDayFile"));
        }
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        HanyoMessageModule::ReadBrokeOff(kMalformed);
        MsgHanyoBox(kMalformed + QStringLiteral("/getDiary"));
        MsgHanyoBox(kDisk + QStringLiteral("/getDiary"));
        EXPECT_TRUE(OneAction::failureSaid());
    }
    const QStringList texts = shown();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Error: ") + kDisk, HanyoMessageModule::ReadBrokeOffMessage()}));
}

// A step on the way has said a failure; the command then fails with the same
// reason: that is another failure, and the command's box is shown. The steps
// after it that meet the fault again keep quiet, and so does a read box for
// it that waits for the end of the turn.
TEST_F(OneActionTest, TheCommandsOwnBoxIsShownWhateverAStepSaidBefore)
{
    {
        OneAction action;
        HanyoMessageModule::ReadBrokeOff(kMalformed);
        MsgHanyoBox(QStringLiteral("DB Error: ") + kDisk + QStringLiteral(" / 03"));
        HanyoMessageModule::CommandFailed(kDisk + QStringLiteral("（補助単位切替時）"));
        HanyoMessageModule::CommandFailed(QStringLiteral("切り替えられませんでした。"), kMalformed);
        MsgHanyoBox(kDisk + QStringLiteral("/LoadDayFile"));
        MsgHanyoBox(kMalformed + QStringLiteral("/getDiary"));
    }
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("DB Error: ") + kDisk + QStringLiteral(" / 03"),
                                    kDisk + QStringLiteral("（補助単位切替時）"),
                                    QStringLiteral("切り替えられませんでした。")}));
    // Outside an action it is an ordinary box.
    HanyoMessageModule::CommandFailed(kDisk + QStringLiteral("（補助単位切替時）"));
    EXPECT_EQ(shown(), QStringList{kDisk + QStringLiteral("（補助単位切替時）")});
}
