// The queries the monthly and yearly reports share (see ReportItems.h).
#include "ui/reports/ReportItems.h"

#include <QSqlQuery>
#include <QVariant>

#include "platform/DateValue.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/main/NavDb.h"

namespace ReportItems {

namespace {
// One text for the whole process, built at the first call; the initial words serve while no Page
// lives.
QString &pageWords()
{
    static QString words = QStringLiteral("集計を表示できませんでした。");
    return words;
}
} // namespace

// The words in force are saved before they are replaced, and the destructor puts them back. Pages
// therefore nest, but must end in the reverse order of their creation, as local variables do;
// otherwise stale words would return.
Page::Page(const QString &notShown) : outer_(pageWords())
{
    pageWords() = notShown;
}

Page::~Page()
{
    pageWords() = outer_;
}

QString FailedText(const QString &reason)
{
    // QChar(13) is the separator that balanceBefore cuts at when it takes a reason out of a
    // message.
    return pageWords().isEmpty() ? reason : pageWords() + QChar(13) + reason;
}

bool Unread(const QString &said)
{
    // A search inside the text, not a comparison: FailedText may have put the page's words before
    // the message. An empty text counts as unread.
    return !said.contains(HanyoMessageModule::TotalOutOfRangeMessage());
}

void sayFailed(const QSqlQuery &q, QString *said)
{
    const QString message = FailedText(operationDB::ErrorText(q.lastError()));
    NavDb::box(message);
    if (said)
        *said = message;
}

qint64 balanceBefore(const DateValue &before, bool &summed)
{
    QString reason;
    qint64 balance = 0;
    {
        // The sum says its failure in its own words; the page's box names
        // the page instead, with the same reason.
        HanyoMessageModule::HeldMessages held;
        // Boxes the sum raises are collected in held. The returned balance means something only
        // when summed comes back true, so a caller must test that first.
        balance = App.GetAllZandaka(before, false, &summed);
        if (summed) {
            held.release();
        } else if (!held.held().isEmpty()) {
            const Platform::MessageRecord &m = held.held().first();
            if (!m.explanation.isEmpty())
                reason = m.explanation; // a read that broke off
            else
                reason = m.message.section(QChar(13), 1); // after the sum's own words
            if (reason.isEmpty())
                reason = m.message;
        }
    }
    // Shown only after the block above has ended held, so that this box is not itself collected.
    if (!reason.isEmpty())
        NavDb::box(FailedText(reason));
    return balance;
}

bool readToEnd(const QSqlQuery &q, QString *said)
{
    if (operationDB::ReadToEnd(q))
        return true;
    // Only *said is filled here, no box is opened. A total beyond the range keeps its own reason
    // under the page's words; any other broken read is kept as the general message.
    if (said) {
        const QString reason = operationDB::ErrorText(q.lastError());
        *said = reason == HanyoMessageModule::TotalOutOfRangeMessage() ? FailedText(reason)
                                                                       : HanyoMessageModule::ReadBrokeOffMessage();
    }
    return false;
}

bool shownItems(const QString &table, const QString &idColumn, bool budget, QList<Item> &items, QString *said)
{
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    // IS NOT 1 also keeps rows whose Sakujo is NULL, which <> 1 would drop. Without budget a
    // constant 0 fills the third column, so the column positions stay the same.
    if (!q.exec(QStringLiteral("SELECT %1, Kamoku, %2 FROM %3 WHERE Sakujo IS NOT 1 ORDER BY Junban")
                    .arg(idColumn, budget ? QStringLiteral("Yosan") : QStringLiteral("0"), table))) {
        sayFailed(q, said);
        return false;
    }
    // Rows are gathered apart and appended only after the read has ended properly, so a read that
    // breaks off leaves items as it was.
    QList<Item> read;
    while (q.next())
        read.append({operationDB::IntOf(q.value(0)), q.value(1).toString(),
                     budget ? TomekariApp::KingakuOfSql(q.value(2)) : 0});
    if (!readToEnd(q, said))
        return false;
    items.append(read);
    return true;
}

bool prepareItemSums(QSqlQuery &q, QString *said)
{
    // Set before the statement is prepared and run; the rows can then be walked once with next(),
    // not backwards.
    q.setForwardOnly(true);
    // The "+" before a class column keeps SQLite on the date index: the
    // range is small, while a class covers the whole book.
    const bool ok = q.prepare(
        QStringLiteral("SELECT KarikataKanjo, KarikataKamokuID, 0, SUM(KarikataKingaku) FROM VededData "
                       "WHERE Hiduke >= ? AND Hiduke <= ? AND +KarikataKanjo IN (3, 4) GROUP BY 1, 2 "
                       "UNION ALL SELECT KasikataKanjo, KasikataKamokuID, 1, SUM(KasikataKingaku) "
                       "FROM VededData WHERE Hiduke >= ? AND Hiduke <= ? AND +KasikataKanjo IN (3, 4) GROUP BY 1, 2"));
    // A failed statement is reported here once; the callers stop.
    if (!ok)
        sayFailed(q, said);
    return ok;
}

bool runItemSums(QSqlQuery &q, qint64 first, qint64 last, QString *said)
{
    // The range is bound twice, once for each half of the UNION: placeholders 0 and 1 belong to
    // the debit half, 2 and 3 to the credit half.
    for (int side = 0; side < 2; ++side) {
        q.bindValue(side * 2, first);
        q.bindValue(side * 2 + 1, last);
    }
    if (q.exec())
        return true;
    sayFailed(q, said);
    return false;
}

// For the rows of runItemSums sideColumn is 2. Side 0 with a sum of 500 gives 500, side 1 with 500
// gives -500. An item booked on both sides has two rows, which the caller adds up.
qint64 signedSum(const QSqlQuery &q, int sideColumn)
{
    const qint64 sum = TomekariApp::KingakuOfSql(q.value(sideColumn + 1));
    return operationDB::IntOf(q.value(sideColumn)) == 0 ? sum : TomekariApp::KingakuSa(0, sum);
}

} // namespace ReportItems
