#pragma once
// Every failure point of a command in turn: the command is run once on a
// sound disk, counting the reads of the open book, and then once for every N
// of those reads with the Nth read failing once (FailingReads.h). Before each
// run the book's file is put back as it was, so a command that writes starts
// from the same book every time. After each run, what the command stored,
// listed, wrote or exported (the test's own text of it) must be the intact
// run's, with the intact run's boxes, or nothing, said in one box that is none
// of the intact run's.
//
// Header-only, like FailingReads.h.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

#include "platform/Messages.h"
#include "storage/operationDB.h"
#include "support/FailingReads.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"

namespace ReadSweep {

struct Command {
    // Puts in place what the command starts from (opens its window, scripts
    // its answers); the book itself is put back by the sweep. Its reads are
    // not counted.
    std::function<void()> setUp;
    // The command the user gives, run with the failing disk armed.
    std::function<void()> run;
    // What the command stored, listed, wrote or exported, as one text (the
    // book's rows, a list's cells, a file's bytes).
    std::function<QString()> result;
    // Closes what setUp and run left open; runs after result.
    std::function<void()> tearDown;
    // The text of "nothing"; when unset, result() taken before run.
    std::function<QString()> nothing;
    // Words the one failure box must hold (the command it names), if any.
    QString failureWords;
    // An outcome that is neither the intact run's nor nothing but still
    // sound (a posting kept whose listing could not be shown, and said so).
    std::function<bool(const QString &result, const QStringList &boxes)> alsoSound;
    // The file whose reads are counted and fail, when it is not the open
    // book's (the application database, a book the command opens); taken
    // after setUp. The open book is still the one put back before each run.
    std::function<QString()> failingFile;
    // A folder every database file of which, opened during the command,
    // counts and fails instead (a copy the command makes under a name of its
    // own and checks).
    std::function<QString()> failingFolder;
    // The disk failing from the Nth read on, every read after it too (a disk
    // that gives out part-way), rather than the Nth read alone.
    bool failFromThenOn = false;
};

// The result read by `read`, its first run's text (the intact run's, which
// the sweep runs first) kept in *intact for an alsoSound to compare with.
inline std::function<QString()> keepingIntact(std::function<QString()> read, std::shared_ptr<QString> intact)
{
    return [read = std::move(read), intact = std::move(intact)] {
        const QString r = read();
        if (intact->isEmpty())
            *intact = r;
        return r;
    };
}

struct Summary {
    long long reads = 0;  // reads of the intact run
    int failedRuns = 0;   // runs in which a read failed
    int nothingRuns = 0;  // of those, runs that did nothing and said it
    QString intactResult; // the intact run's result
    QStringList intactBoxes;
};

namespace Detail {

inline QString bookPath()
{
    return QFileInfo(operationDB::VededDB.databaseName()).absoluteFilePath();
}

inline bool putBack(const QByteArray &bytes)
{
    QSqlDatabase &db = operationDB::VededDB;
    db.close();
    const QString path = bookPath();
    QFile::remove(path + QStringLiteral("-journal"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return db.open();
}

inline QString boxesText(const QStringList &boxes)
{
    return boxes.isEmpty() ? QStringLiteral("(no box)") : boxes.join(QStringLiteral(" | "));
}

} // namespace Detail

// Runs the sweep; the book is left as it was before it. Failing runs are
// named by their N, the first few in full.
inline ::testing::AssertionResult Sweep(const Command &c, Summary *summary = nullptr)
{
    Summary s;
    QByteArray before;
    {
        QSqlDatabase &db = operationDB::VededDB;
        db.close();
        QFile f(Detail::bookPath());
        if (!f.open(QIODevice::ReadOnly))
            return ::testing::AssertionFailure() << "the book's file cannot be read";
        before = f.readAll();
        f.close();
        if (!db.open())
            return ::testing::AssertionFailure() << "the book cannot be opened again";
    }
    FailingReads::Guard sound;
    struct Outcome {
        QString result;
        QStringList boxes;
        QString nothing;
        long long reads = 0;
        long long failed = 0;
    };
    const auto once = [&](long long n, Outcome &o) -> ::testing::AssertionResult {
        if (!Detail::putBack(before))
            return ::testing::AssertionFailure() << "the book could not be put back";
        Platform::recordedMessages().clear();
        if (c.setUp)
            c.setUp();
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        o.nothing = c.nothing ? c.nothing() : c.result();
        if (auto armed = c.failingFolder ? FailingReads::ArmFolder(c.failingFolder(), n, c.failFromThenOn)
                         : c.failingFile ? FailingReads::ArmFile(c.failingFile(), n, c.failFromThenOn)
                                         : FailingReads::Arm(n, c.failFromThenOn);
            !armed)
            return armed;
        c.run();
        o.reads = FailingReads::Reads();
        o.failed = FailingReads::Failed();
        FailingReads::Disarm();
        o.boxes = ShownBoxes::thisTurn();
        o.result = c.result();
        if (c.tearDown)
            c.tearDown();
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        return ::testing::AssertionSuccess();
    };

    Outcome intact;
    if (auto r = once(std::numeric_limits<long long>::max(), intact); !r)
        return r;
    s.reads = intact.reads;
    s.intactResult = intact.result;
    s.intactBoxes = intact.boxes;
    ::testing::AssertionResult verdict = ::testing::AssertionSuccess();
    int faults = 0;
    if (intact.result == intact.nothing)
        verdict = ::testing::AssertionFailure() << "the intact run did nothing: " << intact.result.toStdString();
    // A command that reads nothing of the file cannot fail a read of it: such
    // a sweep would pass whatever the command does.
    if (intact.reads == 0) {
        if (verdict)
            verdict = ::testing::AssertionFailure();
        verdict << "the intact run read nothing of the file, so no read could fail";
    }
    for (long long n = 1; n <= intact.reads && faults < 5; ++n) {
        Outcome o;
        if (auto r = once(n, o); !r)
            return r;
        QString fault;
        if (o.failed == 0) {
            if (o.result != intact.result || o.boxes != intact.boxes)
                fault = QStringLiteral("no read failed, yet the run differs");
        } else {
            ++s.failedRuns;
            const bool asIntact = o.result == intact.result && o.boxes == intact.boxes;
            const bool saidNothing = o.result == o.nothing && o.boxes.size() == 1 &&
                                     !intact.boxes.contains(o.boxes.first()) &&
                                     (c.failureWords.isEmpty() || o.boxes.first().contains(c.failureWords));
            if (saidNothing)
                ++s.nothingRuns;
            if (!asIntact && !saidNothing && !(c.alsoSound && c.alsoSound(o.result, o.boxes))) {
                if (o.result == o.nothing)
                    fault = QStringLiteral("nothing done, said as: ") + Detail::boxesText(o.boxes);
                else if (o.result == intact.result)
                    fault = QStringLiteral("done as intact, yet said: ") + Detail::boxesText(o.boxes);
                else
                    fault = QStringLiteral("a result that is neither the intact one nor nothing: ") + o.result +
                            QStringLiteral(" / said: ") + Detail::boxesText(o.boxes);
            }
        }
        if (!fault.isEmpty()) {
            if (faults == 0 && verdict)
                verdict = ::testing::AssertionFailure();
            verdict << "\nread " << n << " of " << intact.reads << " failing: " << fault.left(600).toStdString();
            ++faults;
        }
    }
    if (!Detail::putBack(before))
        return ::testing::AssertionFailure() << "the book could not be put back";
    if (summary)
        *summary = s;
    if (!verdict)
        verdict << "\nintact result: " << intact.result.left(400).toStdString()
                << "\nintact boxes: " << Detail::boxesText(intact.boxes).toStdString();
    return verdict;
}

} // namespace ReadSweep
