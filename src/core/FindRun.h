#pragma once
// The search engine's entry point as seen from below the search windows: the
// reports, the posting core and the payments window set the request in
// FindModuleGlobals and call DoFind; the search library installs the engine
// at start-up. Without it a search finds nothing and opens no window.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace FindModule {

using DoFindFunction = std::function<qint64(const QString &title, bool showCount, bool showTime, qint64 placement,
                                            bool showReplaceButtons)>;

// Filled by the search library.
extern DoFindFunction DoFindHook;

// Runs the search of the current request; an empty title only counts the
// hits. Returns the number of hits (0 while no engine is installed), or -1
// when the search failed: the engine has shown why, and no count is known.
qint64 DoFind(const QString &title, bool showCount, bool showTime, qint64 placement, bool showReplaceButtons);

// Whether a search engine is installed (commands that would search stay
// disabled until it is).
bool DoFindAvailable();

} // namespace FindModule
