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

// Substitute holidays exist from this day on, the citizens' holiday between
// two national holidays from the second; both as yyyymmdd.
constexpr qint64 kFirstSubstitute = 19730412;
constexpr qint64 kFirstCitizensHoliday = 19851227;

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

// ---- a failure to read the rules, said once per action ----

enum class Failure { Connect, Select, BrokeOff };

bool failurePending = false;
HeldHolidayFailure *held = nullptr;

void showFailure(Failure kind, const QString &reason)
{
    switch (kind) {
    case Failure::Connect:
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("db接続できていない"), QString(), QString(), 440, 204);
        break;
    case Failure::Select:
        HanyoMessageModule::MsgHanyoBox(reason, QString(), QString(), 440, 204);
        break;
    case Failure::BrokeOff:
        HanyoMessageModule::ReadBrokeOff(reason);
        break;
    }
}

// The rules could not be read. One action (a calendar drawn, a week built, a
// posting run) looks up many days and every one of them fails alike, so the
// first failure of this turn of the event loop is said, once, when control
// returns to the loop; the box is open until the user closes it, so nothing
// that refreshes under it says it again. Without an event loop it is said at
// once.
void sayFailure(Failure kind, const QString &reason)
{
    if (held) {
        holdHolidayFailure(kind == Failure::Connect ? QStringLiteral("db接続できていない") : reason);
        return;
    }
    HanyoMessageModule::OnceThisTurn(failurePending, [kind, reason] { showFailure(kind, reason); });
}

// Applies every matching rule row of a query that has run: the result becomes
// 2 for a national-holiday rule, else 3 unless already 2, and the rule's name
// joins the names. False when the read broke off part-way: none of its rows
// counts then.
bool applyRules(QSqlQuery &q, qint64 year, qint64 &result, QString &names)
{
    qint64 applied = result;
    QString found;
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
        found += q.value(QStringLiteral("Nannohi")).toString() + kSpace;
    }
    if (operationDB::ReadBrokeOff(q)) {
        sayFailure(Failure::BrokeOff, operationDB::ErrorText(q.lastError()));
        return false;
    }
    result = applied;
    names += found;
    return true;
}

// Runs one select with its bound values; a failure is said (once for the
// action) and the evaluation has no answer. The statement stays prepared on
// the connection, as a business-day shift asks the same few questions many
// times.
bool runSelect(PostingDb::Stmt &q, const QVariantList &values)
{
    for (const QVariant &v : values)
        q.bind(v);
    if (q.exec())
        return true;
    sayFailure(Failure::Select, operationDB::ErrorText(q.query().lastError()));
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

// The rules and the equinox days of one date, without the days that other
// days make (the substitute and the citizens' holiday): codes 0 to 3, the
// names in Syukujitumei. Nothing when the rules could not be read.
std::optional<qint64> ruleCode(const DateValue &d)
{
    Syukujitumei.clear();
    QSqlDatabase &db = operationDB::AppDB;
    if (!db.isOpen() && !db.open()) {
        sayFailure(Failure::Connect, QString());
        return std::nullopt;
    }

    const qint64 y = d.Year();
    const qint64 mo = d.Month();
    const qint64 da = d.Day();
    const int wd = d.DayOfWeek();

    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT 1 FROM Syukujitu WHERE Kaisinen = ? AND Tuki = ? AND Niti = ? "
                                             "AND Sitei = 2"));
        if (!runSelect(q, {y, mo, da}))
            return std::nullopt;
        if (q.query().next()) {
            Syukujitumei = QStringLiteral("平日");
            return 1;
        }
        // No row is no exclusion only when the read got to the end.
        if (operationDB::ReadBrokeOff(q.query())) {
            sayFailure(Failure::BrokeOff, operationDB::ErrorText(q.query().lastError()));
            return std::nullopt;
        }
    }

    qint64 result = 0;
    QString names;
    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT Nannohi, Kaisinen, Syuryonen, Hurikae FROM Syukujitu "
                                             "WHERE Tuki = ? AND Niti = ?"));
        if (!runSelect(q, {mo, da}) || !applyRules(q.query(), y, result, names))
            return std::nullopt;
    }
    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT Nannohi, Kaisinen, Syuryonen, Hurikae FROM Syukujitu "
                                             "WHERE Tuki = ? AND Dainan = ? AND Youbi = ?"));
        if (!runSelect(q, {mo, weekOfMonth(da), wd}) || !applyRules(q.query(), y, result, names))
            return std::nullopt;
    }

    const QString hss = App.HSS;
    if (hss.startsWith(QStringLiteral("01")) && TomekariApp::ValInt(QStringView(hss).mid(2, 4)) <= y &&
        y <= TomekariApp::ValInt(QStringView(hss).mid(6))) {
        if (mo == 3 && da == springEquinox(y)) {
            names += QStringLiteral("春分の日") + kSpace;
            result = 2;
        }
        if (mo == 9 && da == autumnEquinox(y)) {
            names += QStringLiteral("秋分の日") + kSpace;
            result = 2;
        }
    }
    Syukujitumei = names;
    return result;
}

qint64 dateCode(const DateValue &d)
{
    return d.Year() * 10000 + d.Month() * 100 + d.Day();
}

// d moved to the nearest business day in the direction of rule 1 or 2; a
// day whose rules could not be read counts as a business day, and `ok`
// becomes false then.
DateValue eigyoBi(const DateValue &d, qint64 rule, bool &ok)
{
    ok = true;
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
        if (wd != 1 && wd != 7) {
            const std::optional<qint64> code = CheckedSyukujitu(day, true);
            if (!code) {
                ok = false;
                return day;
            }
            if (*code <= 1)
                return day;
        }
        day.addDays(step);
    }
    return d;
}

} // namespace

HeldHolidayFailure::HeldHolidayFailure() : outer_(held)
{
    held = this;
}

HeldHolidayFailure::~HeldHolidayFailure()
{
    held = outer_;
}

void holdHolidayFailure(const QString &reason)
{
    if (!held || held->failed_)
        return;
    held->failed_ = true;
    held->reason_ = reason;
}

std::optional<qint64> CheckedSyukujitu(const DateValue &d, bool checkSubstitute)
{
    const std::optional<qint64> code = ruleCode(d);
    if (!code || *code != 0 || !checkSubstitute)
        return code;
    const int wd = d.DayOfWeek();
    if (wd == 1 || dateCode(d) < kFirstSubstitute)
        return 0;

    // A weekday after a run of national holidays that began on a Sunday. The
    // earlier days are judged by their own rules alone, so neither a
    // substitute nor a citizens' holiday carries one.
    std::optional<qint64> dayBefore;
    if (wd >= 2 && wd <= 6) {
        bool substitute = true;
        DateValue before = d;
        for (int k = 1; k <= wd - 1; ++k) {
            before.addDays(-1);
            const std::optional<qint64> c = ruleCode(before);
            if (!c)
                return std::nullopt;
            if (k == 1)
                dayBefore = c;
            if (*c != 2) {
                substitute = false;
                break;
            }
        }
        if (substitute) {
            Syukujitumei = QStringLiteral("振替休日");
            return 4;
        }
    }

    // The citizens' holiday: a day other than a Sunday between two national
    // holidays. A weekday's day before has just been judged by the search
    // above, so an ordinary weekday costs no further look-up.
    if (dateCode(d) >= kFirstCitizensHoliday) {
        if (!dayBefore) {
            DateValue before = d;
            before.addDays(-1);
            dayBefore = ruleCode(before);
            if (!dayBefore)
                return std::nullopt;
        }
        if (*dayBefore == 2) {
            DateValue after = d;
            after.addDays(1);
            const std::optional<qint64> dayAfter = ruleCode(after);
            if (!dayAfter)
                return std::nullopt;
            if (*dayAfter == 2) {
                Syukujitumei = QStringLiteral("国民の休日") + kSpace;
                return 2;
            }
        }
    }
    Syukujitumei.clear();
    return 0;
}

qint64 intSyukujitu(const DateValue &d, bool checkSubstitute)
{
    const std::optional<qint64> code = CheckedSyukujitu(d, checkSubstitute);
    if (!code) {
        Syukujitumei.clear();
        return 0;
    }
    return *code;
}

std::optional<DateValue> CheckedEigyoBi(const DateValue &d, qint64 rule)
{
    bool ok = true;
    const DateValue day = eigyoBi(d, rule, ok);
    if (!ok)
        return std::nullopt;
    return day;
}

DateValue GetEigyoBi(const DateValue &d, qint64 rule)
{
    // A day whose rules could not be read (said once) counts as a business
    // day.
    bool ok = true;
    return eigyoBi(d, rule, ok);
}

} // namespace DateModule
