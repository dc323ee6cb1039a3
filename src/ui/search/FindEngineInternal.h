#pragma once
// Steps the search run shares with the diary search and the per-item list.
#include <QList>
#include <QString>

#include "core/FindRows.h"

class QWidget;
namespace Kit {
class ListBox;
}

namespace FindModule::Internal {

// The summary lines two to a row, each behind a full-width space.
void fillHeader(Kit::ListBox *lb, const QString &joken);
// Closes the open window with this title unless it is keep.
void closeOtherWithTitle(const QString &title, QWidget *keep);
// Shows a failed search: the words that say what did not happen, the
// database's reason on the line below them.
void reportFailure(const QString &what, const QString &error = QString());
// Shows that a list was not shown because one of its names could not be
// read (failure: the look-up's reason).
void reportNamesFailure(const QString &failure);
// The per-item branch: WinKamoTuki (or a new window) titled title, its list
// laid out anew and the hits appended. False, said once and no window
// touched, when a name of the rows cannot be read.
bool detailRun(const QString &title, const QList<FindRows::Hit> &hits);

} // namespace FindModule::Internal
