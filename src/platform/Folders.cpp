/*
 * Finds the user's special folders and flushes a folder to disk. The lookups share one root
 * string: while it is non-empty they make and return a folder below it, otherwise they return Qt's
 * standard location without creating it.
 */
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {
namespace {
// A function-local static is built on first use, so the root is ready even for a call made during
// static initialisation.
QString &rootSlot()
{
    static QString r;
    return r;
}

QString below(const char *name)
{
    const QString p = QDir(rootSlot()).filePath(QString::fromLatin1(name));
    QDir().mkpath(p);
    return p;
}
} // namespace

void setFolderRoot(const QString &root) { rootSlot() = root; }
QString folderRoot() { return rootSlot(); }

QString applicationDataFolder()
{
    if (!rootSlot().isEmpty())
        return below("ApplicationData");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString desktopFolder()
{
    if (!rootSlot().isEmpty())
        return below("Desktop");
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString documentsFolder()
{
    if (!rootSlot().isEmpty())
        return below("Documents");
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString preferencesFolder()
{
    if (!rootSlot().isEmpty())
        return below("Preferences");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool SyncFolder(const QString &folder, int *error)
{
    // O_DIRECTORY makes the open fail on a plain file.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Read before close, which may overwrite errno; used only when open or fsync failed.
    const int failure = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced && error)
        *error = failure;
    return synced;
}

} // namespace Platform
