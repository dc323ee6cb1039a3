/*
 * Keeps a per-month running total for each account in the connection's temporary database and lets
 * temporary triggers carry it forward. ensure() brings the connection up, looks for the table and
 * its triggers by name, and builds them in one savepoint when the set is incomplete. The build
 * sums the existing rows once; from then on the triggers apply each change, using SQL generated by
 * sideUpsert() with the same row conditions as that first sum.
 */
#include "core/PostingSumCache.h"

#include <QSqlQuery>
#include <QStringList>

#include "core/PostingDb.h"

namespace PostingSumCache {
namespace {

// The month total of one side of a row: debit sides add, credit sides
// subtract. A side without class, or a row without an integer date of 0 or
// later, adds nothing; a missing ID or amount counts as 0, as the sums do.
QString sideUpsert(const QString &row, const QString &side, bool add)
{
    // Taking a row out reverses its sign: a debit of 500 goes in as 500 and out as -500, a credit
    // of 500 in as -500 and out as 500.
    const QString sign = add == (side == QLatin1String("Karikata")) ? QString() : QStringLiteral("-");
    // A missing ID must become 0 here: SQLite treats NULLs in a key as distinct, so ON CONFLICT
    // would never find the existing total. A date of 20240315 falls in month 202403.
    return QStringLiteral("INSERT INTO PostingMonthSum (Kanjo, KamokuID, Nengetu, Total) "
                          "SELECT %1.%2Kanjo, IFNULL(%1.%2KamokuID, 0), %1.Hiduke / 100, %3IFNULL(%1.%2Kingaku, 0) "
                          "WHERE %1.%2Kanjo IS NOT NULL AND typeof(%1.Hiduke) = 'integer' AND %1.Hiduke >= 0 "
                          "ON CONFLICT (Kanjo, KamokuID, Nengetu) DO UPDATE SET Total = Total + excluded.Total; ")
        .arg(row, side, sign);
}

QString bothSides(const QString &row, bool add)
{
    return sideUpsert(row, QStringLiteral("Karikata"), add) + sideUpsert(row, QStringLiteral("Kasikata"), add);
}

// The placeholders and the count compared in present() must change together with this list.
const char *const kObjects[] = {"PostingMonthSum", "PostingMonthSum_ins", "PostingMonthSum_del", "PostingMonthSum_upd"};

bool present()
{
    PostingDb::Stmt q(PostingDb::book(), QStringLiteral("SELECT COUNT(*) FROM temp.sqlite_master WHERE name IN "
                                                        "(?, ?, ?, ?)"));
    for (const char *name : kObjects)
        q.bind(QString::fromLatin1(name));
    return q.exec() && q.query().next() && q.query().value(0).toInt() == 4;
}

bool run(const QString &sql)
{
    QSqlQuery q(PostingDb::book());
    return q.exec(sql);
}

bool build()
{
    PostingDb::Savepoint tx;
    if (!tx.ok())
        return false;
    // The triggers hang on VededData, so dropping the totals table would leave them behind; each
    // is dropped by name, which also clears a partial set.
    bool ok = run(QStringLiteral("DROP TRIGGER IF EXISTS temp.PostingMonthSum_ins")) &&
              run(QStringLiteral("DROP TRIGGER IF EXISTS temp.PostingMonthSum_del")) &&
              run(QStringLiteral("DROP TRIGGER IF EXISTS temp.PostingMonthSum_upd")) &&
              run(QStringLiteral("DROP TABLE IF EXISTS temp.PostingMonthSum")) &&
              run(QStringLiteral("CREATE TEMP TABLE PostingMonthSum (Kanjo INTEGER, KamokuID INTEGER, "
                                 "Nengetu INTEGER, Total INTEGER, PRIMARY KEY (Kanjo, KamokuID, Nengetu))"));
    // UNION ALL keeps equal rows apart; UNION would merge two postings of the same account, month
    // and amount into one.
    ok = ok && run(QStringLiteral("INSERT INTO temp.PostingMonthSum (Kanjo, KamokuID, Nengetu, Total) "
                                  "SELECT k, i, m, SUM(t) FROM ("
                                  "SELECT KarikataKanjo AS k, IFNULL(KarikataKamokuID, 0) AS i, Hiduke / 100 AS m, "
                                  "IFNULL(KarikataKingaku, 0) AS t FROM main.VededData "
                                  "WHERE KarikataKanjo IS NOT NULL AND typeof(Hiduke) = 'integer' AND Hiduke >= 0 "
                                  "UNION ALL "
                                  "SELECT KasikataKanjo, IFNULL(KasikataKamokuID, 0), Hiduke / 100, "
                                  "-IFNULL(KasikataKingaku, 0) FROM main.VededData "
                                  "WHERE KasikataKanjo IS NOT NULL AND typeof(Hiduke) = 'integer' AND Hiduke >= 0"
                                  ") GROUP BY k, i, m"));
    // An update takes the old row out and puts the new one in, so a changed date moves the amount
    // between months.
    ok = ok &&
         run(QStringLiteral("CREATE TEMP TRIGGER PostingMonthSum_ins AFTER INSERT ON main.VededData BEGIN ") +
             bothSides(QStringLiteral("NEW"), true) + QStringLiteral("END")) &&
         run(QStringLiteral("CREATE TEMP TRIGGER PostingMonthSum_del AFTER DELETE ON main.VededData BEGIN ") +
             bothSides(QStringLiteral("OLD"), false) + QStringLiteral("END")) &&
         run(QStringLiteral("CREATE TEMP TRIGGER PostingMonthSum_upd AFTER UPDATE OF Hiduke, KarikataKanjo, "
                            "KarikataKamokuID, KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku "
                            "ON main.VededData BEGIN ") +
             bothSides(QStringLiteral("OLD"), false) + bothSides(QStringLiteral("NEW"), true) + QStringLiteral("END"));
    if (!ok)
        return false; // the guard drops whatever was made
    return tx.release();
}

} // namespace

bool ensure()
{
    if (!PostingDb::connectBook())
        return false;
    // If an outer transaction rolls the build back, the objects vanish with it and the next call
    // builds them again.
    return present() || build();
}

} // namespace PostingSumCache
