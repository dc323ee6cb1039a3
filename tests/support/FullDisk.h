#pragma once
// A disk that is full for real: a small memory file system mounted over a
// folder, holding copies of its files and filled to its last byte, so that
// every write that needs a byte more (a journal, a longer file) fails as a
// full disk fails it. Mounting needs the right to mount; where the tests have
// none, ok() is false and the test skips. The open book's connection is
// opened again on the copy; unmounting brings the folder's own files back.
//
// Header-only, like BookFixture.h.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <sys/mount.h>

#include "storage/operationDB.h"

class FullDisk {
public:
    explicit FullDisk(const QString &folder) : folder_(QFileInfo(folder).absoluteFilePath())
    {
        if (!keep_.isValid())
            return;
        // The folder's files, kept aside while the mount hides them.
        const QDir dir(folder_);
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
        for (const QString &n : names)
            if (!QFile::copy(dir.filePath(n), QDir(keep_.path()).filePath(n)))
                return;
        const bool bookHere = QFileInfo(operationDB::VededDB.databaseName()).absolutePath() == folder_;
        if (bookHere)
            operationDB::VededDB.close();
        if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, "size=4m") != 0) {
            if (bookHere)
                operationDB::VededDB.open();
            return;
        }
        mounted_ = true;
        for (const QString &n : names)
            QFile::copy(QDir(keep_.path()).filePath(n), dir.filePath(n));
        // Every byte left taken.
        QFile filler(dir.filePath(QStringLiteral(".filler")));
        if (filler.open(QIODevice::WriteOnly)) {
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            QByteArray one(1, 'f');
            while (filler.write(one) == 1 && filler.flush()) {
            }
            filler.close();
        }
        if (bookHere)
            operationDB::VededDB.open();
        ok_ = true;
    }
    ~FullDisk()
    {
        if (!mounted_)
            return;
        const bool bookHere = QFileInfo(operationDB::VededDB.databaseName()).absolutePath() == folder_;
        if (bookHere)
            operationDB::VededDB.close();
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
        if (bookHere)
            operationDB::VededDB.open();
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    bool ok() const { return ok_; }

private:
    QString folder_;
    QTemporaryDir keep_;
    bool mounted_ = false;
    bool ok_ = false;
};
