#include "ui/main/NavCommands.h"

#include "ui/common/ShownAfterDone.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "core/KanjoKamokuModule.h"
#include "core/ListedEntries.h"
#include "core/PostingDb.h"
#include "core/SiharaiModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/RowAsRead.h"
#include "ui/main/DayPageRows.h"
#include "ui/entry/YokuaruWindow.h"
#include "ui/main/NavDb.h"

namespace NavCommands {

namespace {

QString dbError(const QSqlQuery &q)
{
    return operationDB::ErrorText(q.lastError());
}

} // namespace

bool DeleteEntries(const QList<qint64> &ids, QString *reason, int *gone)
{
    if (gone)
        *gone = 0;
    const auto failed = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    QList<qint64> entries;
    for (qint64 id : ids)
        if (id > 0)
            entries.append(id);
    if (entries.isEmpty())
        return true;
    if (!NavDb::bookConnected())
        return failed(NavDb::connectionReason());
    QSqlDatabase &db = operationDB::VededDB;
    // Every row of the command goes in one transaction: a statement that
    // fails takes the rows deleted before it back with it.
    PostingDb::Savepoint tx;
    if (!tx.ok())
        return failed(tx.error());
    bool paymentsGone = false;
    for (qint64 id : entries) {
        // Only the entry the page listed under the id leaves the book: one
        // that another copy deleted, or that another copy's new entry
        // replaced under the same id, is gone elsewhere, and the other copy's
        // entry and its payment rows stay as they are.
        const RowAsRead::Result entry = RowAsRead::Delete(
            db, QStringLiteral("VededData"), QStringLiteral("VededDataID"), id, ListedEntries::AsListed(id));
        if (entry.failed())
            return failed(operationDB::ErrorText(entry.error));
        if (!entry.done()) {
            if (gone)
                ++*gone;
            continue;
        }
        // A statement that cannot be prepared (its read of the schema failed)
        // gives the database's reason, never the driver's complaint about
        // the parameter it could not bind.
        QSqlQuery payments(db);
        if (!payments.prepare(QStringLiteral("DELETE FROM SiharaiMisai WHERE VededDataID = ?")))
            return failed(dbError(payments));
        payments.addBindValue(id);
        if (!payments.exec())
            return failed(dbError(payments));
        paymentsGone = paymentsGone || payments.numRowsAffected() > 0;
    }
    if (!tx.release()) {
        if (gone)
            *gone = 0;
        return failed(tx.error());
    }
    if (paymentsGone)
        SiharaiModule::BoolSiharaiSyuseiAri = true;
    return true;
}

bool DoDelete(qint64 vededDataID)
{
    QString reason;
    int gone = 0;
    if (!DeleteEntries({vededDataID}, &reason, &gone)) {
        HanyoMessageModule::CommandFailed(NavDb::withReason(QStringLiteral("削除できませんでした。"), reason));
        return false;
    }
    if (gone == 0)
        return true;
    // Deleted by another copy of the program since it was listed: this
    // command deleted nothing, which is said, never as done.
    NavDb::box(GoneElsewhereWords(gone, 1, QStringLiteral("削除しました。"), QStringLiteral("削除しませんでした。")));
    return false;
}

LineStatus readEntryLine(const QString &line, EntryLine &out)
{
    const QStringList f = line.split(u'\t');
    if (f.size() != 7)
        return LineStatus::NotEntry;
    out = EntryLine();
    out.kariKanjo = KanjoKamokuModule::GetKanjoID(f[0]);
    out.kasiKanjo = KanjoKamokuModule::GetKanjoID(f[3]);
    out.kariKingaku = TomekariApp::ValInt(f[2]);
    out.kasiKingaku = TomekariApp::ValInt(f[5]);
    out.naiyo = f[6];
    if (!TomekariApp::KingakuHaniNai(out.kariKingaku) || !TomekariApp::KingakuHaniNai(out.kasiKingaku))
        return LineStatus::OutOfRange;
    if (out.kariKanjo == 0 || out.kasiKanjo == 0)
        return LineStatus::Unbookable;
    if (out.kariKingaku != out.kasiKingaku)
        return LineStatus::Unbookable;
    if (DayPageRows::plan(out.kariKanjo, out.kasiKanjo).kind == DayPageRows::Kind::None)
        return LineStatus::Unbookable;
    // A name whose look-up failed is no unknown name: the line is neither
    // booked nor counted as one that names no account.
    const KanjoKamokuModule::Lookup kari = KanjoKamokuModule::LookupKamokuID(out.kariKanjo, f[1], true);
    const KanjoKamokuModule::Lookup kasi =
        kari.failed() ? kari : KanjoKamokuModule::LookupKamokuID(out.kasiKanjo, f[4], true);
    if (kasi.failed()) {
        out.failure = kasi.failureText();
        return LineStatus::Failed;
    }
    if (!kari.found() || !kasi.found())
        return LineStatus::Unbookable;
    out.kariKamokuID = kari.number;
    out.kasiKamokuID = kasi.number;
    return LineStatus::Ok;
}

bool roundTrips(const QString &line)
{
    if (line.contains(u'\r'))
        return false;
    const QStringList f = line.split(u'\t');
    return f.size() == 7 && !f[1].isEmpty() && !f[4].isEmpty();
}

QString GoneElsewhereWords(int gone, int listed, const QString &done, const QString &notDone)
{
    return Common::LeftElsewhereWords(gone, listed, done, notDone,
                                      HanyoMessageModule::ElsewhereWords() +
                                          QStringLiteral("すでに削除されていました。"));
}

QString copyText(const QList<qint64> &ids, QList<qint64> *copied, QList<qint64> *skipped, QList<qint64> *gone)
{
    // A copy that stops copies, cuts and reports nothing.
    const auto nothing = [&] {
        for (QList<qint64> *l : {copied, skipped, gone})
            if (l)
                l->clear();
        return QString();
    };
    QString text;
    for (qint64 id : ids) {
        // Another copy's entry that took the id of a listed row is no line
        // of this copy's: the listed entry is gone elsewhere.
        if (id > 0 && !ListedEntries::AsListed(id).isEmpty() && NavDb::bookConnected()) {
            const RowAsRead::Result listed = ListedEntries::Check(operationDB::VededDB, id);
            if (listed.failed()) {
                NavDb::box(QStringLiteral("コピーできませんでした。") + operationDB::ErrorText(listed.error));
                return nothing();
            }
            if (listed.goneOrChanged()) {
                if (gone)
                    gone->append(id);
                continue;
            }
        }
        bool unreadable = false;
        const QString line = App.DoCopyIOLB(id, &unreadable);
        if (unreadable) {
            // An entry whose amount cannot be copied as itself (said once)
            // stops the copy: nothing is copied, cut or reported as skipped.
            return nothing();
        }
        // A row deleted elsewhere since the page listed it leaves no line.
        if (id > 0 && line.isEmpty()) {
            if (gone)
                gone->append(id);
            continue;
        }
        text += line + u'\r';
        if (id <= 0)
            continue;
        if (roundTrips(line)) {
            if (copied)
                copied->append(id);
        } else if (skipped) {
            skipped->append(id);
        }
    }
    return text;
}

PasteResult pasteText(const QString &text, const DateValue &date, const std::function<void()> &afterBooked)
{
    PasteResult result;
    QList<EntryLine> entries;
    for (const QString &line : text.split(u'\r')) {
        EntryLine e;
        switch (readEntryLine(line, e)) {
        case LineStatus::NotEntry:
            continue;
        case LineStatus::Unbookable:
            ++result.unbookable;
            continue;
        case LineStatus::OutOfRange:
            ++result.outOfRange;
            continue;
        case LineStatus::Failed:
            // Part of a paste is no paste: nothing is booked.
            return PasteResult{0, 0, 0, e.failure, false};
        case LineStatus::Ok:
            entries.append(e);
            break;
        }
    }
    if (entries.isEmpty())
        return result;
    if (!NavDb::bookConnected())
        return PasteResult{0, 0, 0, operationDB::ErrorText(operationDB::VededDB.lastError()), false};
    PostingDb::Savepoint tx;
    if (!tx.ok())
        return PasteResult{0, 0, 0, tx.error(), false};
    for (const EntryLine &e : entries) {
        // The insert hands its failure over, for the paste's one box; the
        // guard takes the lines before it back out.
        QString reason;
        if (!App.NyuryokuVededData(date, e.kariKanjo, e.kariKamokuID, e.kariKingaku, e.kasiKanjo, e.kasiKamokuID,
                                   e.kasiKingaku, e.naiyo, 0, QString(), QString(), &reason))
            return PasteResult{0, 0, 0, reason, reason.isEmpty()};
    }
    if (!tx.release())
        return PasteResult{0, 0, 0, tx.error(), false};
    result.booked = int(entries.size());
    if (afterBooked)
        afterBooked();
    return result;
}

void sayPaste(const PasteResult &r, const QString &pageFailure)
{
    if (r.failed()) {
        if (!r.failureSaid)
            HanyoMessageModule::CommandFailed(QStringLiteral("貼り付けできませんでした。"), r.failure);
        return;
    }
    const QString unbookable =
        r.unbookable > 0
            ? QString::number(r.unbookable) + QStringLiteral("行は記帳できないため貼り付けませんでした（借方と貸方の金"
                                                             "額が違う、科目の組み合わせが記帳できない、"
                                                             "または科目が見つからない行）。")
            : QString();
    const QString outOfRange = r.outOfRange > 0
                                   ? QString::number(r.outOfRange) +
                                         QStringLiteral("行は金額が範囲を超えているため貼り付けませんでした。") +
                                         QChar(10) + App.KingakuHanigaiMessage()
                                   : QString();
    if (r.booked > 0 && !pageFailure.isEmpty()) {
        // The lines are in the book: the box says so first, then that the
        // page could not be shown, with the lines refused in the same box.
        QString message =
            QString::number(r.booked) + QStringLiteral("行を貼り付けましたが、ページを表示できませんでした。");
        for (const QString &part : {unbookable, outOfRange})
            if (!part.isEmpty())
                message += QChar(10) + part;
        HanyoMessageModule::CommandFailed(message, pageFailure);
        return;
    }
    if (!unbookable.isEmpty())
        NavDb::box(unbookable);
    if (!outOfRange.isEmpty())
        NavDb::box(outOfRange);
}

qint64 registerTemplates(const QList<qint64> &ids)
{
    // Registering is one command: every entry is read before the first
    // template is stored, and the templates are stored in one transaction,
    // all or none, a failure said once as the command's.
    const auto failed = [](const QString &reason) {
        HanyoMessageModule::CommandFailed(QStringLiteral("いつもの記帳に登録できませんでした。"),
                                          reason.isEmpty() ? QString() : reason);
        return qint64(0);
    };
    if (!NavDb::bookConnected())
        return failed(operationDB::ErrorText(operationDB::VededDB.lastError()));
    struct Entry {
        qint64 v[6];
        QString naiyo;
    };
    QList<Entry> entries;
    for (qint64 id : ids) {
        QSqlQuery q(operationDB::VededDB);
        // A statement that cannot be prepared says the database's reason, not
        // the driver's complaint about the value it could not bind.
        const bool prepared =
            q.prepare(QStringLiteral("SELECT KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                                     "KasikataKamokuID, KasikataKingaku, Naiyo FROM VededData WHERE VededDataID = ?"));
        q.addBindValue(id);
        if (!prepared || !q.exec())
            return failed(dbError(q));
        if (!q.next()) {
            // An entry that is gone makes no template; a read that failed
            // is no entry that is gone.
            if (q.lastError().isValid())
                return failed(dbError(q));
            continue;
        }
        Entry e;
        for (int c = 0; c < 6; ++c)
            e.v[c] =
                (c == 2 || c == 5) ? TomekariApp::KingakuOfSql(q.value(c)) : TomekariApp::ValInt(q.value(c).toString());
        e.naiyo = q.value(6).toString();
        q.finish();
        // An amount stored as no whole number reads 計算不能 (said by its
        // read) and makes no template.
        if (TomekariApp::IsKeisanHuno(e.v[2]) || TomekariApp::IsKeisanHuno(e.v[5]))
            continue;
        entries.append(e);
    }
    if (entries.isEmpty())
        return 0;
    PostingDb::Savepoint tx;
    if (!tx.ok())
        return failed(tx.error());
    for (const Entry &e : entries) {
        QString error;
        if (!YokuaruWindow::TourokuYokuaru(e.v[0], e.v[1], e.v[2], e.v[3], e.v[4], e.v[5], e.naiyo, 0, &error))
            return failed(error); // the guard takes the templates before it back out
    }
    if (!tx.release())
        return failed(tx.error());
    return entries.size();
}

} // namespace NavCommands
