#pragma once
// The rules the template window, the recurring entries window and the two
// recurring editors share, kept apart from the widgets: the cells of an income
// or expense row, the day and month texts of a recurring entry, the first
// month to post, the height split of the two lists and the editors' places
// beside the list window.
#include <QDate>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace TeikiRules {

// The visible cells of an income or expense entry with debit class d and
// credit class c: the item's name, the income and the expense amount texts
// and the account's name. A pair recorded the other way round (income on the
// debit side, expense on the credit side) shows its amount negated in its
// item's column; an amount that could not be read (KeisanHuno) reads
// 計算不能 either way. Any other pair leaves every cell empty. A name that
// cannot be read leaves its cell empty and its reason in *failure, as
// kamokuName does.
struct SyusiCells {
    QString item, income, expense, account;
};
SyusiCells syusiCells(qint64 d, qint64 kariID, qint64 c, qint64 kasiID, qint64 amount, QString *failure);
// Whether an entry of the pair of classes is an income or expense entry (3 or
// 4 on either side), else a transfer.
inline bool isSyusi(qint64 d, qint64 c)
{
    return d == 3 || d == 4 || c == 3 || c == 4;
}
// The name of an account or item of class 1 to 4, hidden ones included;
// empty for another class or an unknown ID. A name that cannot be read is
// no empty name: nothing is shown here, the look-up's reason
// goes to *failure (the first of a list's build is kept) and the caller
// lists no row rather than one with the name blank, saying it once.
QString kamokuName(qint64 kanjo, qint64 id, QString *failure);

// "末" for the day text "32", else the text itself; then "(前)" for the rule
// text "1" and "(後)" for "2".
QString dayText(const QString &kessaiBi, const QString &doniti);
// "2024年5月" for "202405".
QString monthText(const QString &yyyymm);

// The first month to post (yyyymm) of an entry on day kessaiBi (1 to 28, or
// 32 for the month's end) with the weekend rule doniti, saved on today: this
// month when the moved posting date of this month is later than today, else
// the next month. Nothing when the shift could not read the holiday rules:
// no month is stored from a day that was taken for a business day unseen.
std::optional<qint64> firstMonth(qint64 kessaiBi, qint64 doniti, const QDate &today);

// The upper list's share of the height: rows of the upper list over all
// rows, kept within 0.35 and 0.65; none of either gives 0.5.
double share(qint64 upper, qint64 lower);

// Tops and heights of two lists sharing a height.
struct Split {
    int top1 = 0, height1 = 0, top2 = 0, height2 = 0;
};
// The recurring entries window of height h with r income/expense rows and t
// transfer rows: 42 above, 36 between, 20 below the lists.
Split teikiSplit(int h, qint64 r, qint64 t);
// The template window with both lists shown: 42 above, 4 between, 20 below.
Split yokuaruSplit(int h, qint64 nS, qint64 nI);

// Where the income and expense editor (w x h) opens beside the list window
// (frame t, its upper list's top listTop inside it) on the main screen s.
QPoint placeSyusiEditor(int w, int h, const QRect &t, int listTop, const QRect &s);
// Where the transfer editor opens beside the list window, whose transfer
// list stands at listPos inside it.
QPoint placeIdouEditor(int w, int h, const QRect &t, const QPoint &listPos, const QRect &s);

// The faults of a recurring entry's save and the message that lists them.
struct Faults {
    bool date = false;
    bool rule = false;
    bool amount = false;
    // Why the amount typed cannot be taken as typed (said in place of the
    // request for digits); empty for an amount that is no number.
    QString amountRefusal;
    // An amount beyond plus or minus TomekariApp::MaxKingaku.
    bool range = false;
    bool account = false;
    qint64 kariID = -1;
    qint64 kasiID = -1;
    qint64 tukaID = -1;
    bool any() const { return date || rule || amount || range || account; }
    // The lines in order, each with a line feed; the transfer editor's message
    // starts with its heading. Date, rule and account faults end with the
    // request to report them.
    QString message(bool transfer) const;
};

} // namespace TeikiRules
