#include "app/BackUpModule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <QSqlError>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "app/KeptTyped.h"
#include "app/Restore.h"
#include "core/DateModule.h"
#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "platform/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SaveFile.h"
#include "platform/SystemError.h"
#include "platform/Trash.h"
#include "storage/App.h"
#include "storage/OwnFiles.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MemoWindow.h"
#include "ui/main/TypedText.h"

namespace BackUpModule {

namespace {

const QString kExtension = QStringLiteral(".tomekaribk");

void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

// Why a copy of the book failed the restore's check, in the user's words.
QString untrustedReason(Restore::FileCheck check)
{
    switch (check) {
    case Restore::FileCheck::OtherColumns:
        return QStringLiteral("表の項目が家計簿のものと違います。");
    case Restore::FileCheck::HasTriggers:
        return QStringLiteral("家計簿にないトリガーまたはビューが含まれています。");
    case Restore::FileCheck::OtherDefinition:
        return QStringLiteral("表の定義（型・制約・索引）が家計簿のものと違います。");
    case Restore::FileCheck::StoppedStamp:
        return QStringLiteral("記録されているバージョンの情報に不整合があります。");
    case Restore::FileCheck::AmountOutOfRange:
        return QStringLiteral("扱える範囲（±999,999,999,999,999）を超える金額、または数値でない金額が含まれています。");
    case Restore::FileCheck::Book:
    case Restore::FileCheck::NotABook:
    case Restore::FileCheck::NotAFile:
    case Restore::FileCheck::Unreadable:
        break;
    }
    return QStringLiteral("データベースの検査で、壊れているところが見つかりました。");
}

// Where a copy failed, and the system's own words for the first error met
// (never the text a later clean-up leaves on the device).
struct CopyFault {
    enum Side { Read, Write, Memory } side = Read;
    QString reason;
};

// Copies what is left of in to out (when there is one) and the digest of
// the bytes read to *digest, a piece at a time: the memory a copy takes
// does not grow with the file.
bool copyBytes(QIODevice &in, QFileDevice *out, QByteArray *digest, CopyFault *fault)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    const qint64 size = 1 << 20;
    // Asked without an exception: memory that runs short fails the copy
    // and is said as such.
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (!buffer) {
        *fault = {CopyFault::Memory, qt_error_string(ENOMEM)};
        return false;
    }
    for (;;) {
        // Read until the system says the end: a file whose size reads as 0
        // may still have bytes, or fail.
        const qint64 n = in.read(buffer.get(), size);
        if (n < 0) {
            *fault = {CopyFault::Read, in.errorString()};
            return false;
        }
        if (n == 0)
            break;
        h.addData(QByteArrayView(buffer.get(), n));
        // A write cut short (the disk filling up) is no failure yet: the
        // write of the rest fails with the system's reason.
        for (qint64 done = 0; out && done < n;) {
            const qint64 w = out->write(buffer.get() + done, n - done);
            if (w <= 0) {
                *fault = {CopyFault::Write, out->errorString()};
                return false;
            }
            done += w;
        }
    }
    if (out && !out->flush()) {
        *fault = {CopyFault::Write, out->errorString()};
        return false;
    }
    *digest = h.result();
    return true;
}

// The digest of what in holds from its current position on.
bool digestOf(QFileDevice &in, QByteArray *digest, QString *reason)
{
    CopyFault fault;
    if (copyBytes(in, nullptr, digest, &fault))
        return true;
    *reason = fault.reason;
    return false;
}

// What failed and the system's reason for it, in the user's words.
QString withReason(const QString &what, const QString &reason)
{
    return reason.isEmpty() ? what : what + QChar(13) + Platform::SystemErrorText(reason);
}

// A copy of `what` that memory ran short for, said as that (the file itself
// may be whole), the system's own text behind.
QString outOfMemory(const QString &what, const QString &systemText)
{
    return QStringLiteral("メモリが足りないため、") + what + QStringLiteral("をコピーできませんでした（") + systemText +
           u'）';
}

// The copy of a backup is written under a hidden name of this form beside its
// target (QTemporaryFile fills the six places with letters and digits).
const QString kCopyTemplate = QStringLiteral(".tomekari-backup-XXXXXX");

// Whether path still names the file open at fd.
bool stillNamed(int fd, const QString &path)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A file by its device and inode.
using operationDB::FileId;

// Runs take on every file of folder named as form matches that is nobody's,
// its descriptor open and locked, and busy, where given, on one that someone
// holds. Whoever writes such a file holds an exclusive lock on it for as
// long as it writes it (the system drops the lock when the process ends,
// however it ends), so a file whose lock can be taken is nobody's. A file
// system without locks gives no such proof, and its files are passed over.
template <typename Take, typename Busy>
void eachLeftFile(const QString &folder, const QRegularExpression &form, Take take, Busy busy)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!form.match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // Locked, the name is checked again: it might have been taken for
        // another file since the folder was listed.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                if (stillNamed(fd, path))
                    take(path, fd, st);
            } else if (errno == EWOULDBLOCK) {
                busy(fd);
            }
        }
        ::close(fd);
    }
}
template <typename Take> void eachLeftFile(const QString &folder, const QRegularExpression &form, Take take)
{
    eachLeftFile(folder, form, take, [](int) {});
}

const QRegularExpression &copyForm()
{
    static const QRegularExpression form(QStringLiteral("^\\.tomekari-backup-[A-Za-z0-9]{6}$"));
    return form;
}

// The notes of the backups in progress lie in the data folder under this
// form's names (see CopyNote).
const QString kNoteTemplate = QStringLiteral(".tomekari-backup-note-XXXXXX");
const QRegularExpression &noteForm()
{
    static const QRegularExpression form(QStringLiteral("^\\.tomekari-backup-note-[A-Za-z0-9]{6}$"));
    return form;
}

// What a note says of its backup: where it was to be put, the book it
// copies and whether the book's file stood at its path then (its device and
// inode), and, once made, the copy.
struct Noted {
    QString target;
    QString book;
    bool alone = true;
    FileId bookId{};
    std::optional<QString> copy;
    FileId copyId{};
    // What was typed was being written into the copy, and the kill came
    // before that was whole: the copy is the book without it.
    bool typedUnwritten = false;
};

FileId idOf(const QJsonValue &dev, const QJsonValue &ino)
{
    return {dev_t(dev.toString().toULongLong()), ino_t(ino.toString().toULongLong())};
}

// The note held at fd; none where not even its first line is whole (a kill
// as it was written: no copy was made yet). A note that cannot be read
// (*unreadable) is none either, but no note cut short: what it names is not
// known.
std::optional<Noted> readNote(int fd, bool *unreadable = nullptr)
{
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || bytes.size() + n > (1 << 20)) {
            if (unreadable)
                *unreadable = true;
            return std::nullopt;
        }
        bytes.append(buffer, n);
    }
    // A line is whole only with its end.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    if (lines.isEmpty())
        return std::nullopt;
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    if (!first.value(QStringLiteral("target")).isString())
        return std::nullopt;
    Noted noted;
    noted.target = first.value(QStringLiteral("target")).toString();
    noted.book = first.value(QStringLiteral("book")).toString();
    noted.alone = first.value(QStringLiteral("alone")).toBool(true);
    noted.bookId = idOf(first.value(QStringLiteral("dev")), first.value(QStringLiteral("ino")));
    if (lines.size() > 1) {
        const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
        if (second.value(QStringLiteral("copy")).isString()) {
            noted.copy = second.value(QStringLiteral("copy")).toString();
            noted.copyId = idOf(second.value(QStringLiteral("dev")), second.value(QStringLiteral("ino")));
        }
    }
    noted.typedUnwritten = first.value(QStringLiteral("typed")).toBool();
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (QJsonDocument::fromJson(lines[i]).object().value(QStringLiteral("typed")) == QStringLiteral("written"))
            noted.typedUnwritten = false;
    return noted;
}

// Where a whole copy goes: the name it was to have, else, where a file has
// that name by now, the first free name numbered after it. Moved there
// without replacing anything, the folder then synced; the name in *placed.
bool putInPlace(const QString &copy, const QString &target, QString *placed)
{
    const QFileInfo info(target);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    for (int n = 1; n < 100; ++n) {
        const QString to =
            n == 1
                ? target
                : info.dir().filePath(Platform::FileNameWith(QString(), base, QStringLiteral(" (%1)").arg(n) + suffix));
        if (OwnFiles::Of(to) != OwnFiles::Own::None)
            return false;
        const QByteArray from = QFile::encodeName(copy), into = QFile::encodeName(to);
        int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, into.constData(), RENAME_NOREPLACE);
        // A file system that cannot refuse a name taken is asked first.
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            struct stat st;
            if (::lstat(into.constData(), &st) == 0)
                continue;
            moved = errno == ENOENT ? std::rename(from.constData(), into.constData()) : -1;
        }
        if (moved == 0) {
            Platform::SyncFolder(info.absolutePath());
            *placed = to;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// What became of a dead backup's copy.
enum class Settled {
    Gone,      // nothing of it is left (put in place by the backup, or never made)
    TakenAway, // the copy went: the book it copies is at its path, or it is no whole book
    Placed,    // put in place: the only copy of a book whose file is gone
    Unplaced,  // left: the only copy of a book whose file is gone, which could not be put in place
    Left,      // left as it is, for a later start (it could not be read, or its book's file is gone)
    Foreign,   // the note names no copy of a backup's: the file it names is left as it is, and the note too
};

// Whether the note's copy is named as a backup names its copy: a hidden
// file of the copy's form in the target's folder. A note is a file like any
// other: put in the data folder by a sync tool, a restored folder or another
// user, it may name anything, and what it names is no backup's to take away
// or move.
bool namedAsCopy(const Noted &noted)
{
    const QFileInfo copy(*noted.copy);
    return copyForm().match(copy.fileName()).hasMatch() &&
           copy.absolutePath() == QFileInfo(noted.target).absolutePath();
}

// Settles the copy noted of a dead backup (its note locked): taken away,
// or, where mayPlace (the start), put in place (*placed) where it is a whole
// book and the book it copies is no longer at its path. Without mayPlace
// (a backup's own look) the copy of a book that is not at its path is left
// unread for the start, which alone may place it.
Settled settle(const Noted &noted, bool mayPlace, QString *placed)
{
    // Killed before its copy was named: a copy it made holds nothing yet.
    if (!noted.copy) {
        eachLeftFile(QFileInfo(noted.target).absolutePath(), copyForm(),
                     [](const QString &path, int, const struct stat &st) {
                         if (st.st_size == 0)
                             ::unlink(QFile::encodeName(path).constData());
                     });
        return Settled::Gone;
    }
    if (!namedAsCopy(noted))
        return Settled::Foreign;
    const QByteArray copy = QFile::encodeName(*noted.copy);
    struct stat st;
    if (::lstat(copy.constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return Settled::Left;
        // A disk not there now (another one, or none, at its folder's
        // place) may still hold it.
        struct stat folder;
        const bool onItsDisk =
            ::stat(QFile::encodeName(QFileInfo(*noted.copy).absolutePath()).constData(), &folder) == 0 &&
            folder.st_dev == noted.copyId.dev;
        return onItsDisk ? Settled::Gone : Settled::Left;
    }
    // Another file under the copy's name (or the copy's disk mounted as
    // another since) is not known to be the copy the note recorded.
    if (FileId{st.st_dev, st.st_ino} != noted.copyId)
        return Settled::Foreign;
    struct stat book;
    const bool bookLooked = noted.alone || ::stat(QFile::encodeName(noted.book).constData(), &book) == 0;
    // A book's file that cannot be looked at (an unreadable folder, a disk
    // error) is not known to be gone: the copy waits for a later start.
    if (!bookLooked && errno != ENOENT && errno != ENOTDIR)
        return Settled::Left;
    const bool bookThere = !noted.alone && bookLooked && FileId{book.st_dev, book.st_ino} == noted.bookId;
    if (!bookThere) {
        // The check reads the whole copy: a backup does not wait for it.
        if (!mayPlace)
            return Settled::Left;
        QString reason;
        const Restore::FileCheck check = Restore::CheckBookFile(*noted.copy, &reason);
        if (check == Restore::FileCheck::Unreadable)
            return Settled::Left;
        if (check == Restore::FileCheck::Book)
            return putInPlace(*noted.copy, noted.target, placed) ? Settled::Placed : Settled::Unplaced;
    }
    if (::unlink(copy.constData()) != 0 && errno != ENOENT)
        return Settled::Left;
    return Settled::TakenAway;
}

// Settles the copy of every dead backup's note (see settle), the note going
// with it; what was done goes to *said where given, *placed set where a
// copy was put in place. The names of the copies still noted (of backups
// running, or left) go to *noted.
void settleNotes(bool mayPlace, QStringList *said, QStringList *noted, bool *placed = nullptr)
{
    // A backup running holds its note, and its copy stays noted; a file
    // system without locks tells nothing, and the copy is then judged by
    // its own lock alone.
    const auto running = [noted](int fd) {
        if (const std::optional<Noted> note = readNote(fd); note && note->copy)
            *noted << QFileInfo(*note->copy).fileName();
    };
    const auto dead = [&](const QString &path, int fd, const struct stat &) {
        bool unreadable = false;
        const std::optional<Noted> note = readNote(fd, &unreadable);
        // A note that cannot be read stays, and so does every copy it might
        // name until it can.
        if (unreadable) {
            *noted << QString();
            return;
        }
        QString placedAt;
        const Settled settled = note ? settle(*note, mayPlace, &placedAt) : Settled::Gone;
        // A note that names what no backup made is left with what it names,
        // said at the start.
        if (settled == Settled::Foreign) {
            *noted << QFileInfo(*note->copy).fileName();
            if (said)
                *said << QStringLiteral("データフォルダにあるバックアップの記録「") + QDir::toNativeSeparators(path) +
                             QStringLiteral("」は、バックアップの作りかけのファイルと確かめられない「") +
                             QDir::toNativeSeparators(*note->copy) +
                             QStringLiteral("」を指しているため、どちらにも手を付けずに残しました。");
            return;
        }
        if (settled == Settled::Left || settled == Settled::Unplaced) {
            if (note->copy)
                *noted << QFileInfo(*note->copy).fileName();
            // The user's only copy of the book lies hidden: said at every
            // start it is still there, with the way to its entries.
            if (said && settled == Settled::Unplaced)
                *said << QStringLiteral("作成の途中で終わったバックアップの作りかけのファイル「") +
                             QDir::toNativeSeparators(*note->copy) +
                             QStringLiteral("」に家計簿の内容が残っています（元の家計簿のファイルが元の場所になく、"
                                            "バックアップとして保存できませんでした）。「ファイル」→「読み込み」→"
                                            "「バックアップ復元…」で、ファイルの選択にこの場所を入力すると、その内容"
                                            "から新しい家計簿を作れます。");
            return;
        }
        ::unlink(QFile::encodeName(path).constData());
        if (placed && settled == Settled::Placed)
            *placed = true;
        if (!said || !note)
            return;
        const QString target = u'「' + QDir::toNativeSeparators(note->target) + u'」';
        if (settled == Settled::TakenAway)
            *said << QStringLiteral("作成の途中で終わったバックアップ") + target +
                         QStringLiteral("の作りかけのファイルを片付けました。");
        else if (settled == Settled::Placed)
            *said << QStringLiteral("作成の途中で終わったバックアップを「") + QDir::toNativeSeparators(placedAt) +
                         QStringLiteral("」として保存しました。元の家計簿のファイルが元の場所にないため、その内容は"
                                        "このバックアップに残っています。") +
                         (placedAt == note->target ? QString()
                                                   : QStringLiteral("（") + target +
                                                         QStringLiteral("にはすでにファイルがあったため、別の名前に"
                                                                        "しました。）")) +
                         (note->typedUnwritten
                              ? QStringLiteral("ただし、家計簿に保存できずにいた入力中の日記・メモ・設定は、このバック"
                                               "アップに含まれていないことがあります。")
                              : QString());
    };
    eachLeftFile(TomekariApp::GetTomekariFolder(), noteForm(), dead, running);
}

// Takes away the copies that backups killed before putting them in place
// left in folder: those their notes name where the book they copy is still
// at its path (the copy of one whose file is gone is left, unread, for the
// next start to settle), any other that is nobody's.
void removeLeftCopies(const QString &folder)
{
    QStringList noted;
    settleNotes(false, nullptr, &noted);
    // A note that could not be read names no copy that may go.
    if (noted.contains(QString()))
        return;
    eachLeftFile(folder, copyForm(), [&noted](const QString &path, int, const struct stat &) {
        if (!noted.contains(QFileInfo(path).fileName()))
            ::unlink(QFile::encodeName(path).constData());
    });
}

// Opens copy under a new name and locks it (see eachLeftFile).
bool openLocked(QTemporaryFile &copy, QString *reason)
{
    // Unbuffered, every write meets the disk at once and fails with its own
    // reason.
    if (!static_cast<QFile &>(copy).open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        *reason = copy.errorString();
        return false;
    }
    if (::flock(copy.handle(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return true; // no locks on this file system: the copy goes unlocked
        *reason = qt_error_string(errno);
        return false;
    }
    // Between its making and the lock another backup may have taken the
    // empty copy for a left one and removed it.
    if (!stillNamed(copy.handle(), copy.fileName())) {
        *reason = qt_error_string(ENOENT);
        return false;
    }
    return true;
}

// The note a backup keeps in the data folder for as long as it writes its
// copy, so that the copy a kill leaves is found at the next start, whatever
// folder it lies in: first the target and the book it copies (its file's
// device and inode where it stands at its path), before the copy is made;
// then the copy, once made. A line each, whole only with its end, each made
// lasting before the copy takes a byte. Locked as the copy is, for as long
// as the backup runs, and taken away after the copy went into place or
// away. A note that cannot be written leaves the backup as it was without
// one: the copy a kill leaves then goes with the next backup into its
// folder.
class CopyNote {
public:
    CopyNote() = default;
    CopyNote(const CopyNote &) = delete;
    CopyNote &operator=(const CopyNote &) = delete;
    ~CopyNote() { drop(); }

    // typed: what was typed is to be written into the copy.
    void begin(const QString &target, const QSqlDatabase &book, bool typed)
    {
        const QString data = TomekariApp::GetTomekariFolder();
        file_ = std::make_unique<QTemporaryFile>(QDir(data).filePath(kNoteTemplate));
        QString reason;
        QJsonObject line{{QStringLiteral("target"), target},
                         {QStringLiteral("book"), book.databaseName()},
                         {QStringLiteral("alone"), true}};
        if (typed)
            line.insert(QStringLiteral("typed"), true);
        if (const std::optional<FileId> at =
                operationDB::OpenedFileAtPath(book) ? operationDB::RegularFileAt(book.databaseName()) : std::nullopt) {
            line.insert(QStringLiteral("alone"), false);
            line.insert(QStringLiteral("dev"), QString::number(quint64(at->dev)));
            line.insert(QStringLiteral("ino"), QString::number(quint64(at->ino)));
        }
        if (!openLocked(*file_, &reason) || !append(line) || !Platform::SyncFolder(data))
            drop();
    }
    // What was typed is whole in the copy.
    void typedWritten()
    {
        if (file_ && !append({{QStringLiteral("typed"), QStringLiteral("written")}}))
            drop();
    }
    void naming(const QTemporaryFile &copy)
    {
        struct stat st;
        if (file_ && (::fstat(copy.handle(), &st) != 0 ||
                      !append({{QStringLiteral("copy"), copy.fileName()},
                               {QStringLiteral("dev"), QString::number(quint64(st.st_dev))},
                               {QStringLiteral("ino"), QString::number(quint64(st.st_ino))}})))
            drop();
    }

private:
    bool append(const QJsonObject &line)
    {
        const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
        for (qsizetype done = 0; done < bytes.size();) {
            const qint64 n = file_->write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0)
                return false;
            done += n;
        }
        return ::fsync(file_->handle()) == 0;
    }
    // Taken away while still locked.
    void drop()
    {
        if (!file_)
            return;
        ::unlink(QFile::encodeName(file_->fileName()).constData());
        file_->setAutoRemove(false);
        file_.reset();
    }

    std::unique_ptr<QTemporaryFile> file_;
};

// The file of the book db holds open, read through its connection's own
// file, so that it is the file the book opened whatever its path holds now
// (another file renamed over it is never read, and a file moved away or
// deleted is still read through the descriptor the connection keeps). While
// it is open, a statement of the connection is held at its row, and with it
// a read transaction, under which no connection writes to the file; a book
// is kept in rollback-journal mode, so the file alone is the whole book: the
// copy is the book at one moment, byte for byte, whoever writes it. It is
// read a piece at a time straight into the backup's own file, so the memory
// a backup takes does not grow with the book.
class BookFile : public QIODevice {
public:
    ~BookFile() override { close(); }
    // False when the book cannot be read; *reason says why, in the user's
    // words.
    bool open(const QSqlDatabase &db, QString *reason)
    {
        sqlite3 *book = db.isOpen() ? operationDB::Handle(db) : nullptr;
        if (!book) {
            *reason = QStringLiteral("開いている家計簿がありません。");
            return false;
        }
        int code = sqlite3_prepare_v2(book, "PRAGMA main.schema_version", -1, &held_, nullptr);
        if (code == SQLITE_OK && sqlite3_step(held_) != SQLITE_ROW)
            code = sqlite3_extended_errcode(book);
        if (code != SQLITE_OK)
            return failed(code, QString::fromUtf8(sqlite3_errmsg(book)), reason);
        // Within a write of its own the connection's file holds pages that
        // are not committed yet.
        if (sqlite3_txn_state(book, "main") != SQLITE_TXN_READ) {
            *reason = QStringLiteral("家計簿への書き込みが終わっていません。");
            return false;
        }
        code = sqlite3_file_control(book, "main", SQLITE_FCNTL_FILE_POINTER, &file_);
        if (code == SQLITE_OK && (!file_ || !file_->pMethods))
            code = SQLITE_CANTOPEN;
        if (code == SQLITE_OK)
            code = file_->pMethods->xFileSize(file_, &size_);
        if (code != SQLITE_OK)
            return failed(code, QString::fromUtf8(sqlite3_errstr(code)), reason);
        return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Ends the read transaction.
    void close() override
    {
        QIODevice::close();
        sqlite3_finalize(held_);
        held_ = nullptr;
        file_ = nullptr;
    }
    bool isSequential() const override { return true; }
    bool outOfMemory() const { return (code_ & 0xff) == SQLITE_NOMEM; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, size_ - at_);
        if (n <= 0)
            return 0;
        // Every byte asked for, or the read fails (a short read fills the
        // rest with zeros).
        if (const int code = file_->pMethods->xRead(file_, data, int(n), at_); code != SQLITE_OK) {
            QString reason;
            failed(code, QString::fromUtf8(sqlite3_errstr(code)), &reason);
            setErrorString(reason);
            return -1;
        }
        at_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool failed(int code, const QString &text, QString *reason)
    {
        code_ = code;
        *reason = operationDB::ErrorText(QSqlError(QString(), text, QSqlError::StatementError, QString::number(code)));
        return false;
    }

    sqlite3_stmt *held_ = nullptr;
    sqlite3_file *file_ = nullptr;
    sqlite3_int64 size_ = 0;
    sqlite3_int64 at_ = 0;
    int code_ = SQLITE_OK;
};

// Why no backup may be written as file (where it lands, links followed), or
// empty: a backup written over the open book would replace the file under
// its connection, one over the list of books or another book would lose
// that book, and one inside the program's folders would be lost sight of.
QString refusal(const QString &file)
{
    return OwnFiles::RefusalWith(
        file, QStringLiteral("バックアップは、データフォルダの外のフォルダを選んで保存してください。"),
        QStringLiteral("バックアップは、家計簿のファイルとは別のファイル名またはフォルダを選んで保存して"
                       "ください。"));
}

} // namespace

QString ManualBackupName(const DateValue &t, const QString &bookName)
{
    const QString stamp = QString::number(t.Year()) + TomekariApp::zeroSet(quint64(t.Month())) +
                          TomekariApp::zeroSet(quint64(t.Day())) + TomekariApp::zeroSet(quint64(t.Hour())) +
                          TomekariApp::zeroSet(quint64(t.Minute())) + TomekariApp::zeroSet(quint64(t.Second()));
    return Platform::FileNameWith(stamp + u'_', bookName, kExtension);
}

QString AutoBackupName(const DateValue &t, const QString &bookName, const QString &dbFileName)
{
    return Platform::FileNameWith(DateModule::Get8KetaFromDate(t) + DateModule::Get6KetaFromTime(t) +
                                      QStringLiteral("c_"),
                                  bookName.isEmpty() ? dbFileName : bookName, kExtension);
}

bool IsAutoBackupName(const QString &fileName, DateValue *date)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})[0-9]{6}[cC]_.*\\.tomekaribk$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(fileName);
    if (!m.hasMatch())
        return false;
    const qint64 y = m.captured(1).toLongLong(), mo = m.captured(2).toLongLong(), d = m.captured(3).toLongLong();
    if (!DateModule::CheckDate(y, mo, d))
        return false;
    if (date)
        *date = DateValue(y, mo, d);
    return true;
}

bool CopyChecked(const QString &source, const QString &target, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString cantRead =
        QStringLiteral("「") + QFileInfo(source).fileName() + QStringLiteral("」を読み込めませんでした。");
    const QString cantWrite =
        QStringLiteral("「") + QFileInfo(target).fileName() + QStringLiteral("」に書き込めませんでした。");
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(withReason(cantRead, in.errorString()));
    // Written beside the target and put in its place only when complete, so
    // that a failed copy never leaves a partial file or harms an old one.
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(withReason(cantWrite, out.errorString()));
    QByteArray read;
    CopyFault fault;
    if (!copyBytes(in, &out, &read, &fault)) {
        out.cancelWriting();
        return fail(
            fault.side == CopyFault::Memory
                ? outOfMemory(QStringLiteral("「") + QFileInfo(source).fileName() + QStringLiteral("」"), fault.reason)
                : withReason(fault.side == CopyFault::Read ? cantRead : cantWrite, fault.reason));
    }
    in.close();
    // QSaveFile's commit syncs but lets a failed sync pass: a copy the disk
    // did not take is no copy.
    if (::fsync(out.handle()) != 0) {
        const QString reason = qt_error_string(errno);
        out.cancelWriting();
        return fail(withReason(cantWrite, reason));
    }
    if (!out.commit())
        return fail(withReason(cantWrite, out.errorString()));
    QFile back(target);
    QByteArray written;
    QString reason;
    if (!back.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !digestOf(back, &written, &reason)) {
        const QString why = withReason(QStringLiteral("書き込んだ「") + QFileInfo(target).fileName() +
                                           QStringLiteral("」を読み込めませんでした。"),
                                       reason.isEmpty() ? back.errorString() : reason);
        back.close();
        QFile::remove(target);
        return fail(why);
    }
    back.close();
    if (written != read) {
        QFile::remove(target);
        return fail(QStringLiteral("書き込んだ「") + QFileInfo(target).fileName() + QStringLiteral("」の内容が「") +
                    QFileInfo(source).fileName() + QStringLiteral("」と一致しませんでした。"));
    }
    return true;
}

QString OpenBookFile()
{
    const QSqlDatabase &db = operationDB::VededDB;
    return (db.isValid() && db.isOpen()) ? db.databaseName() : QString();
}

Written WriteBackup(const QSqlDatabase &book, const QString &target, QString *why,
                    const std::function<void(const QString &copy)> &beforePlacing, QString *resolved,
                    const std::function<QString(const QString &copy)> &writeInto)
{
    const auto fail = [why](Written w, const QString &text) {
        if (why)
            *why = text;
        return w;
    };
    const QString cantReadBook = QStringLiteral("家計簿のファイルを読み込めませんでした。");
    const QString cantWrite = QStringLiteral("バックアップファイルを書き込めませんでした。");
    QString reason;
    // A link chosen as the target (backups kept on another disk through it)
    // stays a link: the backup replaces the file it leads to.
    QString file;
    int error = 0;
    if (!Platform::LinkedFile(target, &file, &error))
        return fail(Written::Failed, QStringLiteral("保存先「") + QDir::toNativeSeparators(target) +
                                         QStringLiteral("」に保存できません。") + QChar(13) +
                                         Platform::SystemErrorText(error));
    if (const QString mine = refusal(file); !mine.isEmpty())
        return fail(Written::Failed, mine);
    if (resolved)
        *resolved = file;
    const QString folder = QFileInfo(file).absolutePath();
    removeLeftCopies(folder);

    const QString bookWords = QStringLiteral("家計簿");
    BookFile in;
    if (!in.open(book, &reason))
        return fail(Written::Failed, in.outOfMemory()
                                         ? outOfMemory(bookWords, QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)))
                                         : cantReadBook + QChar(13) + reason);
    // Beside the file it replaces, so that putting it in place is one rename
    // on one file system; a short hidden name that no backup has (the
    // target's own may fill a file name already). It is written here
    // directly, not through a QSaveFile of its own, so that the one file that
    // is locked is the one that stays behind when the process is killed.
    CopyNote note;
    note.begin(file, book, bool(writeInto));
    QTemporaryFile copy(QDir(folder).filePath(kCopyTemplate));
    if (!openLocked(copy, &reason))
        return fail(Written::Failed,
                    withReason(QStringLiteral("バックアップファイルを「") + QDir::toNativeSeparators(folder) +
                                   QStringLiteral("」に作成できませんでした。"),
                               reason));
    note.naming(copy);
    QByteArray read;
    CopyFault fault;
    if (!copyBytes(in, &copy, &read, &fault))
        return fail(Written::Failed,
                    fault.side == CopyFault::Memory
                        ? outOfMemory(bookWords, fault.reason)
                        : withReason(fault.side == CopyFault::Read ? cantReadBook : cantWrite, fault.reason));
    in.close();
    // On the disk before it may replace an older backup.
    if (::fsync(copy.handle()) != 0)
        return fail(Written::Failed, withReason(cantWrite, qt_error_string(errno)));
    QByteArray written;
    if (!copy.seek(0) || !digestOf(copy, &written, &reason))
        return fail(Written::Failed,
                    withReason(QStringLiteral("書き込んだバックアップファイルを読み込めませんでした。"),
                               reason.isEmpty() ? copy.errorString() : reason));
    if (written != read)
        return fail(Written::Failed,
                    QStringLiteral("書き込んだバックアップファイルの内容が家計簿のファイルと一致しませんでした。"));
    // A file cut to nothing is no book, and its copy no backup: said as
    // what it is, with the way on from there.
    if (read == QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256))
        return fail(Written::Failed, HanyoMessageModule::EmptiedInPlaceWords() + QStringLiteral("。") + QChar(13) +
                                         HanyoMessageModule::EmptiedInPlaceWayOn());
    // What the book's own store cannot write goes into the copy, which the
    // restore's check then judges with it; on the disk before it may
    // replace an older backup.
    if (writeInto) {
        if (const QString failed = writeInto(copy.fileName()); !failed.isEmpty())
            return fail(Written::Failed, withReason(cantWrite, failed));
        if (::fsync(copy.handle()) != 0)
            return fail(Written::Failed, withReason(cantWrite, qt_error_string(errno)));
        note.typedWritten();
    }
    const Restore::FileCheck check = Restore::CheckBookFile(copy.fileName(), &reason);
    // A copy that could not be read back is no damaged book; memory that ran
    // short for the check says nothing of the copy.
    if (check == Restore::FileCheck::Unreadable && reason.startsWith(operationDB::OutOfMemoryWords()))
        return fail(Written::Failed, reason);
    if (check == Restore::FileCheck::Unreadable)
        return fail(Written::Failed,
                    QStringLiteral("書き込んだバックアップファイルを読み込めませんでした。") + QChar(13) + reason);
    if (check != Restore::FileCheck::Book)
        return fail(Written::Untrusted, untrustedReason(check)); // the copy goes with `copy`
    // The temporary file was made for its owner alone; the backup is as
    // open as the book it copies, where that file is still at its path.
    if (operationDB::OpenedFileAtPath(book))
        QFile::setPermissions(copy.fileName(), QFileInfo(book.databaseName()).permissions());
    if (beforePlacing)
        beforePlacing(copy.fileName());
    // Asked again at the rename: a folder on the way may have been turned
    // into a link to the program's own since the first look.
    if (const QString mine = refusal(file); !mine.isEmpty())
        return fail(Written::Failed, mine);
    // rename() replaces an earlier file of the name in one step. The lock
    // goes when `copy` closes, after the rename.
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(file).constData()) != 0)
        return fail(Written::Failed,
                    withReason(QStringLiteral("バックアップファイルを「") + QDir::toNativeSeparators(file) +
                                   QStringLiteral("」として保存できませんでした。"),
                               qt_error_string(errno)));
    copy.setAutoRemove(false);
    if (!Platform::SyncFolder(folder, &error))
        return fail(Written::Failed,
                    withReason(QStringLiteral("バックアップファイルを「") + QDir::toNativeSeparators(file) +
                                   QStringLiteral("」として保存しましたが、ディスクへの記録を確かめられませんでした。"),
                               qt_error_string(error)));
    return Written::Done;
}

void SettleLeftCopies()
{
    QStringList said, noted;
    bool placed = false;
    settleNotes(true, &said, &noted, &placed);
    if (said.isEmpty())
        return;
    if (placed)
        said << QStringLiteral("「ファイル」→「読み込み」→「バックアップ復元…」でそのバックアップから新しい家計簿を"
                               "作れます。");
    message(said.join(QChar(13)));
}

QString UntrustedMessage(bool automatic, const QString &why)
{
    return (automatic ? QStringLiteral("家計簿が壊れているため、自動バックアップは信頼できません。")
                      : QStringLiteral("家計簿が壊れているため、作成したバックアップは信頼できません。")) +
           QChar(13) + QStringLiteral("バックアップファイルは保存していません。") + QChar(13) + QChar(13) + why +
           QChar(13) + HanyoMessageModule::DamagedWayBack();
}

Typed TypedNow()
{
    Typed typed;
    // The notes every window's close would make, as the quit's store takes
    // them first.
    TypedText::NoteLeaving();
    if (const MainWindow *mw = MainWindow::current())
        typed.diaries = mw->diariesNotStored();
    // A memo that was not read is not written back, by the store either.
    if (const MemoWindow *memo = MemoWindow::current())
        typed.memo = memo->memoToStore();
    // What the store of what changed would write, as it judges it.
    bool onlyNotes = true;
    typed.settings = Settings::ChangedBookTexts(&onlyNotes);
    typed.settingsChanged = !typed.settings.isEmpty() && !onlyNotes;
    return typed;
}

namespace {

// One statement run with its values bound; where it fails, why says the
// database's reason.
bool execBound(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *why)
{
    if (!q.prepare(sql)) {
        *why = operationDB::ErrorText(q.lastError());
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *why = operationDB::ErrorText(q.lastError());
        return false;
    }
    return true;
}

// One row of a key, by the key: every row of it takes the text, as the
// book's own store writes it, or one is added.
bool putRow(QSqlDatabase &db, const QString &update, const QString &insert, const QVariantList &updateValues,
            const QVariantList &insertValues, QString *why)
{
    QSqlQuery q(db);
    if (!execBound(q, update, updateValues, why))
        return false;
    if (q.numRowsAffected() > 0)
        return true;
    QSqlQuery add(db);
    return execBound(add, insert, insertValues, why);
}

QString writeTyped(QSqlDatabase &db, const Typed &typed)
{
    QString why;
    QSqlQuery q(db);
    // The journal stays in memory: the copy is not put in place unless this
    // write is whole, and a copy a kill leaves half-written is removed as any
    // left copy is, with no journal of its own beside it.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = MEMORY")))
        return operationDB::ErrorText(q.lastError());
    // The pragma answers with a row: done with, so the commit finds no
    // statement running.
    q.finish();
    if (QSqlError failure; !operationDB::Begin(db, operationDB::Tx::Writes, &failure))
        return operationDB::ErrorText(failure);
    const DateValue now = DateValue::fromQDateTime(Platform::clock().now());
    const QString stamp = DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now);
    bool ok = true;
    for (auto it = typed.diaries.cbegin(); ok && it != typed.diaries.cend(); ++it)
        ok = putRow(db, QStringLiteral("UPDATE Diary SET Nikki = ?, SyuseiNitiji = ? WHERE Hiduke = ?"),
                    QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES (?, ?, ?, ?)"),
                    {operationDB::TextParam(it.value()), stamp, it.key()},
                    {it.key(), operationDB::TextParam(it.value()), stamp, stamp}, &why);
    QHash<QString, QString> prefs = typed.settings;
    if (typed.memo)
        prefs.insert(QStringLiteral("VededMemo"), *typed.memo);
    for (auto it = prefs.cbegin(); ok && it != prefs.cend(); ++it)
        ok = putRow(db, QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = ?"),
                    QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES (?, ?)"),
                    {operationDB::TextParam(it.value()), it.key()}, {it.key(), operationDB::TextParam(it.value())},
                    &why);
    if (QSqlError failure; ok && !operationDB::Commit(db, &failure)) {
        why = operationDB::ErrorText(failure);
        ok = false;
    }
    if (!ok)
        db.rollback();
    return ok ? QString() : why;
}

} // namespace

QString WriteTyped(const QString &copy, const Typed &typed)
{
    const QString name = QStringLiteral("backup copy ") + copy;
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(copy);
        why = operationDB::OpenExistingFile(db) ? writeTyped(db, typed) : operationDB::ErrorText(db.lastError());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return why;
}

QString DoBackupKobetu(bool withTyped)
{
    const DateValue now;
    const QString target = Platform::chooseFile(
        nullptr, {.kind = Platform::FileRequest::Save,
                  .caption = QStringLiteral("バックアップ保存"),
                  .fileName = ManualBackupName(now, App.KakeiboName),
                  .prompt = QStringLiteral("バックアップファイルの保存先を選択してください。"
                                           "ファイル名は変更可ですが、拡張子は変更しないでください。")});
    if (target.isEmpty())
        return QString();
    QString error = QStringLiteral("開いている家計簿がありません。");
    QString file;
    // The backup of a book the program alone holds is its way on, by
    // whichever command it is made: the book as the end would leave it.
    const bool alone = operationDB::WhoHoldsBook() == operationDB::BookHeld::Alone;
    // Taken once the target is chosen: what the windows hold then.
    Typed took;
    std::function<QString(const QString &)> typed;
    if (withTyped || alone) {
        took = TypedNow();
        typed = [&took](const QString &copy) { return WriteTyped(copy, took); };
    }
    const Written written = OpenBookFile().isEmpty()
                                ? Written::Failed
                                : WriteBackup(operationDB::VededDB, target, &error, nullptr, &file, typed);
    if (written == Written::Untrusted) {
        message(UntrustedMessage(false, error));
        return QString();
    }
    if (written != Written::Done) {
        message(QStringLiteral("バックアップの作成に失敗しました。") + QChar(13) + QChar(13) + error);
        return QString();
    }
    // Through a link the user learns where the bytes went.
    const QString shown = QDir::toNativeSeparators(target);
    const QString reached = QDir::toNativeSeparators(file);
    if (alone)
        NoteAloneBackup(shown, file.isEmpty() ? target : file, took);
    message(QStringLiteral("バックアップ作成完了しました。") + QChar(13) + QChar(13) + QStringLiteral("保存先：") +
            shown + (QFileInfo(target).isSymLink() ? QStringLiteral("（リンク先：") + reached + u'）' : QString()));
    return shown;
}

void SetBackupFolder()
{
    const QString start = FolderBackUp.isEmpty() ? Platform::documentsFolder() : FolderBackUp;
    const QString chosen = Platform::chooseFile(
        nullptr, {.kind = Platform::FileRequest::Folder,
                  .caption = QStringLiteral("自動バックアップフォルダ選択"),
                  .directory = start,
                  .prompt = QStringLiteral("自動バックアップファイルを保存するフォルダを選択してください。"),
                  .acceptLabel = QStringLiteral("選択")});
    if (chosen.isEmpty())
        return;
    // The program's own folders take no backup, nor a folder the guard
    // cannot look at: refused here, before any logout tries to write one
    // there.
    const QString instead =
        QStringLiteral("自動バックアップのフォルダには、データフォルダの外のフォルダを選んでください。");
    if (const QString mine = OwnFiles::RefusalWith(chosen, instead, instead); !mine.isEmpty()) {
        message(mine);
        return;
    }
    FolderBackUp = QDir::toNativeSeparators(chosen);
}

qint64 DoBackUpDeleteAuto()
{
    const QFileInfo folder(FolderBackUp);
    if (FolderBackUp.isEmpty() || !folder.isDir())
        return 0;
    const DateValue now;
    const qint64 today = DateValue(now.Year(), now.Month(), now.Day()).DayNumber();
    qint64 moved = 0;
    const QFileInfoList items =
        QDir(folder.absoluteFilePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const QFileInfo &f = items.at(i);
        DateValue dated;
        if (f.isSymLink() || !f.isFile() || !IsAutoBackupName(f.fileName(), &dated))
            continue;
        if (today - dated.DayNumber() > 30 && Platform::moveToTrash(f.absoluteFilePath()))
            ++moved;
    }
    return moved;
}

bool AutoBackupOn()
{
    return intAutoBackUp == 1 || intAutoBackUp == 11;
}

QString AutoBackupFolder()
{
    if (!AutoBackupOn() || FolderBackUp.isEmpty() || !QFileInfo(FolderBackUp).isDir())
        return QString();
    return FolderBackUp;
}

namespace {

std::optional<Typed> &typedForEnd()
{
    static std::optional<Typed> typed;
    return typed;
}

// Who held the book as the end began, before its stores: a store that
// wrote into an emptied file makes it no book again.
operationDB::BookHeld &heldForEnd()
{
    static operationDB::BookHeld held = operationDB::BookHeld::AtItsPath;
    return held;
}

// What the backup of an end nobody answered was to hold of the texts typed
// into a book whose store did not take them, and how it went: said after it
// (SayWhereTypedWent).
struct TypedAtEnd {
    bool owed = false;
    // The book no longer at its path, or emptied: everything typed was the
    // backup's to hold, and the words of the given-up book say where it is.
    bool wholeBook = false;
    bool emptied = false; // of those, the book's own file cut to nothing
    Typed typed;
    qint64 result = 0; // as DoBackUpAuto answers
    QString file, why;
};

TypedAtEnd &typedAtEnd()
{
    static TypedAtEnd t;
    return t;
}

// Of what was typed before the end, what its quit gave up: the diaries and
// the memo as they were given up, the book's settings where their store
// failed.
std::optional<Typed> givenUpOf(const Typed &before, const TypedText::QuitGivenUp &given)
{
    Typed left;
    left.diaries = given.texts.diaries;
    left.memo = given.texts.memo;
    if (given.bookSettings) {
        left.settings = before.settings;
        left.settingsChanged = before.settingsChanged;
    }
    if (left.diaries.isEmpty() && !left.memo && left.settings.isEmpty())
        return std::nullopt;
    return left;
}

// What the end gave up, as the quit's question names it: "日記（2024年5月15
// 日）とメモと家計簿の設定".
QString typedNamed(const Typed &t)
{
    QStringList typed, all;
    if (!t.diaries.isEmpty()) {
        QStringList days;
        for (auto it = t.diaries.cbegin(); it != t.diaries.cend(); ++it)
            days << TypedText::DayCaption(it.key());
        typed << QStringLiteral("日記（") + days.join(QStringLiteral("、")) + QStringLiteral("）");
    }
    if (t.memo)
        typed << QStringLiteral("メモ");
    if (!typed.isEmpty())
        all << typed.join(QStringLiteral("と"));
    if (!t.settings.isEmpty())
        all << QStringLiteral("家計簿の設定");
    return all.join(QStringLiteral("と"));
}

} // namespace

void KeepTypedForEnd()
{
    // Whatever holds the book: where the end's store cannot write (a book
    // the program alone holds, a file or folder that takes no writes), the
    // backup is the one copy of what was typed.
    if (!typedForEnd() && !OpenBookFile().isEmpty()) {
        typedForEnd() = TypedNow();
        heldForEnd() = operationDB::WhoHoldsBook();
    }
}

void SayWhereTypedWent()
{
    const TypedAtEnd t = std::exchange(typedAtEnd(), TypedAtEnd());
    if (!t.owed)
        return;
    const QString what = QStringLiteral("保存できなかった") + typedNamed(t.typed);
    const QString restore = QStringLiteral("「ファイル」→「読み込み」→「バックアップ復元…」でそのバックアップから新しい"
                                           "家計簿を作れます。");
    if (t.result == 1) {
        // The words of the book given up named that backup already.
        if (!t.wholeBook)
            HanyoMessageModule::MsgHanyoBox(what + QStringLiteral("は、終了時の自動バックアップ「") +
                                                QDir::toNativeSeparators(t.file) +
                                                QStringLiteral("」に含めました。次に起動したあとで、") + restore,
                                            QString(), QString(), 440, 204);
        return;
    }
    const Typed &typed = t.typed;
    // Of a book at its path, settings alone were said given up by the quit's
    // question and stay so; where texts are kept, they go with them.
    if (typed.diaries.isEmpty() && !typed.memo && (!t.wholeBook || typed.settings.isEmpty()))
        return;
    QString why;
    switch (t.result) {
    case 0:
        why = QStringLiteral("自動バックアップが切になっているため");
        break;
    case -2:
        why = QStringLiteral("自動バックアップのフォルダが存在しないため");
        break;
    case -3:
        why = QStringLiteral("家計簿が壊れていて自動バックアップを保存しなかったため");
        break;
    default:
        why = QStringLiteral("自動バックアップに失敗したため");
        break;
    }
    const QString head = what + QStringLiteral("は、") +
                         (t.emptied     ? QStringLiteral("家計簿のファイルが空にされていて、")
                          : t.wholeBook ? QStringLiteral("家計簿のファイルがなく、")
                                        : QString()) +
                         why + QStringLiteral("、バックアップにも残せませんでした。");
    // A file of their own in the data folder, said again by the next start.
    QString failed;
    if (const QString file = KeptTyped::Write(App.KakeiboName, typed, &failed); !file.isEmpty()) {
        HanyoMessageModule::MsgHanyoBox(head + QStringLiteral("入力した内容は、ファイル「") +
                                            QDir::toNativeSeparators(file) +
                                            QStringLiteral("」に書き出しました。次に起動したときにも、その場所をお知"
                                                           "らせします。"),
                                        QString(), QString(), 440, 204);
        return;
    }
    // Nowhere else to keep them: the texts themselves, each under its name.
    // The settings stay as they were: the words above name them.
    if (typed.diaries.isEmpty() && !typed.memo) {
        HanyoMessageModule::MsgHanyoBox(head + QStringLiteral("データフォルダにも書き出せませんでした（") + failed +
                                            QStringLiteral("）。"),
                                        QString(), QString(), 440, 204);
        return;
    }
    QStringList lines{head + QStringLiteral("データフォルダにも書き出せなかったため（") + failed +
                      QStringLiteral("）、入力した内容を、ここに書き出します。")};
    lines << KeptTyped::Lines(typed, false);
    HanyoMessageModule::MsgHanyoBox(lines.join(QChar(10)), QString(), QString(), 440, 204);
}

qint64 DoBackUpAuto(QString *why)
{
    // What the end kept is for this backup alone, made or not.
    const std::optional<Typed> typed = std::exchange(typedForEnd(), std::nullopt);
    const TypedText::QuitGivenUp given = TypedText::TakeQuitGivenUp();
    typedAtEnd() = TypedAtEnd();
    std::optional<Typed> held;
    const operationDB::BookHeld holds = std::exchange(heldForEnd(), operationDB::BookHeld::AtItsPath);
    if (typed && holds != operationDB::BookHeld::AtItsPath) {
        // Nothing the end's store wrote is in a book: every text typed is
        // the backup's, or else the kept file's.
        held = typed;
        if (!typed->diaries.isEmpty() || typed->memo || !typed->settings.isEmpty()) {
            typedAtEnd() = {true, true, holds == operationDB::BookHeld::Emptied, *held, 0, QString(), QString()};
            // An emptied file holds no book to copy.
            if (holds == operationDB::BookHeld::Emptied)
                held.reset();
        }
    } else if (typed) {
        // The book at its path whose store refused what was typed: the
        // backup holds what the end's quit gave up, and says where it went.
        held = givenUpOf(*typed, given);
        if (held)
            typedAtEnd() = {true, false, false, *held, 0, QString(), QString()};
    }
    std::function<QString(const QString &)> writeInto;
    if (held)
        writeInto = [&held](const QString &copy) { return WriteTyped(copy, *held); };
    const auto result = [](qint64 r, const QString &file = QString(), const QString &failed = QString()) {
        typedAtEnd().result = r;
        typedAtEnd().file = file;
        typedAtEnd().why = failed;
        return r;
    };
    if (!AutoBackupOn())
        return result(0);
    if (AutoBackupFolder().isEmpty())
        return result(-2);
    const QDir folder(QFileInfo(FolderBackUp).absoluteFilePath());
    const QString source = OpenBookFile();
    if (source.isEmpty()) {
        if (why)
            *why = QStringLiteral("開いている家計簿がありません。");
        return result(-1);
    }
    const QString name = AutoBackupName(DateValue(), App.KakeiboName, QFileInfo(source).fileName());
    // The old automatic backups go only once the new one has been written and
    // found sound: a book that cannot be backed up keeps every backup it has.
    const auto sweep = [&folder](const QString &copy) {
        if (intAutoBackUp != 11)
            return;
        const qint64 moved = DoBackUpDeleteAuto();
        QStringList left = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.removeOne(QFileInfo(copy).fileName());
        if (moved > 0 && left.isEmpty())
            message(QStringLiteral("既存の全ての自動バックアップファイル（") + QString::number(moved) +
                    QStringLiteral("個）をゴミ箱に入れました。"));
    };
    QString failure;
    switch (WriteBackup(operationDB::VededDB, folder.filePath(name), &failure, sweep, nullptr, writeInto)) {
    case Written::Done:
        return result(1, folder.filePath(name));
    case Written::Untrusted:
        HanyoMessageModule::MsgHanyoBox(UntrustedMessage(true, failure), QStringLiteral("トメカリ：") + App.KakeiboName,
                                        QString(), 440, 204);
        return result(-3);
    case Written::Failed:
        break;
    }
    if (why)
        *why = failure;
    return result(-1, QString(), failure);
}

} // namespace BackUpModule

bool TomekariApp::_MFSaveBackUp_Action()
{
    BackUpModule::DoBackupKobetu();
    return true;
}
