// The budget store: lookups, stores, deletes and the proportional re-split of
// a month's total, all with bound values on the open book.
#include "ui/reports/budgets/YosanModule.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "ui/reports/ReportItems.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace YosanModule {

qint64 IntYosanSetteiAri = 0;

namespace {

using KanjoKamokuModule::Lookup;

Lookup failed(const QString &reason)
{
    Lookup l;
    l.state = Lookup::State::Failed;
    l.reason = reason;
    l.tag = QStringLiteral("/予算取得");
    return l;
}

Lookup found(qint64 amount)
{
    Lookup l;
    l.state = Lookup::State::Found;
    l.number = amount;
    return l;
}

// The first row of a budget read: its value, none, or the failure. A row
// that is not there because the read broke off is a failure, not "none".
Lookup firstValue(PostingDb::Stmt &st)
{
    if (!st.exec())
        return failed(PostingDb::errorText(st.query()));
    if (st.query().next())
        return found(TomekariApp::KingakuOfSql(st.query().value(0)));
    if (st.query().lastError().isValid())
        return failed(PostingDb::errorText(st.query()));
    Lookup none;
    none.state = Lookup::State::NoRow;
    return none;
}

// One month: the individual row, else the item's standard budget (NoRow
// for no such item). individual tells which.
Lookup oneMonth(qint64 hiyoID, qint64 year, qint64 month, bool &individual)
{
    individual = false;
    if (year > 0 && month > 0) {
        PostingDb::Stmt st(PostingDb::book(), QStringLiteral("SELECT Yosangaku FROM Yosan WHERE Nen = ? AND Getu = ? "
                                                             "AND HiyoID = ? LIMIT 1"));
        st.bind(year).bind(month).bind(hiyoID);
        const Lookup own = firstValue(st);
        if (own.state != Lookup::State::NoRow) {
            individual = own.found();
            return own;
        }
    }
    PostingDb::Stmt st(PostingDb::book(), QStringLiteral("SELECT Yosan FROM Hiyo WHERE HiyoID = ? LIMIT 1"));
    st.bind(hiyoID);
    return firstValue(st);
}

} // namespace

Lookup LookupHiyoYosan(qint64 hiyoID, qint64 year, qint64 month)
{
    IntYosanSetteiAri = -1;
    if (!PostingDb::connectBook())
        return failed(QStringLiteral("db接続できていない"));
    bool individual = false;
    if (year <= 0 || month <= 0 || month != 13) {
        const Lookup l = oneMonth(hiyoID, year, month, individual);
        if (l.found())
            IntYosanSetteiAri = individual ? 1 : 0;
        return l;
    }

    qint64 m = App.SimeTuki == 12 ? 1 : App.SimeTuki + 1;
    qint64 y = year;
    qint64 total = 0;
    bool anyIndividual = false;
    Lookup year13 = found(0);
    for (int i = 0; i < 12; ++i) {
        const Lookup l = oneMonth(hiyoID, y, m, individual);
        if (l.failed())
            return l;
        // No such item has no budget in any month.
        if (!l.found())
            year13.state = Lookup::State::NoRow;
        anyIndividual = anyIndividual || individual;
        total = TomekariApp::KingakuWa(total, l.number);
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    IntYosanSetteiAri = !year13.found() ? -1 : anyIndividual ? 1 : 0;
    year13.number = year13.found() ? total : 0;
    return year13;
}

qint64 SetYosan(qint64 year, qint64 month, qint64 hiyoID, qint64 amount, QString *failure)
{
    // The step's own words, or its reason alone for a command that says it.
    const auto say = [failure](const QString &words, const QString &reason) {
        if (failure)
            *failure = reason;
        else
            PostingDb::box(words + reason);
    };
    QSqlDatabase db = PostingDb::book();
    bool exists = false;
    {
        // A row that cannot be looked up is neither there nor missing: no
        // second row is added beside one that may be there.
        PostingDb::Stmt st(db, QStringLiteral("SELECT 1 FROM Yosan WHERE Nen = ? AND Getu = ? AND HiyoID = ? LIMIT 1"));
        st.bind(year).bind(month).bind(hiyoID);
        const Lookup row = firstValue(st);
        if (row.failed()) {
            say(QStringLiteral("予算を設定できませんでした。\r"), row.failureText());
            return 0;
        }
        exists = row.found();
    }
    if (exists) {
        PostingDb::Stmt st(db,
                           QStringLiteral("UPDATE Yosan SET Yosangaku = ? WHERE Nen = ? AND Getu = ? AND HiyoID = ?"));
        st.bind(amount).bind(year).bind(month).bind(hiyoID);
        if (!st.exec()) {
            // What did not happen comes first, the database's reason after it.
            say(QStringLiteral("何らかのエラーが発生し、予算額修正に失敗しました。\r"),
                PostingDb::errorText(st.query()));
            return 0;
        }
        return 2;
    }
    PostingDb::Stmt st(db, QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (?, ?, ?, ?)"));
    st.bind(year).bind(month).bind(hiyoID).bind(amount);
    if (!st.exec()) {
        say(QStringLiteral("予算を記録できませんでした。\r"), PostingDb::errorText(st.query()));
        return 0;
    }
    return 1;
}

qint64 DeleteYosan(qint64 year, qint64 month, qint64 hiyoID, QString *failure)
{
    QStringList where;
    QVariantList values;
    const std::pair<const char *, qint64> args[] = {{"Nen = ?", year}, {"Getu = ?", month}, {"HiyoID = ?", hiyoID}};
    for (const auto &[cond, v] : args) {
        if (v != -1) {
            where << QString::fromLatin1(cond);
            values << v;
        }
    }
    QString sql = QStringLiteral("DELETE FROM Yosan");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QSqlQuery q(PostingDb::book());
    // A prepare that met a failed read says that read's reason, not the
    // count of the parameters it never came to know.
    const bool prepared = q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!prepared || !q.exec()) {
        const QString reason = PostingDb::errorText(q);
        if (failure)
            *failure = reason;
        else
            PostingDb::box(QStringLiteral("予算を削除できませんでした。\r") + reason);
        return -1;
    }
    // The rows the delete itself took: no count before and after that
    // could fail and be read as 0.
    return q.numRowsAffected();
}

Cleared ClearYosan(const std::function<qint64(QString *failure)> &del,
                   const std::function<bool(QList<QStringList> &rows)> &reread)
{
    const QString words = QStringLiteral("個別設定された予算を削除できませんでした。\r");
    Cleared c;
    // The steps' own boxes are kept: the clear says its failure once.
    PostingDb::HeldBoxes held;
    PostingDb::Savepoint sp;
    if (!sp.ok()) {
        HanyoMessageModule::CommandFailed(words + sp.error());
        return c;
    }
    QString failure;
    const qint64 count = del(&failure);
    if (count < 0) {
        sp.rollback();
        HanyoMessageModule::CommandFailed(words + failure);
        return c;
    }
    bool listed = true;
    if (count > 0) {
        // The list's failure is said in the clear's words, its reason alone.
        const ReportItems::Page quiet{QString()};
        listed = reread(c.rows);
    }
    if (!listed) {
        sp.rollback();
        const QString why = held.first();
        HanyoMessageModule::CommandFailed(words + (why.isEmpty() ? HanyoMessageModule::ReadBrokeOffMessage() : why));
        c.rows.clear();
        return c;
    }
    if (!sp.release()) {
        HanyoMessageModule::CommandFailed(words + sp.error());
        c.rows.clear();
        return c;
    }
    c.count = count;
    return c;
}

qint64 SetTukiAnbunYosan(qint64 year, qint64 month, qint64 newTotal, qint64 oldTotal, bool *changedElsewhere)
{
    if (changedElsewhere)
        *changedElsewhere = false;
    if (oldTotal <= 0 || !PostingDb::connectBook())
        return 0;
    // A share that cannot be stored is said as the re-split's failure.
    QString failure;
    QList<qint64> ids;
    {
        QSqlQuery q(PostingDb::book());
        if (!q.exec(QStringLiteral("SELECT HiyoID FROM Hiyo WHERE Sakujo IS NOT 1 ORDER BY Junban"))) {
            PostingDb::box(QStringLiteral("予算を配分できませんでした。\r") + PostingDb::errorText(q));
            return 0;
        }
        while (q.next())
            ids << PostingDb::toInt64(q.value(0));
        // Part of the items would take the whole month's budget.
        if (!operationDB::ReadToEnd(q))
            return 0;
    }
    if (ids.isEmpty())
        return 0;

    // Every share and the remainder are stored together: a re-split that
    // fails part-way leaves the month as it was.
    PostingDb::Savepoint sp;
    if (!sp.ok()) {
        PostingDb::box(QStringLiteral("予算を配分できませんでした。\r") + sp.error());
        return 0;
    }
    // The budgets as they stand in this transaction: spread only from the
    // total the caller showed. One another copy changed since is said, and
    // nothing is spread.
    QList<qint64> budgets;
    qint64 standing = 0;
    for (const qint64 id : ids) {
        const Lookup budget = LookupHiyoYosan(id, year, month);
        if (budget.failed()) {
            sp.rollback();
            PostingDb::box(QStringLiteral("予算を配分できませんでした。\r") + budget.failureText());
            return 0;
        }
        budgets << budget.number;
        standing = TomekariApp::KingakuWa(standing, budget.number);
    }
    // A month without a budgeted item has nothing to spread over.
    if (std::all_of(budgets.cbegin(), budgets.cend(), [](qint64 b) { return b == 0; })) {
        sp.rollback();
        PostingDb::box(QStringLiteral("予算設定のある費目がないため、予算配分できませんでした。"));
        return 0;
    }
    if (standing != oldTotal) {
        sp.rollback();
        if (changedElsewhere)
            *changedElsewhere = true;
        PostingDb::box(QStringLiteral("この月の予算は、一覧を表示した後に") + HanyoMessageModule::ElsewhereWords() +
                       QStringLiteral("変更されていたため、配分しませんでした。予算の一覧を表示し直します。"));
        return 0;
    }
    qint64 assigned = 0;
    qint64 last = 0;
    for (int i = 0; i < ids.size(); ++i) {
        const qint64 id = ids.at(i);
        qint64 b = budgets.at(i);
        if (b < 0)
            b = 1;
        if (b == 0)
            continue;
        const double share = static_cast<double>(b) / static_cast<double>(oldTotal) * static_cast<double>(newTotal);
        const qint64 s = static_cast<qint64>(std::trunc(share));
        if (SetYosan(year, month, id, s, &failure) <= 0) {
            sp.rollback();
            PostingDb::box(QStringLiteral("予算を配分できませんでした。\r") + failure);
            return 0;
        }
        assigned = TomekariApp::KingakuWa(assigned, s);
        last = id;
    }
    qint64 result = 0;
    if (assigned == newTotal) {
        result = 2;
    } else if (last > 0) {
        // A remainder that cannot be formed (said) stores nothing.
        const Lookup budget = LookupHiyoYosan(last, year, month);
        if (budget.failed()) {
            sp.rollback();
            PostingDb::box(QStringLiteral("予算を配分できませんでした。\r") + budget.failureText());
            return 0;
        }
        const qint64 b = budget.number;
        const qint64 v = TomekariApp::KingakuWa(b, TomekariApp::KingakuSa(newTotal, assigned));
        if (TomekariApp::IsKeisanHuno(v)) {
            sp.rollback();
            return 0;
        }
        if (SetYosan(year, month, last, v, &failure) <= 0) {
            sp.rollback();
            PostingDb::box(QStringLiteral("予算を配分できませんでした。\r") + failure);
            return 0;
        }
        result = 1;
    } else {
        sp.rollback();
        PostingDb::box(QStringLiteral("予算設定のある費目がないため、予算配分できませんでした。"));
        return 0;
    }
    if (!sp.release()) {
        PostingDb::box(QStringLiteral("予算を配分できませんでした。\r") + sp.error());
        return 0;
    }
    return result;
}

} // namespace YosanModule
