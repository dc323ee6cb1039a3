// Public holidays from the rules of the application database, and the
// business-day shift.
#include "core/DateModule.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace DateModule {

QString Syukujitumei;

namespace {

const QString kSpace = QStringLiteral(" ");

// Week of the month of a day: days 1-7 are week 1, ... days 29-31 week 5.
qint64 weekOfMonth(qint64 day)
{
    return (day - 1) / 7 + 1;
}

// A year bound read as text: an empty bound does not limit.
bool boundEmptyOr(const QVariant &bound, bool holds)
{
    return bound.toString().isEmpty() || holds;
}

// Applies every matching rule row of a query that has run: the result becomes
// 2 for a national-holiday rule, else 3 unless already 2, and the rule's name
// joins the names. A read that broke off (said by the read) applies none of
// its rows, as a select that failed yields none.
void applyRules(QSqlQuery &q, qint64 year, qint64 &result)
{
    qint64 applied = result;
    QString names;
    while (q.next()) {
        const QVariant first = q.value(QStringLiteral("Kaisinen"));
        const QVariant last = q.value(QStringLiteral("Syuryonen"));
        const bool applies = boundEmptyOr(first, year >= TomekariApp::ValInt(first.toString())) &&
                             boundEmptyOr(last, TomekariApp::ValInt(last.toString()) >= year);
        if (!applies)
            continue;
        if (q.value(QStringLiteral("Hurikae")).toString() == QStringLiteral("1"))
            applied = 2;
        else if (applied != 2)
            applied = 3;
        names += q.value(QStringLiteral("Nannohi")).toString() + kSpace;
    }
    if (!operationDB::ReadToEnd(q))
        return;
    result = applied;
    Syukujitumei += names;
}

// Runs one select with its bound values; a failure is remembered for the one
// message at the end of the evaluation and yields no rows. The statement
// stays prepared on the connection, as a business-day shift asks the same
// few questions many times.
bool runSelect(PostingDb::Stmt &q, const QVariantList &values, QString &error)
{
    for (const QVariant &v : values)
        q.bind(v);
    if (q.exec())
        return true;
    error = operationDB::ErrorText(q.query().lastError());
    return false;
}

// Spring (March) and autumn (September) equinox days of a year.
qint64 springEquinox(qint64 y)
{
    if (y >= 1980)
        return qint64(std::trunc(20.8431 + 0.242194 * double(y - 1980) - std::trunc(double(y - 1980) / 4.0)));
    return (y >= 1960 && y % 4 == 0) ? 20 : 21;
}

qint64 autumnEquinox(qint64 y)
{
    if (y >= 1980)
        return qint64(std::trunc(23.2488 + 0.242194 * double(y - 1980) - std::trunc(double(y - 1980) / 4.0)));
    return y % 4 == 3 ? 24 : 23;
}

} // namespace

qint64 intSyukujitu(const DateValue &d, bool checkSubstitute)
{
    Syukujitumei.clear();
    QSqlDatabase &db = operationDB::AppDB;
    if (!db.isOpen() && !db.open()) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("db接続できていない"), QString(), QString(), 440, 204);
        return 0;
    }

    const qint64 y = d.Year();
    const qint64 mo = d.Month();
    const qint64 da = d.Day();
    const int wd = d.DayOfWeek();
    QString error;

    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT 1 FROM Syukujitu WHERE Kaisinen = ? AND Tuki = ? AND Niti = ? "
                                             "AND Sitei = 2"));
        if (runSelect(q, {y, mo, da}, error) && q.query().next()) {
            Syukujitumei = QStringLiteral("平日");
            return 1;
        }
    }

    qint64 result = 0;
    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT Nannohi, Kaisinen, Syuryonen, Hurikae FROM Syukujitu "
                                             "WHERE Tuki = ? AND Niti = ?"));
        if (runSelect(q, {mo, da}, error))
            applyRules(q.query(), y, result);
    }
    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT Nannohi, Kaisinen, Syuryonen, Hurikae FROM Syukujitu "
                                             "WHERE Tuki = ? AND Dainan = ? AND Youbi = ?"));
        if (runSelect(q, {mo, weekOfMonth(da), wd}, error))
            applyRules(q.query(), y, result);
    }

    const QString hss = App.HSS;
    if (hss.startsWith(QStringLiteral("01")) && TomekariApp::ValInt(QStringView(hss).mid(2, 4)) <= y &&
        y <= TomekariApp::ValInt(QStringView(hss).mid(6))) {
        if (mo == 3 && da == springEquinox(y)) {
            Syukujitumei += QStringLiteral("春分の日") + kSpace;
            result = 2;
        }
        if (mo == 9 && da == autumnEquinox(y)) {
            Syukujitumei += QStringLiteral("秋分の日") + kSpace;
            result = 2;
        }
    }

    if (checkSubstitute && result == 0 && wd >= 2 && wd <= 6) {
        // A weekday after a run of national holidays that began on a Sunday.
        bool substitute = true;
        DateValue before = d;
        for (int k = 1; k <= wd - 1; ++k) {
            before.addDays(-1);
            if (intSyukujitu(before, false) != 2) {
                substitute = false;
                break;
            }
        }
        Syukujitumei = substitute ? QStringLiteral("振替休日") : QString();
        if (substitute)
            result = 4;
    }

    if (!error.isEmpty())
        HanyoMessageModule::MsgHanyoBox(error, QString(), QString(), 440, 204);
    return result;
}

DateValue GetEigyoBi(const DateValue &d, qint64 rule)
{
    DateValue day = d;
    // Only 1 and 2 move; any other rule keeps the day, so a bad stored rule
    // can never walk without end.
    if (rule != 1 && rule != 2)
        return day;
    const qint64 step = rule == 1 ? -1 : 1;
    // A year of days off in a row can only come from broken rules; the walk
    // gives up there and keeps the day.
    for (int n = 0; n <= 366; ++n) {
        const int wd = day.DayOfWeek();
        const bool weekend = wd == 1 || wd == 7;
        if (!weekend && intSyukujitu(day, true) <= 1)
            return day;
        day.addDays(step);
    }
    return d;
}

} // namespace DateModule
