#include "ui/main/BankModuleCounts.h"

#include <QSqlQuery>
#include <QVariant>

#include "storage/operationDB.h"

namespace BankModule {

namespace {
qint64 countShown(const QString &sql)
{
    QSqlQuery q(operationDB::VededDB);
    if (!q.exec(sql) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}
} // namespace

qint64 GetHyojiNumOfBanks()
{
    return countShown(QStringLiteral("SELECT COUNT(*) FROM Sisan WHERE Sakujo <> 1"));
}

qint64 GetHyojiNumOfDebts()
{
    return countShown(QStringLiteral("SELECT COUNT(*) FROM Husai WHERE Sakujo <> 1"));
}

} // namespace BankModule
