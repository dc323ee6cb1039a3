// Lookups, opening balances, account queries and the item guess of the chart
// of accounts. All of them only read the open book.
#include "core/KanjoKamokuModule.h"

#include <QSqlQuery>
#include <QStringList>

#include "core/KanjoKamokuModuleInternal.h"
#include "platform/Messages.h"
#include "platform/TextCut.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace KanjoKamokuModule {

namespace Detail {

QSqlDatabase book()
{
    return operationDB::VededDB;
}

bool connectBook()
{
    QSqlDatabase db = book();
    if (!db.isValid())
        return false;
    return operationDB::ConnectOpenBook(db);
}

void box(const QString &message)
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 440, 204);
}

bool run(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

const ClassTable *classTable(qint64 kanjo)
{
    static const ClassTable tables[] = {
        {"Sisan", "SisanID"}, {"Husai", "HusaiID"}, {"Syueki", "SyuekiID"}, {"Hiyo", "HiyoID"}};
    return kanjo >= 1 && kanjo <= 4 ? &tables[kanjo - 1] : nullptr;
}

} // namespace Detail

using namespace Detail;

namespace {

// The single-row look-up behind the checked forms, showing nothing:
// the result column of the first row whose match column equals the argument.
// The name is the value as text; a NULL reads as empty.
struct RowValue {
    Lookup lookup;
    QVariant value;
};

RowValue quietRow(const char *table, const char *matchColumn, const QVariant &argument, bool shownOnly,
                  const char *resultColumn, const QString &tag)
{
    RowValue r;
    r.lookup.tag = tag;
    if (!connectBook()) {
        r.lookup.reason = QStringLiteral("db接続できていない");
        return r;
    }
    QSqlQuery q(book());
    if (run(q,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4 LIMIT 1")
                .arg(QLatin1String(resultColumn), QLatin1String(table), QLatin1String(matchColumn),
                     shownOnly ? QStringLiteral(" AND Sakujo IS NOT 1") : QString()),
            {argument}) &&
        q.next()) {
        r.value = q.value(0);
        r.lookup.state = Lookup::State::Found;
        r.lookup.name = r.value.isNull() ? QString() : r.value.toString();
        r.lookup.number = operationDB::IntOf(r.value);
        return r;
    }
    if (q.lastError().isValid()) {
        r.lookup.reason = operationDB::ErrorText(q.lastError());
        return r;
    }
    r.lookup.state = Lookup::State::NoRow;
    return r;
}

// Text that LIKE ... ESCAPE '\' matches literally.
QString escapeLike(const QString &s)
{
    QString out;
    out.reserve(s.size() * 2);
    for (const QChar c : s) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

// ---- lookups ----

namespace {
const char *nameTag(qint64 kanjo)
{
    static const char *tags[] = {"/資産名取得", "/負債名取得", "/収益名取得", "/費用名取得"};
    return tags[kanjo - 1];
}
} // namespace

Lookup LookupKamokuMei(qint64 kanjo, qint64 id)
{
    const ClassTable *t = classTable(kanjo);
    if (!t) {
        Lookup none;
        none.state = Lookup::State::NoRow;
        return none;
    }
    return quietRow(t->table, t->idColumn, QVariant(id), false, "Kamoku", QString::fromUtf8(nameTag(kanjo))).lookup;
}

Lookup LookupKamokuJunban(qint64 kanjo, qint64 id)
{
    const ClassTable *t = classTable(kanjo);
    if (!t) {
        Lookup none;
        none.state = Lookup::State::NoRow;
        return none;
    }
    return quietRow(t->table, t->idColumn, QVariant(id), false, "Junban", QStringLiteral("/科目表示順取得")).lookup;
}

Lookup LookupKamokuID(qint64 kanjo, const QString &name, bool includeHidden)
{
    static const char *const tags[] = {"/資産ID取得", "/負債ID取得", "/収益番号取得", "(費用番号取得時)"};
    const ClassTable *t = classTable(kanjo);
    if (!t) {
        Lookup none;
        none.state = Lookup::State::NoRow;
        return none;
    }
    return quietRow(t->table, "Kamoku", operationDB::TextParam(name), !includeHidden, t->idColumn,
                    QString::fromUtf8(tags[kanjo - 1]))
        .lookup;
}

Lookup LookupTukaMei(qint64 id)
{
    return quietRow("TukaKanri", "TukaID", QVariant(id), false, "Tuka", QStringLiteral("/通貨名取得")).lookup;
}

Lookup LookupTukaID(const QString &name)
{
    return quietRow("TukaKanri", "Tuka", operationDB::TextParam(name), false, "TukaID", QStringLiteral("/通貨名取得"))
        .lookup;
}

Lookup LookupKouzaTukaID(qint64 kanjo, qint64 id, bool includeHidden)
{
    if (kanjo != 1 && kanjo != 2) {
        Lookup none;
        none.state = Lookup::State::NoRow;
        return none;
    }
    const ClassTable *t = classTable(kanjo);
    return quietRow(t->table, t->idColumn, QVariant(id), !includeHidden, "TukaID",
                    kanjo == 1 ? QStringLiteral("/通貨取得（資産）") : QStringLiteral("/通貨取得（負債）"))
        .lookup;
}

Lookup LookupKaisiZandaka(qint64 kanjo, qint64 id)
{
    if (kanjo == 3 || kanjo == 4) {
        Lookup none;
        none.state = Lookup::State::Found;
        return none;
    }
    if (kanjo != 1 && kanjo != 2) {
        Lookup none;
        none.state = Lookup::State::NoRow;
        return none;
    }
    const ClassTable *t = classTable(kanjo);
    RowValue r = quietRow(t->table, t->idColumn, QVariant(id), false, "KaisiZandaka",
                          kanjo == 1 ? QStringLiteral("/資産開始残高取得") : QStringLiteral("/負債開始残高取得"));
    // An amount stored as no whole number reads as KeisanHuno (said once by
    // KingakuOfSql), never as 0.
    if (r.lookup.found())
        r.lookup.number = TomekariApp::KingakuOfSql(r.value);
    return r.lookup;
}

namespace {
const QStringList &kanjoNames()
{
    static const QStringList names{QStringLiteral("資産"), QStringLiteral("負債"), QStringLiteral("収益"),
                                   QStringLiteral("費用")};
    return names;
}
} // namespace

QString GetKanjoMei(qint64 kanjo)
{
    return kanjo >= 1 && kanjo <= 4 ? kanjoNames().at(kanjo - 1) : QString();
}

qint64 GetKanjoID(const QString &kanjoMei)
{
    const qsizetype i = kanjoNames().indexOf(kanjoMei);
    return i < 0 ? 0 : i + 1;
}

bool BoolCheckKasiKariKanjo(qint64 kari, qint64 kasi)
{
    // Income is never debited and expenses never credited; any two asset or
    // liability accounts may be joined.
    const bool kariOk = kari == 1 || kari == 2 || kari == 4;
    const bool kasiOk = kasi == 1 || kasi == 2 || (kasi == 3 && kari != 4);
    return kariOk && kasiOk;
}

// ---- opening balances and start dates ----

qint64 GetKaisiZandakaAll(qint64 kanjo, bool includeHidden, bool &ok)
{
    ok = true;
    // SUM keeps 64-bit amounts exact where a floating total would round
    // them; a SUM beyond the 64-bit range is a failed total (KeisanHuno),
    // never 0, and a query that fails clears ok.
    const auto total = [includeHidden, &ok](const char *table) -> qint64 {
        QSqlQuery q(book());
        if (!q.exec(
                QStringLiteral("SELECT IFNULL(SUM(KaisiZandaka), 0) FROM %1%2")
                    .arg(QLatin1String(table), includeHidden ? QString() : QStringLiteral(" WHERE Sakujo IS NOT 1"))) ||
            !q.next()) {
            if (operationDB::ErrorText(q.lastError()) == HanyoMessageModule::TotalOutOfRangeMessage())
                return TomekariApp::KeisanHuno;
            ok = false;
            return 0;
        }
        return TomekariApp::KingakuOfSql(q.value(0));
    };
    qint64 sum = 0;
    if (kanjo == 0 || kanjo == 1)
        sum = TomekariApp::KingakuWa(sum, total("Sisan"));
    if (ok && (kanjo == 0 || kanjo == 2))
        sum = TomekariApp::KingakuWa(sum, total("Husai"));
    return ok ? sum : 0;
}

QString GetKaisiDate(qint64, qint64)
{
    return QStringLiteral("00000000");
}

Lookup LookupJissituKaisiDate(qint64 kanjo, qint64 id)
{
    Lookup r;
    r.tag = QStringLiteral("/開始日取得");
    if (!connectBook()) {
        r.reason = QStringLiteral("db接続できていない");
        return r;
    }
    QSqlQuery q(book());
    // The first row of each side's index on (class, account, date), the
    // earlier of the two: a lookup, where one test of both sides would sort
    // every row of the account.
    const bool ok = kanjo >= 1 && id >= 1
                        ? run(q,
                              QStringLiteral("SELECT Hiduke FROM (SELECT * FROM (SELECT Hiduke FROM VededData "
                                             "WHERE KarikataKanjo = ? AND KarikataKamokuID = ? ORDER BY Hiduke "
                                             "LIMIT 1) UNION ALL SELECT * FROM (SELECT Hiduke FROM VededData WHERE "
                                             "KasikataKanjo = ? AND KasikataKamokuID = ? ORDER BY Hiduke LIMIT 1)) "
                                             "ORDER BY Hiduke ASC LIMIT 1"),
                              {kanjo, id, kanjo, id})
                        : run(q, QStringLiteral("SELECT Hiduke FROM VededData ORDER BY Hiduke ASC LIMIT 1"));
    if (ok && q.next()) {
        r.state = Lookup::State::Found;
        r.number = operationDB::IntOf(q.value(0));
        r.name = QString::number(r.number).rightJustified(8, u'0');
        return r;
    }
    if (!ok || q.lastError().isValid()) {
        r.reason = operationDB::ErrorText(q.lastError());
        return r;
    }
    r.state = Lookup::State::NoRow;
    return r;
}

// ---- account queries ----

qint64 GetYukoKamokuSuu(qint64 kanjo, bool &ok, QString *reason)
{
    ok = true;
    const ClassTable *t = classTable(kanjo);
    if (!t)
        return 0;
    // The callers size their series by the count, so a count that cannot be
    // read gives no rows rather than passing silently.
    QSqlQuery q(book());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sakujo IS NOT 1").arg(QLatin1String(t->table))) ||
        !q.next()) {
        ok = false;
        if (reason)
            *reason = operationDB::ErrorText(q.lastError());
        return 0;
    }
    return operationDB::IntOf(q.value(0));
}

Lookup LookupHusaiKessaiKouza(qint64 husaiID)
{
    Lookup r;
    r.tag = QStringLiteral("/支払口座取得");
    if (!connectBook()) {
        r.reason = QStringLiteral("db接続できていない");
        return r;
    }
    QSqlQuery q(book());
    if (run(q,
            QStringLiteral("SELECT KessaiKouzaID, HyojunSimeBi, HyojunSimeDoniti, HyojunKessaiBi, "
                           "HyojunKessaiDoniti FROM Husai WHERE HusaiID = ? LIMIT 1"),
            {husaiID}) &&
        q.next()) {
        QStringList fields;
        for (int i = 0; i < 5; ++i)
            fields << QString::number(operationDB::IntOf(q.value(i)));
        r.state = Lookup::State::Found;
        r.name = fields.join(u',');
        return r;
    }
    if (q.lastError().isValid()) {
        r.reason = operationDB::ErrorText(q.lastError());
        return r;
    }
    r.state = Lookup::State::NoRow;
    return r;
}

// ---- item guess ----

Lookup LookupKamokuFromNaiyo(qint64 kanjo, const QString &naiyo, qint64 prefixLength, bool oldestFirst, qint64 side)
{
    Lookup r;
    r.tag = QStringLiteral("/科目推測");
    if (!connectBook()) {
        r.reason = QStringLiteral("db接続できていない");
        return r;
    }
    const QLatin1String kanjoColumn(side == 1 ? "KarikataKanjo" : "KasikataKanjo");
    const QLatin1String idColumn(side == 1 ? "KarikataKamokuID" : "KasikataKamokuID");
    // The booking date decides; among entries of one day the later entry.
    const QLatin1String order(oldestFirst ? "ASC" : "DESC");
    // Found, NoRow, or Failed with the reason left in r.
    const auto pick = [&](const QString &naiyoCondition, const QVariant &pattern) -> Lookup::State {
        QSqlQuery q(book());
        const QString sql = QStringLiteral("SELECT %1 FROM VededData WHERE %2 AND %3 = ? ORDER BY Hiduke %4, "
                                           "VededDataID %4 LIMIT 1")
                                .arg(idColumn, naiyoCondition, kanjoColumn, order);
        const bool ran = run(q, sql, {pattern, kanjo});
        if (ran && q.next()) {
            r.number = operationDB::IntOf(q.value(0));
            return r.number >= 1 ? Lookup::State::Found : Lookup::State::NoRow;
        }
        if (!ran || q.lastError().isValid()) {
            r.reason = operationDB::ErrorText(q.lastError());
            return Lookup::State::Failed;
        }
        return Lookup::State::NoRow;
    };
    r.state = pick(QStringLiteral("Naiyo = ?"), operationDB::TextParam(naiyo));
    if (r.state == Lookup::State::NoRow && prefixLength > 0) {
        // Imported descriptions may hold "%" or "_"; they are matched as
        // themselves, not as wildcards.
        const QString pattern = u'%' + escapeLike(Platform::leftChars(naiyo, prefixLength)) + u'%';
        r.state = pick(QStringLiteral("Naiyo LIKE ? ESCAPE '\\'"), pattern);
    }
    if (!r.found())
        r.number = 0;
    else
        r.name = QString::number(r.number);
    return r;
}

} // namespace KanjoKamokuModule
