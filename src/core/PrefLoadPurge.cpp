// The load of a book's settings with its one-time cleanup. The key load lives
// in the settings store; the cleanup purges accounts, which only this layer
// can do, so the two meet here.
#include <QSqlError>

#include "core/KanjoKamokuModule.h"
#include "core/PrefLoadPurge.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/MainModuleGlobals.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"

namespace {

// SQLite's result codes of a damaged file: the purge could not read the
// accounts it was to look at.
bool isDamage(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

// A book that refuses writes (read-only, a full disk): the purge read all it
// had to, and only its write did not happen.
bool writeRefused(const QSqlError &e)
{
    const int primary = e.nativeErrorCode().toInt() & 0xFF;
    return primary == 8 || primary == 13;
}

PrefLoadPurge::HeldStore *heldStore = nullptr;

QString readOnlyOpens()
{
    return QStringLiteral("家計簿は開きますが、変更は記録できません。");
}

} // namespace

namespace PrefLoadPurge {

HeldStore::HeldStore() : outer_(heldStore)
{
    heldStore = this;
}

HeldStore::~HeldStore()
{
    heldStore = outer_;
}

void StoreFailed(const QString &reason)
{
    if (heldStore) {
        heldStore->failure_ = reason;
        return;
    }
    HanyoMessageModule::MsgHanyoBox(StoreFailedMessage(), QString(), StoreFailedExplanation(reason), 440, 204);
}

QString StoreFailedMessage()
{
    if (App.KakeiboName.isEmpty())
        return TomekariApp::PrefSave::BookFailedMessage();
    return QStringLiteral("家計簿「") + App.KakeiboName + QStringLiteral("」の設定を保存できませんでした。");
}

QString StoreFailedExplanation(const QString &reason)
{
    // SQLite's own words add nothing to a file it opened read-only.
    if (operationDB::OpenedReadOnly())
        return QStringLiteral("家計簿のファイルが読み込み専用のため、書き込めません。") + readOnlyOpens();
    return reason;
}

} // namespace PrefLoadPurge

bool TomekariApp::LoadPrefFile()
{
    // A cleanup that could not run (said by it) fails the load: the book is
    // not opened for use on a purge half-judged.
    bool cleaned = true;
    const bool loaded = Settings::LoadBookSettings([this, &cleaned] { cleaned = LoadPrefJikkouAndSave(); });
    return loaded && cleaned;
}

bool TomekariApp::LoadPrefJikkouAndSave()
{
    const QString flag = QStringLiteral("intKamokuSeiri");
    const QString nameKey = QString::fromLatin1(operationDB::KakeiboNamePrefKey);
    MainModule::errpoint = 4879;
    // Keys that cannot be read are no purge due nor a name to store: the
    // login stops, said once as the settings' failure.
    const AppLookup done = LookupPrefKobetu(flag);
    const AppLookup stored = done.failed() ? done : LookupPrefKobetu(nameKey);
    if (stored.failed()) {
        Settings::SetBookUnread(true);
        PrefSnapshot::SayFailed(stored.reason, stored.error);
        return false;
    }
    const bool purgeDue = Val(done.value) < 1;
    // The book keeps its display name, for a book list made anew. A list
    // made anew while the book could not be read lists it under its folder's
    // name, which is no name of the book's: the book keeps its own, which
    // the next list made anew gives back.
    const bool nameDue = !KakeiboName.isEmpty() && KakeiboName != UserName && stored.value != KakeiboName;
    if (!purgeDue && !nameDue)
        return true;
    // A book another running copy writes (or whose lock could not be looked
    // at) is tidied and named by the copy that writes it: nothing is stored
    // here, and the open's one box says why.
    if (BookWriterLock::HeldElsewhere())
        return true;

    // The purge, its flag and the name are one write: the flag never says
    // done for a purge that did not run, and a book that cannot be written
    // says so once.
    QSqlDatabase &db = operationDB::VededDB;
    QSqlError notBegun;
    const bool ownTransaction = operationDB::Begin(db, operationDB::Tx::Writes, &notBegun);
    // Not begun and no caller's to join: the purge does not run, failing as
    // its first statement would.
    if (ownTransaction || operationDB::InTransaction(db))
        notBegun = QSqlError();
    const auto undo = [&] {
        if (ownTransaction)
            db.rollback();
        return false;
    };
    if (purgeDue) {
        MainModule::errpoint = 4880;
        // Hidden accounts and items without a name that nothing uses.
        QSqlError failure = notBegun;
        qint64 kanjo = 0;
        if (!failure.isValid())
            KanjoKamokuModule::DeleteAllMisiyouKamoku(0, true, &failure, &kanjo);
        if (failure.isValid()) {
            const QString reason = operationDB::ErrorText(failure);
            // What the purge was reading when it failed, in the user's words.
            static const char *const held[] = {"資産の口座", "負債の口座", "収入の科目", "費目"};
            const QString subject = kanjo >= 1 && kanjo <= 4
                                        ? QStringLiteral("読み込めなかったもの：") + QString::fromUtf8(held[kanjo - 1])
                                        : QString();
            undo();
            // Accounts that could not be read are the read box's, which the
            // rest of this login's reads of them then share; a book that
            // cannot be written is opened for reading all the same.
            if (isDamage(failure)) {
                HanyoMessageModule::ReadBrokeOff(subject.isEmpty() ? reason : subject + QChar(13) + reason);
                return true;
            }
            if (writeRefused(failure)) {
                // The book by its name, and why in Japanese words.
                const QString book =
                    KakeiboName.isEmpty() ? QStringLiteral("家計簿") : QStringLiteral("家計簿「") + KakeiboName + u'」';
                const bool readOnly = operationDB::OpenedReadOnly();
                HanyoMessageModule::MsgHanyoBox(
                    book + (readOnly ? QStringLiteral("は読み込み専用のため") : QStringLiteral("に書き込めないため")) +
                        QStringLiteral("、使われていない勘定科目を整理できませんでした。") + QChar(13) +
                        readOnlyOpens(),
                    QString(), reason, 440, 204);
                return true;
            }
            // Any other failure left the purge half-judged: the login stops.
            HanyoMessageModule::MsgHanyoBox(
                QStringLiteral("使われていない勘定科目を整理できなかったため、家計簿を開けませんでした。"), QString(),
                subject.isEmpty() ? reason : subject + QChar(13) + reason, 440, 204);
            return false;
        }
    }
    {
        // The save's own box is kept: its reason is the held store's.
        HanyoMessageModule::HeldMessages held;
        PrefSave save(PrefSave::Table::Book);
        if (purgeDue)
            SavePrefKobetu(flag, QStringLiteral("1"));
        if (nameDue)
            SavePrefKobetu(nameKey, KakeiboName);
        if (!save.finish()) {
            undo();
            PrefLoadPurge::StoreFailed(held.held().isEmpty() ? QString() : held.held().first().explanation);
            return true;
        }
    }
    if (QSqlError failure; ownTransaction && !operationDB::Commit(db, &failure)) {
        const QString reason = operationDB::ErrorText(failure);
        db.rollback();
        PrefLoadPurge::StoreFailed(reason);
    }
    return true;
}
