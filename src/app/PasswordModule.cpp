#include "app/PasswordModule.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <sodium.h>

#include "storage/App.h"
#include "storage/operationDB.h"

namespace PasswordModule {

qint64 IntOkPassWord = 0;
qint64 IntPassMiss = 0;

namespace {

const QString kKeyHash = QStringLiteral("XoDiary");
const QString kKeyFlag = QStringLiteral("ASM");

unsigned long long gOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t gMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool looksLikeHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

// One key of the open book's Prefs, telling a failed read apart from a
// missing key: nullopt on a database failure.
std::optional<QString> readKey(const QString &key)
{
    if (!operationDB::VededDB.isOpen())
        return std::nullopt;
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = ?;"));
    q.addBindValue(key);
    if (!q.exec())
        return std::nullopt;
    QString value;
    while (q.next())
        value = q.value(0).toString();
    if (!operationDB::ReadToEnd(q))
        return std::nullopt;
    return value;
}

bool isOpenOn(const QString &bookName)
{
    const QSqlDatabase &db = operationDB::VededDB;
    return db.isValid() && db.isOpen() &&
           QDir::cleanPath(db.databaseName()) == QDir::cleanPath(operationDB::KakeiboDBFile(bookName));
}

} // namespace

void SetHashLimits(unsigned long long opsLimit, size_t memLimit)
{
    gOpsLimit = opsLimit;
    gMemLimit = memLimit;
}

QString getHash(const QString &password)
{
    if (password.isEmpty() || !sodiumReady())
        return QString();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), gOpsLimit, gMemLimit) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool VerifyHash(const QString &stored, const QString &password)
{
    if (password.isEmpty() || !looksLikeHash(stored) || !sodiumReady())
        return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), quint64(pw.size())) == 0;
}

qint64 DecodeFlag(const QString &stored)
{
    if (stored.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = stored.toLongLong(&ok);
    if (!ok || v < 0)
        return -1;
    const qint64 code = v % AsmMultiplier;
    return (code == 1 || code == 2) ? code : -1;
}

bool SetPassWord(const QString &password)
{
    const QString hash = getHash(password);
    if (hash.isEmpty())
        return false;
    // The hash and the flag are one save: never one without the other, and
    // a failure is said once.
    TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
    App.SavePrefKobetu(kKeyHash, hash);
    SetPassAriNasi(true);
    return save.finish();
}

void RemovePassWord()
{
    TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
    SetPassAriNasi(false);
    App.SavePrefKobetu(kKeyHash, QString());
}

qint64 ReadPassAriNasi()
{
    const std::optional<QString> flag = readKey(kKeyFlag);
    if (!flag)
        return 1;
    // A stored hash is the gate itself: the book asks for its password
    // whatever the flag says, so editing the flag opens nothing.
    const std::optional<QString> hash = readKey(kKeyHash);
    if (!hash || looksLikeHash(*hash))
        return 1;
    const qint64 code = DecodeFlag(*flag);
    if (code == 0)
        return 0; // no flag and no hash: a book that never had a password
    return code < 0 ? 1 : code;
}

qint64 GetPassAriNasi(bool closeAfter)
{
    if (!closeAfter)
        operationDB::CloseKakeiboDB();
    if (!operationDB::OpenKakeiboDB(App.UserName))
        return 1;
    const qint64 code = ReadPassAriNasi();
    if (closeAfter)
        operationDB::CloseKakeiboDB();
    return code;
}

bool CheckPassWord(const QString &typed)
{
    if (App.UserName.isEmpty())
        return false;
    bool ok = false;
    if (isOpenOn(App.UserName) || operationDB::OpenKakeiboDB(App.UserName)) {
        const std::optional<QString> stored = readKey(kKeyHash);
        ok = stored && VerifyHash(*stored, typed);
    }
    IntOkPassWord = ok ? 1 : 2;
    return ok;
}

} // namespace PasswordModule
