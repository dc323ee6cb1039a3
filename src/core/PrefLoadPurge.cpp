// The load of a book's settings with its one-time cleanup. The key load lives
// in the settings store; the cleanup purges accounts, which only this layer
// can do, so the two meet here.
#include <QSqlError>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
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

} // namespace

bool TomekariApp::LoadPrefFile()
{
    return Settings::LoadBookSettings([this] { LoadPrefJikkouAndSave(); });
}

bool TomekariApp::LoadPrefJikkouAndSave()
{
    const QString flag = QStringLiteral("intKamokuSeiri");
    const QString nameKey = QString::fromLatin1(operationDB::KakeiboNamePrefKey);
    MainModule::errpoint = 4879;
    const bool purgeDue = Val(LoadPrefKobetu(flag)) < 1;
    // The book keeps its display name, for a book list made anew.
    const bool nameDue = !KakeiboName.isEmpty() && LoadPrefKobetu(nameKey) != KakeiboName;
    if (!purgeDue && !nameDue)
        return true;

    // The purge, its flag and the name are one write: the flag never says
    // done for a purge that did not run, and a book that cannot be written
    // says so once.
    QSqlDatabase &db = operationDB::VededDB;
    const bool ownTransaction = db.transaction();
    const auto undo = [&] {
        if (ownTransaction)
            db.rollback();
        return false;
    };
    if (purgeDue) {
        MainModule::errpoint = 4880;
        // Hidden accounts and items without a name that nothing uses.
        QSqlError failure;
        qint64 kanjo = 0;
        KanjoKamokuModule::DeleteAllMisiyouKamoku(0, true, &failure, &kanjo);
        if (failure.isValid()) {
            const QString reason = operationDB::ErrorText(failure);
            // Accounts that could not be read are the read box's, which the
            // rest of this login's reads of them then share.
            if (isDamage(failure))
                HanyoMessageModule::ReadBrokeOff(reason);
            else
                HanyoMessageModule::MsgHanyoBox(reason + QStringLiteral("/勘定科目削除") + QString::number(kanjo),
                                                QString(), QString(), 440, 204);
            return undo();
        }
    }
    {
        PrefSave save(PrefSave::Table::Book);
        if (purgeDue)
            SavePrefKobetu(flag, QStringLiteral("1"));
        if (nameDue)
            SavePrefKobetu(nameKey, KakeiboName);
        if (!save.finish())
            return undo();
    }
    if (QSqlError failure; ownTransaction && !operationDB::Commit(db, &failure)) {
        const QString reason = operationDB::ErrorText(failure);
        db.rollback();
        HanyoMessageModule::MsgHanyoBox(PrefSave::BookFailedMessage(), QString(), reason, 440, 204);
        return false;
    }
    return true;
}
