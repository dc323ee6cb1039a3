#pragma once
// Counts of the shown accounts, which size the main window's balance panes.
#include <optional>

#include "core/KanjoKamokuModule.h"

namespace BankModule {

// Number of the asset and liability accounts that are not hidden (Sakujo
// other than 1) in the open book, in one read, in number. Found when read;
// Failed with the reason when the read failed; NoRow when no book is open
// (between books, before the first one), with the last count read in number
// (0 before any), so that the layout keeps the counts it had. Says nothing.
KanjoKamokuModule::Lookup LookupHyojiNumOfKouza();

// The count the balance panes are sized by, or nothing when the accounts
// cannot be counted: the layout then keeps what it had, and the failure is
// said once, not again on every resize, until a count is read again.
std::optional<qint64> ShownAccountsForLayout();

} // namespace BankModule
