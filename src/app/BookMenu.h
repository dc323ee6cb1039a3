#pragma once
// The book items of the File menu's submenu "家計簿の切替": one item per shown
// book, by display name in the books' order, ahead of the separator and
// "家計簿一覧…". Item 0 always exists ("---" until the first rebuild).
#include <QStringList>

namespace BookMenu {

// Captions of the book items by index, exactly the books' display names.
extern QStringList MSelectedKakeibo;

// The caption of item i, or the empty text when there is no such item.
QString caption(qsizetype i);

// Whether the open book's own item opens it again: it was opened read-only
// because another running copy held it (or its lock could not be looked
// at), or because its file could not be written then, and it still stands
// at its path. Read afresh, the copy may then write it.
bool OpensAgain();

// The book items' state before the menu opens: every other shown book may be
// chosen; the open book's is ticked, and may be chosen only where choosing
// it opens it again (OpensAgain).
void EnableItems();

} // namespace BookMenu
