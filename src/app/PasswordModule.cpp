#include "app/PasswordModule.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <sodium.h>

#include "platform/Messages.h"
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

// The flag code of the book on db, from one read of its settings: 1, 2 or 0
// as GetPassAriNasi gives them, or -1 when the settings could not be read
// (said once).
qint64 readFlag(const QSqlDatabase &db)
{
    if (!db.isOpen()) {
        const QSqlError e = db.lastError();
        TomekariApp::PrefSnapshot::SayFailed(operationDB::ErrorText(e), e, db);
        return -1;
    }
    const TomekariApp::PrefSnapshot rows(db);
    if (!rows.ok()) {
        TomekariApp::PrefSnapshot::SayFailed(rows.reason(), rows.error(), db);
        return -1;
    }
    // A stored hash is the gate itself: the book asks for its password
    // whatever the flag says, so editing the flag opens nothing. Both keys
    // come from the snapshot just read.
    const TomekariApp::AppLookup hash = rows.lookup(kKeyHash);
    const TomekariApp::AppLookup flag = rows.lookup(kKeyFlag);
    if (looksLikeHash(hash.value))
        return 1;
    const qint64 code = DecodeFlag(flag.value);
    if (code == 0)
        return 0; // no flag and no hash: a book that never had a password
    // A flag of no known form counts as protected.
    return code < 0 ? 1 : code;
}

qint64 readFlag()
{
    return readFlag(operationDB::VededDB);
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

bool RemovePassWord()
{
    TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
    SetPassAriNasi(false);
    App.SavePrefKobetu(kKeyHash, QString());
    return save.finish();
}

PassState BookPassState(const QSqlDatabase &db)
{
    const qint64 code = readFlag(db);
    if (code < 0)
        return PassState::Unreadable;
    return code == 1 ? PassState::Protected : PassState::Unprotected;
}

PassState OpenBookPassState()
{
    return BookPassState(operationDB::VededDB);
}

void SayNotDone(const HanyoMessageModule::HeldMessages &held, const QString &what)
{
    if (held.held().isEmpty()) {
        HanyoMessageModule::CommandFailed(what);
        return;
    }
    const Platform::MessageRecord &first = held.held().first();
    HanyoMessageModule::CommandFailed(what + QChar(10) + first.message, first.explanation);
}

qint64 ReadPassAriNasi()
{
    const qint64 code = readFlag();
    return code < 0 ? 1 : code;
}

namespace {

// The flag of the book named by App.UserName, -1 when it could not be read.
qint64 flagOfNamedBook(bool closeAfter)
{
    if (!closeAfter)
        operationDB::CloseKakeiboDB();
    // A book that can't be opened was reported by the open.
    if (!operationDB::OpenListedKakeiboDB(App.UserName))
        return -1;
    const qint64 code = readFlag();
    if (closeAfter)
        operationDB::CloseKakeiboDB();
    return code;
}

} // namespace

qint64 GetPassAriNasi(bool closeAfter)
{
    const qint64 code = flagOfNamedBook(closeAfter);
    return code < 0 ? 1 : code;
}

PassState GetPassState(bool closeAfter)
{
    const qint64 code = flagOfNamedBook(closeAfter);
    if (code < 0)
        return PassState::Unreadable;
    return code == 1 ? PassState::Protected : PassState::Unprotected;
}

bool CheckPassWord(const QString &typed)
{
    if (App.UserName.isEmpty())
        return false;
    // A book or a hash that can't be read is no wrong password: the check
    // did not take place (said once by the open or here).
    IntOkPassWord = kPassNotChecked;
    if (!isOpenOn(App.UserName) && !operationDB::OpenListedKakeiboDB(App.UserName))
        return false;
    return CheckPassWordOn(operationDB::VededDB, typed);
}

bool CheckPassWordOn(const QSqlDatabase &db, const QString &typed)
{
    IntOkPassWord = kPassNotChecked;
    const TomekariApp::PrefSnapshot rows(db);
    if (!rows.ok()) {
        TomekariApp::PrefSnapshot::SayFailed(rows.reason(), rows.error(), db);
        return false;
    }
    const bool ok = VerifyHash(rows.lookup(kKeyHash).value, typed);
    IntOkPassWord = ok ? 1 : 2;
    return ok;
}

} // namespace PasswordModule
