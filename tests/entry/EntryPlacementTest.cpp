// The entry windows open beside the main window, and whole on its screen
// even when the main window stands low on it; the transfer window stays
// whole on it as its preview makes it taller.
#include <QWindow>

#include "EntryFixture.h"
#include "platform/Screens.h"
#include "ui/entry/EntryWindows.h"
#include "ui/kit/PopupMenu.h"

namespace {

const QRect kScreen(0, 0, 1600, 1000);

class EntryPlacementTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        Platform::setScreenService(
            std::make_unique<Platform::FixedScreens>(QList<Platform::ScreenInfo>{{kScreen, kScreen}}));
        // The main window at y = 480 with its balance list 346 down: a
        // transfer window beside it would start at y = 826.
        main->frame = QRect(0, 480, 1000, 500);
        main->zanTop = 346;
        main->brauzTop = 300;
        main->idouRect = QRect(10, 360, 600, 100);
    }
    void TearDown() override
    {
        Platform::setScreenService(nullptr);
        EntryTest::TearDown();
    }
};

} // namespace

TEST_F(EntryPlacementTest, EntryWindowsOpenWholeOnTheScreenBesideALowMainWindow)
{
    const qint64 id = addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 3000);
    struct Case {
        const char *title;
        std::function<QWidget *()> open;
    } cases[] = {
        {"口座入出金を記帳",
         [] {
             EntryWindows::OpenYobarai();
             return static_cast<QWidget *>(InPutYobaraiWindow::current());
         }},
        {"口座入出金を修正",
         [&] {
             selectListRow(main->idou, id);
             main->setBoolSyuseiIdou(true);
             EntryWindows::OpenYobarai();
             return static_cast<QWidget *>(InPutYobaraiWindow::current());
         }},
        {"収入・支出",
         [] {
             EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
             return static_cast<QWidget *>(InputWindow::current());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QWidget *w = c.open();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(kScreen.contains(w->frameGeometry())) << w->frameGeometry().y() << " + " << w->height();
        // Still beside the main window: only as far up as it has to.
        EXPECT_GE(w->x(), main->frame.right() - 10);
        EXPECT_EQ(w->frameGeometry().bottom(), kScreen.bottom());
        closeEntryWindows();
        main->setBoolSyuseiIdou(false);
    }
}

TEST_F(EntryPlacementTest, ATransferWindowGrowingForItsPreviewStaysOnTheScreen)
{
    EntryWindows::OpenYobarai();
    InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
    EXPECT_EQ(w.height(), InPutYobaraiWindow::kMinHeight);
    w.SakiPopupMenu->setListIndex(3);
    type(w.GakuEditField, QStringLiteral("5000"));
    EXPECT_EQ(w.height(), InPutYobaraiWindow::kMaxHeight);
    EXPECT_TRUE(kScreen.contains(w.frameGeometry())) << w.frameGeometry().y();
}

// Put low by the window system or dragged there by the user, not by the
// program: its preview still grows it only as far as the screen's bottom.
TEST_F(EntryPlacementTest, ATransferWindowPutLowByTheWindowSystemStaysOnTheScreenAsItGrows)
{
    main->frame = QRect();
    EntryWindows::OpenYobarai();
    InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
    w.windowHandle()->setFramePosition(QPoint(1010, 729));
    QCoreApplication::processEvents();
    ASSERT_EQ(w.frameGeometry().top(), 729);
    ASSERT_EQ(w.height(), InPutYobaraiWindow::kMinHeight);
    w.SakiPopupMenu->setListIndex(3);
    type(w.GakuEditField, QStringLiteral("5000"));
    EXPECT_EQ(w.height(), InPutYobaraiWindow::kMaxHeight);
    EXPECT_TRUE(kScreen.contains(w.frameGeometry())) << w.frameGeometry().y() << " + " << w.height();
    EXPECT_EQ(w.frameGeometry().bottom(), kScreen.bottom());
    EXPECT_EQ(w.x(), 1010);
}

// Put partly off the screen by the user (off its left, right or bottom
// edge): the preview shown and hidden again leaves it where it was. Put
// whole on it near the bottom, only its growth past the edge brings it up,
// and it stays there as the preview hides.
TEST_F(EntryPlacementTest, ATransferWindowPutPartlyOffTheScreenStaysWhereItWasAsItsPreviewToggles)
{
    main->frame = QRect();
    const struct {
        const char *name;
        QPoint at;
        bool pulledUp; // to the screen's bottom as the preview shows
    } cases[] = {
        {"off the left edge", {-120, 300}, false},
        {"off the right edge", {1400, 300}, false},
        {"off the bottom edge", {600, 900}, false},
        {"whole, near the bottom", {600, 700}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EntryWindows::OpenYobarai();
        InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
        w.windowHandle()->setFramePosition(c.at);
        QCoreApplication::processEvents();
        ASSERT_EQ(w.frameGeometry().topLeft(), c.at);
        ASSERT_EQ(w.height(), InPutYobaraiWindow::kMinHeight);
        w.SakiPopupMenu->setListIndex(3);
        type(w.GakuEditField, QStringLiteral("5000"));
        ASSERT_EQ(w.height(), InPutYobaraiWindow::kMaxHeight);
        const QPoint grown = w.frameGeometry().topLeft();
        EXPECT_EQ(grown.x(), c.at.x());
        if (c.pulledUp)
            EXPECT_EQ(w.frameGeometry().bottom(), kScreen.bottom());
        else
            EXPECT_EQ(grown.y(), c.at.y());
        w.SakiPopupMenu->setListIndex(0); // the account it is paid from: no preview
        ASSERT_EQ(w.height(), InPutYobaraiWindow::kMinHeight);
        EXPECT_EQ(w.frameGeometry().topLeft(), grown);
        closeEntryWindows();
    }
}
