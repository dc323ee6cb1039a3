#pragma once
// The geometry of the calendar's weekday header and day grid for a window
// size: the width snapped so that seven equal columns fill it, the column
// width and row height, and whether the day amounts have room.
#include <array>

namespace CalendarLayout {

struct Grid {
    int width = 0;  // snapped window width, written back
    int height = 0; // snapped height (not written back)
    int column = 0; // column width
    int row = 0;    // row height
    std::array<int, 7> lefts{};
    std::array<int, 6> tops{};
    bool amounts = false;  // wider than 650: amount labels shown
    int dayNumberSize = 0; // points
};

// For a window of w x h and the base font size.
Grid compute(int w, int h, int mainSize);

} // namespace CalendarLayout
