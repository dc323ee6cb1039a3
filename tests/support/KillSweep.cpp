/*
 * Runs a named command in a fresh process of the test program itself, ended at its first write,
 * its second and so on, with the caller's check of the folders after each. Registrar keeps the
 * command bodies in a table by name; StartChild and Sweep start this same executable with the name
 * in its environment, and runChildIfAsked, on the child's side, finds the body, runs it and tells
 * the outcome by exit code and a small report. Sweep's first run is not killed: its report gives
 * the number of writes and says where counting begins, which the later runs are then told.
 */
#include "support/KillSweep.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

#include "platform/Folders.h"
#include "support/KillSweepCalls.h"
#include "support/Watchdog.h"

namespace KillSweep {

namespace {

// Built at the first call, so a Registrar that is a static object of another source file finds the
// table ready whatever the order of initialisation.
std::map<std::string, Detail::Body> &commands()
{
    static std::map<std::string, Detail::Body> list;
    return list;
}

// A child's orders travel in its environment: a non-empty ChildVar is what makes a process a
// child, FoldersVar holds one path per line, and AtVar is the number of the write to be killed at,
// 0 for a run left to finish.
const char *const ChildVar = "TOMEKARI_KILL_CHILD";
const char *const RootVar = "TOMEKARI_KILL_ROOT";
const char *const FoldersVar = "TOMEKARI_KILL_FOLDERS";
const char *const AtVar = "TOMEKARI_KILL_AT";
const char *const FromStartVar = "TOMEKARI_KILL_FROM_START";
const char *const ReportVar = "TOMEKARI_KILL_REPORT";

// A child ends with one of these when it is not killed.
constexpr int CompletedCode = 0;
// These must differ from each other and from Calls::KilledCode, since Sweep tells the cases apart
// by the exit code alone, and must stay below 256 to reach the parent whole.
constexpr int FailedCode = 87;
constexpr int UnknownCode = 88;

// Lives in the child and goes back to the parent as the second field of the report.
bool &startCalled()
{
    static bool called = false;
    return called;
}

// The bytes of a folder kept aside and put back in place, whole.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    // Hidden and System bring in dot files and special entries that the listing would otherwise
    // pass over.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (info.isDir() && !info.isSymLink()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

// The place is emptied first: files left by a killed run must not stay, and QFile::copy refuses a
// target that exists. A place that is gone altogether is simply made again.
bool putBack(const QString &kept, const QString &place)
{
    QDir dir(place);
    if (dir.exists() && !dir.removeRecursively())
        return false;
    return copyTree(kept, place);
}

// canonicalFilePath is empty for a path that does not exist; then the absolute path, cleaned of
// its dots, serves instead.
QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

// Points this process at the sweep's root while prepare or a check runs; the old root comes back
// on every way out of the scope.
struct RootGuard {
    explicit RootGuard(const QString &root) : old(Platform::folderRoot()) { Platform::setFolderRoot(root); }
    ~RootGuard() { Platform::setFolderRoot(old); }
    QString old;
};

// The defaults describe a run that failed: code leaves -1 only after a normal exit, so each early
// return counts as not completed, with why saying the reason.
struct Run {
    int code = -1;        // exit code; -1: crashed or never ended
    QString why;          // how it ended otherwise
    QByteArray output;    // what it printed
    long long writes = 0; // from its report, when it completed
    bool fromStart = true;
};

} // namespace

// For a command's body to call once its own preparations are done. The flag lets the first run
// tell the parent, so that later children do not count from the start.
void StartCounting()
{
    startCalled() = true;
    Calls::startCounting();
}

namespace Detail {

// A second registration under the same name replaces the first.
Registrar::Registrar(const char *name, Body body)
{
    commands()[name] = body;
}

// Returns only where ChildVar is unset or empty; a child always leaves through _exit.
void runChildIfAsked()
{
    const QByteArray name = qgetenv(ChildVar);
    if (name.isEmpty())
        return;
    const auto found = commands().find(name.toStdString());
    if (found == commands().end()) {
        std::fprintf(stderr, "no kill sweep command %s\n", name.constData());
        std::fflush(stderr);
        _exit(UnknownCode);
    }
    Platform::setFolderRoot(QString::fromLocal8Bit(qgetenv(RootVar)));
    std::vector<std::string> folders;
    for (const QByteArray &f : qgetenv(FoldersVar).split('\n'))
        if (!f.isEmpty())
            folders.push_back(f.toStdString());
    const long long at = qgetenv(AtVar).toLongLong();
    Calls::start(at, folders, qgetenv(FromStartVar) != "0");
    found->second();
    // The count is read before the report is written, so the report is not part of it.
    const long long writes = Calls::counted();
    Calls::stop();
    // The body runs outside any test, so its failed expectations land in the ad hoc result; the
    // count of failed tests alone would miss them.
    const bool failed = ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ||
                        ::testing::UnitTest::GetInstance()->failed_test_count() > 0;
    const QByteArray report = qgetenv(ReportVar);
    if (!report.isEmpty()) {
        if (FILE *f = std::fopen(report.constData(), "w")) {
            // "12 1" means twelve writes and a body that called StartCounting.
            std::fprintf(f, "%lld %d\n", writes, startCalled() ? 1 : 0);
            std::fclose(f);
        }
    }
    // _exit runs no exit handlers and flushes no streams, so what the body printed would be lost
    // without this.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(failed ? FailedCode : CompletedCode);
}

} // namespace Detail

::testing::AssertionResult StartChild(QProcess &child, const char *name, const QString &root, const QStringList &env)
{
    if (!name || commands().find(name) == commands().end())
        return ::testing::AssertionFailure() << "no kill sweep command named " << (name ? name : "(none)");
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QString::fromLatin1(ChildVar), QString::fromUtf8(name));
    e.insert(QString::fromLatin1(RootVar), canonical(root));
    e.insert(QString::fromLatin1(FoldersVar), canonical(root));
    e.insert(QString::fromLatin1(AtVar), QStringLiteral("0"));
    e.insert(QString::fromLatin1(FromStartVar), QStringLiteral("1"));
    // An inherited path would make this child write a report nobody here asked for.
    e.remove(QString::fromLatin1(ReportVar));
    e.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    e.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    // Applied last, so the caller can override what is set above. Only the first equals sign
    // divides: "A=b=c" sets A to "b=c".
    for (const QString &pair : env)
        e.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    child.setProcessEnvironment(e);
    // The child meets the end signals as a start from the desktop does,
    // whatever the test program was started with (a background job of a
    // shell without job control ignores SIGINT), unless the caller's own
    // modifier ignores one.
    const std::function<void()> callers = child.childProcessModifier();
    // Runs between fork and exec; an ignored signal stays ignored across exec, a handled one does
    // not.
    child.setChildProcessModifier([callers] {
        for (const int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
            ::signal(s, SIG_DFL);
        if (callers)
            callers();
    });
    // The filter matches no test, so the child has none of the suite to run.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
    if (!child.waitForStarted(30000))
        return ::testing::AssertionFailure() << "the child did not start: " << child.errorString().toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Sweep(const Command &c)
{
    // A child run per write: a sweep takes long on purpose.
    Watchdog::Allow(std::chrono::seconds(400));
    if (!c.name || commands().find(c.name) == commands().end())
        return ::testing::AssertionFailure() << "no kill sweep command named " << (c.name ? c.name : "(none)");
    QTemporaryDir work;
    QTemporaryDir kept;
    if (!work.isValid() || !kept.isValid())
        return ::testing::AssertionFailure() << "no temporary folder";
    const QString root = canonical(work.path());
    QString folder;
    {
        // Ends with this block, so the parent's own root is back before any child starts.
        const RootGuard guard(root);
        folder = Platform::applicationDataFolder();
        if (c.prepare)
            c.prepare(folder);
    }
    // The places a run changes, each kept aside as prepared.
    QStringList places{root};
    for (const QString &extra : c.extraFolders)
        places << canonical(extra);
    // Copies are named by index: the root is kept as "0", the first extra folder as "1". A missing
    // place is made empty first, so there is always something to copy.
    for (int i = 0; i < places.size(); ++i) {
        if (!QDir(places[i]).exists() && !QDir().mkpath(places[i]))
            return ::testing::AssertionFailure() << "the folder cannot be made: " << places[i].toStdString();
        if (!copyTree(places[i], QDir(kept.path()).filePath(QString::number(i))))
            return ::testing::AssertionFailure() << "the folder cannot be kept: " << places[i].toStdString();
    }
    const QString reportPath = QDir(kept.path()).filePath(QStringLiteral("report"));

    const auto run = [&](long long at, bool fromStart) -> Run {
        Run r;
        for (int i = 0; i < places.size(); ++i) {
            if (!putBack(QDir(kept.path()).filePath(QString::number(i)), places[i])) {
                r.why = QStringLiteral("the folder could not be put back: ") + places[i];
                return r;
            }
        }
        // Otherwise the count of an earlier run could be read as this one's.
        QFile::remove(reportPath);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVar), QString::fromUtf8(c.name));
        env.insert(QString::fromLatin1(RootVar), root);
        env.insert(QString::fromLatin1(FoldersVar), places.join(QLatin1Char('\n')));
        env.insert(QString::fromLatin1(AtVar), QString::number(at));
        env.insert(QString::fromLatin1(FromStartVar), fromStart ? QStringLiteral("1") : QStringLiteral("0"));
        env.insert(QString::fromLatin1(ReportVar), reportPath);
        // One child at a time, and none of the parent's share of the tests.
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
        if (!child.waitForStarted(30000)) {
            r.why = QStringLiteral("the child did not start: ") + child.errorString();
            return r;
        }
        if (!child.waitForFinished(300000)) {
            child.kill();
            child.waitForFinished();
            r.why = QStringLiteral("the child did not end within five minutes");
            r.output = child.readAll();
            return r;
        }
        r.output = child.readAll();
        // Death by a signal counts as a crash, so the intended kill has to arrive as a normal exit
        // with Calls::KilledCode.
        if (child.exitStatus() != QProcess::NormalExit) {
            r.why = QStringLiteral("the child crashed");
            return r;
        }
        r.code = child.exitCode();
        QFile report(reportPath);
        // A killed run leaves writes at 0; the count matters only for the first run.
        if (r.code == CompletedCode && report.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = report.readAll().trimmed().split(' ');
            r.writes = fields.value(0).toLongLong();
            r.fromStart = fields.value(1) != "1";
        }
        return r;
    };
    const auto ended = [](const Run &r) {
        QString why = r.why;
        if (why.isEmpty())
            why = r.code == FailedCode    ? QStringLiteral("an expectation of the command failed")
                  : r.code == UnknownCode ? QStringLiteral("the child knows no such command")
                                          : QStringLiteral("the child ended with %1").arg(r.code);
        return why + QStringLiteral("\n") + QString::fromLocal8Bit(r.output.right(3000));
    };

    // A first run, never killed: whether the body starts the count itself,
    // and whether the command writes at all.
    const Run survey = run(0, true);
    if (survey.code != CompletedCode)
        return ::testing::AssertionFailure() << "the command's run on its own: " << ended(survey).toStdString();
    if (survey.writes == 0)
        return ::testing::AssertionFailure() << "the command writes nothing under the folders";

        // Under the sanitizers every run is several times slower: a command of
        // many writes is killed at its first writes, at every eighth part of
        // them and at its last ones, and then run to its end.
#if defined(__SANITIZE_ADDRESS__)
    const bool sampled = survey.writes > 12;
#else
    const bool sampled = false;
#endif
    // With 40 writes the step is 5: a sampled sweep kills at 1 to 5, then 10, 15 and so on to 35,
    // then 39 and 40. Numbers past the count are tried too, so run 41 can complete and end the
    // loop.
    const long long step = std::max<long long>(1, survey.writes / 8);
    const auto tried = [&](long long n) { return !sampled || n <= 4 || n >= survey.writes - 1 || n % step == 0; };
    QStringList failures;
    QList<int> failed;
    for (int n = 1; n <= c.maxRuns; ++n) {
        if (!tried(n))
            continue;
        const Run r = run(n, survey.fromStart);
        // Write n was never reached, so the command ran to its end: with 7 writes this is run 8.
        if (r.code == CompletedCode) {
            const RootGuard guard(root);
            if (c.afterComplete) {
                const ::testing::AssertionResult ok = c.afterComplete(folder);
                if (!ok)
                    failures.prepend(QStringLiteral("not killed (after %1 writes): ").arg(n - 1) +
                                     QString::fromStdString(ok.message()));
            }
            break;
        }
        // Any other ending stops the sweep at once, whereas a failed afterKill check is noted and
        // the sweep goes on.
        if (r.code != Calls::KilledCode)
            return ::testing::AssertionFailure()
                   << "the run to be killed at write " << n << ": " << ended(r).toStdString();
        if (c.afterKill) {
            const RootGuard guard(root);
            const ::testing::AssertionResult ok = c.afterKill(folder, n);
            if (!ok) {
                failed << n;
                // The first three are told in full; beyond that only the write numbers are listed
                // at the end.
                if (failed.size() <= 3)
                    failures << QStringLiteral("killed at write %1: ").arg(n) + QString::fromStdString(ok.message());
            }
        }
        // A completed run would have left the loop above, so here the last run allowed was still
        // killed and the command's end was never seen.
        if (n == c.maxRuns)
            failures << QStringLiteral("still killed after %1 runs").arg(n);
    }
    if (failures.isEmpty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult verdict = ::testing::AssertionFailure();
    for (const QString &f : failures)
        verdict << f.toStdString() << "\n";
    if (failed.size() > 3) {
        QStringList ns;
        for (int n : failed)
            ns << QString::number(n);
        verdict << "failed at the writes " << ns.join(QStringLiteral(", ")).toStdString();
    }
    return verdict;
}

} // namespace KillSweep
