// The one insert and the one rewrite of a transaction through which every
// booking path writes the book.
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <optional>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "core/SiharaiModuleInternal.h"
#include "storage/App.h"

namespace {

// A purchase or other move paid from a liability, or income credited to one
// (a refund onto a card), has an outstanding payment.
bool qualifiesForPayment(qint64 kariKanjo, qint64 kasiKanjo)
{
    return kasiKanjo == 2 || (kariKanjo == 2 && kasiKanjo == 3);
}

// Says a failure of an operation: in its box, after the words that say
// what did not happen (lead), or handed to the caller who says it in its own
// (an empty reason says nothing).
void sayFailure(const QString &reason, const QString &lead, QString *failure = nullptr)
{
    if (failure)
        *failure = reason;
    else if (!reason.isEmpty())
        PostingDb::box(lead + reason);
}

// The failure a held payment step said, as the reason of the operation's
// box (without the payment step's own words before it).
QString heldReason(const PostingDb::HeldBoxes &held)
{
    return SiharaiModule::Detail::HeldReason(held.first());
}

// The connection check of both operations: a connection that reports an
// error is said as the operation's failure.
bool connectFor(const QString &lead, QString *failure = nullptr)
{
    if (PostingDb::connectBook())
        return true;
    sayFailure(PostingDb::connectionError(), lead, failure);
    return false;
}

// The stored sides of a transaction, in the column order of VededData.
SiharaiModule::Detail::StoredSides storedSides(const DateValue &hiduke, qint64 kariKanjo, qint64 kariKamokuID,
                                               qint64 kariKingaku, qint64 kasiKanjo, qint64 kasiKamokuID,
                                               qint64 kasiKingaku)
{
    return {DateModule::Get8KetaFromDate(hiduke).toLongLong(),
            kariKanjo,
            kariKamokuID,
            kariKingaku,
            kasiKanjo,
            kasiKamokuID,
            kasiKingaku};
}

// Binds Hiduke and the two sides, the first seven columns of both statements.
PostingDb::Stmt &bindSides(PostingDb::Stmt &s, const SiharaiModule::Detail::StoredSides &sides)
{
    return s.bind(sides.hiduke)
        .bind(sides.kariKanjo)
        .bind(sides.kariKamokuID)
        .bind(sides.kariKingaku)
        .bind(sides.kasiKanjo)
        .bind(sides.kasiKamokuID)
        .bind(sides.kasiKingaku);
}

} // namespace

bool TomekariApp::NyuryokuVededData(const DateValue &hiduke, qint64 kariKanjo, qint64 kariKamokuID, qint64 kariKingaku,
                                    qint64 kasiKanjo, qint64 kasiKamokuID, qint64 kasiKingaku, const QString &naiyo,
                                    qint64 tukaID, const QString &memo1, const QString &memo2, QString *failure)
{
    const QString lead = QStringLiteral("家計データを登録できませんでした。");
    if (failure)
        failure->clear();
    if (!connectFor(lead, failure))
        return false;
    const QString stamp = PostingDb::nowStamp();
    const auto sides = storedSides(hiduke, kariKanjo, kariKamokuID, kariKingaku, kasiKanjo, kasiKamokuID, kasiKingaku);

    // A transaction with an outstanding payment is two rows, written together
    // or not at all; any other is one statement.
    const bool withPayment = qualifiesForPayment(kariKanjo, kasiKanjo);
    std::optional<PostingDb::Savepoint> tx;
    if (withPayment) {
        tx.emplace();
        if (!tx->ok()) {
            sayFailure(tx->error(), lead, failure);
            return false;
        }
    }
    PostingDb::Stmt ins(PostingDb::book(),
                        QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, "
                                       "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, "
                                       "TukaID, TuikaNitiji, SyuseiNitiji, Memo1, Memo2) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    bindSides(ins, sides)
        .bind(PostingDb::textParam(naiyo))
        .bind(tukaID)
        .bind(stamp)
        .bind(stamp)
        .bind(PostingDb::textParam(memo1))
        .bind(PostingDb::textParam(memo2));
    if (!ins.exec()) {
        sayFailure(PostingDb::errorText(ins.query()), lead, failure);
        return false;
    }
    const qint64 newID = ins.query().lastInsertId().toLongLong();
    ins.query().finish();
    if (!withPayment)
        return true;

    bool dbError = false;
    {
        // The payment step's failure is the insert's: said as its reason,
        // in the caller's box or in the insert's own.
        QString reason;
        {
            PostingDb::HeldBoxes held;
            if (newID > 0) {
                SiharaiModule::Detail::setSiharaiDataFor(newID, sides, &dbError);
            } else {
                SiharaiModule::Detail::setSiharaiData(-1, &dbError);
            }
            if (dbError)
                reason = heldReason(held);
        }
        if (dbError)
            sayFailure(reason, lead, failure);
    }
    if (dbError)
        return false; // the guard takes the transaction row back out
    if (!tx->release()) {
        sayFailure(tx->error(), lead, failure);
        return false;
    }
    return true;
}

bool TomekariApp::SyuseiVededData(qint64 vededDataID, const DateValue &hiduke, qint64 kariKanjo, qint64 kariKamokuID,
                                  qint64 kariKingaku, qint64 kasiKanjo, qint64 kasiKamokuID, qint64 kasiKingaku,
                                  const QString &naiyo, qint64 tukaID, qint64 junban, const QString &memo1,
                                  const QString &memo2, QString *failure, QString *asRead, bool *changedElsewhere,
                                  bool *gone)
{
    const QString lead = QStringLiteral("家計データを修正できませんでした。");
    if (failure)
        failure->clear();
    if (changedElsewhere)
        *changedElsewhere = false;
    if (gone)
        *gone = false;
    if (!connectFor(lead, failure))
        return false;
    const QString stamp = PostingDb::nowStamp();
    const auto sides = storedSides(hiduke, kariKanjo, kariKamokuID, kariKingaku, kasiKanjo, kasiKamokuID, kasiKingaku);
    const QSqlDatabase db = PostingDb::book();

    // The row is looked at inside the transaction that rewrites it (begun as
    // the book's writer), so that another copy of the program cannot change
    // or delete it between the look and the write.
    PostingDb::Savepoint tx;
    if (!tx.ok()) {
        sayFailure(tx.error(), lead, failure);
        return false;
    }
    {
        // One statement kept prepared for every rewrite of a batch (a bulk
        // replace rewrites thousands).
        PostingDb::Stmt read(db, QStringLiteral("SELECT * FROM VededData WHERE VededDataID = ?"));
        read.bind(vededDataID);
        // A read that failed is said as the rewrite's failure; a row that is
        // gone is no failure of the book.
        if (!read.exec()) {
            sayFailure(PostingDb::errorText(read.query()), lead, failure);
            return false;
        }
        QSqlQuery &q = read.query();
        if (!q.next()) {
            if (q.lastError().type() != QSqlError::NoError)
                sayFailure(PostingDb::errorText(q), lead, failure);
            else if (gone)
                *gone = true;
            return false;
        }
        if (asRead && !asRead->isEmpty()) {
            const QString now = PostingDb::rowText(q.record());
            q.finish();
            if (now != *asRead) {
                // Another copy's new entry under the id of the one read (the
                // id is the rowid, given again once its row is deleted) is no
                // change of that entry: the entry read is gone.
                const QString booked = QStringLiteral("TuikaNitiji");
                const QString bookedThen = PostingDb::rowField(*asRead, booked);
                if (!bookedThen.isNull() && bookedThen != PostingDb::rowField(now, booked)) {
                    if (gone)
                        *gone = true;
                } else if (changedElsewhere) {
                    *changedElsewhere = true;
                }
                return false;
            }
        }
        q.finish();
    }
    PostingDb::Stmt upd(db, QStringLiteral("UPDATE VededData SET Hiduke = ?, KarikataKanjo = ?, KarikataKamokuID = ?, "
                                           "KarikataKingaku = ?, KasikataKanjo = ?, KasikataKamokuID = ?, "
                                           "KasikataKingaku = ?, Naiyo = ?, TukaID = ?, Junban = ?, Memo1 = ?, "
                                           "Memo2 = ?, SyuseiNitiji = ? WHERE VededDataID = ?"));
    bindSides(upd, sides)
        .bind(PostingDb::textParam(naiyo))
        .bind(tukaID)
        .bind(junban)
        .bind(PostingDb::textParam(memo1))
        .bind(PostingDb::textParam(memo2))
        .bind(stamp)
        .bind(vededDataID);
    // One failed statement is one failure, said once.
    if (!upd.exec()) {
        sayFailure(PostingDb::errorText(upd.query()), lead, failure);
        return false;
    }
    upd.query().finish();

    {
        // As in the insert: the payment step's failure is the rewrite's.
        bool paymentFailed = false;
        QString reason;
        {
            PostingDb::HeldBoxes held;
            if (qualifiesForPayment(kariKanjo, kasiKanjo)) {
                bool dbError = false;
                SiharaiModule::Detail::setSiharaiDataFor(vededDataID, sides, &dbError);
                paymentFailed = dbError;
            } else {
                paymentFailed = !SiharaiModule::Detail::sakujoSiharaiDataByVededID(vededDataID);
            }
            if (paymentFailed)
                reason = heldReason(held);
        }
        if (paymentFailed) {
            sayFailure(reason, lead, failure);
            return false;
        }
    }
    if (!tx.release()) {
        sayFailure(tx.error(), lead, failure);
        return false;
    }
    return true;
}
