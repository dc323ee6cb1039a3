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

QByteArray UnfinishedMarkBytes(const QString &name, const QHash<QString, QString> *making)
{
    QByteArray bytes = name.toUtf8();
    if (!making)
        return bytes;
    QJsonObject texts;
    for (auto it = making->cbegin(); it != making->cend(); ++it)
        texts.insert(it.key(), it.value());
    QJsonObject record;
    record.insert(kTextsKey, texts);
    bytes += '\0';
    bytes += QJsonDocument(record).toJson(QJsonDocument::Compact);
    return bytes;
}

std::optional<UnfinishedMark> ReadUnfinishedMark(const QString &fileName, QString *reason)
{
    QFile file(UnfinishedMarkPath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = Platform::SystemErrorText(file);
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kLongestMark);
    if (file.error() != QFileDevice::NoError) {
        *reason = Platform::SystemErrorText(file);
        return std::nullopt;
    }
    UnfinishedMark mark;
    const qsizetype end = bytes.indexOf('\0');
    mark.name = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    if (end < 0)
        return mark;
    const QJsonDocument record = QJsonDocument::fromJson(bytes.mid(end + 1));
    const QJsonValue texts = record.object().value(kTextsKey);
    if (!texts.isObject())
        return mark;
    QHash<QString, QString> making;
    const QJsonObject object = texts.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return mark;
        making.insert(it.key(), it.value().toString());
    }
    mark.making = making;
    return mark;
}

bool RecordMaking(const QString &fileName, const QHash<QString, QString> &making, QString *reason)
{
    if (!IsUnfinishedBook(fileName))
        return true;
    const std::optional<UnfinishedMark> mark = ReadUnfinishedMark(fileName, reason);
    if (!mark)
        return false;
    const QByteArray bytes = UnfinishedMarkBytes(mark->name, &making);
    const QString path = UnfinishedMarkPath(fileName);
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
