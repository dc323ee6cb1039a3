// The outstanding-payment row of one transaction: its payment date by the
// card's rule, its insert or rewrite, and its removal.
#include "core/SiharaiModule.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "core/SiharaiModuleInternal.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace SiharaiModule {

bool BoolSiharaiSyuseiAri = false;

namespace {

using PostingDb::toInt64;

const QString kNoDate = QStringLiteral("99999999");

// A read the payment row depends on could not be run: said once, and nothing
// is written, since its answer is not "no row".
qint64 readFailed(const QSqlQuery &q, bool *dbError)
{
    if (dbError)
        *dbError = true;
    PostingDb::box(Detail::NotRegisteredWords() + PostingDb::errorText(q));
    return Detail::ReadFailed;
}

// The payment rows of a transaction that could not be taken away.
void notRemoved(const QSqlQuery &q)
{
    PostingDb::box(Detail::NotRemovedWords() + PostingDb::errorText(q));
}

// A read that broke off part-way has said so itself.
qint64 readBrokeOff(bool *dbError)
{
    if (dbError)
        *dbError = true;
    return Detail::ReadFailed;
}

// Day d of the month: 1-28 as such, any other value the month's last day.
DateValue dayOfMonth(qint64 year, qint64 month, qint64 d)
{
    DateValue first(year, month, 1);
    if (d >= 1 && d <= 28)
        return DateValue(first.Year(), first.Month(), d);
    return DateValue(first.Year(), first.Month(), first.DaysInMonth());
}

// The business-day shift for the weekend rules 1 and 2; any other rule keeps
// the date, so a stray stored value can never keep the rule from ending. A
// shift that could not read the holiday rules (said once) makes `ok` false.
DateValue shift(const DateValue &d, qint64 rule, bool &ok)
{
    if (rule != 1 && rule != 2)
        return d;
    const std::optional<DateValue> moved = DateModule::CheckedEigyoBi(d, rule);
    ok = ok && moved.has_value();
    return moved.value_or(d);
}

// One read of the holiday rules around the shifts of a payment date: each
// shift asks the application database several questions per day it passes,
// and each question on its own would take and give back the file's lock and
// look for a journal. Inside a transaction that the connection already has,
// the questions simply join it.
class HolidayRead {
public:
    HolidayRead() { open_ = operationDB::Begin(operationDB::AppDB, operationDB::Tx::Reads); }
    ~HolidayRead()
    {
        if (open_)
            operationDB::Commit(operationDB::AppDB);
    }
    HolidayRead(const HolidayRead &) = delete;
    HolidayRead &operator=(const HolidayRead &) = delete;

private:
    bool open_ = false;
};

// GetSiharaiBi; `ok` becomes false when a shift could not read the holiday
// rules, and the date is then not to be used.
DateValue siharaiBi(const DateValue &purchase, const PaymentRule &rule, bool &ok)
{
    ok = true;
    const HolidayRead read;
    const qint64 day = DateValue(purchase.Year(), purchase.Month(), purchase.Day()).DayNumber();

    // The closing the purchase falls into: that of its own month, or the next
    // one when it was made after the (shifted) closing date.
    DateValue c = dayOfMonth(purchase.Year(), purchase.Month(), rule.simeBi);
    DateValue cShifted = shift(c, rule.simeDoniti, ok);
    if (day > cShifted.DayNumber()) {
        c = dayOfMonth(purchase.Year(), purchase.Month() + 1, rule.simeBi);
        cShifted = shift(c, rule.simeDoniti, ok);
    }

    qint64 k = rule.kessaiBi;
    const bool nextButOne = k > 100;
    if (nextButOne)
        k -= 100;

    const DateValue pShifted = shift(dayOfMonth(c.Year(), c.Month(), k), rule.kessaiDoniti, ok);
    qint64 n = cShifted.DayNumber() < pShifted.DayNumber() ? 0 : 1;
    if (nextButOne)
        ++n;
    if (n == 0)
        return pShifted;
    return shift(dayOfMonth(c.Year(), c.Month() + n, k), rule.kessaiDoniti, ok);
}

} // namespace

DateValue GetSiharaiBi(const DateValue &purchase, const PaymentRule &rule)
{
    bool ok = true;
    return siharaiBi(purchase, rule, ok);
}

namespace Detail {

QString NotRegisteredWords()
{
    return QStringLiteral("支払未済データを登録できませんでした。");
}

QString NotChangedWords()
{
    return QStringLiteral("支払未済データを修正できませんでした。");
}

QString NotRemovedWords()
{
    return QStringLiteral("支払未済データを削除できませんでした。");
}

QString HeldReason(const QString &said)
{
    // A read that broke off says its reason as its explanation.
    const QString brokeOff = HanyoMessageModule::ReadBrokeOffMessage() + QChar(10);
    for (const QString &lead : {NotRegisteredWords(), NotChangedWords(), NotRemovedWords(), brokeOff})
        if (said.startsWith(lead) && said.size() > lead.size())
            return said.mid(lead.size());
    return said;
}

qint64 setSiharaiData(qint64 vededDataID, bool *dbError)
{
    if (dbError)
        *dbError = false;
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        return -1;
    }
    const QSqlDatabase db = PostingDb::book();
    qint64 id = vededDataID;
    if (id == -1) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT VededDataID FROM VededData WHERE rowid = last_insert_rowid();")))
            return readFailed(q, dbError);
        bool found = false;
        while (q.next()) {
            id = toInt64(q.value(0));
            found = true;
        }
        if (!operationDB::ReadToEnd(q))
            return readBrokeOff(dbError);
        if (!found)
            return -1;
    }
    if (id <= 0)
        return -1;

    // The stored transaction decides, not what the caller meant to write.
    StoredSides t;
    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                             "KasikataKanjo, KasikataKamokuID, KasikataKingaku FROM VededData "
                                             "WHERE VededDataID = ?"));
        q.bind(id);
        if (!q.exec())
            return readFailed(q.query(), dbError);
        // A read that failed is no transaction that is gone: its payment row
        // would not follow it.
        if (!q.query().next())
            return q.query().lastError().isValid() ? readFailed(q.query(), dbError) : -1;
        const QSqlQuery &r = q.query();
        t.hiduke = toInt64(r.value(0));
        t.kariKanjo = toInt64(r.value(1));
        t.kariKamokuID = toInt64(r.value(2));
        t.kariKingaku = TomekariApp::KingakuOfSql(r.value(3));
        t.kasiKanjo = toInt64(r.value(4));
        t.kasiKamokuID = toInt64(r.value(5));
        t.kasiKingaku = TomekariApp::KingakuOfSql(r.value(6));
    }
    return setSiharaiDataFor(id, t, dbError);
}

bool HasPaymentForm(qint64 kariKanjo, qint64 kasiKanjo)
{
    return kasiKanjo == 2 || (kariKanjo == 2 && kasiKanjo == 3);
}

qint64 setSiharaiDataFor(qint64 id, const StoredSides &t, bool *dbError)
{
    if (dbError)
        *dbError = false;
    if (!HasPaymentForm(t.kariKanjo, t.kasiKanjo))
        return -1;
    qint64 husaiID = 0, kingaku = 0;
    if (t.kasiKanjo == 2) {
        husaiID = t.kasiKamokuID;
        kingaku = t.kasiKingaku;
    } else {
        husaiID = t.kariKamokuID;
        kingaku = TomekariApp::KingakuSa(0, t.kariKingaku);
    }
    // An amount stored as no whole number (said by its read) gives no
    // payment row rather than one of another amount.
    if (husaiID < 1 || TomekariApp::IsKeisanHuno(kingaku))
        return -1;
    const QSqlDatabase db = PostingDb::book();

    QString siharaiHiduke = kNoDate;
    qint64 sisanID = -1;
    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT KessaiKouzaID, HyojunSimeBi, HyojunSimeDoniti, "
                                             "HyojunKessaiBi, HyojunKessaiDoniti FROM Husai WHERE HusaiID = ?"));
        q.bind(husaiID);
        // A rule that could not be read is no card without a rule: the row
        // would be written without its date.
        if (!q.exec())
            return readFailed(q.query(), dbError);
        bool found = false;
        PaymentRule rule;
        while (q.query().next()) {
            found = true;
            rule.kessaiKouzaID = toInt64(q.query().value(0));
            rule.simeBi = toInt64(q.query().value(1));
            rule.simeDoniti = toInt64(q.query().value(2));
            rule.kessaiBi = toInt64(q.query().value(3));
            rule.kessaiDoniti = toInt64(q.query().value(4));
        }
        if (!operationDB::ReadToEnd(q.query()))
            return readBrokeOff(dbError);
        if (found && rule.kessaiKouzaID >= 1) {
            sisanID = rule.kessaiKouzaID;
            const DateValue purchase(t.hiduke / 10000, (t.hiduke / 100) % 100, t.hiduke % 100);
            bool ok = true;
            const DateValue due = siharaiBi(purchase, rule, ok);
            // A date formed without the holiday rules is not written.
            if (!ok)
                return readBrokeOff(dbError);
            // A pay date past the dates the book handles (a purchase late in
            // its last year) is kept as no date, to be set by hand, never as
            // a date that would read as another one.
            if (DateModule::CheckDate(due))
                siharaiHiduke = DateModule::Get8KetaFromDate(due);
        }
    }

    qint64 existingID = 0;
    qint64 existingSumi = 0;
    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT SiharaiMisaiID, SiharaiSumi FROM SiharaiMisai "
                                             "WHERE VededDataID = ? ORDER BY SiharaiMisaiID"));
        q.bind(id);
        // A row missed by a read that failed or broke off would be written
        // twice.
        if (!q.exec())
            return readFailed(q.query(), dbError);
        while (q.query().next()) {
            existingID = toInt64(q.query().value(0));
            existingSumi = toInt64(q.query().value(1));
        }
        if (!operationDB::ReadToEnd(q.query()))
            return readBrokeOff(dbError);
    }

    if (existingID != 0) {
        if (existingSumi == 1)
            return 3;
        PostingDb::Stmt q(db, QStringLiteral("UPDATE SiharaiMisai SET VededDataID = ?, SiharaiHiduke = ?, "
                                             "HensaiHusaiID = ?, SiharaiSisanID = ?, SiharaiKingaku = ?, "
                                             "SiharaiSumi = 0 WHERE SiharaiMisaiID = ?"));
        q.bind(id).bind(siharaiHiduke.toLongLong()).bind(husaiID).bind(sisanID).bind(kingaku).bind(existingID);
        const bool ok = q.exec();
        BoolSiharaiSyuseiAri = true;
        if (!ok) {
            if (dbError)
                *dbError = true;
            PostingDb::box(NotChangedWords() + PostingDb::errorText(q.query()));
            return -1;
        }
        return 2;
    }

    PostingDb::Stmt q(db, QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, "
                                         "SiharaiSisanID, SiharaiKingaku, SiharaiSumi) VALUES (?, ?, ?, ?, ?, 0)"));
    q.bind(id).bind(siharaiHiduke.toLongLong()).bind(husaiID).bind(sisanID).bind(kingaku);
    const bool ok = q.exec();
    BoolSiharaiSyuseiAri = true;
    if (!ok) {
        if (dbError)
            *dbError = true;
        PostingDb::box(NotRegisteredWords() + PostingDb::errorText(q.query()));
        return -1;
    }
    return 1;
}

bool sakujoSiharaiDataByVededID(qint64 vededDataID)
{
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        return false;
    }
    if (vededDataID <= 0)
        return true;
    const QSqlDatabase db = PostingDb::book();
    {
        PostingDb::Stmt q(db, QStringLiteral("SELECT 1 FROM SiharaiMisai WHERE VededDataID = ? LIMIT 1"));
        q.bind(vededDataID);
        // A look-up that failed is not "no rows": the rows would stay with a
        // transaction they no longer belong to.
        if (!q.exec()) {
            notRemoved(q.query());
            return false;
        }
        if (!q.query().next()) {
            if (!q.query().lastError().isValid())
                return true;
            notRemoved(q.query());
            return false;
        }
    }
    PostingDb::Stmt q(db, QStringLiteral("DELETE FROM SiharaiMisai WHERE VededDataID = ?"));
    q.bind(vededDataID);
    const bool ok = q.exec();
    BoolSiharaiSyuseiAri = true;
    if (!ok) {
        notRemoved(q.query());
        return false;
    }
    return true;
}

} // namespace Detail

qint64 SetSiharaiData(qint64 vededDataID)
{
    const qint64 r = Detail::setSiharaiData(vededDataID, nullptr);
    return r == Detail::ReadFailed ? -1 : r;
}

void SakujoSiharaiDataByVededID(qint64 vededDataID)
{
    Detail::sakujoSiharaiDataByVededID(vededDataID);
}

} // namespace SiharaiModule
