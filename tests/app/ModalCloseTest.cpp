// A modal window deleted on its close is gone when its modal run returns:
// QDialog::exec deletes it itself before returning. Each step below lets Qt
// delete the dialog closed, as its exec would, before the run returns.
#include "InstalledAppFixture.h"

#include <QPointer>
#include <QPushButton>

#include "app/KakeiboKanriWindow.h"
#include "ui/calendar/SyukujituWindow.h"

namespace {

class ModalCloseTest : public InstalledAppTest {};

// The button of the dialog named name clicked, and the dialog deleted once
// closed as its exec deletes it; whether it is gone.
bool clickAndDelete(QDialog &d, const char *name)
{
    const QPointer<QDialog> alive(&d);
    auto *b = d.findChild<QPushButton *>(QString::fromLatin1(name));
    if (!b)
        return false;
    b->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !alive;
}

// 家計簿管理, its 休日設定 and each window's 閉じる: each closes whole, the
// holiday window's close leaves the management window open on the book list,
// and both open again as new.
TEST_F(ModalCloseTest, TheHolidayWindowClosedInsideTheManagementWindowLeavesEachClosedWhole)
{
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    QCoreApplication::processEvents();
    Platform::recordedMessages().clear();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bool holidayGone = false;
        bool managementKept = false;
        bool managementGone = false;
        Kit::Script::push([&](QDialog &d) {
            const QPointer<QDialog> management(&d);
            auto *w = qobject_cast<KakeiboKanriWindow *>(&d);
            if (!w || !w->BtnSyukujitu->isEnabled())
                return int(QDialog::Rejected);
            w->BtnSyukujitu->click();
            managementKept = management && KakeiboKanriWindow::current() == w && w->SelectListBox->ListCount() == 1;
            managementGone = clickAndDelete(d, "CancelBtn");
            return int(QDialog::Rejected);
        });
        Kit::Script::push([&](QDialog &d) {
            if (!qobject_cast<SyukujituWindow *>(&d))
                return int(QDialog::Rejected);
            holidayGone = clickAndDelete(d, "PBClose");
            return int(QDialog::Accepted);
        });
        Kit::windows().bringToFront(MainWindow::current());
        Kit::menus().choose(QStringLiteral("MKakeiboKanri"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(holidayGone);
        EXPECT_TRUE(managementKept);
        EXPECT_TRUE(managementGone);
        EXPECT_EQ(SyukujituWindow::current(), nullptr);
        EXPECT_EQ(KakeiboKanriWindow::current(), nullptr);
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty()) << Kit::Script::unexpected().join(u' ').toStdString();
        EXPECT_EQ(Kit::Script::end(), 0);
        Kit::Script::begin();
    }
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

} // namespace
