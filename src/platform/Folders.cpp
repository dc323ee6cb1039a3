#include "platform/Folders.h"

#include <QDir>
#include <QStandardPaths>

namespace Platform {
namespace {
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

} // namespace Platform
