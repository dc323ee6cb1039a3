#pragma once
// The mark a new book's folder carries from before the book is listed until
// it is whole. A marked book is the making's own: nothing else opens it for
// use or lists it again, and a start running alone takes it out, unless it
// finds something the user stored in it (a mark that came back with a copy
// or an older build's book).
#include <QString>

namespace operationDB {

// The mark's file name inside the book's folder.
QString UnfinishedMarkName();
// The mark's path for the book whose file name is fileName.
QString UnfinishedMarkPath(const QString &fileName);
// Whether the book's folder carries the mark (a file, not a link).
bool IsUnfinishedBook(const QString &fileName);

} // namespace operationDB
