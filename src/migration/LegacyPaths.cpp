// The one place that names the previous version's folders.
#include "migration/LegacyPaths.h"

#include <QDir>

#include "platform/Folders.h"
#include "storage/App.h"

namespace LegacyPaths {
namespace {
QString &oldSlot()
{
    static QString s;
    return s;
}
QString &prefsSlot()
{
    static QString s;
    return s;
}
} // namespace

QString oldDataFolder()
{
    return oldSlot().isEmpty() ? TomekariApp::GetTomekari2Folder() : oldSlot();
}

QString preferencesFolder()
{
    return prefsSlot().isEmpty() ? Platform::preferencesFolder() : prefsSlot();
}

void setOverride(const QString &oldDataFolder, const QString &preferencesFolder)
{
    oldSlot() = oldDataFolder;
    prefsSlot() = preferencesFolder;
}

QString userFolder(const QString &user)
{
    return QDir(oldDataFolder()).filePath(user);
}
QString prefFolder(const QString &user)
{
    return QDir(userFolder(user)).filePath(QStringLiteral("prefs"));
}
QString bankFolder(const QString &user)
{
    return QDir(userFolder(user)).filePath(QStringLiteral("bank"));
}
QString appPrefsFile()
{
    return QDir(preferencesFolder()).filePath(QStringLiteral("Tomekari Preferences"));
}

} // namespace LegacyPaths

#include <QFile>
#include <QFileInfo>
#include <algorithm>

std::optional<QByteArray> LegacyPaths::readFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

QStringList LegacyPaths::sortedItems(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
