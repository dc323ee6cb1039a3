/*
 * Sends each trash request through one shared service, built on first use: the system's trash, or
 * under test a plain move into a folder. Test mode is read only when that default is built, so
 * turning it on later has no effect until setTrashService(nullptr) builds a new one.
 */
#include "platform/Trash.h"

#include "platform/Folders.h"
#include "platform/TestMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Platform {
namespace {
std::unique_ptr<TrashService> makeDefault()
{
    if (isTestMode())
        return std::make_unique<TestTrash>();
    return std::make_unique<SystemTrash>();
}

std::unique_ptr<TrashService> &slot()
{
    static std::unique_ptr<TrashService> s = makeDefault();
    return s;
}
} // namespace

bool SystemTrash::moveToTrash(const QString &path, QString *pathInTrash)
{
    QString where;
    const bool ok = QFile::moveToTrash(path, &where);
    // On failure *pathInTrash keeps whatever the caller had in it.
    if (ok && pathInTrash)
        *pathInTrash = where;
    return ok;
}

bool TestTrash::moveToTrash(const QString &path, QString *pathInTrash)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    const QString base = folderRoot().isEmpty() ? QDir::temp().filePath(QStringLiteral("tomekari-test-trash"))
                                                : QDir(folderRoot()).filePath(QStringLiteral("Trash"));
    QDir().mkpath(base);
    QString target = QDir(base).filePath(info.fileName());
    // Names already taken get a number after the extension: a second "a.txt" becomes "a.txt 2", a
    // third "a.txt 3".
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QDir(base).filePath(QStringLiteral("%1 %2").arg(info.fileName()).arg(n));
    if (!QDir().rename(info.absoluteFilePath(), target))
        return false;
    // Recorded only once the move has succeeded, and as the caller spelled it, so a relative path
    // stays relative.
    trashedPaths().append(path);
    if (pathInTrash)
        *pathInTrash = target;
    return true;
}

QList<QString> &trashedPaths()
{
    static QList<QString> list;
    return list;
}

bool moveToTrash(const QString &path, QString *pathInTrash)
{
    return slot()->moveToTrash(path, pathInTrash);
}

void setTrashService(std::unique_ptr<TrashService> s)
{
    slot() = s ? std::move(s) : makeDefault();
}

} // namespace Platform
