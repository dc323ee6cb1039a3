// Telling the program's own files from the user's (see OwnFiles.h).
#include "storage/OwnFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/SystemError.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace OwnFiles {

namespace {

Look &installedLook()
{
    static Look look = nullptr;
    return look;
}

QString openBookFile()
{
    const QSqlDatabase &db = operationDB::VededDB;
    return (db.isValid() && db.isOpen()) ? db.databaseName() : QString();
}

bool same(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What the guard saw of the file system. A look that fails is kept, so that
// where no file of the program's was found the answer is that it could not
// be told, never that the file is the user's. "Not there" is an answer of
// its own: a file that is not there is none of the program's files.
class Sight {
public:
    // Whether path is there, its status in *st; false where it is not, and
    // where the look failed (kept).
    bool at(const QString &path, struct stat *st, bool followLinks = true)
    {
        const QByteArray native = QFile::encodeName(path);
        const int looked = installedLook()
                               ? installedLook()(native.constData(), st, followLinks)
                               : (followLinks ? ::stat(native.constData(), st) : ::lstat(native.constData(), st));
        if (looked == 0)
            return true;
        if (errno != ENOENT && errno != ENOTDIR)
            fail(errno);
        return false;
    }
    // The same where not being there is no answer either: a folder on the
    // way up from the target.
    bool atFolder(const QString &path, struct stat *st)
    {
        if (at(path, st))
            return true;
        fail(ENOENT);
        return false;
    }
    // The names in folder; none where it is gone, and none where it cannot
    // be read (kept).
    QStringList names(const QString &folder)
    {
        QStringList all;
        DIR *dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir) {
            if (errno != ENOENT && errno != ENOTDIR)
                fail(errno);
            return all;
        }
        for (;;) {
            errno = 0;
            const dirent *entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0)
                    fail(errno);
                break;
            }
            const QString name = QFile::decodeName(entry->d_name);
            if (name != QLatin1String(".") && name != QLatin1String(".."))
                all << name;
        }
        ::closedir(dir);
        return all;
    }
    void fail(int error)
    {
        if (error_ == 0)
            error_ = error;
    }
    int error() const { return error_; }

private:
    int error_ = 0;
};

// A folder the guard compares with, as it saw it.
struct Seen {
    QString path;
    struct stat st;
};

// Whether the folder at start, or any folder on the way up from it, is one
// of folders: the same device and inode, whatever path leads there (a link,
// a bind mount, another spelling of the name). The way up is the system's
// own: "start/..", "start/../.." and so on, each ".." taken after the link
// before it, up to the folder that is its own parent.
bool withinFolder(const QString &start, const QList<Seen> &folders, Sight &sight)
{
    QString here = start;
    struct stat st;
    if (!sight.atFolder(here, &st))
        return false;
    for (int depth = 0; depth < 4096; ++depth) {
        for (const Seen &f : folders)
            if (same(st, f.st))
                return true;
        here += QStringLiteral("/..");
        struct stat up;
        if (!sight.atFolder(here, &up) || same(up, st))
            return false;
        st = up;
    }
    sight.fail(ELOOP);
    return false;
}

// Whether name is a lock file's (InstanceLock): every entry of this form
// beside the data folder is judged by a start and goes where no running
// instance holds it, so a file of the user's there would be lost.
bool lockName(const QString &name)
{
    return QDir::match(LockFileWildcard(), name);
}

Own judged(const QString &file, Sight &sight)
{
    const QString book = openBookFile();
    const QString data = TomekariApp::GetTomekariFolder();
    // The running instances keep their lock files beside the data folder.
    const QString locks = QFileInfo(data).absolutePath();

    struct stat target;
    const bool there = sight.at(file, &target);
    const bool folder = there && S_ISDIR(target.st_mode);
    // Only a file that is there can be one of the program's files: a new
    // name or a folder is told by the folder it lies in.
    const bool compared = there && !folder;
    const auto is = [&](const QString &path, bool followLinks = true) {
        struct stat st;
        return compared && !path.isEmpty() && sight.at(path, &st, followLinks) && same(st, target) &&
               (followLinks || S_ISREG(st.st_mode));
    };
    Own own = Own::None;
    const auto found = [&own](Own o) {
        if (own == Own::None)
            own = o;
    };
    if (is(book))
        found(Own::OpenBook);
    if (is(TomekariApp::GetAppPrefs()))
        found(Own::BookList);

    // Every file of the data folder and of its folders (the books' among
    // them, which may lie elsewhere through a link); the folders to tell a
    // new name inside them by.
    QList<Seen> folders;
    const auto seeFolder = [&](const QString &path) {
        Seen s{path, {}};
        if (!path.isEmpty() && sight.at(path, &s.st) && S_ISDIR(s.st.st_mode))
            folders << s;
    };
    seeFolder(data);
    if (!book.isEmpty())
        seeFolder(QFileInfo(book).absolutePath());
    const QDir dataDir(data);
    for (const QString &name : sight.names(data)) {
        const QString path = dataDir.filePath(name);
        struct stat st;
        if (!sight.at(path, &st))
            continue;
        if (!S_ISDIR(st.st_mode)) {
            if (compared && same(st, target))
                found(Own::DataFile);
            continue;
        }
        folders << Seen{path, st};
        const QDir sub(path);
        for (const QString &inner : compared ? sight.names(path) : QStringList())
            if (is(sub.filePath(inner)))
                found(operationDB::IsKakeiboFileName(name) && inner == name + QStringLiteral(".sqlite")
                          ? Own::DataBook
                          : Own::DataFile);
    }

    // The instances' lock files, each a regular file under its own name.
    const QDir lockDir(locks);
    for (const QString &name : compared ? sight.names(locks) : QStringList())
        if (lockName(name) && is(lockDir.filePath(name), false))
            found(Own::InstanceLock);

    // A lock's name beside the data folder goes at the next start that finds
    // no running instance holding it, whoever's file it is.
    if (struct stat parent, lockFolder; !folder && lockName(QFileInfo(file).fileName()) &&
                                        sight.at(QFileInfo(file).absolutePath(), &parent) &&
                                        sight.at(locks, &lockFolder) && same(parent, lockFolder))
        found(Own::InstanceLock);

    // The database deletes or keeps the side files of a book by their names
    // (-journal, -wal, -shm), and no other name in these folders is ever
    // looked at again, so a file written there would be lost or lost sight
    // of.
    if (withinFolder(folder ? file : QFileInfo(file).absolutePath(), folders, sight))
        found(Own::Folder);
    return own;
}

} // namespace

Own Of(const QString &file, int *error)
{
    Sight sight;
    const Own own = judged(file, sight);
    // A file found to be the program's is that, whatever else could not be
    // looked at; where none was found and a look failed, it cannot be told.
    if (own != Own::None || sight.error() == 0)
        return own;
    if (error)
        *error = sight.error();
    return Own::Unseen;
}

void SetLook(Look look)
{
    installedLook() = look;
}

QString Named(Own own, int error)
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
    case Own::InstanceLock:
        return QStringLiteral("選んだファイルは、起動しているこのアプリのロックファイルです。");
    case Own::Unseen:
        return QStringLiteral("選んだ保存先が家計簿のデータのファイルやフォルダでないことを確かめられませんでした。") +
               QChar(13) + Platform::SystemErrorText(error);
    }
    return QString();
}

QString RefusalWith(const QString &file, const QString &intoFolder, const QString &ontoFile)
{
    int error = 0;
    const Own own = Of(file, &error);
    if (own == Own::None)
        return QString();
    return Named(own, error) + QChar(13) +
           (own == Own::Unseen ? QStringLiteral("ディスクの状態を確かめてから、もう一度選んでください。")
            : own == Own::Folder ? intoFolder
                                 : ontoFile);
}

QString Refusal(const QString &file)
{
    const QString outside = QStringLiteral("書き出すファイルは、データフォルダの外の場所を選んで保存してください。");
    return RefusalWith(file, outside, outside);
}

QString LockFileWildcard()
{
    return QStringLiteral(".Tomekari-*.lock");
}

} // namespace OwnFiles
