// The file that keeps what an end nobody answered could store nowhere else,
// and the start's word on it.
#include "app/KeptTyped.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "app/BackUpModule.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/Messages.h"
#include "platform/SaveFile.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "ui/main/TypedText.h"

namespace KeptTyped {

namespace {

// Beside each file not said yet: its note, the file's name and this.
const QString kNote = QStringLiteral(".unsaid");
const QString kText = QStringLiteral(".txt");

bool writeWhole(const QString &path, const QByteArray &bytes, QString *why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *why = Platform::SystemErrorText(file);
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        *why = Platform::SystemErrorText(file);
        file.cancelWriting();
        return false;
    }
    return Platform::CommitOwnWhole(file, why);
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
    // The note's name is the longer: cut to fit it, the file's fits too.
    QString text, note;
    for (int n = 1;; ++n) {
        const QString suffix = (n > 1 ? u'_' + QString::number(n) : QString()) + kText + kNote;
        note = QDir(folder).filePath(Platform::FileNameWith(stamp, book, suffix));
        text = note.chopped(kNote.size());
        if (!QFileInfo::exists(note) && !QFileInfo::exists(text))
            break;
        if (n == 100) {
            *why = Platform::SystemErrorText(EEXIST);
            return QString();
        }
    }
    // The note first: a kill before the file is whole leaves a note alone,
    // which the next start takes away; a file without its note is never
    // made, so none is left unsaid.
    if (!writeWhole(note, QFileInfo(text).fileName().toUtf8(), why))
        return QString();
    if (!writeWhole(text, textOf(book, now, typed), why)) {
        QFile::remove(note);
        return QString();
    }
    syncFolder(folder);
    return text;
}

QStringList Unsaid()
{
    const QDir dir(Folder());
    QStringList files;
    for (const QString &name :
         dir.entryList({QStringLiteral("*") + kText + kNote}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString text = dir.filePath(name.chopped(kNote.size()));
        if (QFileInfo(text).isFile())
            files << text;
        else
            QFile::remove(dir.filePath(name)); // its file was never whole
    }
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
