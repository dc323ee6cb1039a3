#include "ui/main/BankModuleCounts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "platform/Messages.h"
#include "storage/operationDB.h"

namespace BankModule {

namespace {
// The last count read, for the layout while no book is open.
qint64 lastCount = 0;
} // namespace

KanjoKamokuModule::Lookup LookupHyojiNumOfKouza()
{
    using KanjoKamokuModule::Lookup;
    Lookup l;
    if (!operationDB::VededDB.isValid() || !operationDB::VededDB.isOpen()) {
        l.state = Lookup::State::NoRow;
        l.number = lastCount;
        return l;
    }
    QSqlQuery q(operationDB::VededDB);
    if (q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Sisan WHERE Sakujo IS NOT 1) + "
                              "(SELECT COUNT(*) FROM Husai WHERE Sakujo IS NOT 1)")) &&
        q.next()) {
        l.state = Lookup::State::Found;
        l.number = lastCount = q.value(0).toLongLong();
        return l;
    }
    // The reason alone: the box that says it names what could not be done.
    l.reason = operationDB::ErrorText(q.lastError());
    return l;
}

std::optional<qint64> ShownAccountsForLayout()
{
    static bool failing = false;
    const KanjoKamokuModule::Lookup l = LookupHyojiNumOfKouza();
    if (!l.failed()) {
        if (l.found())
            failing = false;
        return l.number;
    }
    // Not a command of its own: a failure the action that lays the window
    // out has said already (a login's reads of the same damage) is not said
    // again.
    if (!failing)
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("　口座の数を読み込めなかったため、画面の配置を変えていません。\n") + l.failureText());
    failing = true;
    return std::nullopt;
}

} // namespace BankModule
