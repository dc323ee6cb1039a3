#include "app/BackUpModule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/Restore.h"
#include "core/DateModule.h"
#include "platform/DateValue.h"
#include "platform/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/Trash.h"
#include "storage/App.h"
#include "storage/operationDB.h"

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
        break;
    }
    return QStringLiteral("データベースの検査で、壊れているところが見つかりました。");
}

QByteArray digestOf(const QString &path, bool *ok)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha256);
    *ok = f.open(QIODevice::ReadOnly) && h.addData(&f);
    return h.result();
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
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // Written beside the target and put in its place only when complete, so
    // that a failed copy never leaves a partial file or harms an old one.
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return fail(in.errorString());
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return fail(out.errorString());
        }
    }
    in.close();
    if (!out.commit())
        return fail(out.errorString());
    bool okSource = false, okTarget = false;
    const QByteArray a = digestOf(source, &okSource);
    const QByteArray b = digestOf(target, &okTarget);
    if (!okSource || !okTarget || a != b) {
        QFile::remove(target);
        return fail(QStringLiteral("copy differs from its source"));
    }
    return true;
}

QString OpenBookFile()
{
    const QSqlDatabase &db = operationDB::VededDB;
    return (db.isValid() && db.isOpen()) ? db.databaseName() : QString();
}

Written WriteBackup(const QString &source, const QString &target, QString *why,
                    const std::function<void(const QString &copy)> &beforePlacing)
{
    const auto fail = [why](Written w, const QString &text) {
        if (why)
            *why = text;
        return w;
    };
    // Beside the target, so that putting it in place is one rename on one
    // file system; a short hidden name that no backup has (the target's own
    // may fill a file name already).
    QTemporaryFile copy(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".tomekari-backup-XXXXXX")));
    if (!copy.open())
        return fail(Written::Failed, copy.errorString());
    copy.close();
    QString error;
    if (!CopyChecked(source, copy.fileName(), &error))
        return fail(Written::Failed, error);
    const Restore::FileCheck check = Restore::CheckBookFile(copy.fileName());
    if (check != Restore::FileCheck::Book)
        return fail(Written::Untrusted, untrustedReason(check)); // the copy goes with `copy`
    // The temporary file was made for its owner alone; the backup is as
    // open as the book it copies.
    QFile::setPermissions(copy.fileName(), QFileInfo(source).permissions());
    if (beforePlacing)
        beforePlacing(copy.fileName());
    // rename() replaces an earlier file of the name in one step.
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(Written::Failed, QString::fromLocal8Bit(std::strerror(errno)));
    copy.setAutoRemove(false);
    return Written::Done;
}

QString UntrustedMessage(bool automatic, const QString &why)
{
    return (automatic ? QStringLiteral("家計簿が壊れているため、自動バックアップは信頼できません。")
                      : QStringLiteral("家計簿が壊れているため、作成したバックアップは信頼できません。")) +
           QChar(13) + QStringLiteral("バックアップファイルは保存していません。") + QChar(13) + QChar(13) + why;
}

void DoBackupKobetu()
{
    const DateValue now;
    const QString target = Platform::chooseFile(
        nullptr, {.kind = Platform::FileRequest::Save,
                  .caption = QStringLiteral("バックアップ保存"),
                  .fileName = ManualBackupName(now, App.KakeiboName),
                  .prompt = QStringLiteral("バックアップファイルの保存先を選択してください。"
                                           "ファイル名は変更可ですが、拡張子は変更しないでください。")});
    if (target.isEmpty())
        return;
    QString error;
    const QString source = OpenBookFile();
    const Written written = source.isEmpty() ? Written::Failed : WriteBackup(source, target, &error);
    if (written == Written::Untrusted) {
        message(UntrustedMessage(false, error));
        return;
    }
    if (written != Written::Done) {
        message(QStringLiteral("バックアップの作成に失敗しました。") + QChar(13) + QChar(13) + error);
        return;
    }
    message(QStringLiteral("バックアップ作成完了しました。") + QChar(13) + QChar(13) + QStringLiteral("保存先：") +
            QDir::toNativeSeparators(target));
}

void SetBackupFolder()
{
    const QString start = FolderBackUp.isEmpty() ? Platform::documentsFolder() : FolderBackUp;
    const QString chosen = Platform::chooseFile(
        nullptr, {.kind = Platform::FileRequest::Folder,
                  .caption = QStringLiteral("自動バップアップフォルダ選択"),
                  .directory = start,
                  .prompt = QStringLiteral("自動バックアップファイルを保存するフォルダを選択してください。"),
                  .acceptLabel = QStringLiteral("選択")});
    if (!chosen.isEmpty())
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

qint64 DoBackUpAuto()
{
    if (intAutoBackUp != 1 && intAutoBackUp != 11)
        return 0;
    if (FolderBackUp.isEmpty() || !QFileInfo(FolderBackUp).isDir())
        return -2;
    const QDir folder(QFileInfo(FolderBackUp).absoluteFilePath());
    const QString source = OpenBookFile();
    if (source.isEmpty())
        return -1;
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
    QString why;
    switch (WriteBackup(source, folder.filePath(name), &why, sweep)) {
    case Written::Done:
        return 1;
    case Written::Untrusted:
        HanyoMessageModule::MsgHanyoBox(UntrustedMessage(true, why), QStringLiteral("トメカリ：") + App.KakeiboName,
                                        QString(), 440, 204);
        return -3;
    case Written::Failed:
        break;
    }
    return -1;
}

} // namespace BackUpModule

bool TomekariApp::_MFSaveBackUp_Action()
{
    BackUpModule::DoBackupKobetu();
    return true;
}
