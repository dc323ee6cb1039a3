// Lays the calendar's header and 42 day cells out for the window's size.
#include "ui/calendar/CalendarLayout.h"

#include <QLabel>

#include "storage/AppearanceModule.h"
#include "ui/calendar/CalendarWindow.h"
#include "ui/common/CommonStyle.h"
#include "ui/main/RectangleControl.h"

namespace CalendarLayout {

namespace {
constexpr int kLeft = 10;
constexpr int kWidthAllowance = 15;
constexpr int kGridTop = 51;
constexpr int kHeightAllowance = 63;
constexpr int kWideThreshold = 650;
} // namespace

// The remainders by 7 and 6 are cut off first, so the divisions that follow are exact. A window of
// 396 x 343 gives width 393, column 54, height 339 and row 47.
Grid compute(int w, int h, int mainSize)
{
    Grid g;
    g.width = w - ((w - kWidthAllowance) % 7);
    g.height = h - ((h - kHeightAllowance) % 6);
    g.column = (g.width - kWidthAllowance) / 7;
    g.row = (g.height - kHeightAllowance) / 6 + 1;
    // Cells are placed one pixel closer than they are wide, so neighbours share a border line:
    // with column 54 the lefts are 10, 63, 116 and so on.
    for (int k = 0; k < 7; ++k)
        g.lefts[k] = k * (g.column - 1) + kLeft;
    for (int j = 0; j < 6; ++j)
        g.tops[j] = j * (g.row - 1) + kGridTop;
    // The snapped width decides: a window 651 wide snaps to 645 and shows no amounts.
    g.amounts = g.width > kWideThreshold;
    g.dayNumberSize = mainSize + (g.amounts ? 4 : 2);
    return g;
}

} // namespace CalendarLayout

void CalendarWindow::ReForm()
{
    // The setFrame below can lead back here through resizeEvent. The flag ends that inner call,
    // and the outer one goes on with the grid it has.
    if (inReForm_)
        return;
    inReForm_ = true;
    const CalendarLayout::Grid g =
        CalendarLayout::compute(contentWidth(), contentHeight(), int(AppearanceModule::MainSize));
    for (int k = 0; k < 7; ++k) {
        RYobi(k)->setGeometry(g.lefts[k], RYobi(k)->y(), g.column, RYobi(k)->height());
        TYobi(k)->setGeometry(g.lefts[k], TYobi(k)->y(), g.column, TYobi(k)->height());
    }
    const int inset = BoolSetSize ? 5 : 0;
    for (int i = 0; i < kCells; ++i) {
        RectangleControl *cell = DayRect(i);
        cell->setGeometry(g.lefts[i % 7], g.tops[i / 7], g.column, g.row);
        // The day number lies inside its cell, so its place is in the cell's
        // coordinates.
        CBtn(i)->move(inset, 2);
    }
    // A snapped width snaps to itself, so the pass after this one leaves the frame alone.
    if (contentWidth() != g.width)
        setFrame(x(), y(), g.width, contentHeight());
    for (int i = 0; i < kCells; ++i) {
        Kit::LabelButton *text = DayText(i);
        if (g.amounts) {
            text->setGeometry(DayRect(i)->x() + inset, DayRect(i)->y() + 2, DayRect(i)->width() - 8,
                              DayRect(i)->height());
            text->setVisible(true);
        } else {
            text->setVisible(false);
        }
        Common::setFontSize(CBtn(i), g.dayNumberSize);
    }
    inReForm_ = false;
}
