#pragma once
// Books that can no longer be written, as a full disk, a folder turned
// read-only or an immutable file leaves them: the open book's connection
// reopened on a file whose header says it may only be read, and a book whose
// file may grow no further.
//
// Header-only, like BookFixture.h.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "storage/operationDB.h"

namespace UnwritableBook {

// The file header's write version (byte 18) above 2 makes SQLite open the
// file read-only on every connection, whatever the file modes say (the tests
// run as root, whom file modes do not bind). The open book's connection is
// reopened on it.
inline ::testing::AssertionResult MakeReadOnly(QSqlDatabase &db = operationDB::VededDB)
{
    db.close();
    QFile f(db.databaseName());
    if (!f.open(QIODevice::ReadWrite) || !f.seek(18) || f.write("\x03", 1) != 1)
        return ::testing::AssertionFailure() << "cannot patch " << f.fileName().toStdString();
    f.close();
    if (!db.open())
        return ::testing::AssertionFailure() << "reopen: " << db.lastError().text().toStdString();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("CREATE TABLE Probe (x)")))
        return ::testing::AssertionFailure() << "the book still takes writes";
    return ::testing::AssertionSuccess() << q.lastError().text().toStdString();
}

// Undoes MakeReadOnly: the header's write version back at 1, the connection
// reopened.
inline ::testing::AssertionResult MakeWritable(QSqlDatabase &db = operationDB::VededDB)
{
    db.close();
    QFile f(db.databaseName());
    if (!f.open(QIODevice::ReadWrite) || !f.seek(18) || f.write("\x01", 1) != 1)
        return ::testing::AssertionFailure() << "cannot patch " << f.fileName().toStdString();
    f.close();
    if (!db.open())
        return ::testing::AssertionFailure() << "reopen: " << db.lastError().text().toStdString();
    return ::testing::AssertionSuccess();
}

// The book's file may grow by `freePages` pages more, no further: a write
// that needs a page beyond fails as on a full disk ("database or disk is
// full"), after the writes that still fitted.
inline ::testing::AssertionResult MakeFull(qint64 freePages = 0, const QSqlDatabase &db = operationDB::VededDB)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA page_count")) || !q.next())
        return ::testing::AssertionFailure() << "page count: " << q.lastError().text().toStdString();
    const qint64 pages = q.value(0).toLongLong() + freePages;
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)) || !q.next() ||
        q.value(0).toLongLong() != pages)
        return ::testing::AssertionFailure() << "max_page_count: " << q.lastError().text().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace UnwritableBook
