#pragma once
// The queries the monthly and yearly reports share: the shown income or
// expense items in their order, and the per item sums of a date range.
#include <QList>
#include <QString>
#include <QtGlobal>

class QSqlQuery;
class DateValue;

namespace ReportItems {

struct Item {
    qint64 id;
    QString name;
    qint64 standard; // the item's standard budget; 0 unless asked for
};

// The words that say which page could not be shown, for the failures said
// while one is read (「月間集計を表示できませんでした。」): while a Page
// lives, FailedText leads with its words; empty words give the reason alone
// (for a command that says the failure in words of its own).
class Page {
public:
    explicit Page(const QString &notShown);
    ~Page();
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

private:
    QString outer_;
};
// What was not shown, then the database's reason on a line of its own.
QString FailedText(const QString &reason);
// Whether a page whose build failed with the message said (empty when none
// was kept) could not be read: a damaged or unreadable book, not a total
// beyond the range, whose page is shown and whose graphs say it again.
bool Unread(const QString &said);

// Says that q failed, in the OK box with the database's text (a sum beyond
// the 64-bit range: the one box of totals that failed), and keeps the message
// in *said when given: the graphs of a page built without its sums say it
// again.
void sayFailed(const QSqlQuery &q, QString *said = nullptr);
// Asked after a loop over q's rows: true when the rows ended; false when the
// read broke off (a sum beyond the range met at a later group, a damaged
// page), said once by operationDB::ReadToEnd and kept in *said as sayFailed
// keeps its message, so that the graphs of the page say it again.
bool readToEnd(const QSqlQuery &q, QString *said = nullptr);

// The net worth at the end of the day before (App.GetAllZandaka over the
// shown accounts). A sum that could not be formed says so in the page's
// words (FailedText) with the reason the sum met, and makes summed false.
qint64 balanceBefore(const DateValue &before, bool &summed);

// Appends the items of table (Syueki or Hiyo, ID column idColumn) that are
// not deleted, in Junban order; budget reads their standard budgets too.
// False when the query fails or its read breaks off (said, and kept in
// *said; items unchanged).
bool shownItems(const QString &table, const QString &idColumn, bool budget, QList<Item> &items,
                QString *said = nullptr);

// Prepares q for the debit and the credit sums per (class, item) of the
// income and expense classes over a range of dates; one prepared query
// serves many ranges. Each failure below is said and kept in *said.
bool prepareItemSums(QSqlQuery &q, QString *said = nullptr);
// Runs a query prepared by prepareItemSums over first to last (yyyymmdd);
// its rows are class, item ID, side (0 debit, 1 credit) and the side's sum,
// to be read with signedSum.
bool runItemSums(QSqlQuery &q, qint64 first, qint64 last, QString *said = nullptr);
// A row's sum as a movement of debit minus credit: the debit sum, or the
// credit sum negated, with the side in column sideColumn and the sum after
// it. The sum is read with TomekariApp::KingakuOfSql and negated here, never
// in SQL, whose arithmetic turns a result beyond 64 bits into an inexact
// real: KeisanHuno (said) when it cannot be read.
qint64 signedSum(const QSqlQuery &q, int sideColumn);

} // namespace ReportItems
