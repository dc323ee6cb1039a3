#pragma once
// A list of the book's rows shown anew once the book changed under it (this
// copy's own switch of the sub-unit mode, another copy's write): read again,
// with the rows the user had selected selected again where still listed.
#include <QObject>
#include <functional>
#include <initializer_list>

namespace Kit {
class ListBox;
} // namespace Kit

namespace ListedAnew {

// Reads the lists again by `reload` (column 0 the row's id), the rows
// selected before selected again where still listed; but where `asShown`,
// only a row that shows as it showed (a row another copy changed is no row
// the user chose). False where reload was.
bool Relist(std::initializer_list<Kit::ListBox *> lists, const std::function<bool()> &reload, bool asShown);

// Relists at every change of the book told while window lives: relist(true)
// where another connection wrote it (the rows as shown kept selected),
// relist(false) after this copy's own switch of the sub-unit mode.
void Follow(QObject *window, std::function<void(bool asShown)> relist);

} // namespace ListedAnew
