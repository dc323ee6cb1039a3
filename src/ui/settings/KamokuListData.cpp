// Texts of the account and item lists and the exchange of display orders.
#include "ui/settings/KamokuListData.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <tuple>

#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "storage/DateModuleGlobals.h"
#include "storage/RowAsRead.h"
#include "storage/operationDB.h"

namespace KamokuListData {

namespace {
QString dayText(qint64 d)
{
    return d > 28 ? QStringLiteral("末") : QString::number(d) + QStringLiteral("日");
}

struct Table {
    const char *table;
    const char *id;
};

const Table *tableOf(qint64 kanjo)
{
    static const Table t[] = {{"Sisan", "SisanID"}, {"Husai", "HusaiID"}, {"Syueki", "SyuekiID"}, {"Hiyo", "HiyoID"}};
    return kanjo >= 1 && kanjo <= 4 ? &t[kanjo - 1] : nullptr;
}
} // namespace

QString PaymentRuleText(qint64 simeBi, qint64 kessaiBi, const QString &payingAccount)
{
    qint64 k = kessaiBi;
    const bool late = k > 100;
    if (late)
        k -= 100;
    QString month;
    if (k <= simeBi)
        month = late ? QStringLiteral("翌々月") : QStringLiteral("翌月");
    else
        month = late ? QStringLiteral("翌月") : QString();
    return dayText(simeBi) + QStringLiteral("締め ") + month + dayText(k) + QStringLiteral("払い ") + payingAccount;
}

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
    return DateText(QString::number(operationDB::IntOf(stored)).rightJustified(8, u'0'));
}

bool RunListQuery(QSqlQuery &q, const QString &sql)
{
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
    for (const QString &f : hiddenFlags)
        result << (f == QLatin1String("1") ? -1 : next++);
    return result;
}

QString ExchangeJunban(qint64 kanjo, qint64 idA, qint64 junA, qint64 idB, qint64 junB, bool *elsewhere)
{
    *elsewhere = false;
    const Table *t = tableOf(kanjo);
    if (!t)
        return QStringLiteral("bad class");
    PostingDb::Savepoint sp;
    if (!sp.ok())
        return sp.error();
    for (const auto &[id, listed, jun] : {std::tuple{idA, junB, junA}, std::tuple{idB, junA, junB}}) {
        const RowAsRead::Result r =
            RowAsRead::Update(operationDB::VededDB, QLatin1String(t->table), QLatin1String(t->id), id,
                              {{QStringLiteral("Junban"), listed}}, {{QStringLiteral("Junban"), jun}});
        if (r.failed())
            return operationDB::ErrorText(r.error); // the guard undoes the first update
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
