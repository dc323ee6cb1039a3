#pragma once
// Globals of the accounts' module that the book's settings hold.
#include <QString>
#include <QtGlobal>

namespace BankModule {

extern qint64 SelBank;      // account preselected in the entry window
extern QString NameOfSaihu; // name of the wallet account

} // namespace BankModule
