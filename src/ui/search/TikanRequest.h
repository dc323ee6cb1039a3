#pragma once
// The bulk-replace request: what a replace dialog asks the result window to
// write into its hits. The values stay after a run until the next reset, and
// the result lists read them to show which cells were replaced.
#include <QString>
#include <QtGlobal>

namespace FindModule {

// Income and expense hits.
extern bool BoolTikanNaiyo;   // replace the description
extern QString strTikanNaiyo; // the new description (empty deletes it)
extern bool BoolTikanHimoku;  // replace the item
extern qint64 intTikanHimoku; // the new item's ID, -1 none
extern bool BoolTikanSyueki;  // the new item is an income item (else expense)
extern bool BoolTikanKouza;   // replace the account
extern qint64 intTikanKouza;  // the new account's ID, -1 none
extern bool BoolTikanSisan;   // the new account is an asset (else liability)

// Transfer hits.
extern bool BoolTikanSyukkinKouza; // replace the paying (credit) account
extern qint64 intTikanSyukkinID;
extern bool BoolTikanSyukkinSisan;
extern bool BoolTikanNyukinKouza; // replace the receiving (debit) account
extern qint64 intTikanNyukinID;
extern bool BoolTikanNyukinSisan;

// Clears the replace flags, the new description and the IDs; the class
// flags keep their values.
void ResetTikanProperties();

} // namespace FindModule
