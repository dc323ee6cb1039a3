// The last folder of each kind of file, kept in the application settings.
#include "storage/AppFolders.h"

#include "platform/FileDialogs.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace AppFolders {

namespace {

// A file dialog may come up while a caller has the application database
// open: that connection is used and left open; otherwise it is opened for
// the one key and closed again. False when it cannot be opened.
bool openUnlessOpen(bool &opened)
{
    opened = false;
    if (operationDB::AppDB.isValid() && operationDB::AppDB.isOpen())
        return true;
    operationDB::OpenAppDB();
    if (!operationDB::AppDB.isOpen())
        return false;
    opened = true;
    return true;
}

} // namespace

QString key(const QString &kind)
{
    return QStringLiteral("LastFolder_") + kind;
}

QString load(const QString &kind)
{
    bool opened = false;
    if (!openUnlessOpen(opened))
        return QString();
    // A folder that cannot be read is only a starting point lost: the dialog
    // opens on its default folder, and nothing is stored from the failure.
    const TomekariApp::AppLookup folder = App.LookupAppPrefKobetu(key(kind));
    if (opened)
        operationDB::CloseAppDB();
    return folder.found() ? folder.value : QString();
}

void save(const QString &kind, const QString &folder)
{
    bool opened = false;
    if (!openUnlessOpen(opened))
        return;
    App.SaveAppPrefKobetu(key(kind), folder);
    if (opened)
        operationDB::CloseAppDB();
}

void install()
{
    Platform::setFolderMemory({load, save});
}

} // namespace AppFolders
