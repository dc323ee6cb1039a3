#pragma once
// Counts of the shown accounts, which size the main window's balance panes.
#include <QtGlobal>

namespace BankModule {

// Number of asset accounts that are not hidden (Sakujo other than 1) in the
// open book. When the count cannot be read the failure is reported (once
// until a count is read again) and the last count read is returned with *ok
// false, so that the layout keeps the counts it had; with no book open the
// same, without a report.
qint64 GetHyojiNumOfBanks(bool *ok = nullptr);
// The same for the liability accounts.
qint64 GetHyojiNumOfDebts(bool *ok = nullptr);

} // namespace BankModule
