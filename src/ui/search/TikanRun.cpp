// Bulk replacement of the hits of a result window, as one transaction.
#include "ui/search/TikanRun.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <optional>
#include <vector>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/search/FindResultRules.h"
#include "ui/search/TikanRequest.h"

namespace TikanRun {

namespace {

// Moves the amounts in key columns 7 and 8 far away from zero: 1500 becomes 800001500 where the
// offset is added and -799998500 where it is subtracted. The cells built here must use the same
// figure as the search, or rows rebuilt after a run would sort apart from the others.
constexpr qint64 kOffset = 800000000;

// Fills cells 9 to 12 (year, month, day, weekday), so c must already hold at least 13 entries. The
// numbers carry no leading zero: 20240305 gives "2024", "3" and "5".
void dateCells(QStringList &c, const QString &hiduke)
{
    const DateValue d = DateModule::GetDateFrom8keta(hiduke);
    c[9] = QString::number(d.Year());
    c[10] = QString::number(d.Month());
    c[11] = QString::number(d.Day());
    c[12] = DateModule::getYoubiSt(d.DayOfWeek(), 0);
}

// The one box of a run that did not happen: shown whatever a step before it
// (the diary stored on the way) has said, so the user learns that the
// replacement failed.
void report(const QString &message)
{
    HanyoMessageModule::CommandFailed(QStringLiteral("置換できませんでした。") + message);
}

// The posting core's rewrite, quiet: its failure is the run's, said once by
// the run.
bool write(const Stored &s, const QString &memo2, QString *failure)
{
    // The whole row goes back, also the fields the request leaves alone, so s has to come from a
    // read made in the same run. memo2 is passed apart from s because s.memo2 still holds the text
    // without the new stamp.
    return App.SyuseiVededData(s.id, DateModule::GetDateFrom8keta(s.hiduke), s.kariKanjo, s.kariID, s.kariKingaku,
                               s.kasiKanjo, s.kasiID, s.kasiKingaku, s.naiyo, s.tukaID, s.junban, s.memo1, memo2,
                               failure);
}

// Code 0 (an ID below 1, or a hit the run did not reach) falls to the default and is counted
// nowhere. After a stopped run, total() can therefore be less than selected.
void count(Outcome &o, int code)
{
    switch (code) {
    case FindResultRules::Replaced:
        ++o.replaced;
        break;
    case FindResultRules::Failed:
        ++o.failedRows;
        break;
    case FindResultRules::NotReplaced:
        ++o.notReplaced;
        break;
    case FindResultRules::Missing:
        ++o.missing;
        break;
    case FindResultRules::ChangedElsewhere:
        ++o.changedElsewhere;
        break;
    default:
        break;
    }
}

// Runs decide(stored, &failure) -> code for each ID inside one transaction.
// decide answers Replaced after a successful write, Failed when the write
// failed (which stops the run; the reason in failure), NotReplaced when
// nothing was written.
// Whether the stored row is the hit as listed: the book's values the list
// holds as they are stored (the id, both sides' accounts, the date, the
// amount shown and, for an income or expense, the text), compared cell by
// cell with the cells the row would be listed with now. Names and sort keys
// are left out: a rename elsewhere changes no entry.
bool asListed(const QStringList &now, const QStringList &listed, const std::vector<int> &columns)
{
    // A column missing from either row counts as a difference, so a listed row that is too short
    // leaves the hit unreplaced instead of being read past its end.
    for (int c : columns)
        if (c >= now.size() || c >= listed.size() || now[c] != listed[c])
            return false;
    return true;
}

// Each hit is read, compared and written before the next one is read. sameAsListed has three
// answers: true lets decide write, false leaves the hit alone and goes on, and no value means the
// comparison itself failed and ends the run.
template <class Decide, class Listed> Outcome run(const QList<qint64> &ids, Listed sameAsListed, Decide decide)
{
    Outcome o;
    // Kept in step with ids by index, so skipped and unreached entries must hold a 0 and not be
    // left out.
    o.codes = QList<int>(ids.size(), 0);
    // Counted before the book is opened, so the early returns below still tell how many rows were
    // chosen.
    for (const qint64 id : ids)
        if (id >= 1)
            ++o.selected;
    if (!PostingDb::connectBook()) {
        o.failed = true;
        o.error = PostingDb::connectionError();
        report(o.error);
        return o;
    }
    // The reads and writes of the loop all fall between this savepoint and its release, so a
    // failure at the last hit also undoes the hits written before it.
    PostingDb::Savepoint tx;
    if (!tx.ok()) {
        o.failed = true;
        o.error = tx.error();
        report(o.error);
        return o;
    }
    for (int i = 0; i < ids.size() && !o.failed; ++i) {
        if (ids[i] < 1)
            continue;
        Stored s;
        QString error;
        const Read r = readStored(ids[i], s, &error);
        if (r == Read::Error) {
            o.failed = true;
            o.error = error;
            report(error);
            break;
        }
        // A deleted entry is an ordinary result for its row and does not stop the others, unlike a
        // read that failed.
        if (r == Read::Missing) {
            o.codes[i] = FindResultRules::Missing;
            continue;
        }
        const std::optional<bool> same = sameAsListed(i, s, &error);
        if (!same) {
            o.failed = true;
            o.error = error;
            report(error);
            break;
        }
        if (!*same) {
            o.codes[i] = FindResultRules::ChangedElsewhere;
            continue;
        }
        QString failure;
        // The request is applied to a copy of s, and a Failed answer ends the loop through
        // o.failed in its condition.
        const int code = decide(s, &failure);
        o.codes[i] = code;
        if (code == FindResultRules::Failed) {
            o.failed = true;
            o.error = failure.isEmpty() ? QStringLiteral("家計データを書き換えられませんでした") : failure;
            report(o.error);
        }
    }
    // The changes count as kept only once the release succeeds; a release that fails is handled
    // like a failed write and rolled back below.
    if (!o.failed && !tx.release()) {
        o.failed = true;
        o.error = tx.error();
        report(o.error);
    }
    if (o.failed) {
        tx.rollback();
        // Nothing that was written is kept.
        for (int &c : o.codes)
            if (c == FindResultRules::Replaced)
                c = FindResultRules::Failed;
    }
    // Counting waits until the codes are final. A run that went Replaced, Missing, Failed ends as
    // Failed, Missing, Failed, which gives replaced 0, missing 1 and failedRows 2.
    for (int c : o.codes)
        count(o, c);
    return o;
}

} // namespace

// out is filled before the amounts are checked, so after Error it may hold part of a row; use it
// only when the answer is Found.
Read readStored(qint64 id, Stored &out, QString *error)
{
    // One statement kept prepared for every hit of a run.
    PostingDb::Stmt read(operationDB::VededDB,
                         QStringLiteral("SELECT VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                        "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Junban, "
                                        "Memo1, Memo2 FROM VededData WHERE VededDataID = ?"));
    read.bind(id);
    if (!read.exec()) {
        if (error)
            *error = operationDB::ErrorText(read.query().lastError());
        return Read::Error;
    }
    QSqlQuery &q = read.query();
    // next() is false both when there is no row and when the read broke off. Only the error type
    // tells them apart; without this test a read failure would pass for a deleted entry.
    if (!q.next()) {
        if (q.lastError().type() != QSqlError::NoError) {
            if (error)
                *error = operationDB::ErrorText(q.lastError());
            return Read::Error;
        }
        return Read::Missing;
    }
    // The indexes below follow the column order of the SELECT, so a column added in the middle
    // shifts those after it.
    const auto n = [&](int i) { return operationDB::IntOf(q.value(i)); };
    out.id = n(0);
    out.hiduke = q.value(1).toString();
    out.kariKanjo = n(2);
    out.kariID = n(3);
    out.kariKingaku = TomekariApp::KingakuOfSql(q.value(4));
    out.kasiKanjo = n(5);
    out.kasiID = n(6);
    out.kasiKingaku = TomekariApp::KingakuOfSql(q.value(7));
    out.naiyo = q.value(8).toString();
    out.tukaID = n(9);
    out.junban = n(10);
    out.memo1 = q.value(11).toString();
    out.memo2 = q.value(12).toString();
    // An amount that is no whole number (said by the read) is never written
    // back altered nor shown as a figure: the entry cannot be read.
    if (TomekariApp::IsKeisanHuno(out.kariKingaku) || TomekariApp::IsKeisanHuno(out.kasiKingaku)) {
        if (error)
            *error = HanyoMessageModule::TotalOutOfRangeMessage();
        return Read::Error;
    }
    return Read::Found;
}

QString stampedMemo2(const QString &memo2, const DateValue &now)
{
    const QString stamp = QStringLiteral("置換実行（") + DateModule::Get8KetaFromDate(now) +
                          DateModule::Get6KetaFromTime(now) + QStringLiteral("）");
    // Earlier stamps stay, so memo2 grows with each replacement: "A" becomes
    // "A,置換実行（20240305142530）", and the next run adds another stamp after a further comma.
    return memo2.isEmpty() ? stamp : memo2 + QLatin1Char(',') + stamp;
}

// The check of each hit against its listed cells, the names read once per
// account or item for the whole run.
template <class Cells> auto listedCheck(const QList<QStringList> &listed, Cells cells, std::vector<int> columns)
{
    // listed is held by reference and must outlive the check, which it does as a parameter of
    // runSyusi or runIdou. The names sit behind a shared pointer so that copies of this lambda use
    // one cache and a const call can still fill it.
    return [&listed, cells, columns, names = std::make_shared<FindRows::Names>()](
               int i, const Stored &s, QString *error) -> std::optional<bool> {
        // With no listed row for this index the hit is accepted by its ID alone; an empty list
        // therefore accepts them all.
        if (i >= listed.size())
            return true;
        const QStringList now = cells(s, *names);
        // Empty cells mean a name could not be read, not that the entry differs, so the run stops
        // with that reason.
        if (now.isEmpty()) {
            *error = names->failure();
            return std::nullopt;
        }
        return asListed(now, listed[i], columns);
    };
}

// Changed and deleted hits are told as one number: replaced 3, changedElsewhere 1 and missing 1
// give 3件 replaced and 2件 left.
QString DoneWords(const Outcome &o)
{
    const int n = o.changedElsewhere + o.missing;
    const QString elsewhere = QStringLiteral("一覧を表示した後に") + HanyoMessageModule::ElsewhereWords() +
                             QStringLiteral("変更・削除されていたため、");
    if (n > 0 && o.replaced == 0)
        return QStringLiteral("置換しませんでした。選択されたデータは、") + elsewhere +
               QStringLiteral("そのままにしました。");
    const QString done = QStringLiteral("置換しました（") + QString::number(o.replaced) + QStringLiteral("件）。");
    if (n == 0)
        return done;
    return done + QStringLiteral("ただし、") + QString::number(n) + QStringLiteral("件は、") + elsewhere +
           QStringLiteral("置換していません。");
}

Outcome runSyusi(const QList<qint64> &ids, const QList<QStringList> &listed)
{
    using namespace FindModule;
    // Cells 15 and 16 hold the signed amount under income or expense. An entry whose item moved to
    // the other class or side thus no longer matches, even if its figure (other than zero) is the
    // same.
    return run(ids, listedCheck(listed, syusiCells, {0, 3, 5, 6, 13, 15, 16}), [](Stored s, QString *failure) {
        const qint64 itemClass = BoolTikanSyueki ? 3 : 4;
        // Tested before anything is changed: a hit without an item of the requested class keeps
        // its description and account too, even if the request also names new ones.
        if (BoolTikanHimoku && s.kariKanjo != itemClass && s.kasiKanjo != itemClass)
            return int(FindResultRules::NotReplaced);
        const QString memo2 = stampedMemo2(s.memo2, DateValue::fromQDateTime(Platform::clock().now()));
        if (BoolTikanNaiyo)
            s.naiyo = strTikanNaiyo;
        if (BoolTikanHimoku) {
            if (s.kariKanjo == itemClass)
                s.kariID = intTikanHimoku;
            if (s.kasiKanjo == itemClass)
                s.kasiID = intTikanHimoku;
        }
        // Only a side of class 1 or 2 is an account, so the item side stays as it is. Class and ID
        // change together because the pair identifies the account: 4/12 against 1/5, with
        // liability 7 requested, becomes 4/12 against 2/7.
        if (BoolTikanKouza) {
            const qint64 k = BoolTikanSisan ? 1 : 2;
            if (s.kariKanjo == 1 || s.kariKanjo == 2) {
                s.kariKanjo = k;
                s.kariID = intTikanKouza;
            }
            if (s.kasiKanjo == 1 || s.kasiKanjo == 2) {
                s.kasiKanjo = k;
                s.kasiID = intTikanKouza;
            }
        }
        return int(write(s, memo2, failure) ? FindResultRules::Replaced : FindResultRules::Failed);
    });
}

Outcome runIdou(const QList<qint64> &ids, const QList<QStringList> &listed)
{
    using namespace FindModule;
    // The description is not compared for transfers. One edited elsewhere does not hold back the
    // replacement, and it survives because the row is written from the fresh read.
    return run(ids, listedCheck(listed, idouCells, {0, 3, 5, 6, 16}), [](Stored s, QString *failure) {
        const QString memo2 = stampedMemo2(s.memo2, DateValue::fromQDateTime(Platform::clock().now()));
        if (BoolTikanSyukkinKouza) {
            s.kasiKanjo = BoolTikanSyukkinSisan ? 1 : 2;
            s.kasiID = intTikanSyukkinID;
        }
        if (BoolTikanNyukinKouza) {
            s.kariKanjo = BoolTikanNyukinSisan ? 1 : 2;
            s.kariID = intTikanNyukinID;
        }
        // Checked after both sides are replaced, since the new paying account may equal the old
        // receiving one. With 1/8 receiving and 1/5 paying, a request to pay from 1/8 would move
        // money to the same account, so nothing is written.
        if (s.kariKanjo == s.kasiKanjo && s.kariID == s.kasiID)
            return int(FindResultRules::NotReplaced);
        return int(write(s, memo2, failure) ? FindResultRules::Replaced : FindResultRules::Failed);
    });
}

QStringList syusiCells(const Stored &s, FindRows::Names &names)
{
    QStringList c(19);
    c[0] = QString::number(s.id);
    // An empty description gets "!" in column 1 only; column 13 keeps the text as stored, and that
    // is the one compared with the list.
    c[1] = s.naiyo.isEmpty() ? QStringLiteral("!") : s.naiyo;
    c[3] = QString::number(s.kariID);
    c[5] = QString::number(s.kasiID);
    c[6] = s.hiduke;
    dateCells(c, s.hiduke);
    c[13] = s.naiyo;
    const qint64 amt = s.kariKingaku;
    qint64 itemKanjo = 0, itemID = 0, accKanjo = 0, accID = 0;
    // The item may stand on either side, and its side decides the sign. An expense of 1500 on the
    // debit side gives "0" in column 7 and "800001500" in column 8; on the credit side, column 8
    // becomes "-799998500" and the amount shown is negated.
    if (s.kariKanjo == 4) {
        itemKanjo = 4, itemID = s.kariID, accKanjo = s.kasiKanjo, accID = s.kasiID;
        c[7] = QStringLiteral("0");
        c[8] = QString::number(amt + kOffset);
        c[16] = App.AddCommas(amt, false);
    } else if (s.kasiKanjo == 4) {
        itemKanjo = 4, itemID = s.kasiID, accKanjo = s.kariKanjo, accID = s.kariID;
        c[7] = QStringLiteral("0");
        c[8] = QString::number(amt - kOffset);
        c[16] = App.AddCommas(-amt, false);
    } else if (s.kasiKanjo == 3) {
        itemKanjo = 3, itemID = s.kasiID, accKanjo = s.kariKanjo, accID = s.kariID;
        c[7] = QString::number(amt + kOffset);
        c[8] = QStringLiteral("0");
        c[15] = App.AddCommas(amt, false);
    } else {
        // Reached when no side is 4 and the credit side is not 3; the debit side is then taken as
        // income without a test, so callers must pass an entry that has an item.
        itemKanjo = 3, itemID = s.kariID, accKanjo = s.kasiKanjo, accID = s.kasiID;
        c[7] = QString::number(amt - kOffset);
        c[8] = QStringLiteral("0");
        c[15] = App.AddCommas(-amt, false);
    }
    c[2] = names.sortKey(itemKanjo, itemID);
    c[4] = names.sortKey(accKanjo, accID);
    c[14] = names.name(itemKanjo, itemID);
    c[17] = names.name(accKanjo == 1 ? 1 : 2, accID);
    // Looked at once, after all the lookups: a row with some names missing is never handed out.
    return names.failed() ? QStringList() : c;
}

// The columns differ from syusiCells: 15 is a name here and an amount there. The debit account has
// its ID in 3 but its name in 15, while the credit account has 5 and 14.
QStringList idouCells(const Stored &s, FindRows::Names &names)
{
    QStringList c(18);
    c[0] = QString::number(s.id);
    c[2] = names.sortKey(s.kariKanjo, s.kariID);
    c[3] = QString::number(s.kariID);
    c[4] = names.sortKey(s.kasiKanjo, s.kasiID);
    c[5] = QString::number(s.kasiID);
    c[6] = s.hiduke;
    c[7] = QString::number(s.kariKingaku + kOffset);
    // A transfer has one amount, so both key columns carry it.
    c[8] = c[7];
    dateCells(c, s.hiduke);
    c[13] = s.naiyo;
    c[14] = names.name(s.kasiKanjo == 1 ? 1 : 2, s.kasiID);
    c[15] = names.name(s.kariKanjo == 1 ? 1 : 2, s.kariID);
    c[16] = App.AddCommas(s.kariKingaku, false);
    return names.failed() ? QStringList() : c;
}

} // namespace TikanRun
