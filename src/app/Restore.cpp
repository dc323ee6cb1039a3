// Restoring a backup file as a new book.
#include "app/Restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <optional>
#include <QUuid>
#include <QVariant>

#include "app/BackUpModule.h"
#include "app/FileTypes.h"
#include "platform/DateValue.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/main/MainWindow.h"

namespace {
void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}
} // namespace

namespace Restore {

namespace {

// The columns a table of a restored book must have: those of the program's
// own table, less the ones that login adds to books of older programs.
QStringList requiredColumns(const QString &table)
{
    QStringList columns = operationDB::BookTableColumns(table);
    static const QStringList added = {QStringLiteral("Hiyo.Yosan"), QStringLiteral("Sisan.KaisiHiduke"),
                                      QStringLiteral("Sisan.SyuryoHiduke"), QStringLiteral("Husai.KaisiHiduke"),
                                      QStringLiteral("Husai.SyuryoHiduke")};
    columns.removeIf([&](const QString &c) { return added.contains(table + u'.' + c); });
    return columns;
}

FileCheck checkOpen(QSqlDatabase &db)
{
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check;")) || !check.next() ||
        check.value(0).toString() != QLatin1String("ok"))
        return FileCheck::NotABook;
    check.finish();
    if (!check.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view')")) ||
        !check.next())
        return FileCheck::NotABook;
    if (check.value(0).toLongLong() != 0)
        return FileCheck::HasTriggers;
    check.finish();
    const std::optional<QStringList> tables = operationDB::TableNames(db);
    if (!tables)
        return FileCheck::NotABook;
    for (const char *t : {"VededData", "Sisan", "Husai", "Syueki", "Hiyo", "Prefs"})
        if (!tables->contains(QLatin1String(t)))
            return FileCheck::NotABook;
    for (const QString &table : *tables) {
        const QStringList required = requiredColumns(table);
        if (required.isEmpty())
            continue; // not a table of the program's: left as it is
        const std::optional<QStringList> columns = operationDB::ColumnNames(db, table);
        if (!columns)
            return FileCheck::NotABook;
        for (const QString &c : required)
            if (!columns->contains(c, Qt::CaseInsensitive))
                return FileCheck::OtherColumns;
    }
    return FileCheck::Book;
}

} // namespace

FileCheck CheckBookFile(const QString &path)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
            return FileCheck::NotABook;
    }
    FileCheck result = FileCheck::NotABook;
    const QString connection = QStringLiteral("RestoreCheck_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + operationDB::BusyTimeoutOption());
        if (db.open()) {
            result = checkOpen(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

bool IsBookFile(const QString &path)
{
    return CheckBookFile(path) == FileCheck::Book;
}

// Puts a restored copy in rollback-journal mode, as every book is kept.
bool toRollbackJournal(const QString &file, QString *error)
{
    bool ok = false;
    const QString connection = QStringLiteral("RestoreJournal_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(operationDB::BusyTimeoutOption());
        ok = db.open() && operationDB::JournalModeDelete(db, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace Restore

void TomekariApp::LoadBackUp()
{
    if (MainWindow *mw = MainWindow::current())
        mw->SaveDiary();

    const QString question =
        QStringLiteral("バックアップファイルからデータを読み込み、家計簿を復元します。") + QChar(13) +
        QStringLiteral("新しい家計簿を作成し、そこに復元します。新しく作成する家計簿の名前を入力してください。");
    const QString name =
        AllPurposeAnswerWindow::Ask(QStringLiteral("バックアップ復元"), question, QString(), QStringLiteral("OK"));
    if (name.isEmpty())
        return;
    if (!CheckKakeiboName(name)) {
        message(QStringLiteral("「") + name + QStringLiteral("」はすでに使用されています。他の名前にしてください。"));
        return;
    }
    // The same limit as for a new book, in characters.
    if (name.toUcs4().size() > kLongestKakeiboName) {
        message(QStringLiteral("長いです…64文字以内でお願いしたいです…"));
        return;
    }
    const QString source = Platform::chooseFile(MainWindow::current(),
                                                {.kind = Platform::FileRequest::Open,
                                                 .caption = QStringLiteral("ファイル選択"),
                                                 .filter = FileTypes::dialogFilter(QStringLiteral("tomekaribk")),
                                                 .prompt = QStringLiteral("バックアップファイルを選択してください。")});
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    const QString sourceName = QFileInfo(source).fileName();
    const qint64 answer =
        HanyoMessageModule::MsgHanyoBox(2, QStringLiteral("「") + name + QStringLiteral("」を作成し、そこに「") +
                                               sourceName + QStringLiteral("」を読み込みます。よろしいですか。"));
    if (answer == 2)
        return;

    // Only a book database becomes a book.
    switch (Restore::CheckBookFile(source)) {
    case Restore::FileCheck::Book:
        break;
    case Restore::FileCheck::NotABook:
        message(QStringLiteral("「") + sourceName + QStringLiteral("」は家計簿のバックアップファイルではありません。"));
        return;
    case Restore::FileCheck::OtherColumns:
        message(QStringLiteral("「") + sourceName + QStringLiteral("」は家計簿のバックアップファイルではありません。") +
                QChar(10) + QStringLiteral("表の項目が家計簿のものと違います。"));
        return;
    case Restore::FileCheck::HasTriggers:
        message(QStringLiteral("「") + sourceName + QStringLiteral("」は家計簿のバックアップファイルではありません。") +
                QChar(10) + QStringLiteral("家計簿にないトリガーまたはビューが含まれています。"));
        return;
    }
    const QString fileName = MakeKakeiboFileName();
    if (fileName.isEmpty()) {
        message(QStringLiteral("新しい家計簿の番号を取得できませんでした。復元を中止します。"));
        return;
    }
    const qint64 junban = GetKakeiboMaxJunban();
    const DateValue now;

    // The copy comes first and the book is registered only when it is
    // complete; on any failure what was made here goes again.
    const QDir data(GetTomekariFolder());
    const QString folder = data.filePath(fileName);
    const bool madeFolder = !QFileInfo::exists(folder);
    QString error;
    const QString target = QDir(folder).filePath(fileName + QStringLiteral(".sqlite"));
    const bool copied = QDir().mkpath(folder) && BackUpModule::CopyChecked(source, target, &error) &&
                        Restore::toRollbackJournal(target, &error);
    const QString memo = QLocale().toString(now.toQDate(), QLocale::ShortFormat) + QStringLiteral(" 復元");
    if (!copied || !AddToKakeiboList(fileName, name, junban, now, memo)) {
        if (madeFolder)
            QDir(folder).removeRecursively();
        message(QStringLiteral("バックアップファイル「") + sourceName + QStringLiteral("」を復元できませんでした。") +
                (error.isEmpty() ? QString() : QString(QChar(13)) + error));
        return;
    }
    message(QStringLiteral("バックアップファイル「") + sourceName + QStringLiteral("」を、家計簿「") + name +
            QStringLiteral("」として復元しました。"));
    ChangeKakeibo(QString());
}

bool TomekariApp::_MFLoadBackUp_Action()
{
    LoadBackUp();
    return true;
}
