// The application database: its file, its three tables and the two
// application settings that start-up needs before any book is open.
#include <QDir>
#include <QSqlQuery>
#include <QStringList>

#include "platform/Messages.h"
#include "storage/App.h"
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
    operationDB::OpenAppDB();
    return operationDB::AppDB.isOpen() || operationDB::AppDB.open();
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

void OpenAppDB()
{
    QSqlDatabase &db = ReplaceConnection(AppDB, AppDBConnectionName);
    db.setDatabaseName(TomekariApp::GetAppPrefs());
    if (!db.open()) {
        message(QStringLiteral("データベースの接続に失敗しました。Error: ") + ErrorText(db.lastError()));
        return;
    }
    const QStringList present = db.tables(QSql::Tables);
    if (!present.contains(QStringLiteral("KakeiboList")))
        createTable(kKakeiboListCreate);
    if (!present.contains(QStringLiteral("AppPrefs")))
        createTable(kAppPrefsCreate);
    if (!present.contains(QStringLiteral("Syukujitu")) && createTable(kSyukujituCreate))
        SyukujituModule::makeDefaultSyukujitu();
}

void CloseAppDB()
{
    AppDB.close();
}

} // namespace operationDB

void TomekariApp::LoadAppPrefs()
{
    if (!openForSettings()) {
        settingsConnectionFailed();
        return;
    }
    AppKidouji = static_cast<qint8>(TomekariApp::ValInt(LoadAppPrefKobetu(QStringLiteral("AppKidouji"))));
    // The whole book ID: any ID the book list can hold names its own book.
    AppKidouKakeiboID = TomekariApp::ValInt(LoadAppPrefKobetu(QStringLiteral("AppKidouKakeiboID")));
    operationDB::CloseAppDB();
}

void TomekariApp::SaveAppPrefs()
{
    if (!openForSettings()) {
        settingsConnectionFailed();
        return;
    }
    SaveAppPrefKobetu(QStringLiteral("AppKidouji"), QString::number(AppKidouji));
    SaveAppPrefKobetu(QStringLiteral("AppKidouKakeiboID"), QString::number(AppKidouKakeiboID));
    operationDB::CloseAppDB();
}
