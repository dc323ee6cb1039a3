// The rewrite of the stored amounts when the decimal sub-unit mode changes:
// one set-based UPDATE per table inside one transaction, so a failure or a
// crash never leaves rescaled amounts under the old mode.
#include "core/GaikaSwitch.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

#include "core/PostingDb.h"
#include "storage/App.h"

namespace GaikaSwitch {

namespace {

struct Table {
    const char *name;
    const char *source;
    QStringList written;
    const char *label;
};

const QList<Table> &tables()
{
    static const QList<Table> t{
        {"VededData", "KarikataKingaku", {"KarikataKingaku", "KasikataKingaku"}, "家計データ："},
        {"Sisan", "KaisiZandaka", {"KaisiZandaka"}, "資産口座："},
        {"Husai", "KaisiZandaka", {"KaisiZandaka"}, "負債口座："},
        {"Teiki", "KarikataKingaku", {"KarikataKingaku", "KasikataKingaku"}, "定期収支："},
        {"Yokuaru", "KarikataKingaku", {"KarikataKingaku", "KasikataKingaku"}, "いつもの："},
        {"SiharaiMisai", "SiharaiKingaku", {"SiharaiKingaku"}, "支払未済："},
        // Budgets are amounts too: left alone, 30,000 would read as 300.00.
        {"Hiyo", "Yosan", {"Yosan"}, "費目予算："},
        {"Yosan", "Yosangaku", {"Yosangaku"}, "個別予算："},
    };
    return t;
}

// The stored amount as a whole number: NULL or an empty text count as 0, a
// text or a fraction is cut to its whole part.
QString wholeValue(const char *column)
{
    return QStringLiteral("CAST(IFNULL(%1, 0) AS INTEGER)").arg(QLatin1String(column));
}

// The largest whole amount that still fits the amount range once counted in
// hundredths: a book switched on never holds an amount that the entry
// windows and the readers refuse.
constexpr qint64 Limit = TomekariApp::MaxKingaku / 100;

// Whether the amounts in hundredths, summed without their signs over every
// table, stay within a 64-bit integer, so that no balance or total summed from
// them can leave it (the two sides of an entry hold one amount, which a balance
// or a total takes once); none (with the database's text)
// when a sum can't be read. Run once every amount is known to fit the limit.
// SQLite's sum stops at a total beyond 64 bits with "integer overflow",
// which counts as a total that could pass.
std::optional<bool> totalsFit(QSqlQuery &q, QString &error)
{
    qint64 total = 0;
    for (const Table &t : tables()) {
        if (!q.exec(QStringLiteral("SELECT SUM(ABS(%1)) FROM %2").arg(wholeValue(t.source), QLatin1String(t.name)))) {
            if (q.lastError().databaseText().contains(QLatin1String("integer overflow")))
                return false;
            error = PostingDb::errorText(q);
            return std::nullopt;
        }
        qint64 sum = 0;
        if (q.next() && (__builtin_mul_overflow(q.value(0).toLongLong(), qint64(100), &sum) ||
                         __builtin_add_overflow(total, sum, &total)))
            return false;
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

    if (on) {
        for (const Table &t : tables()) {
            const QString v = wholeValue(t.source);
            if (!exec(q,
                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > %3 OR %2 < -%3")
                          .arg(QLatin1String(t.name), v)
                          .arg(Limit),
                      out.error))
                return out;
            if (q.next() && q.value(0).toLongLong() > 0) {
                out.result = Result::TooLarge;
                return out;
            }
        }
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
        c.rows = q.next() ? q.value(0).toLongLong() : 0;
        q.finish();
        const QString v = wholeValue(t.source);
        const QString value = on ? v + QStringLiteral(" * 100") : v + QStringLiteral(" / 100");
        QStringList sets;
        for (const QString &w : t.written)
            sets << w + QStringLiteral(" = ") + value;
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
    return out;
}

} // namespace GaikaSwitch
