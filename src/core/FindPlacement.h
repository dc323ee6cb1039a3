#pragma once
// Where the next search result window goes: a frame beside the pointer on
// the side of the main screen with more room, fitted to the screen, and the
// frame a login starts from.
#include <QtGlobal>

namespace FindModule {

struct Frame {
    qint64 left = 0, top = 0, width = 0, height = 0;
};

// The frame for a press at (x, y) on a screen of W x H with the window size
// w x h.
Frame ClickFrame(qint64 W, qint64 H, qint64 x, qint64 y, qint64 w, qint64 h);

// Called by the report lists at every mouse press: stores the frame beside
// the pointer in FWinLeft, FWinTop, FWinWidth and FWinHeight.
void SetClickPosition();

// The window memory as every login starts it, before the book's settings
// give the size again: corner (left + 140, top + 80), 480 x 420.
void FWinReset(qint64 left, qint64 top);

} // namespace FindModule
