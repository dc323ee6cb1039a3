// The application database: its file, its three tables and the two
// application settings that start-up needs before any book is open.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "platform/Messages.h"
#include "platform/DateValue.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "storage/SyukujituModule.h"
#include "storage/operationDB.h"

namespace {

void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

const char *const kKakeiboListCreate =
    "CREATE TABLE KakeiboList (KakeiboID INTEGER, KakeiboFileName TEXT, KakeiboName TEXT, KakeiboJunban INTEGER, "
    "KakeiboTuikaNitiji TEXT, KakeiboLastOpenNitiji TEXT, KakeiboSakujoNitiji TEXT, KakeiboSakujoFrag INTEGER, "
    "KakeiboMemo TEXT, PRIMARY KEY(KakeiboID));";
const char *const kAppPrefsCreate =
    "CREATE TABLE AppPrefs (ID INTEGER, AppPrefKey TEXT, AppPrefValue TEXT, PRIMARY KEY(ID));";
const char *const kSyukujituCreate =
    "CREATE TABLE Syukujitu (ID INTEGER, Sitei INTEGER, Tuki INTEGER, Niti INTEGER, Dainan INTEGER, Youbi INTEGER, "
    "Nannohi TEXT, Kaisinen INTEGER, Syuryonen INTEGER, Hurikae INTEGER, PRIMARY KEY(ID));";

bool createTable(const char *sql)
{
    QSqlQuery q(operationDB::AppDB);
    if (q.exec(QString::fromLatin1(sql)))
        return true;
    message(QStringLiteral("Error:") + operationDB::ErrorText(q.lastError()));
    return false;
}

// Opens the application database and connects it again, as the settings
// reader and writer do; true when the connection is up.
bool openForSettings()
{
    // A first open that fails is tried once more before anything is said:
    // a box for an open that then came up would say a failure that was none.
    QString unopened;
    return (operationDB::OpenAppDB(&unopened) && operationDB::AppDB.isOpen()) || operationDB::AppDB.open();
}

// The connection is not up: report the database's error when there is one,
// else close the connection.
void settingsConnectionFailed()
{
    const QSqlError e = operationDB::AppDB.lastError();
    if (e.isValid())
        message(QStringLiteral("Error: ") + operationDB::ErrorText(e));
    else
        operationDB::CloseAppDB();
}

} // namespace

QString TomekariApp::GetAppPrefs()
{
    return QDir(GetTomekariFolder()).filePath(QStringLiteral("TomekariPrefs.sqlite"));
}

namespace operationDB {

namespace {

// SQLite's result codes of a file that is no database or a damaged one.
bool isDamageCode(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("26") || code == QLatin1String("11");
}

// Moves a damaged application database aside under a name of its own; the
// file is kept for whoever wants to look at it. The new name, or empty when
// the move failed.
QString moveAside(const QString &file)
{
    const QString stamp = DateModule::Get8KetaFromDate(DateValue()) + DateModule::Get6KetaFromTime(DateValue());
    QString target = file + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = file + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
    if (!QFile::rename(file, target))
        return QString();
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = file + QLatin1String(suffix);
        if (QFileInfo::exists(side))
            QFile::rename(side, target + QLatin1String(suffix));
    }
    return target;
}

// The display name a book keeps in its own settings; empty when the file
// or the key cannot be read.
QString storedBookName(const QString &folder)
{
    const QString connection = QStringLiteral("RelistBook");
    QString name;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(operationDB::KakeiboDBFile(folder));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + operationDB::BusyTimeoutOption());
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = ?"));
            q.addBindValue(QString::fromLatin1(operationDB::KakeiboNamePrefKey));
            if (q.exec()) {
                while (q.next())
                    name = q.value(0).toString();
                // Part of the key is no name: the folder's name stands in.
                if (operationDB::ReadBrokeOff(q))
                    name.clear();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return name.trimmed().isEmpty() ? QString() : name;
}

// Lists again the books found in the data folder, in folder order: each
// under the name it keeps in its own settings, or its folder name when that
// cannot be read or is taken already, numbered by its folder.
void relistBooks(QSqlDatabase &db)
{
    const QDir data(TomekariApp::GetTomekariFolder());
    QStringList folders = data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const QString stamp = DateModule::Get8KetaFromDate(DateValue()) + DateModule::Get6KetaFromTime(DateValue());
    qint64 junban = 0;
    QStringList names;
    db.transaction();
    for (const QString &folder : std::as_const(folders)) {
        if (!operationDB::IsKakeiboFileName(folder) || !QFileInfo::exists(operationDB::KakeiboDBFile(folder)))
            continue;
        QString name = storedBookName(folder);
        if (name.isEmpty() || names.contains(name) || folders.contains(name))
            name = folder;
        names << name;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, "
                                 "KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) VALUES (?, ?, ?, ?, ?, ?, ?);"));
        q.addBindValue(folder.mid(8).toLongLong());
        q.addBindValue(folder);
        q.addBindValue(operationDB::TextParam(name));
        q.addBindValue(QString::number(++junban));
        q.addBindValue(stamp);
        q.addBindValue(QStringLiteral("0"));
        q.addBindValue(QStringLiteral(""));
        if (!q.exec())
            message(QStringLiteral("Error:") + operationDB::ErrorText(q.lastError()));
    }
    operationDB::Commit(db);
}

} // namespace

bool OpenAppDB(QString *failure)
{
    if (failure)
        failure->clear();
    // A caller that serves a command of its own says the failure as that
    // command's; the others get the box of the connection here.
    const auto fail = [failure](const QString &reason) {
        if (failure)
            *failure = reason;
        else
            message(QStringLiteral("データベースの接続に失敗しました。Error: ") + reason);
        return false;
    };
    const QString file = TomekariApp::GetAppPrefs();
    const bool existed = QFileInfo::exists(file);
    QSqlDatabase *db = &ReplaceConnection(AppDB, AppDBConnectionName);
    db->setDatabaseName(file);
    db->setConnectOptions(BusyTimeoutOption());
    if (!db->open()) {
        return fail(ErrorText(db->lastError()));
    }
    QSqlQuery read(*db);
    QStringList present;
    bool readable = read.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (readable && read.next())
        present << read.value(0).toString();
    const QSqlError readError = read.lastError();
    read = QSqlQuery();
    if (readError.isValid() && !isDamageCode(readError)) {
        // Locked or unreadable for a passing reason: nothing is created
        // over a file that may be whole.
        db->close();
        return fail(ErrorText(readError));
    }
    // A file that is no database, or one without its list of books, is
    // damaged: it is moved aside, reported, made anew, and the books on disk
    // are listed again.
    const bool damaged = readError.isValid() || (existed && !present.contains(QStringLiteral("KakeiboList")));
    if (damaged) {
        db->close();
        const QString reason = readError.isValid() ? ErrorText(readError) : QStringLiteral("no table KakeiboList");
        const QString aside = moveAside(file);
        if (aside.isEmpty()) {
            return fail(reason);
        }
        message(QStringLiteral("アプリケーションのデータベースが壊れていたため、作り直しました。") + QChar(10) +
                QStringLiteral("元のファイルは「") + QFileInfo(aside).fileName() +
                QStringLiteral("」として残してあります。") + QChar(10) + QStringLiteral("Error: ") + reason);
        db = &ReplaceConnection(AppDB, AppDBConnectionName);
        db->setDatabaseName(file);
        db->setConnectOptions(BusyTimeoutOption());
        if (!db->open()) {
            return fail(ErrorText(db->lastError()));
        }
        present.clear();
    }
    if (!present.contains(QStringLiteral("KakeiboList")) && createTable(kKakeiboListCreate) && damaged)
        relistBooks(*db);
    if (!present.contains(QStringLiteral("AppPrefs")))
        createTable(kAppPrefsCreate);
    if (!present.contains(QStringLiteral("Syukujitu")) && createTable(kSyukujituCreate))
        SyukujituModule::makeDefaultSyukujitu();
    return true;
}

void CloseAppDB()
{
    AppDB.close();
}

QString RemakeAppDB()
{
    AppDB.close();
    const QString aside = moveAside(TomekariApp::GetAppPrefs());
    if (aside.isEmpty()) {
        message(QStringLiteral("家計簿の一覧を作り直せませんでした。「") + TomekariApp::GetAppPrefs() +
                QStringLiteral("」を別の名前にできませんでした。"));
        return QString();
    }
    OpenAppDB();
    if (AppDB.isOpen())
        relistBooks(AppDB);
    return aside;
}

} // namespace operationDB

void TomekariApp::LoadAppPrefs()
{
    if (!openForSettings()) {
        settingsConnectionFailed();
        return;
    }
    // A start mode that cannot be read is no start mode left unset: it is
    // said once, and the start offers the chooser (the stored mode stays
    // as it is, for the next start that can read it).
    const AppLookup mode = LookupAppPrefKobetu(QStringLiteral("AppKidouji"));
    const AppLookup book = mode.failed() ? mode : LookupAppPrefKobetu(QStringLiteral("AppKidouKakeiboID"));
    operationDB::CloseAppDB();
    if (book.failed()) {
        AppKidouji = 0;
        AppKidouKakeiboID = 0;
        AppPrefsUnread = true;
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("アプリケーションの設定を読み込めませんでした。"), QString(),
                                        book.reason, 440, 204);
        return;
    }
    AppPrefsUnread = false;
    AppKidouji = static_cast<qint8>(TomekariApp::ValInt(mode.value));
    // The whole book ID: any ID the book list can hold names its own book.
    AppKidouKakeiboID = TomekariApp::ValInt(book.value);
}

void TomekariApp::SaveAppPrefs()
{
    if (!openForSettings()) {
        settingsConnectionFailed();
        return;
    }
    {
        PrefSave save(PrefSave::Table::App);
        SaveAppPrefKobetu(QStringLiteral("AppKidouji"), QString::number(AppKidouji));
        SaveAppPrefKobetu(QStringLiteral("AppKidouKakeiboID"), QString::number(AppKidouKakeiboID));
        // The values stored now are the user's, whatever the start read.
        if (save.finish())
            AppPrefsUnread = false;
    }
    operationDB::CloseAppDB();
}
