// 一覧を作り直す in the start's chooser over a damaged list, killed at each
// of its writes (a journal of the new list cut short among them): the next
// start opens the book chosen for writing, whatever the kill left.
#include "AppFixture.h"

#include "DamagedList.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "support/KillSweep.h"

namespace {

using Fixture = AppTestCalls;

void prepareDamagedList(const QString &)
{
    Fixture::addBook(1, QStringLiteral("一冊目"), 1);
    Fixture::addBook(2, QStringLiteral("二冊目"), 2);
    // The start asks for the book.
    App.AppKidouji = 0;
    App.SaveAppPrefs();
    DamagedList::Damage();
    Fixture::resetApp();
}

// The chooser's answer: the remake where the list is damaged (the writes
// counted from there in the killed child), then the first book opened.
void chooseFirst(bool counted)
{
    Kit::Script::push([counted](QDialog &d) {
        auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
        if (!w)
            return d.result();
        if (w->RemakeBtn->isVisibleTo(w)) {
            if (counted)
                KillSweep::StartCounting();
            w->RemakeBtn->click();
        }
        for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
            if (w->SelectListBox->Cell(r, 2) == QStringLiteral("Kakeibo_0001"))
                w->SelectListBox->setListIndex(r);
        w->OKBtn->click();
        return d.result();
    });
}

KILL_SWEEP_COMMAND(RemakeInTheChooser)
{
    Kit::Script::begin();
    chooseFirst(true);
    Startup::start();
}

::testing::AssertionResult opensForWriting(int n)
{
    Fixture::resetApp();
    Platform::recordedMessages().clear();
    Kit::Script::begin();
    // A list still damaged is made anew here too, the user's way on.
    chooseFirst(false);
    const Startup::Status status = Startup::start();
    QCoreApplication::processEvents();
    const bool readOnly = operationDB::OpenedReadOnly();
    const QString user = App.UserName;
    const QStringList boxes = Fixture::shownMessages();
    App.Event_Close();
    Fixture::closeAllWindows();
    Kit::Script::begin();
    Kit::Script::end();
    Fixture::resetApp();
    if (status != Startup::Status::Running || user != QStringLiteral("Kakeibo_0001") || readOnly)
        return ::testing::AssertionFailure() << n << ": user " << user.toStdString() << " read-only " << readOnly
                                             << " boxes " << boxes.join(u'|').toStdString();
    return ::testing::AssertionSuccess();
}

class RemakeKillWritesTest : public AppTest {};

TEST_F(RemakeKillWritesTest, TheNextStartOpensTheBookForWriting)
{
    KillSweep::Command c;
    c.name = "RemakeInTheChooser";
    c.prepare = prepareDamagedList;
    c.afterKill = [](const QString &, int n) { return opensForWriting(n); };
    c.afterComplete = [](const QString &) { return opensForWriting(0); };
    EXPECT_TRUE(KillSweep::Sweep(c));
}

} // namespace
