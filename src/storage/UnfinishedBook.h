#pragma once
// The mark a new book's folder carries from before the book is listed until
// it is whole. A marked book is the making's own: nothing else opens it for
// use or lists it again, and a start running alone takes it out, unless it
// finds something the user stored in it (a mark that came back with a copy
// or an older build's book).
#include <QHash>
#include <QString>
#include <optional>

namespace operationDB {

// The mark's file name inside the book's folder.
QString UnfinishedMarkName();
// The mark's path for the book whose file name is fileName.
QString UnfinishedMarkPath(const QString &fileName);
// Whether the book's folder carries the mark (a file, not a link).
bool IsUnfinishedBook(const QString &fileName);

// What a mark keeps: the name the user gave the book, and the texts of the
// settings its making wrote into the book, by key, as that making computed
// them (the backup folder it carried from the book open before, its
// appearance's colours, its build's version stamp). A mark of a build that
// kept no record of its making holds the name alone.
struct UnfinishedMark {
    QString name;
    std::optional<QHash<QString, QString>> making;
};
// The mark's bytes for name and, where given, the making's texts: the name
// first, as a mark holding the name alone keeps it, then a NUL (which no
// name or setting holds) and the texts.
QByteArray UnfinishedMarkBytes(const QString &name, const QHash<QString, QString> *making);
// Reads the book's mark; none, with the reason, where it could not be read
// whole. A mark whose record is not of the form written here keeps no
// record.
std::optional<UnfinishedMark> ReadUnfinishedMark(const QString &fileName, QString *reason);
// Puts the making's texts into the mark of a book still marked, its name
// kept, before the making writes them into the book: written beside the
// mark and moved over it in one step, then made lasting, so that a book
// holding them never carries a mark without them. Nothing to do for a book
// not marked. False, the mark as it was, with the reason.
bool RecordMaking(const QString &fileName, const QHash<QString, QString> &making, QString *reason);

} // namespace operationDB
