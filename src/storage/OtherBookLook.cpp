// The look at another book than the open one, and at a file's form, each on
// a connection of its own.
#include "storage/operationDB.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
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

// The words a look that could not be made says, before the reason.
QString lookFailedWords()
{
    return QStringLiteral("ファイルの中身を、書き換えずに確かめることができませんでした。");
}

// db, added and not yet open, opened on file through the look's own file
// layer (LookLayer.cpp): the file and its journal or log are read where
// they stand, and what SQLite writes as it opens them stays in memory, so
// the look needs no room on any disk and leaves nothing behind. False where
// it could not be opened (the reason in *reason and *unread).
bool openThroughLook(QSqlDatabase &db, const QString &file, QString *reason, QSqlError *unread)
{
    const char *layer = lookLayerName();
    if (!layer) {
        *reason = QStringLiteral("（ファイルを書き換えずに読むための仕組みを用意できませんでした）");
        *unread = QSqlError(*reason, QString(), QSqlError::ConnectionError);
        return false;
    }
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?vfs=") + QString::fromLatin1(layer));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;") + BusyTimeoutOption());
    if (!db.open()) {
        *unread = db.lastError();
        *reason = ErrorText(*unread);
        return false;
    }
    // A log is never merged at the close: its index is the look's.
    sqlite3_db_config(Handle(db), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return true;
}

// The look at the file's form on a connection of its own (openThroughLook).
// `read` runs on the connection where the file holds a book. Nothing where
// the file cannot be read (the reason, in the look's own words, in *error
// and *failure).
std::optional<bool> lookAt(const QString &file, const std::function<void(const QSqlDatabase &)> &read, QString *error,
                           QSqlError *failure)
{
    const QString connection = formLookConnection();
    std::optional<bool> book;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        QSqlError unread;
        QString reason;
        if (openThroughLook(db, file, &reason, &unread)) {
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
                *error = lookFailedWords() + reason;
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
    return lookAt(file, read, error, failure);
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
    // Opened as a listed book is, only where its file is there and holds a
    // book, and nothing is made in its place; read through the look, since
    // nothing is written through it: the file is never opened to write, and
    // a journal or a log beside it stays as it is, for the book's own open.
    const QString file = KakeiboDBFile(name);
    QString error;
    QSqlError failure;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    std::optional<QStringList> tables;
    const NoBook found = lookExisting(db, file, &tables, &error, &failure);
    open_ = found == NoBook::None && db.isOpen() && tables;
    if (open_)
        return;
    db.close();
    if (found != NoBook::None)
        message(noBookMessage(found, nameToShow(name, shownName), file, error));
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
