#pragma once
// A window read again after a command whose change is kept: a failure of that
// read is said as what could not be shown, after what was done, in one box.
#include <QString>
#include <functional>

namespace Common {

// Runs reload (a window's lists read again) with the boxes of its steps kept
// back. When it met a failure, one box says `done`, then that `what` could
// not be shown (「…しました。ただし、一覧を表示できませんでした。」), the
// reason after it; never the box that says nothing was processed, for the
// change is in the book. Where sayDone, `done` is said also when the reload
// went through. True when the reload went through.
bool ShowAgainAfterDone(const QString &done, const QString &what, const std::function<void()> &reload,
                        bool sayDone = false);

// The words of that box, for its callers and their tests.
QString DoneButNotShown(const QString &done, const QString &what);

} // namespace Common
