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

} // namespace BookMenu
