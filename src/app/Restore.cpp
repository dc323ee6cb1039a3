// Restoring a backup file as a new book.
#include "app/Restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include "app/BackUpModule.h"
#include "app/FileTypes.h"
#include "platform/DateValue.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/main/MainWindow.h"

namespace {
void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}
} // namespace

namespace Restore {

bool IsBookFile(const QString &path)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
            return false;
    }
    bool ok = false;
    const QString connection = QStringLiteral("RestoreCheck_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery check(db);
            ok = check.exec(QStringLiteral("PRAGMA quick_check;")) && check.next() &&
                 check.value(0).toString() == QLatin1String("ok");
            check.finish();
            const QStringList tables = db.tables();
            for (const char *t : {"VededData", "Sisan", "Husai", "Syueki", "Hiyo", "Prefs"})
                ok = ok && tables.contains(QLatin1String(t));
            db.close();
        }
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
    if (!Restore::IsBookFile(source)) {
        message(QStringLiteral("「") + sourceName + QStringLiteral("」は家計簿のバックアップファイルではありません。"));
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
    const bool copied =
        QDir().mkpath(folder) &&
        BackUpModule::CopyChecked(source, QDir(folder).filePath(fileName + QStringLiteral(".sqlite")), &error);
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
