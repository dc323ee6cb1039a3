#pragma once
// Where a transaction goes on the day page, and the sort keys its row
// carries.
#include <QString>
#include <QtGlobal>

namespace DayPageRows {

// Columns of the hidden day list.
inline constexpr int kBrauzColumns = 14;

enum class Kind { None, Transfer, IncomeExpense };
enum class Side { Debit, Credit };

struct Plan {
    Kind kind = Kind::None;
    // Which side holds the income or expense item; the other side holds the
    // asset or liability account.
    Side itemSide = Side::Debit;
    // Income (amount in the income column) or expense.
    bool income = false;
    // Booked with its sides reversed (income on the debit side, expense on
    // the credit side): shown with "-" and counted negatively.
    bool reversed = false;
};

// By the debit and credit classes (1 asset, 2 liability, 3 income,
// 4 expense): accounts on both sides are a transfer; an account against an
// item is an income or expense; anything else is not shown.
Plan plan(qint64 karikataKanjo, qint64 kasikataKanjo);

// The class digit followed by the display order padded to three digits
// ("3" and 7 give "3007"); a missing row (order -1) gives the class digit
// followed by "00" and the digits of -1 read as an unsigned 64-bit number.
QString orderKey(qint64 kanjo, qint64 junban);

// 800000000 plus the amount as the row shows it (minus for reversed rows).
qint64 amountKey(qint64 amount, bool reversed);

} // namespace DayPageRows
