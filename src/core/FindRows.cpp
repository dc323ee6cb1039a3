// Builds the rows of the search lists from the hits: one pass over the hits
// with the names and display orders looked up once per account or item.
#include "core/FindRows.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "storage/App.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"

namespace FindRows {

namespace {

// Offset that turns amounts and row numbers into keys of equal length, so that comparing them as
// text gives their numeric order: 5 becomes 800000005 and 1200 becomes 800001200, both nine
// digits.
constexpr qint64 KeyBase = 800000000;

// Holiday codes and date parts looked up once per run.
class Lookups {
public:
    // The parsed form of one stored date. holiday stays -1 until holiday() asks for it, so lists
    // that show no holiday code do not pay for that look-up.
    struct Day {
        DateValue date;
        QString y, m, d, youbi;
        qint64 holiday = -1;
    };
    // The reference points into days_ and holds until a new date is inserted. A caller may look up
    // a second date while holding it if that date is already cached, as BuildResultLists does with
    // the previous row's date.
    const Day &day(const QString &code)
    {
        auto it = days_.find(code);
        if (it == days_.end()) {
            Day d;
            d.date = DateModule::GetDateFrom8keta(code);
            if (code.size() != 8)
                d.date = DateValue(9999, 12, 31);
            d.y = QString::number(d.date.Year());
            d.m = QString::number(d.date.Month());
            d.d = QString::number(d.date.Day());
            d.youbi = DateModule::getYoubiSt(d.date.DayOfWeek(), 0);
            it = days_.insert(code, d);
        }
        // A code that is not eight characters long, an empty one included, has been given the date
        // 9999-12-31 by now, so its row still gets date parts.
        return *it;
    }
    qint64 holiday(const QString &code)
    {
        // The cast is sound because the Day lives in this object's own non-const hash. day() has
        // to run first: it creates the entry whose holiday field is filled in here.
        Day &d = const_cast<Day &>(day(code));
        if (d.holiday < 0)
            d.holiday = DateModule::intSyukujitu(d.date, true);
        return d.holiday;
    }

private:
    QHash<QString, Day> days_;
};

QString amountText(qint64 v, bool plus = false)
{
    return App.AddCommas(v, plus);
}

// -v, formed by the checked difference: an amount that could not be read
// stays KeisanHuno.
qint64 negated(qint64 v)
{
    return TomekariApp::KingakuSa(0, v);
}

// The key of a reversed entry's (a refund's) amount: the amount less
// 800000000, written exactly below the 64-bit range rather than wrapped; an
// amount that could not be read keys as its text, 計算不能.
QString reversedKey(qint64 v)
{
    if (TomekariApp::IsKeisanHuno(v))
        return TomekariApp::KeisanHunoText();
    qint64 k;
    // The subtraction can leave the 64-bit range just for a v within 800000000 of its lower end.
    // The magnitude is then added up unsigned, where it fits, and the minus sign is put in front
    // as text. An ordinary refund of 1500 keys as -799998500, which KeyAmount turns back into
    // -1500.
    if (__builtin_sub_overflow(v, KeyBase, &k))
        return QStringLiteral("-") + QString::number(quint64(0) - quint64(v) + quint64(KeyBase));
    return QString::number(k);
}

// Gives Qt's date type, whose daysTo counts the days between two rows across month and year ends.
QDate qdate(const DateValue &d)
{
    return QDate(int(d.Year()), int(d.Month()), int(d.Day()));
}

} // namespace

// Answers from the cache and asks the book once for each class and ID. After a failure, by this
// method or by sortKey, it returns an empty text without a further read, so the first reason stays
// in failure_. Callers must therefore check failed() before they take an empty answer for a
// missing name.
QString Names::name(qint64 kanjo, qint64 id)
{
    if (failed())
        return QString();
    const auto k = qMakePair(kanjo, id);
    if (auto it = names_.constFind(k); it != names_.constEnd())
        return *it;
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
    if (l.failed()) {
        failure_ = l.failureText();
        return QString();
    }
    // An answer without a failure is cached even when no such item was found, so a missing item is
    // not read again for each hit that uses it.
    names_.insert(k, l.name);
    return l.name;
}

// Works like name() with a cache of its own but the same failure flag: one failed read silences
// both methods.
QString Names::sortKey(qint64 kanjo, qint64 id)
{
    if (failed())
        return QString();
    const auto k = qMakePair(kanjo, id);
    if (auto it = keys_.constFind(k); it != keys_.constEnd())
        return *it;
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuJunban(kanjo, id);
    if (l.failed()) {
        failure_ = l.failureText();
        return QString();
    }
    // An item that is not there and one with a negative order both end in 999. With class 4 the
    // key is 4999.
    const qint64 j = l.found() ? l.number : -1;
    const QString key = QString::number(kanjo) + (j < 0 ? QStringLiteral("999") : App.zerozeroSet(quint64(j)));
    keys_.insert(k, key);
    return key;
}

QString NamesFailedMessage()
{
    return QStringLiteral("科目名を読み込めなかったため、検索結果を表示できませんでした。");
}

// BuildDetailRows writes this text for a transfer and later compares against it to pick the
// wording of a balance history, so both places have to take it from here.
QString TransferPlaceholder()
{
    return QStringLiteral("【入出金内容欄仮記入】");
}

QString Key(qint64 v)
{
    // A running total is keyed too: one that failed sorts as its text, one
    // near the top of the range is written past it rather than wrapped.
    if (TomekariApp::IsKeisanHuno(v))
        return TomekariApp::KeisanHunoText();
    qint64 k;
    // The sum can overflow just at the top of the range, since the offset is positive. Two
    // non-negative 64-bit values always fit the unsigned sum, so the key keeps its exact digits.
    if (__builtin_add_overflow(KeyBase, v, &k))
        return QString::number(quint64(v) + quint64(KeyBase));
    return QString::number(k);
}

// The reverse of Key and reversedKey, told apart by sign: 800001500 gives 1500 and -799998500
// gives -1500. An empty cell, 計算不能 and a key written past the 64-bit range fail to parse; amount
// is then left untouched.
bool KeyAmount(const QString &key, qint64 &amount)
{
    bool ok = false;
    const qint64 k = key.toLongLong(&ok);
    if (!ok)
        return false;
    // Zero needs a case of its own: it is the literal "0" of the side without an amount, while an
    // amount of zero has the key 800000000.
    if (k < 0)
        amount = -(k + KeyBase);
    else if (k == 0)
        amount = 0;
    else
        amount = k - KeyBase;
    return true;
}

// Keys of refunds are negative and run against the size of the refund, so they cannot be compared
// directly with the others. Converted, refunds of 1500 and 200 sort as -1500 and -200, next to an
// expense of 300 as 300.
QString AmountSortKey(const QString &key)
{
    qint64 amount = 0;
    return KeyAmount(key, amount) ? QString::number(amount) : key;
}

// Classes 1 and 2 are the accounts, 3 is income and 4 is expense. The side on which the item
// stands decides whether the entry is regular or reversed: debit 4 with credit 1 is an expense,
// debit 1 with credit 4 its refund. The order of the tests matters, and a pair that meets none of
// them counts as MinusIncome.
Kind KindOf(qint64 kari, qint64 kasi)
{
    if ((kari == 1 || kari == 2) && (kasi == 1 || kasi == 2))
        return Kind::Transfer;
    if (kari == 4)
        return Kind::Expense;
    if (kasi == 4)
        return Kind::MinusExpense;
    if (kasi == 3)
        return Kind::Income;
    return Kind::MinusIncome;
}

// An empty query also returns false, since Query::run refuses it. In both failure cases hits is
// left empty, so a caller cannot mistake part of a list for the result.
bool ReadHits(const FindModule::Query &query, QList<Hit> &hits, QString *error)
{
    hits.clear();
    QSqlQuery q(operationDB::VededDB);
    if (!query.run(q)) {
        if (error)
            *error = operationDB::ErrorText(q.lastError());
        return false;
    }
    // The columns are located by name once, before the loop, so the reading does not depend on
    // their order in the table.
    const QSqlRecord r = q.record();
    const int cId = r.indexOf(QStringLiteral("VededDataID"));
    const int cKk = r.indexOf(QStringLiteral("KarikataKanjo"));
    const int cKid = r.indexOf(QStringLiteral("KarikataKamokuID"));
    const int cSk = r.indexOf(QStringLiteral("KasikataKanjo"));
    const int cSid = r.indexOf(QStringLiteral("KasikataKamokuID"));
    const int cH = r.indexOf(QStringLiteral("Hiduke"));
    const int cA = r.indexOf(QStringLiteral("KarikataKingaku"));
    const int cN = r.indexOf(QStringLiteral("Naiyo"));
    while (q.next()) {
        Hit h;
        h.id = q.value(cId).toString();
        h.kariKanjo = operationDB::IntOf(q.value(cKk));
        // The ID is kept both as text and as a number: the text goes into the list cells and the
        // only-these filters, the number into the name look-ups.
        h.kariIDText = q.value(cKid).toString();
        h.kariID = operationDB::IntOf(q.value(cKid));
        h.kasiKanjo = operationDB::IntOf(q.value(cSk));
        h.kasiIDText = q.value(cSid).toString();
        h.kasiID = operationDB::IntOf(q.value(cSid));
        h.hiduke = q.value(cH).toString();
        h.amount = TomekariApp::KingakuOfSql(q.value(cA));
        h.naiyo = q.value(cN).toString();
        hits.append(h);
    }
    // next() also ends on a failure: a list cut short is no result. The
    // read has said so; error stays empty.
    if (!operationDB::ReadToEnd(q)) {
        if (error)
            error->clear();
        hits.clear();
        return false;
    }
    return true;
}

qint64 CountHits(const FindModule::Query &query, QString *error)
{
    // Without this test the empty statement would be wrapped into invalid SQL and reported as a
    // refusal (-1) in place of no rows (0).
    if (query.isEmpty())
        return 0;
    QSqlQuery q(operationDB::VededDB);
    // The search statement itself, counted by the database.
    QString sql = query.statement;
    // The order has no bearing on a count, so the sort is cut off, and a semicolon at the end goes
    // with it. The placeholders must stand before the ORDER BY, because every value in params is
    // still bound below.
    const int order = sql.lastIndexOf(QStringLiteral(" ORDER BY "));
    if (order > 0)
        sql.truncate(order);
    // Needed for a statement without ORDER BY: a semicolon inside the parentheses of the outer
    // SELECT would be a syntax error.
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    bool ok = q.prepare(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"));
    if (ok) {
        for (const QVariant &v : query.params)
            q.addBindValue(v);
        ok = q.exec() && q.next();
    }
    if (!ok) {
        if (error)
            *error = operationDB::ErrorText(q.lastError());
        return -1;
    }
    return q.value(0).toLongLong();
}

// Works in three steps whose order matters: the rows are built, the only-these filters remove some
// of them, and the totals are formed from what is left. Transfers go to their own list and are
// touched by neither filters nor totals.
ResultLists BuildResultLists(const QList<Hit> &hits, bool bikouNissu)
{
    ResultLists out;
    Lookups lk;
    Names names;
    // Each income and expense row's side and signed amount, beside the row:
    // the totals are formed from the rows the filters keep.
    struct Signed {
        bool expense;
        qint64 amount;
    };
    // Runs parallel to out.syusi: entry i belongs to row i. Whatever appends to or removes from
    // one list before the totals are formed must do the same to the other.
    QList<Signed> signedAmount;
    for (const Hit &h : hits) {
        const Lookups::Day &day = lk.day(h.hiduke);
        const Kind kind = KindOf(h.kariKanjo, h.kasiKanjo);
        if (kind == Kind::Transfer) {
            QStringList c(18);
            c[0] = h.id;
            c[2] = names.sortKey(h.kariKanjo, h.kariID);
            c[3] = h.kariIDText;
            c[4] = names.sortKey(h.kasiKanjo, h.kasiID);
            c[5] = h.kasiIDText;
            c[6] = h.hiduke;
            c[7] = c[8] = Key(h.amount);
            c[9] = day.y;
            c[10] = day.m;
            c[11] = day.d;
            c[12] = day.youbi;
            c[13] = h.naiyo;
            // Money leaves the credit side and enters the debit side, so column 14 names the
            // account it comes from and column 15 the one it goes to. KindOf has already limited
            // both classes to 1 and 2.
            c[14] = names.name(h.kasiKanjo == 1 ? 1 : 2, h.kasiID);
            c[15] = names.name(h.kariKanjo == 1 ? 1 : 2, h.kariID);
            c[16] = amountText(h.amount);
            out.idou.append(c);
            if (names.failed())
                break;
            continue;
        }
        QStringList c(19);
        c[0] = h.id;
        c[3] = h.kariIDText;
        c[5] = h.kasiIDText;
        c[6] = h.hiduke;
        qint64 itemKanjo, itemID, acctKanjo, acctID;
        const qint64 a = h.amount;
        // Income fills columns 7 (key) and 15 (text), expense columns 8 and 16. The key of the
        // other side is "0", which KeyAmount reads as zero. A refund of 500 shows as -500 on the
        // expense side; it does not move to the income side.
        switch (kind) {
        case Kind::Expense:
            c[7] = QStringLiteral("0");
            c[8] = Key(a);
            c[16] = amountText(a);
            break;
        case Kind::MinusExpense:
            c[7] = QStringLiteral("0");
            c[8] = reversedKey(a);
            c[16] = amountText(negated(a));
            break;
        case Kind::Income:
            c[7] = Key(a);
            c[8] = QStringLiteral("0");
            c[15] = amountText(a);
            break;
        default:
            c[7] = reversedKey(a);
            c[8] = QStringLiteral("0");
            c[15] = amountText(negated(a));
            break;
        }
        signedAmount.append({kind == Kind::Expense || kind == Kind::MinusExpense,
                             kind == Kind::MinusExpense || kind == Kind::MinusIncome ? negated(a) : a});
        // A regular expense and a reversed income carry their item on the debit side, the other
        // two kinds on the credit side. The account is then the opposite side, so item and account
        // are swapped together.
        const bool itemOnDebit = kind == Kind::Expense || kind == Kind::MinusIncome;
        itemKanjo = itemOnDebit ? h.kariKanjo : h.kasiKanjo;
        itemID = itemOnDebit ? h.kariID : h.kasiID;
        acctKanjo = itemOnDebit ? h.kasiKanjo : h.kariKanjo;
        acctID = itemOnDebit ? h.kasiID : h.kariID;
        const bool expenseItem = kind == Kind::Expense || kind == Kind::MinusExpense;
        c[14] = names.name(expenseItem ? 4 : 3, itemID);
        c[2] = names.sortKey(itemKanjo, itemID);
        c[4] = names.sortKey(acctKanjo, acctID);
        c[17] = names.name(acctKanjo == 1 ? 1 : 2, acctID);
        c[9] = day.y;
        c[10] = day.m;
        c[11] = day.d;
        c[12] = day.youbi;
        c[13] = h.naiyo;
        // Column 1 repeats the description but holds "!" where it is empty; column 13 keeps the
        // empty text.
        c[1] = h.naiyo.isEmpty() ? QStringLiteral("!") : h.naiyo;
        if (bikouNissu) {
            if (out.syusi.isEmpty()) {
                c[18] = QStringLiteral("-");
            } else {
                // The previous row is the last income or expense row built so far, so transfers in
                // between do not count, and rows the filters remove later still do. From 20240228
                // to 20240301 the cell reads 2. With an empty date on either side it stays empty.
                const QString &prev = out.syusi.last()[6];
                if (!h.hiduke.isEmpty() && !prev.isEmpty())
                    c[18] = QString::number(qdate(lk.day(prev).date).daysTo(qdate(day.date)));
            }
        }
        out.syusi.append(c);
        if (names.failed())
            break;
    }
    // A list with a name left blank is no list: nothing is shown.
    if (names.failed()) {
        ResultLists none;
        none.failure = names.failure();
        return none;
    }

    // Only-these filters: keep the rows whose debit (credit) ID stands
    // between commas in the list.
    using namespace FindModule;
    // The commas on both sides of the ID prevent partial matches: in ",12,30," the ID 12 is found
    // but 2 is not. The list must therefore begin and end with a comma. Going from the end keeps
    // the remaining indexes valid while rows are removed.
    const auto keep = [&out, &signedAmount](const QString &list, int idColumn) {
        for (int i = out.syusi.size() - 1; i >= 0; --i) {
            if (!list.contains(QLatin1Char(',') + out.syusi[i][idColumn] + QLatin1Char(','))) {
                out.syusi.removeAt(i);
                signedAmount.removeAt(i);
            }
        }
    };
    if (intFindKariKanjo >= 0 && !strFindKariKoredake.isEmpty())
        keep(strFindKariKoredake, 3);
    if (intFindKasiKanjo >= 0 && !strFindKasiKoredake.isEmpty())
        keep(strFindKasiKoredake, 5);
    // A total beyond the 64-bit range reads 計算不能 and is said once.
    for (const Signed &v : std::as_const(signedAmount)) {
        qint64 &total = v.expense ? out.expense : out.income;
        total = TomekariApp::KingakuWa(total, v.amount);
    }
    // Added after the filters so that it is neither filtered nor summed. When the filters leave no
    // row there is no total row either.
    if (!out.syusi.isEmpty()) {
        QStringList t(19);
        t[0] = QStringLiteral("-1");
        t[15] = amountText(out.income);
        t[16] = amountText(out.expense);
        out.syusi.append(t);
    }
    return out;
}

int DetailColumnCount(Layout layout)
{
    return layout == Layout::ExpenseDetail ? 18 : 17;
}

// Builds the cells common to the layouts first, then the amounts of the entry's kind. For a
// balance history the last block overwrites description, name, amount and keys with the view from
// the account shown. A failed name look-up discards all rows.
QList<QStringList> BuildDetailRows(const QList<Hit> &hits, const DetailRun &run, QString *failure)
{
    QList<QStringList> rows;
    rows.reserve(hits.size());
    Lookups lk;
    Names names;
    const int columns = DetailColumnCount(run.layout);
    qint64 expense = 0, income = 0;
    // The balance steps row by row: a row whose balance passes the range
    // fails no later row whose balance fits.
    TomekariApp::KingakuRuikei changes;
    const qint64 hk = run.historyKanjo;
    const qint64 hid = run.historyKamoku;
    for (const Hit &h : hits) {
        QStringList c(columns);
        // The row number continues after the rows already in the list: with one opening row the
        // first hit gets 800000002, then an underscore and the holiday code.
        c[0] = h.id;
        c[1] = QString::number(KeyBase + run.rowsBefore + rows.size() + 1) + QLatin1Char('_') +
               QString::number(lk.holiday(h.hiduke));
        c[2] = QString::number(h.kariKanjo);
        c[3] = h.kariIDText;
        c[4] = QString::number(h.kasiKanjo);
        c[5] = h.kasiIDText;
        c[6] = h.hiduke;
        const Lookups::Day &day = lk.day(h.hiduke);
        c[9] = day.y;
        c[10] = day.m;
        c[11] = day.d;
        c[12] = day.youbi;
        const qint64 a = h.amount;
        const Kind kind = KindOf(h.kariKanjo, h.kasiKanjo);
        if (kind == Kind::Transfer) {
            c[7] = Key(a);
            c[13] = TransferPlaceholder();
        } else {
            // Two separate questions: which of the two running totals the entry belongs to, and
            // whether it is added or subtracted. A refund lowers the expense total and leaves the
            // income total alone.
            const bool expenseKind = kind == Kind::Expense || kind == Kind::MinusExpense;
            const bool minus = kind == Kind::MinusExpense || kind == Kind::MinusIncome;
            const qint64 itemID = (kind == Kind::Expense || kind == Kind::MinusIncome) ? h.kariID : h.kasiID;
            c[14] = names.name(expenseKind ? 4 : 3, itemID);
            c[15] = amountText(minus ? negated(a) : a);
            c[7] = minus ? reversedKey(a) : Key(a);
            // A balance history shows balances in place of the running
            // totals: they are never formed there, so that a total it never
            // shows cannot fail.
            if (run.layout != Layout::BalanceHistory) {
                qint64 &total = expenseKind ? expense : income;
                // A running total beyond the 64-bit range reads 計算不能
                // from its row on, said once for the list.
                total = minus ? TomekariApp::KingakuSa(total, a) : TomekariApp::KingakuWa(total, a);
                c[16] = amountText(total);
                c[8] = Key(total);
                // Remaining budget after this row: with a budget of 50000, an expense of 12000
                // leaves 38000, and a refund of 2000 after it brings that to 40000. Income rows
                // leave the cell empty.
                if (run.layout == Layout::ExpenseDetail && expenseKind)
                    c[17] = amountText(TomekariApp::KingakuSa(run.budget, expense));
            }
            c[13] = h.naiyo;
        }
        if (run.layout == Layout::BalanceHistory) {
            const bool placeholder = c[13] == TransferPlaceholder();
            qint64 ch = a;
            // The shown account stands on the debit side. A debit raises an account of class 1 and
            // lowers one of class 2, so the same amount of 3000 is a change of +3000 or -3000. The
            // credit branch below has the signs the other way round.
            if (h.kariKanjo == hk && h.kariID == hid) {
                const QString other = names.name(h.kasiKanjo, h.kasiID);
                if (placeholder) {
                    c[13] = QStringLiteral("（入金）");
                    c[14] = QStringLiteral("（") + other + QStringLiteral("から）");
                } else {
                    c[14] = other;
                }
                ch = hk == 1 ? a : negated(a);
            } else if (h.kasiKanjo == hk && h.kasiID == hid) {
                const QString other = names.name(h.kariKanjo, h.kariID);
                if (placeholder) {
                    c[13] = QStringLiteral("（出金）");
                    c[14] = QStringLiteral("（") + other + QStringLiteral("へ）");
                } else {
                    c[14] = other;
                }
                ch = hk == 1 ? negated(a) : a;
            } else if (run.bsKanjo != 0) {
                c[14] = QStringLiteral("取得エラー");
                // Reached with bsKanjo 0, when the history covers the accounts together. A
                // transfer between two of them does not alter their sum, so its change is 0, and
                // the amount is told in the description instead.
                ch = a;
            } else if (kind == Kind::Transfer) {
                c[13] = QStringLiteral("（口座入出金 ±") + amountText(a) + QStringLiteral("）");
                c[14] = QStringLiteral("（") + names.name(h.kariKanjo, h.kariID) + QStringLiteral("／") +
                        names.name(h.kasiKanjo, h.kasiID) + QStringLiteral("）");
                ch = 0;
            } else {
                // Each side named from where it stands; money out of the
                // accounts lowers the net assets, money into them raises it.
                QString item, account;
                switch (kind) {
                case Kind::Expense:
                    item = names.name(h.kariKanjo, h.kariID);
                    account = names.name(h.kasiKanjo, h.kasiID);
                    ch = negated(a);
                    break;
                case Kind::MinusExpense:
                    item = names.name(h.kasiKanjo, h.kasiID);
                    account = names.name(h.kariKanjo, h.kariID);
                    ch = a;
                    break;
                case Kind::Income:
                    item = names.name(h.kasiKanjo, h.kasiID);
                    account = names.name(h.kariKanjo, h.kariID);
                    ch = a;
                    break;
                default:
                    item = names.name(h.kariKanjo, h.kariID);
                    account = names.name(h.kasiKanjo, h.kasiID);
                    ch = negated(a);
                    break;
                }
                // Both names are required: if either is empty the cell shows 取得エラー and not half a
                // label.
                c[14] = (!item.isEmpty() && !account.isEmpty())
                            ? item + QStringLiteral("（") + account + QStringLiteral("）")
                            : QStringLiteral("取得エラー");
            }
            // With an opening balance of 10000 and changes of -3000 and +500 the balances shown
            // are 7000 and 7500, while column 8 keys the changes alone: 799997000 and 799997500.
            // The opening is added to a copy, as adding it to changes itself would count it again
            // on each row.
            changes.add(ch);
            c[7] = Key(ch);
            c[15] = amountText(ch, true);
            // Only the balance shown says a failure; the key of the changes
            // (a sum beyond the range keys as 計算不能) says nothing.
            c[16] = amountText(TomekariApp::KingakuRuikei(changes).add(run.opening).value());
            c[8] = Key(changes.quietValue());
        }
        rows.append(c);
        // Tested once per row, after all look-ups of that row; the rows finished before it are
        // dropped as well.
        if (names.failed()) {
            if (failure)
                *failure = names.failure();
            return {};
        }
    }
    return rows;
}

} // namespace FindRows
