#pragma once
// Which entry each row of the day page is: its id and the stamp it was booked
// with, as the page read them. An id is the table's rowid, which SQLite gives
// again once its row is deleted, so a row's commands (delete, cut, copy, the
// form a double click opens) act only on the entry under that id that was
// booked when this copy listed it; another copy's new entry that took the id
// is an entry gone elsewhere.
#include <QSqlDatabase>
#include <QVariant>
#include <QtGlobal>

#include "storage/RowAsRead.h"

namespace ListedEntries {

// The page is read anew: the entries it listed before name nothing.
void Clear();
// The page lists entry id, booked at tuikaNitiji (NULL where the row holds none).
void Note(qint64 id, const QVariant &tuikaNitiji);
// The entry as listed, to match the row with (RowAsRead): its booking stamp.
// An id the page does not list gives no values (the row is taken by its id).
RowAsRead::Values AsListed(qint64 id);
// Whether the row under id is still the entry the page listed: Done where it
// is (or the page does not list id and the row is there), GoneOrChanged
// where no such entry is there.
RowAsRead::Result Check(const QSqlDatabase &db, qint64 id);

} // namespace ListedEntries
