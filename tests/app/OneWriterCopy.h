#pragma once
// Another copy of the program, in a process of its own (the test program run
// as the kill sweep's child OneWriterCopy, in OneWriterTest.cpp), started on
// the book its start opens: the tests of one writer ask it its role, have it
// make an entry, and end it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

#include "support/KillSweep.h"
#include "support/Watchdog.h"

namespace OneWriter {

inline const char *const QuitVar = "TOMEKARI_ONE_WRITER_QUIT";
inline const char *const GoVar = "TOMEKARI_ONE_WRITER_GO";
inline const char *const WriteVar = "TOMEKARI_ONE_WRITER_WRITE";
// "from\nto": the child binds the folder from over the folder to, in a mount
// namespace of its own, before it starts.
inline const char *const BindVar = "TOMEKARI_ONE_WRITER_BIND";
// Set: the child finds its folders as a user's run does (XDG_DATA_HOME and
// HOME), not in the tests' own places.
inline const char *const XdgVar = "TOMEKARI_ONE_WRITER_XDG";

// In the child: the bind asked for made, or why it could not be (empty
// where made or not asked).
inline QString BindAsAsked()
{
    const QByteArray asked = qgetenv(BindVar);
    if (asked.isEmpty())
        return QString();
    const QList<QByteArray> places = asked.split('\n');
    if (places.size() != 2)
        return QStringLiteral("no two folders");
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("unshare: ") + QString::fromLocal8Bit(std::strerror(errno));
    // Nothing of this namespace's mounts reaches the machine's.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("private mounts: ") + QString::fromLocal8Bit(std::strerror(errno));
    if (::mount(places[0].constData(), places[1].constData(), nullptr, MS_BIND, nullptr) != 0)
        return QStringLiteral("bind: ") + QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

class OtherProgram {
public:
    // env: further variables of its environment ("NAME=value").
    OtherProgram(const QString &root, const QString &name, const QString &go = QString(), QStringList env = {})
        : quit_(QDir(root).filePath(QStringLiteral("quit-") + name)),
          write_(QDir(root).filePath(QStringLiteral("write-") + name))
    {
        QFile::remove(quit_);
        QFile::remove(write_);
        env << QString::fromLatin1(QuitVar) + u'=' + quit_ << QString::fromLatin1(GoVar) + u'=' + go
            << QString::fromLatin1(WriteVar) + u'=' + write_;
        started_ = KillSweep::StartChild(child_, "OneWriterCopy", root, env);
    }
    ~OtherProgram()
    {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished();
        }
        QFile::remove(quit_);
        QFile::remove(write_);
    }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;
    bool started() const { return started_; }
    // "writer" or "reader" once it has the book open; empty where it ended
    // first (a bind it could not make: unbound() says why).
    QString role() { return line("ready "); }
    QString unbound() { return line("unbound "); }
    // An entry made there: the boxes it met, joined by '|' (empty for none).
    QString write()
    {
        QFile(write_).open(QIODevice::WriteOnly);
        return line("wrote ");
    }
    // 終了, and its end awaited: whether it ended as a quit ends.
    bool quit()
    {
        QFile(quit_).open(QIODevice::WriteOnly);
        while (child_.state() != QProcess::NotRunning && !child_.waitForFinished(100) && Watchdog::StillWorking()) {
        }
        return child_.state() == QProcess::NotRunning && child_.exitStatus() == QProcess::NormalExit &&
               child_.exitCode() == 0;
    }
    void killHard()
    {
        ::kill(pid_t(child_.processId()), SIGKILL);
        child_.waitForFinished();
    }
    QString errors() { return QString::fromUtf8(child_.readAllStandardError()); }

private:
    // The rest of the line the child printed after `head`, once it has.
    QString line(const QByteArray &head)
    {
        const auto at = [&] {
            const int found = out_.indexOf(head);
            return found >= 0 && out_.indexOf('\n', found) >= 0 ? found : -1;
        };
        while (at() < 0 && child_.state() != QProcess::NotRunning && Watchdog::StillWorking()) {
            child_.waitForReadyRead(50);
            out_ += child_.readAllStandardOutput();
        }
        out_ += child_.readAllStandardOutput();
        const int found = at();
        if (found < 0)
            return QString();
        const int end = out_.indexOf('\n', found);
        const QString rest = QString::fromUtf8(out_.mid(found + head.size(), end - found - head.size()));
        out_.remove(0, end + 1);
        return rest;
    }

    QProcess child_;
    QString quit_;
    QString write_;
    QByteArray out_;
    bool started_ = false;
};

} // namespace OneWriter
