// The file that keeps what an end nobody answered could store nowhere else,
// and the start's word on it.
#include "app/KeptTyped.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/BackUpModule.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "ui/main/TypedText.h"

namespace KeptTyped {

namespace {

// Beside each file not said yet: its note, under the file's name and this,
// the same file by a second link (or, as an earlier build made it, the
// file's name).
const QString kNote = QStringLiteral(".unsaid");
const QString kText = QStringLiteral(".txt");
// How many names of one book and one second are tried.
constexpr int kNames = 100;

QByteArray enc(const QString &path)
{
    return QFile::encodeName(path);
}

// Anything at path, a link or a name the system will not look at included:
// such a name is taken.
bool taken(const QString &path)
{
    struct stat st;
    return ::lstat(enc(path).constData(), &st) == 0 || errno != ENOENT;
}

// Whether path is the very file open at fd.
bool isOpenAt(int fd, const QString &path)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(enc(path).constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

// The folder's entries themselves on the disk: the names of the note and
// the file outlast a power cut as their bytes do.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QByteArray textOf(const QString &bookName, const QDateTime &when, const BackUpModule::Typed &typed)
{
    QStringList lines{QStringLiteral("家計簿「") + bookName + QStringLiteral("」で入力し、") +
                          when.toString(QStringLiteral("yyyy年M月d日 H:mm:ss")) +
                          QStringLiteral("のプログラムの終了で家計簿にもバックアップにも保存できなかった内容です。"),
                      QString()};
    lines << Lines(typed, true) << QString();
    return lines.join(QChar(10)).toUtf8();
}

// The nth name of a kept file of the book at the second stamp, and of its
// note ("yyyymmddhhmmss_<book>_n.txt.unsaid"). The note's name is the
// longer: cut to fit it, the file's fits too.
struct Names {
    QString note, text;
};
Names namesOf(const QString &folder, const QString &stamp, const QString &book, int n)
{
    const QString suffix = (n > 1 ? u'_' + QString::number(n) : QString()) + kText + kNote;
    Names names;
    names.note = QDir(folder).filePath(Platform::FileNameWith(stamp, book, suffix));
    names.text = names.note.chopped(kNote.size());
    return names;
}

// A file being put in place, open at fd under the lock that tells every
// start it is not left behind (the system drops the lock with the process,
// however it ends), and named so far at held: a note of its own, or a file
// a kill left.
struct Placing {
    int fd = -1;
    QString held;
};

// Puts the file in place under the first name of the book and the second
// that no other end, copy or start has taken: its note is made by a link
// that fails where the name is there, and its file by another, so that no
// name is ever written over and no two files share one. The note stays (the
// file not said yet); held is taken away where it was another name. The
// file's path; empty (*error set) where none could be made.
QString putInPlace(Placing &p, const QString &folder, const QString &stamp, const QString &book, int *error)
{
    for (int n = 1; n <= kNames; ++n) {
        const Names names = namesOf(folder, stamp, book, n);
        if (taken(names.text))
            continue;
        if (names.note != p.held) {
            if (::link(enc(p.held).constData(), enc(names.note).constData()) != 0) {
                if (errno == EEXIST)
                    continue;
                *error = errno;
                return QString();
            }
            ::unlink(enc(p.held).constData());
            p.held = names.note;
            // Made meanwhile by a program that did not claim its name first.
            if (taken(names.text))
                continue;
        }
        if (::link(enc(names.note).constData(), enc(names.text).constData()) == 0)
            return names.text;
        if (errno == EEXIST)
            continue;
        // A file system without links: the file goes in by a rename that
        // takes no name that is there, and a note of the old form (the
        // file's name) is made beside it.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
            *error = errno;
            return QString();
        }
        if (::renameat2(AT_FDCWD, enc(names.note).constData(), AT_FDCWD, enc(names.text).constData(),
                        RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                continue;
            *error = errno;
            return QString();
        }
        p.held = names.text;
        const int note = ::open(enc(names.note).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (note >= 0) {
            const bool whole = writeAll(note, QFileInfo(names.text).fileName().toUtf8()) && ::fsync(note) == 0;
            ::close(note);
            if (!whole)
                ::unlink(enc(names.note).constData());
        }
        return names.text;
    }
    *error = EEXIST;
    return QString();
}

// The stamp and the book a kept file's name (or its note's) was made of:
// "20270101204730_本_2.txt.unsaid" gives "20270101204730_" and "本_2".
bool stampAndBookOf(const QString &name, QString *stamp, QString *book)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{14}_)(.*)\\.txt(\\.unsaid)?$"));
    const QRegularExpressionMatch m = form.match(name);
    if (!m.hasMatch())
        return false;
    *stamp = m.captured(1);
    *book = m.captured(2).isEmpty() ? QStringLiteral("家計簿") : m.captured(2);
    return true;
}

// What a kill left of a file being put in place, looked at under its lock:
// its path where it now is in place (and not said yet), or empty where it
// held nothing typed and was taken away, or is being written still.
QString settleLeft(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    const int fd = ::open(enc(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString();
    QString placed;
    struct stat st;
    // A lock that cannot be taken: an end is writing it now.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && isOpenAt(fd, path)) {
        const bool note = name.endsWith(kText + kNote);
        const QString text = note ? path.chopped(kNote.size()) : QString();
        if (note && isOpenAt(fd, text)) {
            placed = text; // whole and in place
        } else {
            const QByteArray bytes = readAll(fd);
            // A note of the old form names its file (and a copy an earlier
            // build's save left of such a note names it too), and an end
            // killed as it made its note wrote nothing yet.
            static const QRegularExpression fileName(QStringLiteral("^[0-9]{14}_[^/\\n]*\\.txt$"));
            const QString named = QString::fromUtf8(bytes);
            if (bytes.trimmed().isEmpty()) {
                ::unlink(enc(path).constData());
            } else if (bytes.size() <= Platform::kLongestFileNameBytes && fileName.match(named).hasMatch()) {
                const QString file = QDir(folder).filePath(named);
                if (!QFileInfo(file).isFile()) {
                    ::unlink(enc(path).constData()); // its file was never made
                } else if (note || QFileInfo::exists(file + kNote)) {
                    placed = file;
                    if (!note)
                        ::unlink(enc(path).constData());
                } else if (::link(enc(path).constData(), enc(file + kNote).constData()) == 0) {
                    // The note cut short as it went in: it goes in now.
                    ::unlink(enc(path).constData());
                    placed = file;
                }
            } else {
                // Typed text of its own: put in place under the name it was
                // given, else (a copy an earlier build's save left,
                // .tomekari-save-…) under the time it was written and the
                // book its first line names.
                QString stamp, book;
                if (!stampAndBookOf(name, &stamp, &book)) {
                    static const QRegularExpression head(QStringLiteral("^家計簿「(.*)」で入力し、"));
                    const QRegularExpressionMatch m = head.match(QString::fromUtf8(bytes.left(4096)));
                    stamp = QFileInfo(path).lastModified().toString(QStringLiteral("yyyyMMddHHmmss")) + u'_';
                    book = m.hasMatch() && !m.captured(1).isEmpty() ? m.captured(1) : QStringLiteral("家計簿");
                }
                Placing p{fd, path};
                int error = 0;
                placed = putInPlace(p, folder, stamp, book, &error);
                // Where it could not be put in place, it is said where it
                // lies.
                if (placed.isEmpty())
                    placed = p.held;
            }
        }
    }
    ::close(fd);
    return placed;
}

} // namespace

QStringList Lines(const BackUpModule::Typed &typed, bool withSettings)
{
    QStringList lines;
    for (auto it = typed.diaries.cbegin(); it != typed.diaries.cend(); ++it)
        lines << QStringLiteral("――") + TypedText::DayCaption(it.key()) + QStringLiteral("の日記――") << it.value();
    if (typed.memo)
        lines << QStringLiteral("――メモ――") << *typed.memo;
    if (withSettings && !typed.settings.isEmpty()) {
        lines << QStringLiteral("――家計簿の設定（項目＝値）――");
        QStringList keys = typed.settings.keys();
        std::sort(keys.begin(), keys.end());
        for (const QString &key : std::as_const(keys))
            lines << key + QStringLiteral("＝") + typed.settings.value(key);
    }
    lines << QStringLiteral("――ここまで――");
    return lines;
}

QString Folder()
{
    return QDir(TomekariApp::GetTomekariFolder()).filePath(QStringLiteral("入力の控え"));
}

QString Write(const QString &bookName, const BackUpModule::Typed &typed, QString *why)
{
    const QString folder = Folder();
    if (!QDir().mkpath(folder)) {
        *why = Platform::SystemErrorText(QFileInfo(folder).exists() ? ENOTDIR : EACCES);
        return QString();
    }
    const QDateTime now = Platform::clock().now();
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHHmmss")) + u'_';
    const QString book = bookName.isEmpty() ? QStringLiteral("家計簿") : bookName;
    // The text goes first into a note made new under the first free name,
    // locked until the file is in place: a kill at any point leaves either
    // nothing typed or a note that holds what was written, which the next
    // start puts in place and says.
    Placing p;
    for (int n = 1; n <= kNames && p.fd < 0; ++n) {
        const Names names = namesOf(folder, stamp, book, n);
        if (taken(names.text))
            continue;
        const int fd = ::open(enc(names.note).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *why = Platform::SystemErrorText(errno);
            return QString();
        }
        // A start may have taken the empty note away before the lock was
        // ours: the name is then another's to claim. A file system without
        // locks gives no lock to take (and no start settles its notes).
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        const bool lockless = locked != 0 && (errno == ENOLCK || errno == EOPNOTSUPP);
        const bool ours = isOpenAt(fd, names.note);
        if (!ours || (locked != 0 && !lockless)) {
            if (ours)
                ::unlink(enc(names.note).constData());
            ::close(fd);
            continue;
        }
        p = {fd, names.note};
    }
    if (p.fd < 0) {
        *why = Platform::SystemErrorText(EEXIST);
        return QString();
    }
    int error = 0;
    QString text;
    if (!writeAll(p.fd, textOf(book, now, typed)) || ::fsync(p.fd) != 0)
        error = errno ? errno : EIO;
    else
        text = putInPlace(p, folder, stamp, book, &error);
    if (text.isEmpty()) {
        // What could not be written whole is said on the standard error
        // instead: no half of it is left to be said again.
        ::unlink(enc(p.held).constData());
        ::close(p.fd);
        *why = Platform::SystemErrorText(error ? error : EIO);
        return QString();
    }
    syncFolder(folder);
    ::close(p.fd);
    return text;
}

QStringList Unsaid()
{
    const QString folder = Folder();
    const QDir dir(folder);
    QStringList files;
    bool looked = false;
    for (const QString &name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name)) {
        if (!name.endsWith(kText + kNote) && !name.startsWith(QStringLiteral(".tomekari-save-")))
            continue;
        const QString placed = settleLeft(folder, name);
        looked = true;
        if (!placed.isEmpty() && !files.contains(placed))
            files << placed;
    }
    // What was put in place or taken away outlasts a power cut.
    if (looked)
        syncFolder(folder);
    std::sort(files.begin(), files.end());
    return files;
}

void SayUnsaid()
{
    const QStringList files = Unsaid();
    if (files.isEmpty())
        return;
    QStringList shown;
    for (const QString &f : files)
        shown << QStringLiteral("「") + QDir::toNativeSeparators(f) + QStringLiteral("」");
    HanyoMessageModule::MsgHanyoBox(
        QStringLiteral(
            "前回までの終了で家計簿に保存できなかった入力（日記、メモ、家計簿の設定）を、次のファイルに残して"
            "います。") +
            QChar(13) + QChar(13) + shown.join(QChar(13)),
        QString(),
        QStringLiteral("日記とメモは、ファイルを開いて家計簿に入力し直せます。このお知らせは一度だけ表示します。"), 440,
        204);
    // Said: each is marked so only now, so that a kill while the box was up
    // says it again rather than never.
    for (const QString &f : files)
        QFile::remove(f + kNote);
    syncFolder(Folder());
}

} // namespace KeptTyped
