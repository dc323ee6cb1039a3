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

// What the guard saw of the file system. A look that fails at what every
// answer rests on (the target, its folders, the data folder, the open book)
// is kept, so that where no file of the program's was found the answer is
// that it could not be told, never that the file is the user's. A look that
// fails at one entry of the program's folders is kept apart with its path:
// it refuses only a target that could be that entry (see Of). "Not
// there" is an answer of its own: a file that is not there is none of the
// program's files.
class Sight {
public:
    // An entry of the program's folders the guard could not look at.
    struct Unknown {
        QString path;
        int error = 0;
        // Whether it may be any file at all (a name that may be a link to
        // anywhere), or only another name of a file of its own folder's (a
        // lock file, a regular file under its own name; a file inside a
        // folder that could not be read).
        bool anyFile = false;
    };

    // Whether path is there, its status in *st; false where it is not, and
    // where the look failed (kept). loopIsNone for a file or folder of the
    // program's that the target is compared with (the open book's file, the
    // list, their folders): a loop of links there, or more links than the
    // system follows, leads to no file, so nothing chosen can be it, no more
    // than a name not there.
    bool at(const QString &path, struct stat *st, bool followLinks = true, bool loopIsNone = false)
    {
        if (look(path, st, followLinks) == 0)
            return true;
        if (errno != ENOENT && errno != ENOTDIR && !(loopIsNone && errno == ELOOP))
            fail(errno, path);
        return false;
    }
    // The same where not being there is no answer either: a folder on the
    // way up from the target.
    bool atFolder(const QString &path, struct stat *st)
    {
        if (at(path, st))
            return true;
        fail(ENOENT, path);
        return false;
    }
    // The same for an entry of the program's folders, whose failed look is
    // kept apart. A link the system follows to no file is none, whatever its
    // text: a loop of links, or more links than the system follows, leads no
    // program to a file, no more than a link to a name not there does.
    bool entry(const QString &path, struct stat *st, bool followLinks = true)
    {
        if (look(path, st, followLinks) == 0)
            return true;
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return false;
        if (followLinks && look(path, st, false) == 0) {
            if (!S_ISLNK(st->st_mode))
                return true; // the entry itself, whatever its look through links said
            if (error == ELOOP)
                return false;
        }
        unknown_ << Unknown{path, error, followLinks};
        return false;
    }
    // The names in folder; none where it is gone or a loop of links (as at
    // with loopIsNone). Where it cannot be entered or read, those read before, the
    // failure kept with the folder: wholly where the answer rests on it,
    // else apart (a file inside is then told only by another name it has).
    QStringList names(const QString &folder, bool apart)
    {
        QStringList all;
        const auto failed = [&](int error) {
            if (apart)
                unknown_ << Unknown{folder, error, false};
            else
                fail(error, folder);
            return all;
        };
        // Reading a folder and looking inside it go together: a folder that
        // cannot be entered is read from no further.
        struct stat st;
        if (look(folder + QStringLiteral("/."), &st, true) != 0)
            return (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) ? all : failed(errno);
        DIR *dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            return (errno == ENOENT || errno == ENOTDIR) ? all : failed(errno);
        for (;;) {
            errno = 0;
            const dirent *entry = ::readdir(dir);
            if (!entry) {
                if (const int error = errno; error != 0) {
                    ::closedir(dir);
                    return failed(error);
                }
                break;
            }
            const QString name = QFile::decodeName(entry->d_name);
            if (name != QLatin1String(".") && name != QLatin1String(".."))
                all << name;
        }
        ::closedir(dir);
        return all;
    }
    void fail(int error, const QString &path)
    {
        if (error_ == 0) {
            error_ = error;
            where_ = path;
        }
    }
    int error() const { return error_; }
    const QString &where() const { return where_; }
    const QList<Unknown> &unknown() const { return unknown_; }

private:
    static int look(const QString &path, struct stat *st, bool followLinks)
    {
        const QByteArray native = QFile::encodeName(path);
        return installedLook() ? installedLook()(native.constData(), st, followLinks)
                               : (followLinks ? ::stat(native.constData(), st) : ::lstat(native.constData(), st));
    }

    int error_ = 0;
    QString where_;
    QList<Unknown> unknown_;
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
    sight.fail(ELOOP, start);
    return false;
}

// Whether name is a lock file's (InstanceLock): every entry of this form
// beside the data folder, an earlier build's writer's lock included, is
// judged by a start and goes where no running instance holds it, so a file
// of the user's there would be lost.
bool lockName(const QString &name)
{
    return QDir::match(LockFileWildcard(), name) || QDir::match(EarlierWriterLockWildcard(), name);
}

// What file is, as far as the guard saw; *target is its status where it is
// a file that is there (*compared), which what the guard could not see is
// then weighed against.
Own judged(const QString &file, Sight &sight, struct stat &target, bool &compared)
{
    const QString book = openBookFile();
    const QString data = TomekariApp::GetTomekariFolder();
    // The running instances keep their lock files beside the data folder.
    const QString locks = QFileInfo(data).absolutePath();

    const bool there = sight.at(file, &target);
    const bool folder = there && S_ISDIR(target.st_mode);
    // Only a file that is there can be one of the program's files: a new
    // name or a folder is told by the folder it lies in.
    compared = there && !folder;
    // The open book's file and the list, which every answer rests on; a
    // loop of links at either is no file.
    const auto is = [&](const QString &path) {
        struct stat st;
        return compared && !path.isEmpty() && sight.at(path, &st, true, true) && same(st, target);
    };
    // A file inside the program's folders, one of many.
    const auto isEntry = [&](const QString &path, bool followLinks = true) {
        struct stat st;
        return compared && sight.entry(path, &st, followLinks) && same(st, target) &&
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
        if (!path.isEmpty() && sight.at(path, &s.st, true, true) && S_ISDIR(s.st.st_mode))
            folders << s;
    };
    seeFolder(data);
    if (!book.isEmpty())
        seeFolder(QFileInfo(book).absolutePath());
    const QDir dataDir(data);
    // The data folder's names are every book's: none can be told where
    // they cannot be read.
    for (const QString &name : sight.names(data, false)) {
        const QString path = dataDir.filePath(name);
        struct stat st;
        if (!sight.entry(path, &st))
            continue;
        if (!S_ISDIR(st.st_mode)) {
            if (compared && same(st, target))
                found(Own::DataFile);
            continue;
        }
        folders << Seen{path, st};
        const QDir sub(path);
        for (const QString &inner : compared ? sight.names(path, true) : QStringList())
            if (isEntry(sub.filePath(inner)))
                found(operationDB::IsKakeiboFileName(name) && inner == name + QStringLiteral(".sqlite")
                          ? Own::DataBook
                          : Own::DataFile);
    }

    // The instances' lock files, each a regular file under its own name.
    const QDir lockDir(locks);
    for (const QString &name : compared ? sight.names(locks, true) : QStringList())
        if (lockName(name) && isEntry(lockDir.filePath(name), false))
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

Own Of(const QString &file, int *error, QString *where)
{
    Sight sight;
    struct stat target {};
    bool compared = false;
    const Own own = judged(file, sight, target, compared);
    // A file found to be the program's is that, whatever else could not be
    // looked at; where none was found and a look failed at what the answer
    // rests on, it cannot be told.
    const auto unseen = [&](int e, const QString &path) {
        if (error)
            *error = e;
        if (where)
            *where = path;
        return Own::Unseen;
    };
    if (own != Own::None)
        return own;
    if (sight.error() != 0)
        return unseen(sight.error(), sight.where());
    // An entry the guard could not look at is a file the target may be only
    // where the target is a file that is there: a new name replaces no file,
    // and a name in a folder whose every folder up to the root was seen to
    // be none of the program's is no name inside them. A name that may be a
    // link may lead to any file; any other is the target only as another
    // name of it, which a file with no name but the chosen one has not.
    if (compared)
        for (const Sight::Unknown &u : sight.unknown())
            if (u.anyFile || target.st_nlink > 1)
                return unseen(u.error, u.path);
    return Own::None;
}

void SetLook(Look look)
{
    installedLook() = look;
}

QString Named(Own own, int error, const QString &where)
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
               QChar(13) +
               (where.isEmpty()
                    ? QString()
                    : QStringLiteral("確かめられなかった場所：") + QDir::toNativeSeparators(where) + QChar(13)) +
               Platform::SystemErrorText(error);
    }
    return QString();
}

QString RefusalWith(const QString &file, const QString &intoFolder, const QString &ontoFile)
{
    int error = 0;
    QString where;
    const Own own = Of(file, &error, &where);
    if (own == Own::None)
        return QString();
    return Named(own, error, where) + QChar(13) +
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

QString EarlierWriterLockWildcard()
{
    return QStringLiteral(".*-Kakeibo_????.writer");
}

} // namespace OwnFiles
