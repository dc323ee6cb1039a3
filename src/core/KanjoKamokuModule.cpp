// Lookups, opening balances, account queries and the item guess of the chart
// of accounts. All of them only read the open book.
#include "core/KanjoKamokuModule.h"

#include <QSqlQuery>
#include <QStringList>
#include <optional>

#include "core/KanjoKamokuModuleInternal.h"
#include "platform/Messages.h"
#include "platform/TextCut.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace KanjoKamokuModule {

namespace Detail {

bool lastLookupFailed = false;

QSqlDatabase book()
{
    return operationDB::VededDB;
}

bool connectBook()
{
    QSqlDatabase db = book();
    if (!db.isValid())
        return false;
    return db.isOpen() || db.open();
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

// The quiet single-row look-up behind the checked forms and the boxed ones:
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
                     shownOnly ? QStringLiteral(" AND Sakujo <> 1") : QString()),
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

// The single-row lookup: the result column of the first row whose match
// column equals the argument, or nothing. A missing connection shows
// "db接続できていない" + tag; a failed query the database's message + tag.
std::optional<QVariant> singleRow(const char *table, const char *matchColumn, const QVariant &argument, bool shownOnly,
                                  const char *resultColumn, const QString &tag, const QString &errorPrefix = QString())
{
    const RowValue r = quietRow(table, matchColumn, argument, shownOnly, resultColumn, tag);
    lastLookupFailed = r.lookup.failed();
    if (r.lookup.failed()) {
        box((r.lookup.reason == QStringLiteral("db接続できていない") ? QString() : errorPrefix) +
            r.lookup.failureText());
        return std::nullopt;
    }
    if (!r.lookup.found())
        return std::nullopt;
    return r.value;
}

qint64 idByName(const char *table, const char *idColumn, const QString &name, bool includeHidden, const QString &tag,
                const QString &errorPrefix = QString())
{
    const auto v = singleRow(table, "Kamoku", operationDB::TextParam(name), !includeHidden, idColumn, tag, errorPrefix);
    return v ? operationDB::IntOf(*v) : -1;
}

QString nameById(const char *table, const char *idColumn, qint64 id, const QString &tag,
                 const char *nameColumn = "Kamoku")
{
    const auto v = singleRow(table, idColumn, QVariant(id), false, nameColumn, tag);
    return v && !v->isNull() ? v->toString() : QString();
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

qint64 GetSisanID(const QString &name, bool includeHidden)
{
    return idByName("Sisan", "SisanID", name, includeHidden, QStringLiteral("/資産ID取得"));
}

qint64 GetHusaiID(const QString &name, bool includeHidden)
{
    return idByName("Husai", "HusaiID", name, includeHidden, QStringLiteral("/負債ID取得"));
}

qint64 GetSyuekiID(const QString &name, bool includeHidden)
{
    return idByName("Syueki", "SyuekiID", name, includeHidden, QStringLiteral("/収益番号取得"));
}

qint64 GetHiyoID(const QString &name, bool includeHidden)
{
    return idByName("Hiyo", "HiyoID", name, includeHidden, QStringLiteral("(費用番号取得時)"),
                    QStringLiteral("Error: "));
}

qint64 GetTukaID(const QString &name)
{
    const auto v =
        singleRow("TukaKanri", "Tuka", operationDB::TextParam(name), false, "TukaID", QStringLiteral("/通貨名取得"));
    return v ? operationDB::IntOf(*v) : 0;
}

QString GetSisanMei(qint64 id)
{
    return nameById("Sisan", "SisanID", id, QStringLiteral("/資産名取得"));
}
QString GetHusaiMei(qint64 id)
{
    return nameById("Husai", "HusaiID", id, QStringLiteral("/負債名取得"));
}
QString GetSyuekiMei(qint64 id)
{
    return nameById("Syueki", "SyuekiID", id, QStringLiteral("/収益名取得"));
}
QString GetHiyoMei(qint64 id)
{
    return nameById("Hiyo", "HiyoID", id, QStringLiteral("/費用名取得"));
}
QString GetTukaMei(qint64 id)
{
    return nameById("TukaKanri", "TukaID", id, QStringLiteral("/通貨名取得"), "Tuka");
}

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

qint64 GetTukaIDFromSisan(qint64 id, bool includeHidden)
{
    const auto v =
        singleRow("Sisan", "SisanID", QVariant(id), !includeHidden, "TukaID", QStringLiteral("/通貨取得（資産）"));
    return v ? operationDB::IntOf(*v) : -1;
}

qint64 GetTukaIDFromHusai(qint64 id, bool includeHidden)
{
    const auto v =
        singleRow("Husai", "HusaiID", QVariant(id), !includeHidden, "TukaID", QStringLiteral("/通貨取得（負債）"));
    return v ? operationDB::IntOf(*v) : -1;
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

qint64 GetKamokuID(qint64 kanjo, const QString &name, bool includeHidden)
{
    switch (kanjo) {
    case 1:
        return GetSisanID(name, includeHidden);
    case 2:
        return GetHusaiID(name, includeHidden);
    case 3:
        return GetSyuekiID(name, includeHidden);
    case 4:
        return GetHiyoID(name, includeHidden);
    default:
        return 0;
    }
}

QString GetKamokuMei(qint64 kanjo, qint64 id)
{
    switch (kanjo) {
    case 1:
        return GetSisanMei(id);
    case 2:
        return GetHusaiMei(id);
    case 3:
        return GetSyuekiMei(id);
    case 4:
        return GetHiyoMei(id);
    default:
        return QString();
    }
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

qint64 GetSisanKaisiZandaka(qint64 id)
{
    const auto v =
        singleRow("Sisan", "SisanID", QVariant(id), false, "KaisiZandaka", QStringLiteral("/資産開始残高取得"));
    return v ? TomekariApp::KingakuOfSql(*v) : 0;
}

qint64 GetHusaiKaisiZandaka(qint64 id)
{
    const auto v =
        singleRow("Husai", "HusaiID", QVariant(id), false, "KaisiZandaka", QStringLiteral("/負債開始残高取得"));
    return v ? TomekariApp::KingakuOfSql(*v) : 0;
}

qint64 GetKaisiZandaka(qint64 kanjo, qint64 id)
{
    if (kanjo == 1)
        return GetSisanKaisiZandaka(id);
    if (kanjo == 2)
        return GetHusaiKaisiZandaka(id);
    return 0;
}

qint64 GetKaisiZandakaAll(qint64 kanjo, bool includeHidden, bool &ok)
{
    ok = true;
    // SUM keeps 64-bit amounts exact where a floating total would round
    // them; a SUM beyond the 64-bit range is a failed total (KeisanHuno),
    // never 0, and a query that fails clears ok.
    const auto total = [includeHidden, &ok](const char *table) -> qint64 {
        QSqlQuery q(book());
        if (!q.exec(QStringLiteral("SELECT IFNULL(SUM(KaisiZandaka), 0) FROM %1%2")
                        .arg(QLatin1String(table), includeHidden ? QString() : QStringLiteral(" WHERE Sakujo <> 1"))) ||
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

qint64 GetKaisiZandakaAll(qint64 kanjo, bool includeHidden)
{
    bool ok = true;
    return GetKaisiZandakaAll(kanjo, includeHidden, ok);
}

QString GetKaisiDate(qint64, qint64)
{
    return QStringLiteral("00000000");
}

QString GetJissituKaisiDate(qint64 kanjo, qint64 id)
{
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
    if (!ok || !q.next())
        return QStringLiteral("99999999");
    return QString::number(operationDB::IntOf(q.value(0))).rightJustified(8, u'0');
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
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sakujo <> 1").arg(QLatin1String(t->table))) ||
        !q.next()) {
        ok = false;
        if (reason)
            *reason = operationDB::ErrorText(q.lastError()) + QStringLiteral("/有効科目数取得");
        return 0;
    }
    return operationDB::IntOf(q.value(0));
}

qint64 GetYukoKamokuSuu(qint64 kanjo, bool *ok)
{
    bool counted = true;
    QString reason;
    const qint64 n = GetYukoKamokuSuu(kanjo, counted, &reason);
    if (!counted)
        box(reason);
    if (ok)
        *ok = counted;
    return n;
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

QString GetHusaiKessaiKouza(qint64 husaiID)
{
    const Lookup r = LookupHusaiKessaiKouza(husaiID);
    if (r.failed())
        box(r.failureText());
    return r.found() ? r.name : QStringLiteral("0,0,0,0,0");
}

qint64 GetKamokuJunban(qint64 kanjo, qint64 id)
{
    const QString tag = QStringLiteral("/科目表示順取得");
    if (!connectBook()) {
        box(QStringLiteral("db接続できていない") + tag);
        return -1;
    }
    const ClassTable *t = classTable(kanjo);
    if (!t)
        return -1;
    const auto v = singleRow(t->table, t->idColumn, QVariant(id), false, "Junban", tag);
    return v ? operationDB::IntOf(*v) : -1;
}

// ---- item guess ----

qint64 GetKamokuFromNaiyo(qint64 kanjo, const QString &naiyo, qint64 prefixLength, bool oldestFirst, qint64 side)
{
    if (!connectBook())
        return -1;
    const QLatin1String kanjoColumn(side == 1 ? "KarikataKanjo" : "KasikataKanjo");
    const QLatin1String idColumn(side == 1 ? "KarikataKamokuID" : "KasikataKamokuID");
    // The booking date decides; among entries of one day the later entry.
    const QLatin1String order(oldestFirst ? "ASC" : "DESC");
    const auto pick = [&](const QString &naiyoCondition, const QVariant &pattern) -> qint64 {
        QSqlQuery q(book());
        const QString sql = QStringLiteral("SELECT %1 FROM VededData WHERE %2 AND %3 = ? ORDER BY Hiduke %4, "
                                           "VededDataID %4 LIMIT 1")
                                .arg(idColumn, naiyoCondition, kanjoColumn, order);
        if (!run(q, sql, {pattern, kanjo}) || !q.next())
            return -1;
        return operationDB::IntOf(q.value(0));
    };
    qint64 result = pick(QStringLiteral("Naiyo = ?"), operationDB::TextParam(naiyo));
    if (result < 1 && prefixLength > 0) {
        // Imported descriptions may hold "%" or "_"; they are matched as
        // themselves, not as wildcards.
        const QString pattern = u'%' + escapeLike(Platform::leftChars(naiyo, prefixLength)) + u'%';
        result = pick(QStringLiteral("Naiyo LIKE ? ESCAPE '\\'"), pattern);
    }
    return result;
}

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
