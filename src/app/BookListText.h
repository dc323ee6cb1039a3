#pragma once
// Cells shared by the book chooser and the book management window.
#include <QString>

namespace BookListText {

// The date of a 14-digit stamp in the system's short date form; the stamp
// is read even when malformed (it then names the undetermined date).
QString shortDate(const QString &stamp);
// The same, or "-" for an empty stamp (a book never opened).
QString shortDateOrDash(const QString &stamp);

} // namespace BookListText
