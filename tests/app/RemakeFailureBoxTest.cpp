// 一覧を作り直す in the start's chooser over a damaged list, with each read
// and each write of the data folder failing once in turn: every run says one
// box, the remake's (done, or not done and why), never the damaged list's
// note again after it.
#include "AppFixture.h"

#include "DamagedList.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "support/FailingReads.h"
#include "support/FailingWrites.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"

namespace {

class RemakeFailureBoxTest : public AppTest {
protected:
    void TearDown() override
    {
        FailingWrites::Disarm();
        FailingReads::Disarm();
        AppTest::TearDown();
    }
};

TEST_F(RemakeFailureBoxTest, AFailedRemakeSaysOneBox)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    const QByteArray sound = fileBytes(TomekariApp::GetAppPrefs());
    // A damaged page among many rows, and the table's own page damaged.
    for (const bool tablePage : {false, true})
        for (const bool writes : {false, true}) {
            DamagedList::PutBack(sound);
            const QByteArray list = tablePage ? DamagedList::DamageTablePage() : DamagedList::Damage();
            int failedRuns = 0;
            for (long long n = 1; n < 2000; ++n) {
                SCOPED_TRACE(std::string(tablePage ? "table page, " : "middle page, ") + (writes ? "write " : "read ") +
                             std::to_string(n));
                DamagedList::PutBack(list);
                resetApp();
                Kit::Script::begin();
                ShownBoxes::thisTurn();
                QStringList said;
                long long failed = 0;
                Kit::Script::push([&](QDialog &d) {
                    auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
                    EXPECT_NE(w, nullptr);
                    if (!w)
                        return d.result();
                    ShownBoxes::thisTurn();
                    EXPECT_TRUE(writes ? FailingWrites::ArmFolderTree(TomekariApp::GetTomekariFolder(), n)
                                       : FailingReads::ArmFolderTree(TomekariApp::GetTomekariFolder(), n));
                    w->RemakeBtn->click();
                    QCoreApplication::processEvents();
                    failed = writes ? FailingWrites::Failed() : FailingReads::Failed();
                    FailingWrites::Disarm();
                    FailingReads::Disarm();
                    said = ShownBoxes::thisTurnWithReasons(u'\n');
                    w->CancelBtn->click();
                    return d.result();
                });
                Startup::start();
                // The start ends as main ends it, with the quit's store.
                App.Event_Close();
                said += ShownBoxes::thisTurnWithReasons(u'\n');
                endSession();
                EXPECT_EQ(said.size(), 1) << said.join(QStringLiteral("\n---\n")).toStdString();
                if (failed == 0)
                    break;
                ++failedRuns;
            }
            EXPECT_GT(failedRuns, 0);
        }
}

} // namespace
