#pragma once
// Keeps the windows the program places on a screen: whatever put a window
// beside the main window, at a stored position or centred on another, its
// whole frame (title bar included) opens on a screen where it fits.
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace Kit {

// Where the frame goes inside area: moved the least so that it stands whole
// in it; a frame wider or taller than the area keeps its left or top edge
// (the title bar) in it.
QPoint fitFrame(const QRect &frame, const QRect &area);

// The usable area of the screen that a frame belongs on: the screen holding
// the most of it; for a frame on no screen at all, the screen of the window
// it was opened from (anchor), else the main screen. Empty without screens.
QRect screenAreaFor(const QRect &frame, const QRect &anchor = QRect());

// Moves a top-level window the program has positioned so that its whole frame
// is on a screen (see screenAreaFor; the anchor is the window's parent, else
// the frontmost other open window). A window not placed by the program, a
// maximised or full-screen one, is left to the window system. The window
// registry calls this as a window opens, so every window is covered.
void keepOnScreen(QWidget *w);

// Moves a shown window whose size has just changed from `before` back to
// its screen's edge where it grew past it, wherever it stood: placed by the
// program, the window system or the user. A window the user put across the
// edge stays where it was, and one that shrank or grew within the screen
// stays where it is. A maximised or full-screen one is left as it is.
void keepWholeOnScreen(QWidget *w, const QSize &before);

// Moves w (about to be shown or shown) beside other, so that it covers none
// of it: to its right where other's screen has room for w's whole frame,
// else to its left, else below it, else above it; where none has room, to
// its right and then kept on the screen, covering the least of it.
void placeBeside(QWidget *w, const QWidget *other);

} // namespace Kit
