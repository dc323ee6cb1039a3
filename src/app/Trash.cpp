#include "platform/Trash.h"
#include "storage/App.h"

// The trash of the platform finds a free name for an item whose name is
// already there, so the item keeps its name in its own folder; the result
// says whether the item left its place.
bool TomekariApp::MoveToTrash(const QString &path)
{
    return Platform::moveToTrash(path);
}
