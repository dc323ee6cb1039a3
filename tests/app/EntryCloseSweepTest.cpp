// The entry windows' and the recurring editors' close buttons, and the day
// page's balance heading, count the day page's balances again: with each read
// failing once in turn, the page shows the balances as the book holds them,
// or, said once, what it showed before, a list that could not be read left
// empty or 計算不能.
#include "InstalledAppFixture.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

#include "core/DateModule.h"
#include "support/FailingReads.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutTeikiYobaraiWindow.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/entry/InputTeikiSyusiWindow.h"
#include "ui/entry/TeikiWindow.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/main/MainWindow.h"

namespace {

class EntryCloseSweepTest : public StartedAppTest {
protected:
    static QString balances()
    {
        MainWindow *mw = MainWindow::current();
        if (!mw)
            return QStringLiteral("(no day page)");
        return QString::number(App.intGenzaidakaHyoji) + QStringLiteral("\n/\n") + mw->LblZandaka->text() +
               QStringLiteral("\n/\n") + listedCells(mw->ZanListBox);
    }
};

} // namespace

TEST_F(EntryCloseSweepTest, EachCloseCountsTheBalancesAgainOrSaysItOnce)
{
    // A dialog's close button pressed in it, once it is open.
    const auto closing = [](auto close) {
        Kit::Script::push([close](QDialog &d) {
            close(d);
            return int(QDialog::Rejected);
        });
    };
    const struct {
        const char *name;
        std::function<void()> open; // what the command starts from
        std::function<void()> act;
    } cases[] = {
        {"口座入出金", [] { EntryWindows::OpenYobarai(); },
         [] {
             ASSERT_TRUE(InPutYobaraiWindow::current());
             InPutYobaraiWindow::current()->CloseBtn->click();
         }},
        {"毎月の収入・支出", [] { TeikiWindow::Open(); },
         [closing] {
             closing([](QDialog &d) { static_cast<InputTeikiSyusiWindow &>(d).ShuryoButton->click(); });
             ASSERT_TRUE(TeikiWindow::current());
             TeikiWindow::current()->OpenInputSyusi();
         }},
        {"毎月の入出金", [] { TeikiWindow::Open(); },
         [closing] {
             closing([](QDialog &d) { static_cast<InPutTeikiYobaraiWindow &>(d).CloseBtn->click(); });
             ASSERT_TRUE(TeikiWindow::current());
             TeikiWindow::current()->OpenInputIdou();
         }},
        {"残高の見出し", [] {}, [] { MainWindow::current()->LblZandaka->onMouseDown(Kit::Press{}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 genzai = App.intGenzaidakaHyoji;
        ReadSweep::Command cmd;
        cmd.setUp = [&c, genzai] {
            App.intGenzaidakaHyoji = genzai;
            MainWindow::current()->CalkZandaka();
            c.open();
            QCoreApplication::processEvents();
            // An entry the page's balances do not count yet.
            ASSERT_TRUE(App.NyuryokuVededData(DateModule::NowPagedate, 4, 1, 300, 1, 1, 300, QStringLiteral("昼食"), 0,
                                              QString(), QString()));
        };
        cmd.run = [&c] { c.act(); };
        auto intact = std::make_shared<QString>();
        cmd.nothing = [] { return balances(); };
        cmd.result = [intact] {
            const QString r = balances();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        cmd.tearDown = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != MainWindow::current() && w->isVisible())
                    w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Kit::Script::end();
            Kit::Script::begin();
        };
        // Said once: the setting taken, each balance the book's, blank or
        // 計算不能.
        cmd.alsoSound = [intact](const QString &r, const QStringList &boxes) {
            if (boxes.size() != 1)
                return false;
            const QStringList got = r.split(QStringLiteral("\n/\n")), want = intact->split(QStringLiteral("\n/\n"));
            if (got.size() != want.size() || got.first() != want.first())
                return false;
            return got[2] == want[2] || got[2].isEmpty() || cellsOrUncounted(got[2], want[2], true);
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
    }
}

// The income and expense window's close leaves the balances as they are: it
// reads nothing of the book.
TEST_F(EntryCloseSweepTest, TheIncomeAndExpenseWindowClosesReadingNothing)
{
    EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
    QPointer<InputWindow> w = InputWindow::current();
    ASSERT_TRUE(w);
    ASSERT_TRUE(FailingReads::Arm(1, true));
    w->CloseBtn->click();
    QCoreApplication::processEvents();
    const long long reads = FailingReads::Reads();
    FailingReads::Disarm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}
