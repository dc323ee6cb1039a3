// The budget edit with another program reading the book across its commit:
// no budget is stored, one box names the edit, the connection is out of its
// transaction, and the same edit run again is stored and still there after
// the book is reopened.
#include <QSqlQuery>

#include "ReportsFixture.h"
#include "support/HeldCommit.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

class HeldCommitReportsSweep : public ReportsTest {};

TEST_F(HeldCommitReportsSweep, TheBudgetEditStoresTheBudgetOrNothing)
{
    // A month's budget, and the yearly one that spreads over every month.
    const struct {
        qint64 month;
        const char *stored;
    } cases[] = {{5, "2024/5 1: 2400"}, {13, "2024/12 1: 200"}};
    for (const auto &k : cases) {
        const qint64 month = k.month;
        SCOPED_TRACE(month);
        ReadSweep::Command c;
        c.setUp = [] {
            Kit::Script::begin();
            Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("2400"), QStringLiteral("OK")));
        };
        c.run = [month] { YosanModule::HensyuYosan(2024, month, 1); };
        c.result = [] {
            QStringList rows;
            QSqlQuery q(operationDB::VededDB);
            q.exec(QStringLiteral("SELECT Nen, Getu, HiyoID, Yosangaku FROM Yosan ORDER BY Nen, Getu, HiyoID"));
            while (q.next())
                rows << QStringLiteral("%1/%2 %3: %4")
                            .arg(q.value(0).toLongLong())
                            .arg(q.value(1).toLongLong())
                            .arg(q.value(2).toLongLong())
                            .arg(q.value(3).toLongLong());
            return rows.join(u'\n');
        };
        c.tearDown = [] { Kit::Script::end(); };
        c.failureWords = QStringLiteral("予算を設定できませんでした。");
        HeldCommit::Summary s;
        EXPECT_TRUE(HeldCommit::Sweep(c, &s));
        EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(k.stored))) << s.intactResult.toStdString();
    }
    Kit::Script::begin();
}

} // namespace
