// Texts of the account and item lists and the move of a row by its display order.
#include "ui/settings/KamokuListData.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <limits>

#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "storage/DateModuleGlobals.h"
#include "storage/RowAsRead.h"
#include "storage/operationDB.h"
#include "ui/kit/ListBox.h"

namespace KamokuListData {

namespace {
// Closing and payment days share this wording: 28 gives "28日", while 29 and above give "末", the
// month's end.
QString dayText(qint64 d)
{
    return d > 28 ? QStringLiteral("末") : QString::number(d) + QStringLiteral("日");
}

struct Table {
    const char *table;
    const char *id;
};

// Class 1 takes the first entry and class 4 the last. Any other class gives nullptr, so a caller
// must test the result before using it. The entries are static, so the pointer stays valid.
const Table *tableOf(qint64 kanjo)
{
    static const Table t[] = {{"Sisan", "SisanID"}, {"Husai", "HusaiID"}, {"Syueki", "SyuekiID"}, {"Hiyo", "HiyoID"}};
    return kanjo >= 1 && kanjo <= 4 ? &t[kanjo - 1] : nullptr;
}
} // namespace

QString PaymentRuleText(qint64 simeBi, qint64 kessaiBi, const QString &payingAccount)
{
    // Values above 100 carry the day plus 100, so 110 means day 10, one month later than a plain
    // 10.
    qint64 k = kessaiBi;
    const bool late = k > 100;
    if (late)
        k -= 100;
    QString month;
    // A payment day not after the closing day cannot fall in the closing month, so it moves on a
    // month. With closing day 15: 10 gives 翌月, 110 gives 翌々月, 27 gives no month word and 127 gives
    // 翌月.
    if (k <= simeBi)
        month = late ? QStringLiteral("翌々月") : QStringLiteral("翌月");
    else
        month = late ? QStringLiteral("翌月") : QString();
    return dayText(simeBi) + QStringLiteral("締め ") + month + dayText(k) + QStringLiteral("払い ") + payingAccount;
}

// idExpr is pasted into the SQL as text, not bound, so it must be a column expression such as
// Sisan.SisanID. Each side needs its own IFNULL because the two-argument MIN yields NULL as soon
// as one argument is NULL, which would lose the date of an item used on one side only.
QString FirstUseColumn(qint64 kanjo, const QString &idExpr)
{
    // Each side is one look-up in its (class, ID, date) index.
    const QString side =
        QStringLiteral("IFNULL((SELECT MIN(Hiduke) FROM VededData WHERE %1Kanjo = %2 AND %1KamokuID = %3), 99999999)");
    const QString k = QString::number(kanjo);
    return QStringLiteral("MIN(%1, %2)")
        .arg(side.arg(QStringLiteral("Karikata"), k, idExpr), side.arg(QStringLiteral("Kasikata"), k, idExpr));
}

QString DateText(const QString &date8)
{
    if (date8.isEmpty() || date8 == QLatin1String("99999999") || date8 == QLatin1String("00000000"))
        return QStringLiteral("-");
    const DateValue d = DateModule::GetDateFrom8keta(date8);
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(d.toQDate(), QLocale::ShortFormat);
}

QString FirstUseText(const QVariant &stored)
{
    // Padding to eight digits turns a stored 0 into "00000000", which DateText shows as "-".
    return DateText(QString::number(operationDB::IntOf(stored)).rightJustified(8, u'0'));
}

bool RunListQuery(QSqlQuery &q, const QString &sql)
{
    // Must be set before exec to take effect; the rows can then be read only once, from first to
    // last.
    q.setForwardOnly(true);
    if (q.exec(sql))
        return true;
    // The statement sorts the rows before it gives the first, so a damaged
    // page fails it here rather than part-way through the rows.
    const QString reason = operationDB::ErrorText(q.lastError());
    if (reason == HanyoMessageModule::TotalOutOfRangeMessage())
        HanyoMessageModule::TotalOutOfRange();
    else
        HanyoMessageModule::ReadBrokeOff(reason);
    return false;
}

QVariantMap Held(const QSqlQuery &q, const QList<QString> &columns)
{
    // The query must stand on a row, and each name must match a column name of its SELECT: a name
    // not found stores an invalid value, which later reads as NULL.
    QVariantMap held;
    const QSqlRecord record = q.record();
    for (const QString &c : columns)
        held.insert(c, q.value(record.indexOf(c)));
    return held;
}

QVariant HeldValue(const QVariant &rowTag, const QString &column)
{
    return rowTag.toMap().value(column);
}

QList<qint64> ColourSlots(const QList<QString> &hiddenFlags)
{
    QList<qint64> result;
    qint64 next = 0;
    // Flags "0", "1", "" give 0, -1, 1: a hidden item uses up no slot, and any text other than "1"
    // counts as shown.
    for (const QString &f : hiddenFlags)
        result << (f == QLatin1String("1") ? -1 : next++);
    return result;
}

QList<ListedOrder> ListedOrders(const Kit::ListBox &list)
{
    QList<ListedOrder> rows;
    for (int r = 0; r < list.ListCount(); ++r)
        rows.append({list.Cell(r, 0).toLongLong(), HeldValue(list.RowTag(r), QStringLiteral("Junban"))});
    return rows;
}

namespace {
// A row's place in the book's sort: its order (a NULL before every order),
// then its ID.
struct SortKey {
    std::optional<qint64> junban;
    qint64 id = 0;
    bool operator<(const SortKey &o) const
    {
        // This must agree with the lists' ORDER BY Junban plus ID, or a planned move would be
        // listed differently once the book is read again.
        if (junban != o.junban)
            return !junban || (o.junban && *junban < *o.junban);
        return id < o.id;
    }
};

std::optional<qint64> orderOf(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(operationDB::IntOf(v));
}
} // namespace

std::optional<QList<OrderWrite>> PlanMove(const QList<ListedOrder> &listed, int s, int n)
{
    // The direction of the move does not matter from here on. A pair that is out of range or not
    // adjacent gives an empty plan, not nullopt, so MoveJunban then succeeds without writing.
    const int lo = std::min(s, n), hi = std::max(s, n);
    if (lo < 0 || hi >= listed.size() || hi != lo + 1)
        return QList<OrderWrite>();
    QList<int> order; // the rows as they are to be listed
    for (int i = 0; i < listed.size(); ++i)
        order << (i == lo ? hi : i == hi ? lo : i);
    // Takes orders indexed as in listed, walks them in the wanted sequence and demands a strict
    // ascent over the whole list, not just the moved pair.
    const auto sorted = [&](const QList<std::optional<qint64>> &orders) {
        for (int p = 1; p < order.size(); ++p)
            if (!(SortKey{orders[order[p - 1]], listed[order[p - 1]].id} <
                  SortKey{orders[order[p]], listed[order[p]].id}))
                return false;
        return true;
    };
    QList<std::optional<qint64>> orders;
    for (const ListedOrder &l : listed)
        orders << orderOf(l.junban);

    // The two exchange the orders they show.
    QList<std::optional<qint64>> exchanged = orders;
    exchanged[lo] = orders[hi].value_or(0);
    exchanged[hi] = orders[lo].value_or(0);
    if (sorted(exchanged)) {
        QList<OrderWrite> writes;
        // Skips a row that already holds its new order. With a NULL order (ID 9) above an order 0
        // (ID 4), both end at 0, the IDs settle the sequence, and only the NULL row is written.
        for (const int i : {lo, hi})
            if (exchanged[i] != orders[i])
                writes.append({i, *exchanged[i]});
        return writes;
    }

    // Else each row from the top keeps its order where it sorts below the
    // row above it, and takes the next order past that row's otherwise.
    QList<OrderWrite> writes;
    std::optional<SortKey> above;
    for (const int i : order) {
        const SortKey own{orders[i], listed[i].id};
        const bool moved = i == lo || i == hi;
        // Orders 5, 5, 5 with IDs 1, 2, 3, first two swapped: ID 2 keeps 5, ID 1 no longer sorts
        // below it and takes 6, and ID 3 then takes 7.
        if ((!moved || own.junban) && (!above || *above < own)) {
            above = own;
            continue;
        }
        // With no row above, or one whose order is NULL, 0 is enough, since NULL sorts before it.
        // Two NULL rows thus end as 0 and 1.
        qint64 next = 0;
        if (above && above->junban) {
            if (*above->junban == std::numeric_limits<qint64>::max())
                return std::nullopt;
            next = *above->junban + 1;
        }
        writes.append({i, next});
        // The next row is compared with the order about to be written, not the old one, so a
        // raised order can push later rows up too.
        above = SortKey{next, listed[i].id};
    }
    return writes;
}

QString MoveJunban(qint64 kanjo, const QList<ListedOrder> &listed, int s, int n, bool *elsewhere)
{
    *elsewhere = false;
    const Table *t = tableOf(kanjo);
    if (!t)
        return QStringLiteral("bad class");
    const std::optional<QList<OrderWrite>> writes = PlanMove(listed, s, n);
    if (!writes)
        return QStringLiteral("表示順の値が上限に達しています");
    // Covers all the writes below; each return before the release leaves the book unchanged.
    PostingDb::Savepoint sp;
    if (!sp.ok())
        return sp.error();
    for (const OrderWrite &w : *writes) {
        const ListedOrder &row = listed[w.row];
        const RowAsRead::Result r =
            RowAsRead::Update(operationDB::VededDB, QLatin1String(t->table), QLatin1String(t->id), row.id,
                              {{QStringLiteral("Junban"), row.junban}}, {{QStringLiteral("Junban"), w.junban}});
        if (r.failed())
            return operationDB::ErrorText(r.error); // the guard undoes the rows written
        // The returned text is empty here as on success, so a caller must look at *elsewhere
        // before taking it as done.
        if (r.goneOrChanged()) {
            *elsewhere = true;
            return QString();
        }
    }
    if (!sp.release())
        return sp.error();
    return QString();
}

Exchanged SayNotExchanged(const QString &failure, bool elsewhere)
{
    // Tested first because such a refusal comes with an empty failure text and would otherwise
    // pass for Done.
    if (elsewhere)
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("選択された行または隣の行は、一覧を表示した後に") + HanyoMessageModule::ElsewhereWords() +
                QStringLiteral("削除されたか、変更されていたため、表示順を変更しませんでした。一覧を表示し直します。"),
            QString(), QString(), 440, 204);
    else if (!failure.isEmpty())
        HanyoMessageModule::CommandFailed(QStringLiteral("表示順を変更できませんでした。"), failure);
    return elsewhere ? Exchanged::Elsewhere : failure.isEmpty() ? Exchanged::Done : Exchanged::Failed;
}

} // namespace KamokuListData
