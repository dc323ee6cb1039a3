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
// Header-only, like ReadSweep.h.
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "storage/operationDB.h"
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
    QStringList heldBoxes; // the boxes of the held run
};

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

    if (!ReadSweep::Detail::putBack(before))
        return ::testing::AssertionFailure() << "the book could not be put back";
    if (summary) {
        summary->intactResult = intact;
        summary->heldBoxes = boxes;
    }
    if (!verdict)
        verdict << "\nintact result: " << intact.left(400).toStdString()
                << "\nintact boxes: " << ReadSweep::Detail::boxesText(intactBoxes).toStdString()
                << "\nheld boxes: " << ReadSweep::Detail::boxesText(boxes).toStdString();
    return verdict;
}

} // namespace HeldCommit
