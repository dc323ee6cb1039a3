// The guarded open: a listed book's file opened only where it is there and
// holds a book, with nothing made in its place.
#include "storage/operationDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// The verdicts of the looks apart, by path, with what stood at the file and
// beside it when each was looked at: while all of it stays, the file is the
// one judged, and one command that opens a book more than once (its look,
// its password's, its login) looks at it once.
struct Looked {
    std::optional<FileStamp> file, log, journal;
    bool book = false;
    // The tables a look through the look's layer read of the book, where
    // one did.
    std::optional<QStringList> tables;
    bool operator==(const Looked &o) const
    {
        return file == o.file && sameSide(log, o.log) && sameSide(journal, o.journal);
    }
    // A journal or a log is the same while its bytes are: an open of the
    // book as the superuser gives it the book's owner again, which changes
    // its time of change alone.
    static bool sameSide(const std::optional<FileStamp> &a, const std::optional<FileStamp> &b)
    {
        if (!a || !b)
            return !a && !b;
        return a->dev == b->dev && a->ino == b->ino && a->size == b->size && a->modified.tv_sec == b->modified.tv_sec &&
               a->modified.tv_nsec == b->modified.tv_nsec;
    }
};

Looked standing(const QString &file)
{
    return Looked{stampOf(file), stampOf(file + QLatin1String(kLogSuffix)),
                  stampOf(file + QLatin1String(kJournalSuffix)), false, std::nullopt};
}

QHash<QString, Looked> &looked()
{
    static QHash<QString, Looked> verdicts;
    return verdicts;
}

std::optional<bool> lookedAt(const QString &file, QString *error, QSqlError *failure)
{
    const Looked before = standing(file);
    const auto known = looked().constFind(file);
    if (known != looked().cend() && before.file && *known == before)
        return known->book;
    looked().remove(file);
    const std::optional<bool> book = lookAt(file, {}, error, failure);
    if (book && before.file && standing(file) == before) {
        Looked verdict = before;
        verdict.book = *book;
        looked().insert(file, verdict);
    }
    return book;
}

} // namespace

namespace detail {

// The one box of a listed book whose file is not there or holds no book:
// what was found, and the way on (the file put back at its place, or the
// last backup restored).
QString noBookMessage(NoBook found, const QString &shownName, const QString &file, const QString &why)
{
    const QString book = QStringLiteral("家計簿「") + shownName + QStringLiteral("」のファイル");
    // A file in the book folder's place is said as that, as a list made
    // anew says it: the file it names has to go before the folder can come
    // back.
    struct stat folder {};
    const QString place = QFileInfo(file).path();
    if (found == NoBook::Missing && ::stat(QFile::encodeName(place).constData(), &folder) == 0 &&
        !S_ISDIR(folder.st_mode))
        return book + QStringLiteral("を開けません。") + notAFolderWords(folder.st_mode) + QChar(10) +
               QStringLiteral("その場所（") + QDir::toNativeSeparators(place) +
               QStringLiteral("）にあるものを別の場所に移して、家計簿のフォルダを元の場所に戻してから開き直すか、"
                              "バックアップから復元してください。") +
               QChar(10) + HanyoMessageModule::DamagedWayBack();
    QString what;
    switch (found) {
    case NoBook::Unlooked:
        // Nothing is known of the file: neither a way back from a damaged
        // book nor its connection's failure is said.
        return book + QStringLiteral("が家計簿のファイルかどうかを確かめられなかったため、開けませんでした。") + why;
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

namespace {

// The words of a look that could not be made, with the way on: the program
// that holds the file let go of, or the disk looked at; nothing says the
// book is damaged.
void sayUnlooked(QString *error, const QSqlError &failure)
{
    const int code = primaryCode(failure);
    *error += QChar(10) + (code == kBusy || code == kLocked
                               ? WayOut(failure)
                               : QStringLiteral("ディスクの状態を確かめてから、もう一度開いてください。"));
}

} // namespace

// Opens db on a book's file that must be there already, making nothing:
// what stands at the path in place of a book, if anything. Where there is
// none, db is open or its lastError() says why not, and *tables holds the
// tables the file lists, or nothing (the reason in *error and *failure).
NoBook openExisting(QSqlDatabase &db, const QString &file, std::optional<QStringList> *tables, QString *error,
                    QSqlError *failure, const std::function<void(QSqlDatabase &)> &beforeOpen)
{
    if (const NoBook found = lookAtFile(file); found != NoBook::None)
        return found;
    // The file is judged before anything opens it to write: the look reads
    // it where it stands and writes nothing, whatever it is. A book found so
    // is then opened as any book is (its log merged, or its journal rolled
    // back, as SQLite does for its own file). A look at a file SQLite's open
    // would have read as it stands that could not be made is said as the
    // open's failure; any other, as the look's, never as the book's
    // connection.
    const LookWay way = lookWayFor(file);
    const std::optional<bool> book = lookedAt(file, error, failure);
    if (!book) {
        if (way == LookWay::InPlace) {
            *error = ErrorText(*failure);
            return lookAtFile(file) == NoBook::Missing ? NoBook::Missing : NoBook::None;
        }
        sayUnlooked(error, *failure);
        return NoBook::Unlooked;
    }
    if (!*book)
        return NoBook::Other;
    // Only a book found there is locked for its writer: nothing is made in
    // the folder of a file that is none.
    if (beforeOpen)
        beforeOpen(db);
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

void noteOpenedBook(const QString &file)
{
    Looked verdict = standing(file);
    looked().remove(file);
    if (!verdict.file)
        return;
    verdict.book = true;
    looked().insert(file, verdict);
}

NoBook lookExisting(QSqlDatabase &db, const QString &file, std::optional<QStringList> *tables, QString *error,
                    QSqlError *failure)
{
    if (const NoBook found = lookAtFile(file); found != NoBook::None)
        return found;
    const LookWay way = lookWayFor(file);
    const Looked before = standing(file);
    // A book whose form an earlier look read, standing as it stood then
    // with its log and journal, has the tables it read.
    std::optional<QStringList> read;
    if (const auto known = looked().constFind(file);
        known != looked().cend() && before.file && *known == before && known->book)
        read = known->tables;
    NoBook found = NoBook::None;
    if (openThroughLook(db, file, error, failure)) {
        if (read)
            *tables = read;
        else
            found = lookInside(db, tables, error, failure);
    }
    if (found == NoBook::None && !*tables) {
        db.close();
        if (way == LookWay::InPlace)
            return lookAtFile(file) == NoBook::Missing ? NoBook::Missing : NoBook::None;
        *error = lookFailedWords() + *error;
        sayUnlooked(error, *failure);
        return NoBook::Unlooked;
    }
    if (found != NoBook::None)
        db.close();
    // The verdict stands for the next open of the same file (the login
    // after the switch's look).
    looked().remove(file);
    if (before.file && standing(file) == before) {
        Looked verdict = before;
        verdict.book = found == NoBook::None;
        if (verdict.book)
            verdict.tables = *tables;
        looked().insert(file, verdict);
    }
    return found;
}

} // namespace detail

} // namespace operationDB
