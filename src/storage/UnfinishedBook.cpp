// The mark of a book not yet whole, shared by the new book, the start's tidy,
// the book lists and the list made anew.
#include "storage/UnfinishedBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Folders.h"
#include "platform/SystemError.h"
#include "storage/App.h"

namespace operationDB {

namespace {

// The record's form: which build's form it is, and the texts.
const QString kTextsKey = QStringLiteral("making");

// A mark is a name and a record of some hundred settings: anything far
// larger is no mark of a making.
constexpr qint64 kLongestMark = 1 << 20;

QString folderOf(const QString &fileName)
{
    return QDir(TomekariApp::GetTomekariFolder()).filePath(fileName);
}

} // namespace

QString UnfinishedMarkName()
{
    return QStringLiteral(".new-book-unfinished");
}

QString UnfinishedMarkPath(const QString &fileName)
{
    return QDir(folderOf(fileName)).filePath(UnfinishedMarkName());
}

bool IsUnfinishedBook(const QString &fileName)
{
    const QFileInfo mark(UnfinishedMarkPath(fileName));
    return mark.isFile() && !mark.isSymLink();
}

QString MakingRecordName()
{
    return QStringLiteral(".new-book-making");
}

QString MakingRecordPath(const QString &fileName)
{
    return QDir(folderOf(fileName)).filePath(MakingRecordName());
}

namespace {

// The record's bytes: the texts under their form's key.
QByteArray recordBytes(const QHash<QString, QString> &making)
{
    QJsonObject texts;
    for (auto it = making.cbegin(); it != making.cend(); ++it)
        texts.insert(it.key(), it.value());
    QJsonObject record;
    record.insert(kTextsKey, texts);
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// The texts bytes hold; none where they are not of the record's form.
std::optional<QHash<QString, QString>> recordOf(const QByteArray &bytes)
{
    const QJsonValue texts = QJsonDocument::fromJson(bytes).object().value(kTextsKey);
    if (!texts.isObject())
        return std::nullopt;
    QHash<QString, QString> making;
    const QJsonObject object = texts.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        making.insert(it.key(), it.value().toString());
    }
    return making;
}

// What the file at path holds, up to a mark's length; none with the reason
// where it could not be read. A file not there is no failure only where
// absent is given, which then says so.
std::optional<QByteArray> readUpToAMark(const QString &path, QString *reason, bool *absent = nullptr)
{
    // Opened without waiting: a named pipe put there never holds the start.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (absent && errno == ENOENT) {
            *absent = true;
            return QByteArray();
        }
        *reason = Platform::SystemErrorText(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *reason = QStringLiteral("ファイルでないものが置かれています");
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[1 << 16];
    int error = 0;
    while (bytes.size() < kLongestMark) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    if (error != 0) {
        *reason = Platform::SystemErrorText(error);
        return std::nullopt;
    }
    return bytes.left(kLongestMark);
}

} // namespace

QByteArray UnfinishedMarkBytes(const QString &name, const QHash<QString, QString> *making)
{
    QByteArray bytes = name.toUtf8();
    if (!making)
        return bytes;
    bytes += '\0';
    bytes += recordBytes(*making);
    return bytes;
}

std::optional<UnfinishedMark> ReadUnfinishedMark(const QString &fileName, QString *reason)
{
    const std::optional<QByteArray> bytes = readUpToAMark(UnfinishedMarkPath(fileName), reason);
    if (!bytes)
        return std::nullopt;
    bool absent = false;
    const std::optional<QByteArray> beside = readUpToAMark(MakingRecordPath(fileName), reason, &absent);
    if (!beside)
        return std::nullopt;
    UnfinishedMark mark;
    const qsizetype end = bytes->indexOf('\0');
    mark.name = QString::fromUtf8(end < 0 ? *bytes : bytes->left(end));
    if (!absent)
        mark.making = recordOf(*beside);
    else if (end >= 0)
        mark.making = recordOf(bytes->mid(end + 1));
    return mark;
}

bool RecordMaking(const QString &fileName, const QHash<QString, QString> &making, QString *reason)
{
    if (!IsUnfinishedBook(fileName))
        return true;
    const QByteArray bytes = recordBytes(making);
    const QString path = MakingRecordPath(fileName);
    const QString next = path + QStringLiteral(".next");
    const QByteArray nextName = QFile::encodeName(next);
    const int fd = ::open(nextName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *reason = Platform::SystemErrorText(errno);
        return false;
    }
    qsizetype written = 0;
    int error = 0;
    while (written < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            written += n;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(nextName.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(nextName.constData());
        *reason = Platform::SystemErrorText(error);
        return false;
    }
    // The book's settings follow only once the record is on the disk.
    if (!Platform::SyncFolder(folderOf(fileName), &error)) {
        *reason = Platform::SystemErrorText(error);
        return false;
    }
    return true;
}

} // namespace operationDB
