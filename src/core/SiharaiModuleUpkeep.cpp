// Upkeep of the outstanding payments: the due check, changes of one row by
// hand, the bulk re-derivation and the openers of the payments window.
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "core/SiharaiModule.h"
#include "core/SiharaiModuleInternal.h"
#include "platform/Messages.h"

namespace SiharaiModule {

std::function<void(const WindowRequest &)> OpenWindowHook;

namespace {

} // namespace

KanjoKamokuModule::Lookup CheckSiharai(const DateValue &date)
{
    using KanjoKamokuModule::Lookup;
    const QString tag = QStringLiteral("/支払期日確認");
    Lookup l;
    if (!PostingDb::connectBook()) {
        l.reason = PostingDb::connectionError();
        if (l.reason.isEmpty())
            l.reason = QStringLiteral("db接続できていない");
        l.tag = tag;
        return l;
    }
    // A row whose SiharaiSumi is NULL is not counted ("<> 1" is not true).
    PostingDb::Stmt q(
        PostingDb::book(),
        QStringLiteral("SELECT 1 FROM SiharaiMisai WHERE SiharaiSumi <> 1 AND SiharaiHiduke <= ? LIMIT 1"));
    q.bind(DateModule::Get8KetaFromDate(date).toLongLong());
    if (q.exec() && q.query().next()) {
        l.state = Lookup::State::Found;
        return l;
    }
    // Nothing due only when the read got to its end.
    if (q.query().lastError().isValid()) {
        l.reason = PostingDb::errorText(q.query());
        l.tag = tag;
        return l;
    }
    l.state = Lookup::State::NoRow;
    return l;
}

namespace {

// A failure of one row's change: the reason handed to the caller that says
// its own box, or said here after the words of what was not done.
bool rowFailed(const QString &reason, const QString &lead, QString *failure)
{
    if (failure)
        *failure = reason;
    else
        PostingDb::box(lead + reason);
    return false;
}

} // namespace

namespace {

// The payment date a change stores: the no-date 99999999 without a paying
// account or a date outside 1900-2200.
qint64 changedHiduke(const DateValue &date, qint64 siharaiSisanID)
{
    if (siharaiSisanID != -1 && DateModule::CheckDate(date))
        return DateModule::Get8KetaFromDate(date).toLongLong();
    return 99999999;
}

// A change as read that could not start: the reason for the caller.
RowAsRead::Outcome notConnected(QString *failure)
{
    const QString reason = PostingDb::connectionError();
    *failure = reason.isEmpty() ? QStringLiteral("db接続できていない") : reason;
    return RowAsRead::Outcome::Failed;
}

RowAsRead::Outcome asReadOutcome(const RowAsRead::Result &r, QString *failure)
{
    if (r.failed())
        *failure = operationDB::ErrorText(r.error);
    else
        BoolSiharaiSyuseiAri = true;
    return r.outcome;
}

} // namespace

bool SyuseiSiharaiData(qint64 siharaiMisaiID, const DateValue &date, qint64 siharaiSisanID, QString *failure)
{
    const QString lead = Detail::NotChangedWords();
    if (!PostingDb::connectBook())
        return rowFailed(QStringLiteral("db接続できていない"), lead, failure);

    QSqlQuery q(PostingDb::book());
    // A prepare that failed says its own reason, not the count of the
    // parameters it never came to know.
    const bool prepared = q.prepare(
        QStringLiteral("UPDATE SiharaiMisai SET SiharaiHiduke = ?, SiharaiSisanID = ? WHERE SiharaiMisaiID = ?"));
    q.addBindValue(changedHiduke(date, siharaiSisanID));
    q.addBindValue(siharaiSisanID);
    q.addBindValue(siharaiMisaiID);
    const bool ok = prepared && q.exec();
    BoolSiharaiSyuseiAri = true;
    if (!ok)
        return rowFailed(PostingDb::errorText(q), lead, failure);
    return true;
}

RowAsRead::Outcome SyuseiSiharaiDataAsListed(qint64 siharaiMisaiID, const RowAsRead::Values &asRead,
                                             const DateValue &date, qint64 siharaiSisanID, QString *failure)
{
    if (!PostingDb::connectBook())
        return notConnected(failure);
    return asReadOutcome(RowAsRead::Update(PostingDb::book(), QStringLiteral("SiharaiMisai"),
                                           QStringLiteral("SiharaiMisaiID"), siharaiMisaiID, asRead,
                                           {{QStringLiteral("SiharaiHiduke"), changedHiduke(date, siharaiSisanID)},
                                            {QStringLiteral("SiharaiSisanID"), siharaiSisanID}}),
                         failure);
}

bool SakujoSiharaiDataBySiharaiID(qint64 siharaiMisaiID, QString *failure)
{
    const QString lead = Detail::NotRemovedWords();
    if (!PostingDb::connectBook())
        return rowFailed(QStringLiteral("db接続できていない"), lead, failure);
    QSqlQuery q(PostingDb::book());
    const bool prepared = q.prepare(QStringLiteral("DELETE FROM SiharaiMisai WHERE SiharaiMisaiID = ?"));
    q.addBindValue(siharaiMisaiID);
    const bool ok = prepared && q.exec();
    BoolSiharaiSyuseiAri = true;
    if (!ok)
        return rowFailed(PostingDb::errorText(q), lead, failure);
    return true;
}

RowAsRead::Outcome SakujoSiharaiDataAsListed(qint64 siharaiMisaiID, const RowAsRead::Values &asRead, QString *failure)
{
    if (!PostingDb::connectBook())
        return notConnected(failure);
    return asReadOutcome(RowAsRead::Delete(PostingDb::book(), QStringLiteral("SiharaiMisai"),
                                           QStringLiteral("SiharaiMisaiID"), siharaiMisaiID, asRead),
                         failure);
}

void SetMatometeSiharaiData(const QString &from, const QString &to, qint64 husaiID)
{
    // The run is whole or not at all: a row whose write the book refuses (a
    // full disk, a read error, another program holding the book) may have
    // ended the transaction in SQLite already, and the rows after it would
    // then be written one by one outside it. Such a failure, and a read or a
    // commit that fails, is said once as the run's.
    const QString notDone = QStringLiteral("支払未済データを一括更新できませんでした。何も変更していません。");
    if (!PostingDb::connectBook()) {
        HanyoMessageModule::CommandFailed(notDone, PostingDb::connectionError());
        return;
    }

    // The IDs are read first: the rewrites below must not run under an open
    // cursor over the same rows.
    QVector<qint64> ids;
    {
        QSqlQuery q(PostingDb::book());
        bool ok = false;
        if (husaiID > 0) {
            ok = q.prepare(QStringLiteral("SELECT VededDataID FROM VededData WHERE Hiduke >= ? AND Hiduke <= ? AND "
                                          "((KasikataKanjo = 2 AND KasikataKamokuID = ?) OR "
                                          "(KarikataKanjo = 2 AND KarikataKamokuID = ? AND KasikataKanjo = 3)) "
                                          "ORDER BY VededDataID"));
            q.addBindValue(from.toLongLong());
            q.addBindValue(to.toLongLong());
            q.addBindValue(husaiID);
            q.addBindValue(husaiID);
        } else {
            ok = q.prepare(QStringLiteral("SELECT VededDataID FROM VededData WHERE Hiduke >= ? AND Hiduke <= ? AND "
                                          "(KasikataKanjo = 2 OR (KarikataKanjo = 2 AND KasikataKanjo = 3)) "
                                          "ORDER BY VededDataID"));
            q.addBindValue(from.toLongLong());
            q.addBindValue(to.toLongLong());
        }
        // No list of transactions is no empty one: the run did not happen.
        // A statement that did not prepare keeps the database's reason.
        if (!ok || !q.exec()) {
            HanyoMessageModule::CommandFailed(notDone, PostingDb::errorText(q));
            return;
        }
        while (q.next())
            ids.append(PostingDb::toInt64(q.value(0)));
        // Nothing is re-derived from part of the transactions.
        if (operationDB::ReadBrokeOff(q)) {
            HanyoMessageModule::CommandFailed(notDone, PostingDb::errorText(q));
            return;
        }
    }

    qint64 added = 0, updated = 0, paid = 0, errors = 0;
    bool failed = false;
    QString reason;
    {
        // The rows' own boxes are the run's reason, said in its one box.
        PostingDb::HeldBoxes held;
        PostingDb::Savepoint tx;
        if (!tx.ok()) {
            failed = true;
            reason = tx.error();
        }
        for (const qint64 id : ids) {
            if (failed)
                break;
            if (id <= 0)
                continue;
            bool dbError = false;
            switch (Detail::setSiharaiData(id, &dbError)) {
            case Detail::ReadFailed:
                failed = true;
                break;
            case 1:
                ++added;
                break;
            case 2:
                ++updated;
                break;
            case 3:
                ++paid;
                break;
            default:
                // A row the rules give no payment is the run's error count;
                // a write the book refused is the run's failure.
                if (dbError)
                    failed = true;
                else
                    ++errors;
                break;
            }
            if (failed)
                reason = held.first();
        }
        if (!failed && !tx.release()) {
            failed = true;
            reason = tx.error();
        }
    }
    if (failed) {
        // A failure said already outside the held boxes (the holiday rules'
        // own box) is not said twice.
        if (reason.isEmpty())
            return;
        HanyoMessageModule::CommandFailed(notDone, Detail::HeldReason(reason));
        return;
    }

    const QString message = QStringLiteral("実行結果は以下のとおりとなります。\n\n・新規追加：") +
                            QString::number(added) + QStringLiteral("件\n\n・既存データ\n　　更新：") +
                            QString::number(updated) + QStringLiteral("件\n　　更新せず（支払実行済のため）：") +
                            QString::number(paid) + QStringLiteral("件\n\n・エラー：") + QString::number(errors) +
                            QStringLiteral("件");
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 0, 240);
}

void OpenSiharaibiTouraibun(const DateValue &date)
{
    BoolSiharaiSyuseiAri = false;
    WindowRequest r;
    r.intMisai = 0;
    r.intTourai = 1;
    r.StrHiduke = DateModule::Get8KetaFromDate(date);
    r.intHusai = 0;
    r.intSisan = 0;
    r.title =
        QStringLiteral("支払未済一覧：") + DateModule::TomekariLongDate(date) + QStringLiteral("時点支払日到来分");
    r.showHint = true;
    r.selectFirstSummaryRow = true;
    if (OpenWindowHook)
        OpenWindowHook(r);
}

void OpenSiharaiMisai()
{
    BoolSiharaiSyuseiAri = false;
    WindowRequest r;
    r.intMisai = 0;
    r.intTourai = 2;
    r.StrHiduke = DateModule::Get8KetaFromDate(DateValue());
    r.intHusai = 0;
    r.intSisan = 0;
    r.title = QStringLiteral("支払未済一覧：全未済分");
    if (OpenWindowHook)
        OpenWindowHook(r);
}

bool OfferDuePayments(const DateValue &date, QString *unchecked)
{
    if (unchecked)
        unchecked->clear();
    const KanjoKamokuModule::Lookup due = CheckSiharai(date);
    if (due.failed() && unchecked) {
        *unchecked = due.failureText();
        return false;
    }
    if (due.failed()) {
        HanyoMessageModule::CommandFailed(QStringLiteral("期日の到来した支払を確認できませんでした。"),
                                          due.failureText());
        return false;
    }
    if (!due.found())
        return false;
    const qint64 answer = HanyoMessageModule::MsgHanyoBox(
        2, QStringLiteral("期日の到来した支払があります。到来分の明細を表示しますか？"), QString(), QString(),
        QStringLiteral("表示"), QStringLiteral("表示しない"), QString());
    if (answer != 1)
        return false;
    OpenSiharaibiTouraibun(date);
    return true;
}

} // namespace SiharaiModule
