#pragma once
// A disk that is full for real: a small memory file system mounted over a
// folder, holding copies of its files and filled to its last byte, so that
// every write that needs a byte more (a journal, a longer file) fails as a
// full disk fails it; or, with Entries, with bytes left but no file entry,
// so that no new file (a journal) can be made there. Mounting needs the right to mount; where the tests have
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
    enum class Taken { Bytes, Entries };
    explicit FullDisk(const QString &folder, Taken taken = Taken::Bytes) : folder_(QFileInfo(folder).absoluteFilePath())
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
        // A few entries more than the files take, used up below.
        const QByteArray options = taken == Taken::Bytes
                                       ? QByteArray("size=4m")
                                       : "size=4m,nr_inodes=" + QByteArray::number(qsizetype(names.size()) + 8);
        if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, options.constData()) != 0) {
            if (bookHere)
                operationDB::VededDB.open();
            return;
        }
        mounted_ = true;
        for (const QString &n : names)
            QFile::copy(QDir(keep_.path()).filePath(n), dir.filePath(n));
        int entries = 0;
        while (taken == Taken::Entries && entries < 1000 &&
               QFile(dir.filePath(QStringLiteral(".entry-%1").arg(entries))).open(QIODevice::WriteOnly))
            ++entries;
        // Every byte left taken.
        QFile filler(dir.filePath(QStringLiteral(".filler")));
        if (taken == Taken::Bytes && filler.open(QIODevice::WriteOnly)) {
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
        // A file system that did not take the limit on entries is no full
        // disk.
        ok_ = entries < 1000;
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
