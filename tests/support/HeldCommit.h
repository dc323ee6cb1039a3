#pragma once
// A commit held off: another program reads the book (its read transaction
// open, so the file cannot be taken for a write) while a command runs, as a
// backup tool, a file indexer or a second copy of the program does. The
// command's commit, or any write that needs the file to itself, then fails
// with "database is locked" once the busy timeout (lowered here to a few
// milliseconds) has passed. The command must keep nothing, say one box, and
// leave the connection out of its transaction, so that the same command run
// again once the reader is gone is stored and still there after the book is
// closed and opened again.
//
// The same command is swept with each of its writes and syncs failing in
// turn (FailingWrites.h), as a disk I/O error and as a full disk, the whole
// data folder put back before each run; each run is held to the same.
//
// Header-only, like ReadSweep.h.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <limits>

#include "platform/Folders.h"
#include "platform/Messages.h"
#include "storage/operationDB.h"
#include "support/FailingWrites.h"
#include "support/ReadSweep.h"
#include "support/ShownBoxes.h"

namespace HeldCommit {

// Another connection's read of a database file, held from construction to
// destruction (or release()).
class Reader {
public:
    explicit Reader(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open())
            return;
        QSqlQuery q(db);
        // The read keeps its lock on the file until the transaction ends.
        holding_ =
            q.exec(QStringLiteral("BEGIN")) && QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    ~Reader() { release(); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    bool holding() const { return holding_; }
    void release()
    {
        if (!QSqlDatabase::contains(name()))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            if (db.isOpen()) {
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name());
        holding_ = false;
    }

private:
    static QString name() { return QStringLiteral("held_commit_reader"); }
    bool holding_ = false;
};

// A short busy timeout on every connection of the program while it lives:
// the program's writer gives up after `ms` instead of seconds.
class ShortWait {
public:
    explicit ShortWait(int ms = 30) : old_(operationDB::BusyTimeoutMs)
    {
        operationDB::BusyTimeoutMs = ms;
        for (QSqlDatabase *db : {&operationDB::VededDB, &operationDB::AppDB}) {
            if (!db->isValid())
                continue;
            options_ << db->connectOptions();
            db->setConnectOptions(operationDB::BusyTimeoutOption());
            if (db->isOpen())
                QSqlQuery(*db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
        }
    }
    ~ShortWait()
    {
        operationDB::BusyTimeoutMs = old_;
        int i = 0;
        for (QSqlDatabase *db : {&operationDB::VededDB, &operationDB::AppDB}) {
            if (!db->isValid())
                continue;
            db->setConnectOptions(options_.value(i++));
            if (db->isOpen())
                QSqlQuery(*db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(old_));
        }
    }

private:
    int old_;
    QStringList options_;
};

// Whether a connection of the program was left inside a transaction.
inline QString openTransactions()
{
    QStringList open;
    if (operationDB::InTransaction(operationDB::VededDB))
        open << QStringLiteral("the book");
    if (operationDB::InTransaction(operationDB::AppDB))
        open << QStringLiteral("the application database");
    return open.join(QStringLiteral(", "));
}

struct Summary {
    QString intactResult;
    QStringList heldBoxes;      // the boxes of the held run
    long long writes = 0;       // writes and syncs of the intact run
    QList<long long> failingAt; // the N's of the write sweep
};

namespace Detail {

// The bytes of every file of the data folder, put back whole: files a run
// made (a journal left behind, a copy) are removed, the others rewritten.
// The program's connections are closed around it and the book opened again.
class DataFolder {
public:
    DataFolder() : root_(Platform::applicationDataFolder())
    {
        closed([&] {
            QDirIterator it(root_, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly)) {
                    ok_ = false;
                    continue;
                }
                files_.insert(QDir(root_).relativeFilePath(path), f.readAll());
            }
            QDirIterator dirs(root_, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (dirs.hasNext())
                folders_ << QDir(root_).relativeFilePath(dirs.next());
            return true;
        });
    }
    bool ok() const { return ok_; }

    bool putBack()
    {
        return closed([&] {
            QStringList made;
            QDirIterator it(root_, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString relative = QDir(root_).relativeFilePath(it.next());
                if (!files_.contains(relative))
                    made << relative;
            }
            for (const QString &relative : made)
                if (!QFile::remove(QDir(root_).filePath(relative)))
                    return false;
            for (const QString &folder : folders_)
                if (!QDir().mkpath(QDir(root_).filePath(folder)))
                    return false;
            for (auto i = files_.cbegin(); i != files_.cend(); ++i) {
                QFile f(QDir(root_).filePath(i.key()));
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(i.value()) != i.value().size())
                    return false;
            }
            return true;
        });
    }

private:
    template <typename F> bool closed(F f)
    {
        QSqlDatabase &book = operationDB::VededDB;
        const bool bookOpen = book.isValid() && book.isOpen();
        const bool appOpen = operationDB::AppDB.isValid() && operationDB::AppDB.isOpen();
        if (bookOpen)
            book.close();
        if (appOpen)
            operationDB::AppDB.close();
        const bool done = f();
        const bool reopened = (!bookOpen || book.open()) && (!appOpen || operationDB::AppDB.open());
        return done && reopened;
    }

    QString root_;
    QMap<QString, QByteArray> files_;
    QStringList folders_;
    bool ok_ = true;
};

// The N's a write sweep tries: every one, or where the sanitizers make each
// run slow and there are many, the first three, the middle and the last.
inline QList<long long> writesToFail(long long writes)
{
    QList<long long> all;
#if defined(__SANITIZE_ADDRESS__)
    if (writes > 5) {
        for (long long n : {1LL, 2LL, 3LL, (writes + 1) / 2, writes})
            if (!all.contains(n))
                all << n;
        return all;
    }
#endif
    for (long long n = 1; n <= writes; ++n)
        all << n;
    return all;
}

} // namespace Detail

// Runs c three times, each from the same book: once on its own (the intact
// result), once with another program reading c.failingFile (the open book
// when unset) across its commit, and once more on its own after that, the
// book then closed and opened again. The held run keeps nothing (its result
// is c.nothing, or what c.alsoSound admits), says one box (holding
// c.failureWords) and leaves no connection in a transaction; the last run's
// result, after the reopen, is the intact one.
inline ::testing::AssertionResult Sweep(const ReadSweep::Command &c, Summary *summary = nullptr)
{
    QSqlDatabase &book = operationDB::VededDB;
    QByteArray before;
    {
        book.close();
        QFile f(ReadSweep::Detail::bookPath());
        if (!f.open(QIODevice::ReadOnly))
            return ::testing::AssertionFailure() << "the book's file cannot be read";
        before = f.readAll();
        f.close();
        if (!book.open())
            return ::testing::AssertionFailure() << "the book cannot be opened again";
    }
    const auto start = [&]() -> QString {
        if (!ReadSweep::Detail::putBack(before))
            return QStringLiteral("\x01");
        Platform::recordedMessages().clear();
        if (c.setUp)
            c.setUp();
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        return c.nothing ? c.nothing() : c.result();
    };
    const auto finish = [&] {
        if (c.tearDown)
            c.tearDown();
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
    };

    // On its own.
    const QString nothing = start();
    if (nothing == QStringLiteral("\x01"))
        return ::testing::AssertionFailure() << "the book could not be put back";
    c.run();
    const QStringList intactBoxes = ShownBoxes::thisTurn();
    const QString intact = c.result();
    finish();
    ::testing::AssertionResult verdict = ::testing::AssertionSuccess();
    const auto fail = [&](const QString &why) {
        if (verdict)
            verdict = ::testing::AssertionFailure();
        verdict << "\n" << why.left(800).toStdString();
    };
    if (intact == nothing)
        fail(QStringLiteral("the intact run wrote nothing: ") + intact);

    // Held off.
    const QString heldNothing = start();
    QStringList boxes;
    QString left;
    bool held = false;
    {
        const ShortWait wait;
        const QString file = c.failingFile ? c.failingFile() : ReadSweep::Detail::bookPath();
        Reader reader(file);
        held = reader.holding();
        c.run();
        boxes = ShownBoxes::thisTurn();
        left = openTransactions();
    }
    const QString heldResult = c.result();
    finish();
    if (!held)
        fail(QStringLiteral("the reader could not hold the file"));
    if (!left.isEmpty())
        fail(QStringLiteral("left inside a transaction: ") + left);
    const bool sound = heldResult == heldNothing || (c.alsoSound && c.alsoSound(heldResult, boxes));
    if (!sound)
        fail(QStringLiteral("kept with the commit held off: ") + heldResult);
    if (boxes.size() != 1)
        fail(QStringLiteral("boxes: ") + ReadSweep::Detail::boxesText(boxes));
    else if (!c.failureWords.isEmpty() && !boxes.first().contains(c.failureWords))
        fail(QStringLiteral("the box does not name the command (") + c.failureWords + QStringLiteral("): ") +
             boxes.first());

    // Again on its own, from where the held run left the book: stored, and
    // still there once the book is closed and opened again.
    Platform::recordedMessages().clear();
    if (c.setUp)
        c.setUp();
    QCoreApplication::processEvents();
    Platform::recordedMessages().clear();
    c.run();
    const QStringList againBoxes = ShownBoxes::thisTurn();
    book.close();
    if (!book.open())
        fail(QStringLiteral("the book cannot be opened again"));
    const QString again = c.result();
    finish();
    if (again != intact)
        fail(QStringLiteral("the next run, after a reopen: ") + again);
    if (againBoxes != intactBoxes)
        fail(QStringLiteral("the next run said: ") + ReadSweep::Detail::boxesText(againBoxes));

    // Each write and sync failing in turn, from the data folder as it was.
    if (!ReadSweep::Detail::putBack(before))
        return ::testing::AssertionFailure() << "the book could not be put back";
    Detail::DataFolder folder;
    if (!folder.ok())
        return ::testing::AssertionFailure() << "the data folder cannot be read";
    FailingWrites::Guard soundWrites;
    const auto armWrites = [&](long long n, FailingWrites::Fault fault) {
        return c.failingFile ? FailingWrites::ArmFile(c.failingFile(), n, fault) : FailingWrites::Arm(n, fault);
    };
    const auto begin = [&]() -> QString {
        if (!folder.putBack())
            return QStringLiteral("\x01");
        Platform::recordedMessages().clear();
        if (c.setUp)
            c.setUp();
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        return c.nothing ? c.nothing() : c.result();
    };
    long long writes = 0;
    {
        if (begin() == QStringLiteral("\x01"))
            return ::testing::AssertionFailure() << "the data folder could not be put back";
        if (auto armed = armWrites(std::numeric_limits<long long>::max(), FailingWrites::Fault::IoError); !armed)
            return armed;
        c.run();
        writes = FailingWrites::Writes();
        FailingWrites::Disarm();
        ShownBoxes::thisTurn();
        finish();
    }
    if (writes == 0)
        fail(QStringLiteral("the intact run wrote nothing to the file, so no write could fail"));
    const QList<long long> failing = Detail::writesToFail(writes);
    int faults = 0;
    for (const FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
        const bool full = fault == FailingWrites::Fault::DiskFull;
        for (const long long n : failing) {
            if (faults >= 5)
                break;
            const QString how = QStringLiteral("write %1 of %2 failing%3: ")
                                    .arg(n)
                                    .arg(writes)
                                    .arg(full ? QStringLiteral(" (a full disk)") : QString());
            const QString failNothing = begin();
            if (failNothing == QStringLiteral("\x01"))
                return ::testing::AssertionFailure() << "the data folder could not be put back";
            if (auto armed = armWrites(n, fault); !armed)
                return armed;
            c.run();
            const long long failedWrites = FailingWrites::Failed();
            FailingWrites::Disarm();
            QCoreApplication::processEvents();
            QStringList failBoxes;
            QString failSaid; // every text of the boxes, their explanations too
            for (const Platform::MessageRecord &m : Platform::recordedMessages()) {
                failBoxes << m.message;
                failSaid += m.message + QLatin1Char('\n') + m.explanation + QLatin1Char('\n');
            }
            Platform::recordedMessages().clear();
            const QString open = openTransactions();
            const QString failResult = c.result();
            finish();
            QStringList wrong;
            if (failedWrites == 0) {
                if (failResult != intact || failBoxes != intactBoxes)
                    wrong << QStringLiteral("no write failed, yet the run differs: ") + failResult +
                                 QStringLiteral(" / said: ") + ReadSweep::Detail::boxesText(failBoxes);
            } else {
                if (!open.isEmpty())
                    wrong << QStringLiteral("left inside a transaction: ") + open;
                if (failResult != failNothing && failResult != intact &&
                    !(c.alsoSound && c.alsoSound(failResult, failBoxes)))
                    wrong << QStringLiteral("kept: ") + failResult;
                if (failBoxes.size() != 1)
                    wrong << QStringLiteral("boxes: ") + ReadSweep::Detail::boxesText(failBoxes);
                else if (!c.failureWords.isEmpty() && !failBoxes.first().contains(c.failureWords))
                    wrong << QStringLiteral("the box does not name the command (") + c.failureWords +
                                 QStringLiteral("): ") + failBoxes.first();
                else if (full && !failSaid.contains(QStringLiteral("ディスクの空きがなくなった")))
                    wrong << QStringLiteral("a full disk not said as full: ") + failSaid.trimmed();
            }
            // The same command again on a sound disk, from where the failed
            // run left the folder: stored, and there after a reopen.
            Platform::recordedMessages().clear();
            if (c.setUp)
                c.setUp();
            QCoreApplication::processEvents();
            Platform::recordedMessages().clear();
            c.run();
            const QStringList nextBoxes = ShownBoxes::thisTurn();
            book.close();
            if (!book.open())
                wrong << QStringLiteral("the book cannot be opened again");
            const QString next = c.result();
            finish();
            if (next != intact)
                wrong << QStringLiteral("the next run, after a reopen: ") + next;
            if (nextBoxes != intactBoxes)
                wrong << QStringLiteral("the next run said: ") + ReadSweep::Detail::boxesText(nextBoxes);
            if (!wrong.isEmpty()) {
                ++faults;
                fail(how + wrong.join(QStringLiteral("; ")));
            }
        }
    }
    if (!folder.putBack())
        return ::testing::AssertionFailure() << "the data folder could not be put back";
    if (summary) {
        summary->intactResult = intact;
        summary->heldBoxes = boxes;
        summary->writes = writes;
        summary->failingAt = failing;
    }
    if (!verdict)
        verdict << "\nintact result: " << intact.left(400).toStdString()
                << "\nintact boxes: " << ReadSweep::Detail::boxesText(intactBoxes).toStdString()
                << "\nheld boxes: " << ReadSweep::Detail::boxesText(boxes).toStdString();
    return verdict;
}

} // namespace HeldCommit
