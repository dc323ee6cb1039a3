// Posting of the recurring monthly entries that have fallen due.
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <optional>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "core/PostingHooks.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"

namespace {

using PostingDb::toInt64;

struct TeikiRow {
    qint64 id = 0;
    qint64 kessaiBi = 0;
    qint64 kessaiDoniti = 0;
    // The amounts as stored, read as amounts only when the row is booked.
    qint64 kariKanjo = 0, kariKamokuID = 0;
    QVariant kariKingaku;
    qint64 kasiKanjo = 0, kasiKamokuID = 0;
    QVariant kasiKingaku;
    QString naiyo;
    qint64 year = 0, month = 0; // JikaiNengetu
    bool validMonth = false;
};

// The shown recurring entries, or nothing when the book cannot be read. A
// read that fails (from the start, or part-way) gives nothing, so that
// nothing is booked from part of the rows; it is said once by the read box,
// or, where unread is given, handed back in it for the caller's one box.
std::optional<QVector<TeikiRow>> loadRows(QString *unread = nullptr)
{
    const auto fail = [unread](const QString &reason) {
        if (unread)
            *unread = reason;
        else
            HanyoMessageModule::ReadBrokeOff(reason);
        return std::nullopt;
    };
    if (!PostingDb::connectBook()) {
        const QString error = PostingDb::connectionError();
        if (unread)
            *unread = error;
        return std::nullopt;
    }
    QSqlQuery q(PostingDb::book());
    if (!q.exec(QStringLiteral("SELECT TeikiID, KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                               "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, "
                               "JikaiNengetu FROM Teiki WHERE Sakujo IS NOT 1 ORDER BY TeikiID;")))
        return fail(PostingDb::errorText(q));
    QVector<TeikiRow> rows;
    while (q.next()) {
        TeikiRow r;
        r.id = toInt64(q.value(0));
        r.kessaiBi = toInt64(q.value(1));
        r.kessaiDoniti = toInt64(q.value(2));
        r.kariKanjo = toInt64(q.value(3));
        r.kariKamokuID = toInt64(q.value(4));
        r.kariKingaku = q.value(5);
        r.kasiKanjo = toInt64(q.value(6));
        r.kasiKamokuID = toInt64(q.value(7));
        r.kasiKingaku = q.value(8);
        r.naiyo = q.value(9).toString();
        // The next month to book, yyyymm. A value of any other form names no
        // month, and such a row is never booked rather than booked for a
        // month it does not name.
        const QString nengetu = q.value(10).toString();
        bool yearOk = false, monthOk = false;
        r.year = nengetu.left(4).toLongLong(&yearOk);
        r.month = nengetu.mid(4, 2).toLongLong(&monthOk);
        r.validMonth = nengetu.size() == 6 && yearOk && monthOk && r.month >= 1 && r.month <= 12;
        rows.append(r);
    }
    if (operationDB::ReadBrokeOff(q))
        return fail(PostingDb::errorText(q));
    return rows;
}

// The day of a row in the month of JikaiNengetu before any shift: a day
// 29-31 that the month lacks, and the month-end code 32, give the month's
// last day.
DateValue nominalDate(const TeikiRow &r)
{
    const qint64 last = TomekariApp::GetDayOfMonthEnd(r.year, r.month);
    const qint64 day = (r.kessaiBi >= 1 && r.kessaiBi <= last) ? r.kessaiBi : last;
    return DateValue(r.year, r.month, day);
}

// The due date of a row: its nominal day moved to a business day by its
// weekend rule. Nothing when the shift could not read the holiday rules
// (said once): such a row is neither due nor booked.
std::optional<DateValue> dueDate(const TeikiRow &r)
{
    const DateValue d = nominalDate(r);
    if (r.kessaiDoniti == 1 || r.kessaiDoniti == 2)
        return DateModule::CheckedEigyoBi(d, r.kessaiDoniti);
    return d;
}

// Whether a row is due today; Waits when its due date needs holiday rules
// that could not be read, so that whether it is due, or on which day, is not
// known. A row moved forward from a day after today is not due whatever the
// holidays, and asks for none.
enum class Due { No, Yes, Waits };

Due dueState(const TeikiRow &r, const DateValue &today)
{
    if (!r.validMonth)
        return Due::No;
    if (r.kessaiDoniti == 2 && nominalDate(r).DayNumber() > today.DayNumber())
        return Due::No;
    const std::optional<DateValue> due = dueDate(r);
    if (!due)
        return Due::Waits;
    return due->DayNumber() <= today.DayNumber() ? Due::Yes : Due::No;
}

bool isDue(const TeikiRow &r, const DateValue &today)
{
    return dueState(r, today) == Due::Yes;
}

DateValue today()
{
    DateValue d;
    return DateModule::JikanKirisute(d);
}

// "定期処理（2024年05月分）   ", three ASCII blanks at the end.
QString monthNote(const TeikiRow &r)
{
    return QStringLiteral("定期処理（") + QString::number(r.year).rightJustified(4, u'0') + QStringLiteral("年") +
           TomekariApp::zeroSet(static_cast<quint64>(r.month)) + QStringLiteral("月分）   ");
}

enum class Booking { Booked, Skipped, Failed };

// Books one month of one row together with the advance of its next month, in
// one database transaction: either both stay or neither does. Failed when the
// book refused a write or a read it needs failed, with the reason in failure
// (nothing is said here: the run says its one box). bookedOn becomes the date
// booked.
Booking bookOneMonth(const TeikiRow &r, const QString &stamp, DateValue &bookedOn, QString &failure)
{
    // An amount stored as no whole number (said by its read) is never booked
    // as another amount: the row stays due.
    const qint64 kari = TomekariApp::KingakuOfSql(r.kariKingaku);
    const qint64 kasi = TomekariApp::KingakuOfSql(r.kasiKingaku);
    if (TomekariApp::IsKeisanHuno(kari) || TomekariApp::IsKeisanHuno(kasi))
        return Booking::Skipped;
    // Holiday rules that can't be read give no posting date: the run stops
    // as at a refused write, and says the rules' reason.
    DateModule::HeldHolidayFailure holidays;
    const std::optional<DateValue> due = dueDate(r);
    if (!due) {
        failure = holidays.reason();
        return Booking::Failed;
    }
    PostingDb::Savepoint tx;
    if (!tx.ok()) {
        failure = tx.error();
        return Booking::Failed;
    }
    if (!App.NyuryokuVededData(*due, r.kariKanjo, r.kariKamokuID, kari, r.kasiKanjo, r.kasiKamokuID, kasi, r.naiyo, 0,
                               monthNote(r), stamp, &failure)) {
        // A card's payment date that needed the rules fails without a
        // database reason of the write.
        if (failure.isEmpty())
            failure = holidays.reason();
        return Booking::Failed;
    }
    const qint64 nextYear = r.month >= 12 ? r.year + 1 : r.year;
    const qint64 nextMonth = r.month >= 12 ? 1 : r.month + 1;
    QSqlQuery q(PostingDb::book());
    q.prepare(QStringLiteral("UPDATE Teiki SET JikaiNengetu = ? WHERE TeikiID = ?"));
    q.addBindValue((QString::number(nextYear) + TomekariApp::zeroSet(static_cast<quint64>(nextMonth))).toLongLong());
    q.addBindValue(r.id);
    if (!q.exec()) {
        failure = QStringLiteral("定期収入及び支出の設定データで次回処理年月を更新できませんでした。") +
                  PostingDb::errorText(q);
        return Booking::Failed;
    }
    q.finish();
    if (!tx.release()) {
        failure = QStringLiteral("定期収入及び支出の設定データで次回処理年月を更新できませんでした。") + tx.error();
        return Booking::Failed;
    }
    bookedOn = *due;
    return Booking::Booked;
}

// The shown rows as the login's check finds them today: whether one is due,
// and how many wait for the holiday rules. Nothing when the rows cannot be
// read (said by the read).
struct DueScan {
    bool due = false;
    qint64 waiting = 0;
};

std::optional<DueScan> scanDue(QString *unread = nullptr)
{
    const DateValue now = today();
    const auto rows = loadRows(unread);
    if (!rows)
        return std::nullopt;
    DueScan scan;
    for (const TeikiRow &r : *rows) {
        switch (dueState(r, now)) {
        case Due::Yes:
            scan.due = true;
            break;
        case Due::Waits:
            ++scan.waiting;
            break;
        case Due::No:
            break;
        }
    }
    return scan;
}

QString waitingMessage(qint64 waiting)
{
    return QStringLiteral("休日の設定を読み込めなかったため、休日の場合に記帳日を前後に移す毎月の記帳のうち%1件は、"
                          "記帳日を決められません。これらは休日の設定を読み込めるようになるまで記帳しません。")
        .arg(waiting);
}

// The posting was kept but its list could not be shown: how many entries it
// booked, dated from first to last.
QString keptMessage(qint64 count, const DateValue &first, const DateValue &last)
{
    const QString sep = QStringLiteral("年月日");
    return QStringLiteral("毎月の記帳で%1件を記帳しました（%2〜%3の記帳日分）。記帳した取引の一覧は、"
                          "データを読み込めなかったため表示できませんでした。")
        .arg(count)
        .arg(DateModule::TomekariShortDate(first, sep, true), DateModule::TomekariShortDate(last, sep, true));
}

// The boxes of the login's check and of the posting that did not happen.
const QString kCheckFailed = QStringLiteral("毎月の記帳を確認できませんでした。");
const QString kRunFailed = QStringLiteral("毎月の記帳を実行できませんでした。");

} // namespace

bool TomekariApp::CheckTeiki()
{
    const std::optional<DueScan> scan = scanDue();
    return scan && scan->due;
}

void TomekariApp::DoRegular(qint64 count, const QString &stamp)
{
    HanyoMessageModule::OneAction action;
    if (!PostingDb::connectBook())
        return;
    // The whole run is one transaction. A write the book refuses (a full
    // disk, a book that turned read-only) ends the run at once, said once by
    // that write, and takes back everything the run had booked: the rows stay
    // due and are offered again at the next login. So does a read of the
    // rows that fails.
    PostingDb::Savepoint run;
    if (!run.ok()) {
        HanyoMessageModule::CommandFailed(kRunFailed, run.error());
        return;
    }
    // A row whose amount cannot be booked stays due for the same month; it is
    // not tried again in this run, so no month is booked twice and the passes
    // end. Every pass that goes on has booked at least one month, and every
    // booking moves its row one month nearer to today.
    QSet<qint64> skipped;
    // The first and the last date booked, for a run whose list can't be shown.
    std::optional<DateValue> firstDate, lastDate;
    for (;;) {
        const DateValue now = today();
        QString failure;
        const auto rows = loadRows(&failure);
        if (!rows) {
            HanyoMessageModule::CommandFailed(kRunFailed, failure);
            return;
        }
        for (const TeikiRow &r : *rows) {
            // A row whose due date needs rules that cannot be read is not
            // due; the login's check has said that such rows wait.
            const bool due = [&] {
                DateModule::HeldHolidayFailure quiet;
                return isDue(r, now);
            }();
            if (skipped.contains(r.id) || !due)
                continue;
            DateValue on;
            switch (bookOneMonth(r, stamp, on, failure)) {
            case Booking::Booked:
                ++count;
                if (!firstDate || on.DayNumber() < firstDate->DayNumber())
                    firstDate = on;
                if (!lastDate || on.DayNumber() > lastDate->DayNumber())
                    lastDate = on;
                break;
            case Booking::Skipped:
                skipped.insert(r.id);
                break;
            case Booking::Failed:
                HanyoMessageModule::CommandFailed(kRunFailed, failure);
                return;
            }
        }
        const auto after = loadRows(&failure);
        if (!after) {
            HanyoMessageModule::CommandFailed(kRunFailed, failure);
            return;
        }
        bool more = false;
        DateModule::HeldHolidayFailure quiet;
        for (const TeikiRow &r : *after)
            more = more || (!skipped.contains(r.id) && isDue(r, now));
        if (!more)
            break;
    }
    if (!run.release()) {
        HanyoMessageModule::CommandFailed(kRunFailed, run.error());
        return;
    }

    const DateValue now;
    const QString label = QStringLiteral("毎月の記帳（") +
                          DateModule::TomekariShortDate(now, QStringLiteral("/"), true) + QStringLiteral(" ") +
                          DateModule::tomekariJihunbyo(now, QStringLiteral(":")).left(5) + QStringLiteral(" 実行分）");
    // The bookings are kept by now: a list that cannot be read must not
    // leave the user thinking nothing was booked. The listing's own boxes are
    // held, so that the one box says what was kept, with the listing's
    // reason.
    if (PostingHooks::ShowRegularBatch) {
        QString reason;
        bool shown = false;
        {
            HanyoMessageModule::HeldMessages held;
            shown = PostingHooks::ShowRegularBatch(stamp, label);
            if (shown)
                held.release();
            else
                reason = held.firstText();
        }
        if (!shown && firstDate)
            HanyoMessageModule::MsgHanyoBox(keptMessage(count, *firstDate, *lastDate), QString(), reason);
    }
}

bool TomekariApp::OfferRegular(QString *leftToWriter)
{
    QString unread;
    QString rulesUnread;
    const std::optional<DueScan> scan = [&] {
        DateModule::HeldHolidayFailure holidays;
        const std::optional<DueScan> found = scanDue(&unread);
        rulesUnread = holidays.reason();
        return found;
    }();
    if (!scan) {
        HanyoMessageModule::CommandFailed(kCheckFailed, unread);
        return false;
    }
    // Said once, before the question, with the rules' reason: the run below
    // leaves these rows as they are.
    if (scan->waiting > 0)
        PostingDb::box(waitingMessage(scan->waiting) + QChar(10) + rulesUnread);
    if (!scan->due)
        return false;
    // A book another running copy writes is posted by that copy: said once.
    if (BookWriterLock::HeldElsewhere()) {
        const QString left = QStringLiteral("毎月の記帳で、記帳日の到来したものがありますが、記帳しませんでした。");
        if (leftToWriter)
            *leftToWriter = left;
        else
            PostingDb::box(left + QChar(13) + BookWriterLock::RefusedWords() + QStringLiteral("。"));
        return false;
    }
    const qint64 answer = HanyoMessageModule::MsgHanyoBox(
        2, QStringLiteral("毎月の記帳で、記帳日の到来したものがあります。予定どおり記帳しますか。"),
        QStringLiteral("「今は実行しない」を選択すると、次回起動時に再度このメッセージを表示します。"), QString(),
        QStringLiteral("実行"), QStringLiteral("今は実行しない"), QString());
    if (answer != 1)
        return false;
    // The posting may take a while; the question above is answered without it.
    Platform::WaitCursor wait;
    DoRegular(0, QStringLiteral("毎月の記帳（") + PostingDb::nowStamp() + QStringLiteral("）"));
    return true;
}
