#pragma once
// A disk that fails a write: the file layer of FailingReads.h, wrapped around
// SQLite's own, refuses the Nth write, truncation or sync of one database
// file (the main file and its journal) from now on, once: with a disk I/O
// error, or as a full disk does. The open book by default, or a given file
// (the list of books), or every database file of a folder (and, armed as a
// tree, of the folders in it: a work folder a command makes there).
//
// Header-only, like FailingReads.h.
#include <QSqlDatabase>
#include <QString>
#include <gtest/gtest.h>

#include "storage/operationDB.h"
#include "support/FailingReads.h"

namespace FailingWrites {

using Fault = FailingReads::Detail::WriteFault;

namespace Detail {

inline ::testing::AssertionResult arm(size_t fileKey, size_t folderKey, long long nth, Fault fault, size_t treeKey = 0,
                                      bool fromThenOn = false)
{
    if (!FailingReads::Detail::install())
        return ::testing::AssertionFailure() << "no SQLite file layer to wrap";
    FailingReads::Detail::State &s = FailingReads::Detail::state();
    s.writeFileKey = fileKey;
    s.writeFolderKey = folderKey;
    s.writeTreeKey = treeKey;
    s.writeFault = fault;
    s.writeFailAt = nth;
    s.writeFromThenOn = fromThenOn;
    // A connection opened before the layer was in place writes past it.
    if (!FailingReads::Detail::reopenArmed(true))
        return ::testing::AssertionFailure() << "a connection to the file could not be opened again";
    s.writes = 0;
    s.writesFailed = 0;
    return ::testing::AssertionSuccess();
}

} // namespace Detail

// From now on the nth write or sync of db's file (or its journal) fails.
inline ::testing::AssertionResult Arm(long long nth, Fault fault = Fault::IoError,
                                      QSqlDatabase &db = operationDB::VededDB)
{
    if (db.databaseName().isEmpty())
        return ::testing::AssertionFailure() << "no database to arm";
    return Detail::arm(FailingReads::Detail::keyOf(db.databaseName()), 0, nth, fault);
}

// The same for the file at path, whichever connection opens it.
inline ::testing::AssertionResult ArmFile(const QString &path, long long nth, Fault fault = Fault::IoError)
{
    return Detail::arm(FailingReads::Detail::keyOf(path), 0, nth, fault);
}

// The same for every database file of folder.
inline ::testing::AssertionResult ArmFolder(const QString &folder, long long nth, Fault fault = Fault::IoError)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return ::testing::AssertionFailure() << "no such folder: " << folder.toStdString();
    return Detail::arm(0, qHash(canonical), nth, fault);
}

// The same for every database file of folder and of the folders right in it,
// those made after the arming included; with fromThenOn, every write after
// the nth fails too (a disk that has filled up).
inline ::testing::AssertionResult ArmFolderTree(const QString &folder, long long nth, Fault fault = Fault::IoError,
                                                bool fromThenOn = false)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return ::testing::AssertionFailure() << "no such folder: " << folder.toStdString();
    return Detail::arm(0, 0, nth, fault, qHash(canonical), fromThenOn);
}

inline void Disarm()
{
    FailingReads::Detail::state().writeFailAt = 0;
}

// Writes and syncs of the armed file since Arm, and how many failed.
inline long long Writes()
{
    return FailingReads::Detail::state().writes;
}
inline long long Failed()
{
    return FailingReads::Detail::state().writesFailed;
}

// Disarms at the end of a scope.
struct Guard {
    ~Guard() { Disarm(); }
};

} // namespace FailingWrites
