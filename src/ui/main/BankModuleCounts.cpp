#include "ui/main/BankModuleCounts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "storage/operationDB.h"
#include "ui/main/NavDb.h"

namespace BankModule {

namespace {
// The last count read, kept for a count whose query fails: the panes keep
// the layout they had. A failure is reported once, not again on every
// resize, until a count is read again.
struct LastCount {
    qint64 value = 0;
    bool failing = false;
};

qint64 countShown(const QString &sql, LastCount &last, bool *ok)
{
    if (ok)
        *ok = false;
    // No book open (between books, before the first one): nothing to
    // count and nothing failed; the layout keeps its counts.
    if (!operationDB::VededDB.isValid() || !operationDB::VededDB.isOpen())
        return last.value;
    QSqlQuery q(operationDB::VededDB);
    if (q.exec(sql) && q.next()) {
        last.value = q.value(0).toLongLong();
        last.failing = false;
        if (ok)
            *ok = true;
        return last.value;
    }
    if (!last.failing)
        NavDb::box(QStringLiteral("件数を読み込めませんでした。") + operationDB::ErrorText(q.lastError()));
    last.failing = true;
    return last.value;
}

LastCount banks;
LastCount debts;
} // namespace

qint64 GetHyojiNumOfBanks(bool *ok)
{
    return countShown(QStringLiteral("SELECT COUNT(*) FROM Sisan WHERE Sakujo <> 1"), banks, ok);
}

qint64 GetHyojiNumOfDebts(bool *ok)
{
    return countShown(QStringLiteral("SELECT COUNT(*) FROM Husai WHERE Sakujo <> 1"), debts, ok);
}

} // namespace BankModule
