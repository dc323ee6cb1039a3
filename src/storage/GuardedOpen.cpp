// The guarded open: a listed book's file opened only where it is there and
// holds a book, with nothing made in its place.
#include "storage/operationDB.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QStringList>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

#include "platform/Messages.h"
#include "storage/operationDBInternal.h"

namespace operationDB {

using namespace detail;

namespace {

// What the file system alone says of a book's file: not there (nor, maybe,
// its folder; a link that leads nowhere), empty, or no file at all. A file
// that cannot be looked at is left to the open, which says why.
NoBook lookAtFile(const QString &file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? NoBook::Missing : NoBook::None;
    if (!S_ISREG(st.st_mode))
        return NoBook::Other;
    return st.st_size == 0 ? NoBook::Empty : NoBook::None;
}

} // namespace

namespace detail {

// The one box of a listed book whose file is not there or holds no book:
// what was found, and the way on (the file put back at its place, or the
// last backup restored).
QString noBookMessage(NoBook found, const QString &shownName, const QString &file)
{
    const QString book = QStringLiteral("家計簿「") + shownName + QStringLiteral("」のファイル");
    QString what;
    switch (found) {
    case NoBook::Missing:
        what = book + QStringLiteral("が見つかりません。");
        break;
    case NoBook::Empty:
        what = book + QStringLiteral("は中身が空で、家計簿のファイルではありません。");
        break;
    default:
        what = book + QStringLiteral("は家計簿のファイルではありません。");
        break;
    }
    return what + QChar(10) + QStringLiteral("家計簿のファイルを元の場所（") + QDir::toNativeSeparators(file) +
           QStringLiteral("）に戻してから開き直すか、バックアップから復元してください。") + QChar(10) +
           HanyoMessageModule::DamagedWayBack();
}

// Opens db on a book's file that must be there already, making nothing:
// what stands at the path in place of a book, if anything. Where there is
// none, db is open or its lastError() says why not, and *tables holds the
// tables the file lists, or nothing (the reason in *error and *failure).
NoBook openExisting(QSqlDatabase &db, const QString &file, std::optional<QStringList> *tables, QString *error,
                    QSqlError *failure)
{
    if (const NoBook found = lookAtFile(file); found != NoBook::None)
        return found;
    // A file that SQLite's open would write into is judged apart first; a
    // book found so is then opened as any book is (its log merged, or its
    // journal rolled back, as SQLite does for its own file).
    const LookWay way = lookWayFor(file);
    if (way != LookWay::InPlace) {
        const std::optional<bool> book = lookAt(file, way, {}, error, failure);
        if (!book)
            return NoBook::None;
        if (!*book)
            return NoBook::Other;
    }
    const std::optional<FileStamp> before = way == LookWay::InPlace ? stampOf(file) : std::nullopt;
    if (!OpenExistingFile(db)) {
        *failure = db.lastError();
        *error = ErrorText(*failure);
        // Gone between the look and the open.
        return lookAtFile(file) == NoBook::Missing ? NoBook::Missing : NoBook::None;
    }
    // The file the connection opened is the one judged before where it is
    // the same before the open and after it.
    const auto judged = judgedBooks().constFind(file);
    if (before && judged != judgedBooks().cend() && judged->stamp == *before && stampOf(file) == before) {
        *tables = judged->tables;
        return NoBook::None;
    }
    judgedBooks().remove(file);
    const NoBook found = lookInside(db, tables, error, failure);
    if (found != NoBook::None)
        db.close();
    else if (before && *tables && stampOf(file) == before)
        judgedBooks().insert(file, Judged{*before, **tables});
    return found;
}

} // namespace detail

} // namespace operationDB
