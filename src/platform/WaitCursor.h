#pragma once

namespace Platform {

// Shows the wait cursor for its lifetime; guards may nest.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Number of wait cursors alive now.
int waitCursorDepth();

} // namespace Platform
