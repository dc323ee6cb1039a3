// Windows placed beside another, at a stored position or centred on another
// open whole on a screen; the fitting moves them no further than it must.
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Screens.h"
#include "ui/kit/WindowPlacement.h"

namespace {

// A 1600 x 1000 main screen with a panel along its top, and a 1280 x 800
// screen to its right.
const QRect kMain(0, 0, 1600, 1000), kMainUsable(0, 30, 1600, 970);
const QRect kRight(1600, 0, 1280, 800);

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::setScreenService(std::make_unique<Platform::FixedScreens>(
            QList<Platform::ScreenInfo>{{kMain, kMainUsable}, {kRight, kRight}}));
    }
    void TearDown() override { Platform::setScreenService(nullptr); }
};

} // namespace

TEST_F(WindowPlacementTest, FitFrameMovesTheLeastAndKeepsTheTitleBarOfAnOversizedFrame)
{
    const QRect area(0, 30, 1600, 970);
    struct Case {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100}},   // inside: stays
        {{1400, 900, 400, 300}, {1200, 700}}, // over the right and bottom edges
        {{-50, 0, 400, 300}, {0, 30}},        // over the left edge and under the panel
        {{100, 100, 2000, 300}, {0, 100}},    // wider than the screen: left edge in
        {{100, 500, 400, 1200}, {100, 30}},   // taller than the screen: title bar in
    };
    for (const auto &c : cases)
        EXPECT_EQ(Kit::fitFrame(c.frame, area), c.expected) << c.frame.x() << "," << c.frame.y();
}

TEST_F(WindowPlacementTest, AWindowOpensWholeOnTheScreenHoldingMostOfIt)
{
    // The opener: a window near the bottom-right corner of the main screen.
    QWidget opener;
    opener.resize(300, 200);
    opener.move(1300, 750);
    opener.show();

    // expected: the frame's top-left corner for a frame as large as the
    // window; where the frame's right or bottom edge meets the screen's, the
    // real frame (the offscreen platform draws a thin one) moves it further.
    struct Case {
        const char *how;
        QRect placed;
        bool child; // opened from the opener
        QPoint expected;
        bool toRight, toBottom;
        QRect screen;
    } cases[] = {
        {"beside the opener, below the bottom", {1010, 826, 350, 248}, false, {1010, 752}, false, true, kMainUsable},
        {"stored position above and left of the screen",
         {-500, -300, 400, 300},
         false,
         {0, 30},
         false,
         false,
         kMainUsable},
        {"centred on the opener near the edge", {1250, 725, 400, 250}, true, {1200, 725}, true, false, kMainUsable},
        {"on the right screen, over its bottom", {2000, 700, 400, 248}, false, {2000, 552}, false, true, kRight},
        {"stored on a screen that is gone, opened from the opener",
         {5000, 3000, 400, 300},
         true,
         {1200, 700},
         true,
         true,
         kMainUsable},
        {"already on the screen", {200, 200, 400, 300}, false, {200, 200}, false, false, kMainUsable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Placed as the windows place themselves: a position is the frame's.
        QWidget w(c.child ? &opener : nullptr, Qt::Window);
        w.resize(c.placed.size());
        w.move(c.placed.topLeft());
        w.show();
        const QRect frame = w.frameGeometry();
        const QSize extra = frame.size() - w.size();
        EXPECT_TRUE(c.screen.contains(frame));
        EXPECT_EQ(frame.topLeft(), c.expected - QPoint(c.toRight ? extra.width() : 0, c.toBottom ? extra.height() : 0));
        EXPECT_EQ(w.size(), c.placed.size());
    }
}

TEST_F(WindowPlacementTest, AWindowTheProgramDidNotPlaceIsLeftAlone)
{
    QWidget w;
    w.resize(400, 300);
    EXPECT_FALSE(w.testAttribute(Qt::WA_Moved));
    const QPoint before = w.pos();
    w.show();
    EXPECT_EQ(w.pos(), before);
}
