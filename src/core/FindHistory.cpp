// The cut and the opening amount of a balance history: one query that
// returns a single row and one or two sums, however large the book.
#include "core/FindHistory.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/FindMakeWhere.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"

namespace FindModule {

qint64 PrepareZandakaRireki(qint64 kanjo, qint64 kamokuID, const QString &endDate, qint64 maxRows, bool *summed)
{
    if (summed)
        *summed = true;
    ResetFindProperties();
    BoolFindKikanSyuryo = true;
    strFindKikanSyuryo = endDate;
    BoolFindKasiKariRyouhou = true;
    intFindKasiKariBSKanjo = kanjo;
    intFindKasiKariBSKamoku = kamokuID;
    BoolKamoTuki = true;
    MakeWhere(true);

    // Every entry of the cut row's day is left out, so the history starts
    // the day after it. For one account each side is read newest first
    // through its own index, at most maxRows + 1 rows each; the union (an
    // entry with the account on both sides counts once) gives the same row
    // as the request's condition without sorting the account's whole past.
    QString cutDay;
    {
        const QVariant offset = QVariant::fromValue<qint64>(qMax<qint64>(0, maxRows));
        const QVariant limit = QVariant::fromValue<qint64>(qMax<qint64>(0, maxRows) + 1);
        QSqlQuery q(operationDB::VededDB);
        bool ok;
        if (kanjo >= 1 && kamokuID >= 1) {
            ok = q.prepare(QStringLiteral(
                "SELECT Hiduke FROM (SELECT * FROM (SELECT VededDataID, Hiduke FROM VededData WHERE KarikataKanjo = "
                "? AND KarikataKamokuID = ? AND Hiduke <= ? ORDER BY Hiduke DESC LIMIT ?) UNION SELECT * FROM "
                "(SELECT VededDataID, Hiduke FROM VededData WHERE KasikataKanjo = ? AND KasikataKamokuID = ? AND "
                "Hiduke <= ? ORDER BY Hiduke DESC LIMIT ?)) ORDER BY Hiduke DESC LIMIT 1 OFFSET ?"));
            const QVariant end = QVariant::fromValue<qint64>(endDate.toLongLong());
            for (const QVariant &v : {QVariant::fromValue(kanjo), QVariant::fromValue(kamokuID), end, limit,
                                      QVariant::fromValue(kanjo), QVariant::fromValue(kamokuID), end, limit, offset})
                q.addBindValue(v);
        } else {
            ok = q.prepare(QStringLiteral("SELECT Hiduke FROM VededData WHERE ") + StrWhere +
                           QStringLiteral(" ORDER BY Hiduke DESC LIMIT 1 OFFSET ?"));
            for (const QVariant &v : WhereParams)
                q.addBindValue(v);
            q.addBindValue(offset);
        }
        if (!ok || !q.exec()) {
            // A cut that cannot be read is no history without a cut.
            HanyoMessageModule::MsgHanyoBox(
                QStringLiteral("家計データを検索できなかったため、残高の履歴を表示できません"
                               "でした。\r") +
                    operationDB::ErrorText(q.lastError()),
                QString(), QString(), 440, 204);
            if (summed)
                *summed = false;
            return 0;
        }
        if (q.next()) {
            cutDay = q.value(0).toString();
        } else if (!operationDB::ReadToEnd(q)) {
            // Said by the read: a cut that broke off is no book without one.
            if (summed)
                *summed = false;
            return 0;
        }
    }
    qint64 m = 0;
    if (!cutDay.isEmpty()) {
        DateValue next = DateModule::GetDateFrom8keta(cutDay);
        next.setDay(next.Day() + 1);
        strFindKikanKaisi = DateModule::Get8KetaFromDate(next);
        BoolFindKikanKaisi = true;
        // Each sum reports its own failure; the second is not read after
        // a failed first.
        bool read = true;
        if (kamokuID > 0) {
            m = App.GetKanjoKamokuSyukei(kanjo, kamokuID, KanjoKamokuModule::GetKaisiDate(kanjo, kamokuID), cutDay,
                                         &read);
        } else {
            m = App.GetKanjoKamokuSyukei(1, 0, QStringLiteral("00000000"), cutDay, &read);
            if (read)
                m = TomekariApp::KingakuWa(m,
                                           App.GetKanjoKamokuSyukei(2, 0, QStringLiteral("00000000"), cutDay, &read));
        }
        if (!read) {
            if (summed)
                *summed = false;
            return 0;
        }
    }
    // An opening balance that cannot be read is no opening of 0: no history
    // is shown.
    const auto openingFailed = [summed](const QString &reason) {
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("開始残高を読み込めなかったため、残高履歴を表示できませんでした。") +
                (reason.isEmpty() ? QString() : QStringLiteral("\r") + reason),
            QString(), QString(), 440, 204);
        if (summed)
            *summed = false;
        return qint64(0);
    };
    qint64 opening;
    if (kanjo == 1 || kanjo == 2) {
        // An account that is not there has no opening balance.
        const KanjoKamokuModule::Lookup start = KanjoKamokuModule::LookupKaisiZandaka(kanjo, kamokuID);
        if (start.failed())
            return openingFailed(start.failureText());
        const qint64 stored = start.found() ? start.number : 0;
        opening = kanjo == 1 ? TomekariApp::KingakuWa(stored, m)
                             : TomekariApp::KingakuSa(0, TomekariApp::KingakuWa(stored, m));
    } else {
        // The movement counts every account, hidden ones included, so the
        // opening balances do too.
        bool read = false;
        const qint64 all = KanjoKamokuModule::GetKaisiZandakaAll(0, true, read);
        if (!read)
            return openingFailed(QString());
        opening = TomekariApp::KingakuWa(m, all);
    }
    // An opening beyond the 64-bit range has been said; every balance of the
    // history would be 計算不能, so none is shown, as for a sum that failed.
    if (TomekariApp::IsKeisanHuno(opening)) {
        if (summed)
            *summed = false;
        return 0;
    }
    return opening;
}

} // namespace FindModule
