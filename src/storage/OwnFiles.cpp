// Telling the program's own files from the user's (see OwnFiles.h).
#include "storage/OwnFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <sys/stat.h>

#include "storage/App.h"
#include "storage/operationDB.h"

namespace OwnFiles {

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString openBookFile()
{
    const QSqlDatabase &db = operationDB::VededDB;
    return (db.isValid() && db.isOpen()) ? db.databaseName() : QString();
}

// The same file: one name of it (a hard link) or the other.
bool sameFile(const struct stat &a, const QString &path)
{
    struct stat b;
    return ::stat(encoded(path).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether folder, or any folder on the way up from it, is one of dirs: the
// same device and inode, whatever path leads there (a link, a bind mount,
// another spelling of the name). A folder that cannot be looked at is taken
// as none of them.
bool withinFolder(const QString &folder, const QStringList &dirs)
{
    QList<struct stat> targets;
    for (const QString &dir : dirs)
        if (struct stat st; !dir.isEmpty() && ::stat(encoded(dir).constData(), &st) == 0)
            targets << st;
    // The way up as the system resolves it: links are followed first, so
    // that ".." of a link's target is the real parent.
    QString here = QFileInfo(folder).canonicalFilePath();
    if (here.isEmpty())
        here = QFileInfo(folder).absoluteFilePath();
    for (;;) {
        struct stat st;
        if (::stat(encoded(here).constData(), &st) == 0)
            for (const struct stat &t : std::as_const(targets))
                if (st.st_dev == t.st_dev && st.st_ino == t.st_ino)
                    return true;
        const QString up = QFileInfo(here).absolutePath();
        if (up == here || up.isEmpty())
            return false;
        here = up;
    }
}

} // namespace

Own Of(const QString &file)
{
    const QString book = openBookFile();
    const QDir data(TomekariApp::GetTomekariFolder());
    // The data folder's own folders, the books' among them, may lie
    // elsewhere through a link.
    const QStringList subs = data.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    struct stat st;
    const bool there = ::stat(encoded(file).constData(), &st) == 0;
    if (there && !S_ISDIR(st.st_mode)) {
        const auto is = [&st, &file](const QString &other) {
            if (other.isEmpty())
                return false;
            const QString canonical = QFileInfo(other).canonicalFilePath();
            return (!canonical.isEmpty() && canonical == file) || sameFile(st, other);
        };
        if (is(book))
            return Own::OpenBook;
        if (is(TomekariApp::GetAppPrefs()))
            return Own::BookList;
        // Every file of the data folder and of its folders.
        for (const QString &name : data.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (is(data.filePath(name)))
                return Own::DataFile;
        for (const QString &sub : subs) {
            const QDir folder(data.filePath(sub));
            for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (is(folder.filePath(name)))
                    return operationDB::IsKakeiboFileName(sub) && name == sub + QStringLiteral(".sqlite")
                               ? Own::DataBook
                               : Own::DataFile;
        }
    }
    // The database deletes or keeps the side files of a book by their names
    // (-journal, -wal, -shm), and no other name in these folders is ever
    // looked at again, so a file written there would be lost or lost sight
    // of.
    QStringList folders{data.path()};
    if (!book.isEmpty())
        folders << QFileInfo(book).absolutePath();
    for (const QString &sub : subs)
        folders << data.filePath(sub);
    if (withinFolder(there && S_ISDIR(st.st_mode) ? file : QFileInfo(file).absolutePath(), folders))
        return Own::Folder;
    return Own::None;
}

QString Named(Own own)
{
    switch (own) {
    case Own::None:
        break;
    case Own::OpenBook:
        return QStringLiteral("選んだファイルは、開いている家計簿のファイルそのものです。");
    case Own::BookList:
        return QStringLiteral("選んだファイルは、家計簿の一覧を記録しているファイルです。");
    case Own::DataBook:
        return QStringLiteral("選んだファイルは、データフォルダにある家計簿のファイルです。");
    case Own::DataFile:
        return QStringLiteral("選んだファイルは、データフォルダにあるファイルです。");
    case Own::Folder:
        return QStringLiteral("選んだ保存先は、家計簿のデータを記録しているフォルダの中です。");
    }
    return QString();
}

QString Refusal(const QString &file)
{
    const Own own = Of(file);
    if (own == Own::None)
        return QString();
    return Named(own) + QChar(13) +
           QStringLiteral("書き出すファイルは、データフォルダの外の場所を選んで保存してください。");
}

} // namespace OwnFiles
