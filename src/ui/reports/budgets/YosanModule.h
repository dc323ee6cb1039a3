#pragma once
// The monthly budgets of the expense items: an individual amount per item and
// month in the book table Yosan, else the item's standard budget Hiyo.Yosan.
// No Qt Widgets: the reports, the per-item detail and the search use it.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <QtGlobal>

#include "core/KanjoKamokuModule.h"

namespace YosanModule {

// Where the last look-up of a budget took its result from: 1 an individual
// row (for the whole year: at least one month), 0 the standard budget, -1 the
// lookup failed or found no such item.
extern qint64 IntYosanSetteiAri;

// The effective budget of the expense item for (year, month) as a checked
// look-up: Found with the amount in number; month 13 is the accounting year
// named year; KeisanHuno when the year's total cannot be formed or a stored
// budget is no whole number. NoRow (number 0) when there is no such item. A
// budget that cannot be read is Failed and shows nothing: a budget read in
// vain is no budget of 0, and the caller says it as its command's failure.
KanjoKamokuModule::Lookup LookupHiyoYosan(qint64 hiyoID, qint64 year, qint64 month);
// Stores the individual budget: 2 updated, 1 inserted, 0 failure (said, or,
// where failure is given, handed back in it for the command to say).
qint64 SetYosan(qint64 year, qint64 month, qint64 hiyoID, qint64 amount, QString *failure = nullptr);
// Deletes individual budgets; -1 in any argument matches every value.
// The number of rows deleted, or -1 when the delete failed: said, or, where
// failure is given, handed back in it (the database's reason, no box) for
// the command to say.
qint64 DeleteYosan(qint64 year, qint64 month, qint64 hiyoID, QString *failure = nullptr);
// A clear of individual budgets with the list that shows its outcome, as one
// transaction: del deletes (the rows it took, or -1 with the reason in its
// argument), reread reads the list afresh inside the same transaction, so
// that a list that cannot be shown keeps the budgets as they were. A failure
// of either, or of the commit, is said in one box naming the clear, and the
// count is then -1; a clear that found nothing reads no list.
struct Cleared {
    qint64 count = -1;
    QList<QStringList> rows;
};
Cleared ClearYosan(const std::function<qint64(QString *failure)> &del,
                   const std::function<bool(QList<QStringList> &rows)> &reread);
// Re-splits newTotal over the budgeted shown items in proportion to their
// budgets (which add up to oldTotal as the caller shows them): 2 the shares
// add up exactly, 1 the remainder went to the last budgeted item, 0 nothing
// was re-split. Every share is stored in one transaction or none is; a
// budget that cannot be read, or a month whose stored budgets no longer add
// up to oldTotal (changed elsewhere since the caller listed them), is said
// and re-splits nothing; *changedElsewhere (where given) is set for the
// latter, whose box promises the list shown again. A failure leaves the
// month as the caller lists it: its one box is the whole answer.
qint64 SetTukiAnbunYosan(qint64 year, qint64 month, qint64 newTotal, qint64 oldTotal, bool *changedElsewhere = nullptr);

} // namespace YosanModule

namespace YosanModule {

// Lets the user set the budget of one expense item through the amount
// dialog: one month (1 to 12) or, with month 13, a yearly amount split into
// twelve equal months with the remainder in the last. Result: that of
// SetYosan for a month, 1 when all twelve months were stored, 0 otherwise
// (cancelled, refused, failed).
qint64 HensyuYosan(qint64 year, qint64 month, qint64 hiyoID);

// Reads the page showing a budget just stored again (reload): where that read
// fails, one box says that the budget was set (with split, spread over the
// items) and that the page could not be shown; never that nothing was done.
void ShowAgainAfterSet(bool split, const QString &page, const std::function<void()> &reload);

} // namespace YosanModule
