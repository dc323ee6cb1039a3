// The judgement of who holds the book the connection has open: the file at
// its path, the program alone, or no one; and the look at a book's path it
// judges by.
#include <QFile>
#include <QSqlDatabase>
#include <sqlite3.h>
#include <sys/stat.h>

#include "storage/operationDB.h"
#include "storage/operationDBInternal.h"

namespace operationDB {

using namespace detail;

namespace {

PathLook &installedLook()
{
    static PathLook look = nullptr;
    return look;
}

} // namespace

void SetPathLook(PathLook look)
{
    installedLook() = look;
}

namespace detail {

int lookAtPath(const QString &path, struct stat *st)
{
    const QByteArray native = QFile::encodeName(path);
    return installedLook() ? installedLook()(native.constData(), st) : ::stat(native.constData(), st);
}

} // namespace detail

std::optional<FileId> RegularFileAt(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || detail::lookAtPath(path, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

BookHeld WhoHoldsBook(const QSqlDatabase &db)
{
    // A book not open, or one whose file nothing was kept of, holds nothing
    // of its own to lose.
    sqlite3 *h = db.isOpen() ? Handle(db) : nullptr;
    if (!h || !openedFiles().contains(db.connectionName()))
        return BookHeld::AtItsPath;
    // The connection's own file, whatever path leads to it now: emptied, it
    // holds no book any more, and no copy of it would be one.
    sqlite3_file *file = nullptr;
    sqlite3_int64 size = -1;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods &&
        file->pMethods->xFileSize(file, &size) == SQLITE_OK && size == 0)
        return BookHeld::Emptied;
    // By the file itself: whatever stands at the path (nothing, a folder, a
    // link, an empty file, another book, an older copy), it is not the file
    // the connection reads.
    return sameFileAtPath(db) ? BookHeld::AtItsPath : BookHeld::Alone;
}

} // namespace operationDB
