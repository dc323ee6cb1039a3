// Forwards a search to the engine the search library installed.
#include "core/FindRun.h"

namespace FindModule {

DoFindFunction DoFindHook;

qint64 DoFind(const QString &title, bool showCount, bool showTime, qint64 placement, bool showReplaceButtons)
{
    return DoFindHook ? DoFindHook(title, showCount, showTime, placement, showReplaceButtons) : 0;
}

bool DoFindAvailable()
{
    return bool(DoFindHook);
}

} // namespace FindModule
