// The look at another book than the open one, and at a file's form, each on
// a connection of its own.
#include "storage/operationDB.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "storage/UnfinishedBook.h"
#include "storage/operationDBInternal.h"

namespace operationDB {

using namespace detail;

namespace {

QString formLookConnection()
{
    static quint64 looks = 0;
    return QStringLiteral("FormLook_") + QString::number(++looks);
}

} // namespace

namespace detail {

// The look at the file's form the way says, on a read-only connection of
// its own; `read` runs on it where the file holds a book. Nothing where the
// file cannot be read or copied (the reason in *error and *failure).
std::optional<bool> lookAt(const QString &file, LookWay way, const std::function<void(const QSqlDatabase &)> &read,
                           QString *error, QSqlError *failure)
{
    QString target = file;
    QTemporaryDir apart;
    if (way == LookWay::Copy) {
        QString reason = apart.isValid() ? QString() : Platform::SystemErrorText(apart.errorString());
        if (reason.isEmpty()) {
            target = QDir(apart.path()).filePath(QStringLiteral("look.sqlite"));
            for (const char *side : {"", kLogSuffix, kJournalSuffix}) {
                const QString from = file + QLatin1String(side);
                if ((*side && !besideTheFile(from)) || copyWhole(from, target + QLatin1String(side), &reason))
                    continue;
                break;
            }
        }
        if (!reason.isEmpty()) {
            const QString text =
                QStringLiteral("ファイルの中身を、書き換えずに確かめるための写しを作れませんでした。") + reason;
            if (error)
                *error = text;
            if (failure)
                *failure = QSqlError(text, QString(), QSqlError::ConnectionError);
            return std::nullopt;
        }
    }
    const QString connection = formLookConnection();
    std::optional<bool> book;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        const auto uri = [](const QString &path) {
            return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
        };
        if (way == LookWay::Unchanging) {
            db.setDatabaseName(uri(file) + QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        } else if (way == LookWay::Copy && systemVfs) {
            // The copy is the look's alone: SQLite may merge its log or roll
            // its journal back, as an open of the file itself would, through
            // the system's own file layer (a log needs its shared memory).
            db.setDatabaseName(uri(target) + QStringLiteral("?vfs=") +
                               QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(systemVfs->zName))));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;") + BusyTimeoutOption());
        } else {
            db.setDatabaseName(target);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + BusyTimeoutOption());
        }
        QSqlError unread;
        QString reason;
        if (!OpenExistingFile(db)) {
            unread = db.lastError();
            reason = ErrorText(unread);
        } else {
            std::optional<QStringList> tables;
            const NoBook found = lookInside(db, &tables, &reason, &unread);
            if (found == NoBook::Other)
                book = false;
            else if (tables)
                book = true;
            if (book.value_or(false) && read)
                read(db);
        }
        if (!book) {
            if (error)
                *error = reason;
            if (failure)
                *failure = unread;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return book;
}

} // namespace detail

std::optional<bool> LookAtForm(const QString &file, const std::function<void(const QSqlDatabase &)> &read,
                               QString *error, QSqlError *failure)
{
    return lookAt(file, lookWayFor(file), read, error, failure);
}

namespace {

// The name a box gives a book: the name it has in the list, else its file.
QString nameToShow(const QString &name, const QString &shownName)
{
    if (!shownName.isEmpty())
        return shownName;
    const QString listed = ListedBookName(name);
    return listed.isEmpty() ? name : listed;
}

// Every look at another book has a connection of its own, so that no two
// looks (nor the open book) ever share one.
QString otherBookConnection()
{
    static quint64 looks = 0;
    return QStringLiteral("OtherBook_") + QString::number(++looks);
}

// Whether something stands at path itself (a link that leads nowhere
// included); nothing where the system says it cannot look.
enum class Entry { None, Directory, Other, Unknown };
Entry entryAt(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Entry::None : Entry::Unknown;
    return S_ISDIR(st.st_mode) ? Entry::Directory : Entry::Other;
}

} // namespace

OtherBook::OtherBook(const QString &name, const QString &shownName) : connection_(otherBookConnection())
{
    if (!IsKakeiboFileName(name)) {
        message(QStringLiteral("DBの指定がありません"));
        return;
    }
    // A book still marked is being made, or was cut short: it is no book to
    // look at, whether its file is there or not.
    if (IsUnfinishedBook(name)) {
        message(QStringLiteral("家計簿「") + (shownName.isEmpty() ? name : shownName) +
                QStringLiteral("」は作成が終わっていないため、開けません。"));
        return;
    }
    // Opened as a listed book is: only where its file is there and holds a
    // book, and nothing is made in its place.
    const QString file = KakeiboDBFile(name);
    QString error;
    QSqlError failure;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(file);
    db.setConnectOptions(BusyTimeoutOption());
    std::optional<QStringList> tables;
    const NoBook found = openExisting(db, file, &tables, &error, &failure);
    open_ = found == NoBook::None && db.isOpen() && tables;
    if (open_)
        return;
    db.close();
    if (found != NoBook::None)
        message(noBookMessage(found, nameToShow(name, shownName), file));
    else
        message(OpenFailedMessage(error, nameToShow(name, shownName), failure));
}

OtherBook::~OtherBook()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase OtherBook::db() const
{
    return QSqlDatabase::database(connection_, false);
}

bool ProbeKakeiboDB(const QString &name, const QString &shownName)
{
    return OtherBook(name, shownName).isOpen();
}

bool BookFileGone(const QString &name)
{
    if (!IsKakeiboFileName(name))
        return false;
    const QString file = KakeiboDBFile(name);
    // The book's folder itself, not where a link would lead: a link to a
    // drive not mounted is no folder the user deleted.
    switch (entryAt(QFileInfo(file).absolutePath())) {
    case Entry::None:
        return true;
    case Entry::Directory:
        return entryAt(file) == Entry::None;
    default:
        return false;
    }
}

} // namespace operationDB
