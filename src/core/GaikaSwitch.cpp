// The rewrite of the stored amounts when the decimal sub-unit mode changes:
// one set-based UPDATE per table inside one transaction, so a failure or a
// crash never leaves rescaled amounts under the old mode.
#include "core/GaikaSwitch.h"

#include <QObject>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/PostingDb.h"
#include "storage/App.h"
#include "storage/BookShownAnew.h"

namespace GaikaSwitch {

namespace {

struct Table {
    const char *name;
    // Every amount column of the table, each rescaled from its own value:
    // an entry whose two sides differ (only a file edited by hand holds one)
    // keeps both, neither side replacing the other.
    QStringList columns;
    const char *label;
};

const QList<Table> &tables()
{
    static const QList<Table> t{
        {"VededData", {"KarikataKingaku", "KasikataKingaku"}, "家計データ："},
        {"Sisan", {"KaisiZandaka"}, "資産口座："},
        {"Husai", {"KaisiZandaka"}, "負債口座："},
        {"Teiki", {"KarikataKingaku", "KasikataKingaku"}, "定期収支："},
        {"Yokuaru", {"KarikataKingaku", "KasikataKingaku"}, "いつもの："},
        {"SiharaiMisai", {"SiharaiKingaku"}, "支払未済："},
        // Budgets are amounts too: left alone, 30,000 would read as 300.00.
        {"Hiyo", {"Yosan"}, "費目予算："},
        {"Yosan", {"Yosangaku"}, "個別予算："},
    };
    return t;
}

// The stored amount as a whole number: NULL counts as 0, a text of a whole
// number is that number. The check before the rewrite refuses every other
// value, so nothing is cut to its whole part or read as 0.
QString wholeValue(const QString &column)
{
    return QStringLiteral("CAST(IFNULL(%1, 0) AS INTEGER)").arg(column);
}

// Whether the stored amount is no whole number: a real (600.5), a text that is
// no whole number ("abc", ""), a blob. Only a file edited by hand holds one,
// and every reader of amounts says it failed; the switch would write it as
// another amount (600.5 as 60000, "abc" as 0). The type is looked at first,
// in a CASE that evaluates only its branch: an integer or NULL, all that a
// book holds, costs no conversion (SQLite evaluates both sides of an AND
// that stands as a value), and only a text is converted to be compared.
QString notWhole(const QString &column)
{
    return QStringLiteral("CASE typeof(%1) WHEN 'integer' THEN 0 WHEN 'null' THEN 0 WHEN 'text' THEN "
                          "NOT (CAST(CAST(%1 AS INTEGER) AS TEXT) = %1) ELSE 1 END")
        .arg(column);
}

// The largest whole amount that still fits the amount range once counted in
// hundredths: a book switched on never holds an amount that the entry
// windows and the readers refuse.
constexpr qint64 Limit = TomekariApp::MaxKingaku / 100;

// The amounts of a table as often as a total the program forms may add
// each of them: sums of magnitudes, each counted `times` over.
struct Counted {
    const char *table;
    QStringList sums;
    qint64 times;
};

const QList<Counted> &counted()
{
    static const QList<Counted> c = [] {
        const auto magnitudes = [](const char *column) {
            return QStringLiteral("SUM(ABS(%1))").arg(wholeValue(QLatin1String(column)));
        };
        const QString debit = wholeValue(QStringLiteral("KarikataKingaku"));
        const QString credit = wholeValue(QStringLiteral("KasikataKingaku"));
        return QList<Counted>{
            // The two sides of an entry hold one amount, which a balance or a
            // class total takes once. Both sides count where a total may add
            // both: an entry between two asset or liability accounts stands
            // in two balances, which the balance graphs add up by their
            // magnitudes; an entry whose sides differ is taken as debit less
            // credit by the balance or the class total that holds both sides.
            {"VededData",
             {QStringLiteral("SUM(ABS(%1))").arg(debit),
              QStringLiteral("SUM(CASE WHEN %1 <> %2 OR (KarikataKanjo IN (1, 2) AND KasikataKanjo IN (1, 2)) "
                             "THEN ABS(%2) END)")
                  .arg(debit, credit)},
             1},
            {"Sisan", {magnitudes("KaisiZandaka")}, 1},
            {"Husai", {magnitudes("KaisiZandaka")}, 1},
            {"SiharaiMisai", {magnitudes("SiharaiKingaku")}, 1},
            // A standard budget stands for every month without a budget of
            // its own: the yearly budget page adds it for each of the twelve.
            {"Hiyo", {magnitudes("Yosan")}, 12},
            {"Yosan", {magnitudes("Yosangaku")}, 1},
            // Templates and recurring entries are never summed: they count
            // once posted, as entries.
        };
    }();
    return c;
}

// Whether the amounts in hundredths, each counted as often as a total may add
// it, summed without their signs over every table, stay within a 64-bit
// integer, so that no balance or total summed from them can leave it; none
// (with the database's text) when a sum can't be read. Run once every amount
// is known to fit the limit. SQLite's sum stops at a total beyond 64 bits
// with "integer overflow", which counts as a total that could pass; so does
// a sum that is no whole number.
std::optional<bool> totalsFit(QSqlQuery &q, QString &error)
{
    qint64 total = 0;
    for (const Counted &t : counted()) {
        if (!q.exec(
                QStringLiteral("SELECT %1 FROM %2").arg(t.sums.join(QStringLiteral(", ")), QLatin1String(t.table)))) {
            if (q.lastError().databaseText().contains(QLatin1String("integer overflow")))
                return false;
            error = PostingDb::errorText(q);
            return std::nullopt;
        }
        if (!q.next()) {
            error = PostingDb::errorText(q);
            return std::nullopt;
        }
        for (int i = 0; i < t.sums.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                continue;
            if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int)
                return false;
            qint64 sum = 0;
            if (__builtin_mul_overflow(v.toLongLong(), t.times * 100, &sum) ||
                __builtin_add_overflow(total, sum, &total))
                return false;
        }
        q.finish();
    }
    return true;
}

bool exec(QSqlQuery &q, const QString &sql, QString &error)
{
    if (q.exec(sql))
        return true;
    error = PostingDb::errorText(q);
    return false;
}

} // namespace

qint64 Convert(qint64 amount, bool switchingOn)
{
    return switchingOn ? amount * 100 : amount / 100;
}

Outcome Rescale()
{
    Outcome out;
    const bool on = !App.Gaika;
    QSqlDatabase db = PostingDb::book();
    QSqlQuery q(db);

    // One read of each table before anything is written: an amount stored as
    // no whole number refuses the switch both ways; switching on, every
    // column is also judged by itself against the limit, so a side that
    // would leave the range refuses the switch whatever the other side holds.
    bool anyNotWhole = false, anyBeyond = false;
    for (const Table &t : tables()) {
        QStringList odd, beyond;
        for (const QString &column : t.columns) {
            odd << notWhole(column);
            beyond << QStringLiteral("%1 > %2 OR %1 < -%2").arg(wholeValue(column)).arg(Limit);
        }
        QString checks = QStringLiteral("IFNULL(MAX(%1), 0)").arg(odd.join(QStringLiteral(" OR ")));
        if (on)
            checks += QStringLiteral(", IFNULL(MAX(%1), 0)").arg(beyond.join(QStringLiteral(" OR ")));
        if (!exec(q, QStringLiteral("SELECT %1 FROM %2").arg(checks, QLatin1String(t.name)), out.error))
            return out;
        if (!q.next()) {
            out.error = PostingDb::errorText(q);
            return out;
        }
        anyNotWhole = anyNotWhole || q.value(0).toLongLong() != 0;
        anyBeyond = anyBeyond || (on && q.value(1).toLongLong() != 0);
        q.finish();
    }
    if (anyNotWhole) {
        out.result = Result::NotWhole;
        return out;
    }
    if (anyBeyond) {
        out.result = Result::TooLarge;
        return out;
    }

    if (on) {
        // Each amount fitting is not enough: the balances and totals of a
        // book of many large amounts could pass 64 bits once x100.
        const std::optional<bool> fit = totalsFit(q, out.error);
        if (!fit)
            return out;
        if (!*fit) {
            out.result = Result::TotalsTooLarge;
            return out;
        }
    }

    PostingDb::Savepoint sp;
    if (!sp.ok()) {
        out.error = sp.error();
        return out;
    }
    for (const Table &t : tables()) {
        TableCount c;
        c.label = QString::fromUtf8(t.label);
        if (!exec(q, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.name)), out.error))
            return out;
        // A count that cannot be read is no empty table: the switch stops
        // and the savepoint takes back what it changed.
        if (!q.next()) {
            out.error = PostingDb::errorText(q);
            return out;
        }
        c.rows = q.value(0).toLongLong();
        q.finish();
        // Each column from its own value (an UPDATE reads the row as it was).
        QStringList sets;
        for (const QString &column : t.columns)
            sets << column + QStringLiteral(" = ") + wholeValue(column) +
                        (on ? QStringLiteral(" * 100") : QStringLiteral(" / 100"));
        if (!exec(q, QStringLiteral("UPDATE %1 SET %2").arg(QLatin1String(t.name), sets.join(QStringLiteral(", "))),
                  out.error))
            return out;
        c.done = q.numRowsAffected();
        out.counts << c;
    }

    // The stored mode changes with the amounts, in the same transaction.
    const QString stored = on ? QStringLiteral("1") : QStringLiteral("0");
    if (!q.prepare(QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = 'Gaika'")))
        return out.error = PostingDb::errorText(q), out;
    q.addBindValue(stored);
    if (!q.exec())
        return out.error = PostingDb::errorText(q), out;
    if (q.numRowsAffected() == 0) {
        q.prepare(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('Gaika', ?)"));
        q.addBindValue(stored);
        if (!q.exec())
            return out.error = PostingDb::errorText(q), out;
    }
    if (!sp.release()) {
        out.error = sp.error();
        return out;
    }
    App.Gaika = on;
    out.result = Result::Done;
    // Every window open across the switch lists the book in its new unit.
    BookAnew::Change c;
    c.amounts = true;
    BookAnew::Tell(c);
    return out;
}

void OnSwitched(QObject *context, std::function<void()> f)
{
    BookAnew::OnChange(context, [f = std::move(f)](const BookAnew::Change &c) {
        if (c.amounts)
            f();
    });
}

QString SwitchedRowText(const QString &table, const QString &row, bool switchedOn)
{
    const Table *t = nullptr;
    for (const Table &x : tables())
        if (QLatin1String(x.name) == table)
            t = &x;
    if (!t)
        return row;
    const QChar end(0x1f), null(0x1e);
    QStringList fields = row.split(end);
    for (QString &f : fields) {
        for (const QString &column : t->columns) {
            // A NULL amount is rewritten as 0 (wholeValue); a stored text of
            // a whole number reads back as the integer it became.
            if (f == column + null) {
                f = column + QStringLiteral("=0");
            } else if (f.startsWith(column + u'=')) {
                bool ok = false;
                const qint64 v = f.mid(column.size() + 1).toLongLong(&ok);
                f = column + u'=' + QString::number(ok ? Convert(v, switchedOn) : 0);
            }
        }
    }
    return fields.join(end);
}

} // namespace GaikaSwitch
