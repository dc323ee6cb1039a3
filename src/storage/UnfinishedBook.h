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

// The file beside the mark that keeps the making's record, and its path
// for the book whose file name is fileName.
QString MakingRecordName();
QString MakingRecordPath(const QString &fileName);

// What a mark keeps: the name the user gave the book, and the texts of the
// settings its making wrote into the book, by key, as that making computed
// them (the backup folder it carried from the book open before, its
// appearance's colours, its build's version stamp). The mark holds the name
// alone, as every build reads it; the record lies beside it, in a file of
// its own. A mark of a build that kept no record of its making holds the
// name alone with nothing beside it.
struct UnfinishedMark {
    QString name;
    std::optional<QHash<QString, QString>> making;
};
// The mark's bytes as a build that kept the record in the mark itself wrote
// them: the name, then a NUL (which no name or setting holds) and the
// texts. Still read (ReadUnfinishedMark), so that a book that build marked
// is judged by its record; this build writes the name alone
// (NewBook::MarkUnfinished) and the record beside it (RecordMaking).
QByteArray UnfinishedMarkBytes(const QString &name, const QHash<QString, QString> *making);
// Reads the book's mark, and the record beside it, else the one after a NUL
// in the mark; none, with the reason, where either could not be read whole.
// A record that is not of the form written here is no record.
std::optional<UnfinishedMark> ReadUnfinishedMark(const QString &fileName, QString *reason);
// Keeps the making's texts beside the mark of a book still marked, the mark
// as it is, before the making writes them into the book: written beside
// the record's place and moved there in one step, then made lasting, so
// that a book holding them never carries a mark without them. Nothing to
// do for a book not marked. False, nothing recorded, with the reason.
bool RecordMaking(const QString &fileName, const QHash<QString, QString> &making, QString *reason);

} // namespace operationDB
