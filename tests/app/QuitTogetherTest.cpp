// Three instances of the program on one book quitting within milliseconds
// of each other, as a desktop's log-out ends them: the one that writes the
// book stores its setting without a question, and the two that opened it
// read-only store nothing, ask about what they could not store, and end.
#include "InstalledAppFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/Startup.h"
#include "storage/BookWriterLock.h"
#include "support/KillSweep.h"
#include "support/Watchdog.h"
#include "ui/kit/Menus.h"

namespace {

const char *const RunVar = "TOMEKARI_TOGETHER_N";
const char *const GoVar = "TOMEKARI_TOGETHER_GO";

// The setting each instance changes, by its number, and the value it sets.
const char *const kKeys[] = {"MisaiCheckNisuu", "intCardCSVHiyo", "intCardCSVHusai"};

qint64 *settingOf(int n)
{
    switch (n) {
    case 0:
        return &App.MisaiCheckNisuu;
    case 1:
        return &App.intCardCSVHiyo;
    default:
        return &App.intCardCSVHusai;
    }
}

qint64 valueOf(int n, int round)
{
    return 10 * round + n + 1;
}

} // namespace

// The program as main runs it, on A: the nth instance's setting changed,
// then 終了 the moment the go file is there.
KILL_SWEEP_COMMAND(QuitTogether)
{
    const QStringList run = QString::fromLocal8Bit(qgetenv(RunVar)).split(u' ');
    const int n = run.value(0).toInt(), round = run.value(1).toInt();
    const QString go = QString::fromLocal8Bit(qgetenv(GoVar));
    QTimer poll;
    QTimer::singleShot(0, [&] {
        // A question is written out (as "question: …") and answered 破棄する,
        // so that a refused store ends the run all the same.
        Platform::setMessageService(nullptr);
        Platform::scriptedQuestionAnswers() = {2, 2, 2};
        *settingOf(n) = valueOf(n, round);
        std::printf(BookWriterLock::HeldElsewhere() ? "ready reader\n" : "ready writer\n");
        std::fflush(stdout);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!QFileInfo::exists(go))
                return;
            poll.stop();
            Kit::menus().choose(QStringLiteral("FileQuit"));
        });
        poll.start(1);
    });
    const int rc = Startup::run(*qApp);
    std::printf("ended %d\n", rc);
    std::fflush(stdout);
}

namespace {

class QuitTogetherTest : public InstalledAppTest {};

TEST_F(QuitTogetherTest, ThreeInstancesQuittingAtOnceTheWriterAloneStoresItsSetting)
{
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const QString go = QDir(root()).filePath(QStringLiteral("go%1").arg(round));
        std::unique_ptr<QProcess> children[3];
        for (int n = 0; n < 3; ++n) {
            children[n] = std::make_unique<QProcess>();
            ASSERT_TRUE(KillSweep::StartChild(*children[n], "QuitTogether", root(),
                                              {QString::fromLatin1(RunVar) + QStringLiteral("=%1 %2").arg(n).arg(round),
                                               QString::fromLatin1(GoVar) + u'=' + go}));
        }
        // The waits have no limit of their own: a child that hangs is judged
        // by the watchdog, which counts the children's work, and the wait
        // ends with the test it finds hung (the children with it).
        bool writes[3] = {false, false, false};
        for (int n = 0; n < 3; ++n) {
            QProcess *c = children[n].get();
            QByteArray out;
            while (!out.contains("ready") && c->state() != QProcess::NotRunning && Watchdog::StillWorking()) {
                c->waitForReadyRead(100);
                out += c->readAllStandardOutput();
            }
            out += c->readAllStandardOutput();
            ASSERT_TRUE(out.contains("ready")) << out.toStdString() << c->readAllStandardError().toStdString();
            writes[n] = out.contains("ready writer");
        }
        EXPECT_EQ(int(writes[0]) + int(writes[1]) + int(writes[2]), 1);
        QFile(go).open(QIODevice::WriteOnly);
        for (int n = 0; n < 3; ++n) {
            QProcess *c = children[n].get();
            while (c->state() != QProcess::NotRunning && !c->waitForFinished(100) && Watchdog::StillWorking()) {
            }
            EXPECT_EQ(c->state(), QProcess::NotRunning);
            const QString err = QString::fromUtf8(c->readAllStandardError());
            EXPECT_EQ(c->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(c->exitCode(), 0);
            EXPECT_TRUE(QString::fromUtf8(c->readAllStandardOutput()).contains(QStringLiteral("ended 0")));
            // The writer's store was refused nothing; a reader's setting
            // could not be stored and was asked about.
            EXPECT_EQ(err.contains(QStringLiteral("question:")), !writes[n]) << err.toStdString();
            endChild(*c);
        }
        const QString book = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(valueIn(book, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = '%1'")
                                        .arg(QLatin1String(kKeys[n]))) == QString::number(valueOf(n, round)),
                      writes[n])
                << kKeys[n];
    }
}

} // namespace
