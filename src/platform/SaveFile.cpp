// Putting a file written through QSaveFile in place whole (see SaveFile.h).
#include "platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SystemError.h"

namespace Platform {

namespace {

const QString kCopyPrefix = QStringLiteral(".tomekari-save-");

bool stillNamed(int fd, const QByteArray &path)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// A save holds an exclusive lock on its copy until the copy is in place (the
// system drops it when the process ends, however it ends), so a copy whose
// lock can be taken is one a killed save left. A file system without locks
// gives no such proof, and its copies stay.
void removeLeftCopies(const QString &folder)
{
    static const QRegularExpression form(QStringLiteral("^\\.tomekari-save-[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!form.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path))
            ::unlink(path.constData());
        ::close(fd);
    }
}

QString randomPart()
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(chars[QRandomGenerator::global()->bounded(int(sizeof chars - 1))]);
    return s;
}

ChosenFileCheck &chosenFileCheck()
{
    static ChosenFileCheck check;
    return check;
}

// The folder `folder` as the system reaches it, every link in it followed
// and each ".." taken after the link before it (never by the text).
bool realFolder(const QByteArray &folder, QByteArray *real, int *error)
{
    char *resolved = ::realpath(folder.isEmpty() ? "/" : folder.constData(), nullptr);
    if (!resolved) {
        *error = errno;
        return false;
    }
    *real = resolved;
    std::free(resolved);
    return true;
}

} // namespace

bool LinkedFile(const QString &target, QString *file, int *error)
{
    QByteArray path = QFile::encodeName(QFileInfo(target).isAbsolute() ? target : QDir::current().filePath(target));
    for (int links = 0; links <= 40; ++links) { // as many as the system follows
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray name = path.mid(slash + 1);
        if (name.isEmpty() || name == "." || name == "..") {
            *error = EISDIR;
            return false;
        }
        QByteArray folder;
        if (!realFolder(path.left(slash), &folder, error))
            return false;
        const QByteArray here = (folder.endsWith('/') ? folder : folder + '/') + name;
        struct stat st;
        if (::lstat(here.constData(), &st) != 0) {
            if (errno != ENOENT) {
                *error = errno;
                return false;
            }
            *file = QFile::decodeName(here); // a new file in a folder that is there
            return true;
        }
        if (S_ISDIR(st.st_mode)) {
            *error = EISDIR;
            return false;
        }
        if (!S_ISLNK(st.st_mode)) {
            *file = QFile::decodeName(here);
            return true;
        }
        QByteArray text(PATH_MAX + 1, Qt::Uninitialized);
        const ssize_t n = ::readlink(here.constData(), text.data(), text.size());
        if (n < 0) {
            *error = errno;
            return false;
        }
        text.truncate(n);
        path = text.startsWith('/') ? text : (folder.endsWith('/') ? folder : folder + '/') + text;
    }
    *error = ELOOP;
    return false;
}

void SetChosenFileCheck(ChosenFileCheck check)
{
    chosenFileCheck() = std::move(check);
}

QString ChosenFileRefusal(const QString &path)
{
    QString file;
    int error = 0;
    if (!chosenFileCheck() || !LinkedFile(path, &file, &error))
        return QString();
    return chosenFileCheck()(file);
}

QString ChosenFolderRefusal(const QString &folder)
{
    return chosenFileCheck() ? chosenFileCheck()(folder) : QString();
}

bool OpenChosen(QSaveFile &file, QString *reason)
{
    if (const QString refused = ChosenFileRefusal(file.fileName()); !refused.isEmpty()) {
        *reason = refused;
        return false;
    }
    if (file.open(QIODevice::WriteOnly))
        return true;
    *reason = SystemErrorText(file);
    return false;
}

namespace {

bool commitWhole(QSaveFile &file, QString *reason, bool chosen)
{
    const auto fail = [&](const QString &why) {
        *reason = why;
        file.cancelWriting();
        return false;
    };
    if (!file.flush())
        return fail(SystemErrorText(file));
    const int fd = file.handle();
    if (::fsync(fd) != 0)
        return fail(SystemErrorText(errno));
    // A link chosen as the target stays a link: the file it leads to is
    // replaced, as QSaveFile does.
    QString target;
    if (int error = 0; !LinkedFile(file.fileName(), &target, &error))
        return fail(SystemErrorText(error));
    // Checked again here, before anything is made beside the target: a link
    // may have been turned since the open.
    if (chosen && chosenFileCheck())
        if (const QString refused = chosenFileCheck()(target); !refused.isEmpty())
            return fail(refused);
    const QString folder = QFileInfo(target).absolutePath();
    removeLeftCopies(folder);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return fail(SystemErrorText(errno));
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    QByteArray copy;
    for (int tries = 0;; ++tries) {
        copy = QFile::encodeName(QDir(folder).filePath(kCopyPrefix + randomPart()));
        if (::linkat(AT_FDCWD, self, AT_FDCWD, copy.constData(), AT_SYMLINK_FOLLOW) == 0)
            break;
        if (errno != EEXIST || tries == 100)
            return fail(SystemErrorText(errno));
    }
    if (::rename(copy.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(copy.constData());
        return fail(SystemErrorText(error));
    }
    // What QSaveFile wrote is in place under the name; its own file goes.
    file.cancelWriting();
    return true;
}

} // namespace

bool CommitWhole(QSaveFile &file, QString *reason)
{
    return commitWhole(file, reason, true);
}

bool CommitOwnWhole(QSaveFile &file, QString *reason)
{
    return commitWhole(file, reason, false);
}

} // namespace Platform
