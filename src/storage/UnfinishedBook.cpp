// The mark of a book not yet whole, shared by the new book, the start's tidy,
// the book lists and the list made anew.
#include "storage/UnfinishedBook.h"

#include <QDir>
#include <QFileInfo>

#include "storage/App.h"

namespace operationDB {

QString UnfinishedMarkName()
{
    return QStringLiteral(".new-book-unfinished");
}

QString UnfinishedMarkPath(const QString &fileName)
{
    return QDir(QDir(TomekariApp::GetTomekariFolder()).filePath(fileName)).filePath(UnfinishedMarkName());
}

bool IsUnfinishedBook(const QString &fileName)
{
    const QFileInfo mark(UnfinishedMarkPath(fileName));
    return mark.isFile() && !mark.isSymLink();
}

} // namespace operationDB
