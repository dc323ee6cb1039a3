#pragma once
// Counts of the shown accounts, which size the main window's balance panes.
#include <QtGlobal>

namespace BankModule {

// Number of asset accounts that are not hidden (Sakujo other than 1) in the
// open book; 0 when the book cannot be read.
qint64 GetHyojiNumOfBanks();
// The same for the liability accounts.
qint64 GetHyojiNumOfDebts();

} // namespace BankModule
