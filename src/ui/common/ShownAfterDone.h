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

// The words of a command on listed rows of which `gone` of `listed` were left
// because another copy had changed or deleted them (`elsewhere` says how):
// empty where none was; `notDone` with them where all were; else `done` with
// how many were left.
QString LeftElsewhereWords(int gone, int listed, const QString &done, const QString &notDone,
                           const QString &elsewhere);

} // namespace Common
