#pragma once
#include <QList>
#include <QString>
#include <memory>

namespace Platform {

// Moves files and folders to the user's trash.
class TrashService {
public:
    virtual ~TrashService() = default;
    // True when the item is gone from its place; pathInTrash (may be null)
    // receives where it went.
    virtual bool moveToTrash(const QString &path, QString *pathInTrash) = 0;
};

// QFile::moveToTrash.
class SystemTrash : public TrashService {
public:
    bool moveToTrash(const QString &path, QString *pathInTrash) override;
};

// Moves the item into the folder "Trash" below the redirected folder root (or
// below the system's temporary folder when there is none), so that tests see
// the item really leave its place without touching the user's trash (the
// default under test). Every original path is recorded in trashedPaths().
class TestTrash : public TrashService {
public:
    bool moveToTrash(const QString &path, QString *pathInTrash) override;
};

bool moveToTrash(const QString &path, QString *pathInTrash = nullptr);
// Original paths moved by TestTrash, in order.
QList<QString> &trashedPaths();
// Takes ownership; nullptr restores the default.
void setTrashService(std::unique_ptr<TrashService> s);

} // namespace Platform
