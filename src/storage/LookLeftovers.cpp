// What the look at a file's form of an earlier build left in the temporary
// folder: that look read a copy of the file, made in a folder of its own
// there, which a kill or a failed removal left for good.
#include "storage/operationDB.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

namespace operationDB {

namespace {

// The names the copy had in its folder: the file, its log and its journal
// (and a log's index, had SQLite made one).
bool lookCopyName(const QString &name)
{
    for (const char *side : {"", "-wal", "-journal", "-shm"})
        if (name == QLatin1String("look.sqlite") + QLatin1String(side))
            return true;
    return false;
}

// Whether path is a regular file or folder (by what is at the path itself)
// of this user, changed last before `before`.
bool oursAndOld(const QString &path, bool folder, qint64 before)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return false;
    return st.st_mtim.tv_sec < before;
}

} // namespace

void TakeAwayLeftLookCopies()
{
    // The folder a copy was made in was the default of a temporary folder:
    // the program's name, a dash and six characters.
    QString program = QCoreApplication::applicationName();
    if (program.isEmpty())
        program = QStringLiteral("qt_temp");
    const QDir temp(QDir::tempPath());
    // A look of another instance of an earlier build may be reading its copy
    // just now: only what has not changed for a while is taken.
    const qint64 before = QDateTime::currentSecsSinceEpoch() - 60;
    // Exactly that form, in the program's own case: a folder of another
    // program's, or of the user's, is not the look's.
    const QRegularExpression form(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(program) + QStringLiteral("-[A-Za-z0-9]{6}")));
    const QStringList folders = temp.entryList({program + QStringLiteral("-??????")},
                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    for (const QString &name : folders) {
        if (!form.match(name).hasMatch())
            continue;
        const QString folder = temp.filePath(name);
        if (!oursAndOld(folder, true, before))
            continue;
        const QDir dir(folder);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Only a folder that holds a copy and nothing else is the look's.
        bool copy = !entries.isEmpty();
        for (const QString &e : entries)
            copy = copy && lookCopyName(e) && oursAndOld(dir.filePath(e), false, before);
        if (!copy)
            continue;
        for (const QString &e : entries)
            QFile::remove(dir.filePath(e));
        QDir().rmdir(folder);
    }
}

} // namespace operationDB
