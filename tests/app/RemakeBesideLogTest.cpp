// 一覧を作り直す in the start's chooser over a list of books with a damaged
// page, the second book's folder holding another program's WAL-mode file
// with its log and index, or a file with a hot journal, while one change of
// the remake in the data folder fails once (each in turn, as a failing or a
// full disk refuses it): one box, the chooser left open with the remake
// offered again, and the remake pressed again then done.
#include "AppFixture.h"

#include <QTimer>
#include <cerrno>
#include <sqlite3.h>

#include "DamagedList.h"
#include "FormLookFiles.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "support/FailingWrites.h"
#include "support/KillSweepCalls.h"
#include "support/OtherProgramsFile.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/common/CommonText.h"
#include "ui/common/HanyoMessage.h"

namespace {

// A write of a database file of the data folder failing in SQLite's own file
// layer (FailingWrites), apart from every change of the folder failing in
// the system's calls (EIO, ENOSPC).
constexpr int kDatabaseIo = -1;
constexpr int kDatabaseFull = -2;

class RemakeBesideLogTest : public AppTest {
protected:
    void TearDown() override
    {
        KillSweep::Calls::stop();
        FailingWrites::Disarm();
        AppTest::TearDown();
    }

    static QString other() { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")); }

    struct Run {
        QStringList first, second; // the boxes of each press
        bool openAfterFirst = false, offeredAgain = false;
        QStringList books; // listed after the second press
        long long changes = 0;
    };

    // The start on the damaged list: 一覧を作り直す pressed with the nth
    // change in the data folder failing with error, then pressed again.
    Run remake(const QByteArray &list, long long n, int error)
    {
        DamagedList::PutBack(list);
        putBook();
        resetApp();
        Platform::recordedMessages().clear();
        Kit::Script::begin();
        Run r;
        const std::vector<std::string> folders{
            QFileInfo(TomekariApp::GetTomekariFolder()).canonicalFilePath().toStdString()};
        Kit::Script::push([&](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr);
            if (!w) {
                d.reject();
                return d.result();
            }
            bool finished = false;
            QObject::connect(&d, &QDialog::finished, &d, [&finished] { finished = true; });
            // Pressed in the turn the chooser came up, before its read box of
            // the damaged list is shown.
            if (error == EIO || error == ENOSPC)
                KillSweep::Calls::startFailing(n, error, folders);
            else
                EXPECT_TRUE(FailingWrites::ArmFolderTree(TomekariApp::GetTomekariFolder(), n,
                                                         error == kDatabaseFull ? FailingWrites::Fault::DiskFull
                                                                                : FailingWrites::Fault::IoError));
            w->RemakeBtn->click();
            QCoreApplication::processEvents();
            r.changes = error == EIO || error == ENOSPC ? KillSweep::Calls::counted() : FailingWrites::Writes();
            KillSweep::Calls::stop();
            FailingWrites::Disarm();
            r.first = ShownBoxes::thisTurnWithReasons(u'\n');
            r.openAfterFirst = !finished;
            r.offeredAgain = w->RemakeBtn->isVisibleTo(w) && w->RemakeBtn->isEnabled();
            if (r.openAfterFirst && r.offeredAgain) {
                w->RemakeBtn->click();
                QCoreApplication::processEvents();
                r.second = ShownBoxes::thisTurnWithReasons(u'\n');
                if (w->SelectListBox->isVisibleTo(w))
                    for (int row = 0; row < w->SelectListBox->ListCount(); ++row)
                        r.books << w->SelectListBox->Cell(row, 2);
            }
            if (!finished)
                w->CancelBtn->click();
            return d.result();
        });
        Startup::start();
        r.second += ShownBoxes::thisTurnWithReasons(u'\n');
        // The start ends as main ends it, with the quit's store: nothing more
        // is said of the list.
        App.Event_Close();
        r.second += ShownBoxes::thisTurnWithReasons(u'\n');
        endSession();
        return r;
    }

    // The second book's file and what stands beside it, put back.
    void putBook()
    {
        for (const char *side : {"", "-wal", "-shm", "-journal"})
            QFile::remove(other() + QLatin1String(side));
        const QString saved = QDir(root()).filePath(QStringLiteral("saved"));
        for (const char *side : {"", "-wal", "-shm", "-journal"})
            if (QFileInfo::exists(saved + QLatin1String(side)))
                EXPECT_TRUE(QFile::copy(saved + QLatin1String(side), other() + QLatin1String(side)));
    }

    // What stands at the second book's path now, kept to be put back before
    // each run.
    void save()
    {
        const QString saved = QDir(root()).filePath(QStringLiteral("saved"));
        for (const char *side : {"", "-wal", "-shm", "-journal"}) {
            QFile::remove(saved + QLatin1String(side));
            if (QFileInfo::exists(other() + QLatin1String(side)))
                ASSERT_TRUE(QFile::copy(other() + QLatin1String(side), saved + QLatin1String(side)));
        }
    }

    // Another program's WAL-mode file at the second book's path, its last
    // commit in its log and the log's index beside it, kept (save) to be put
    // back before each run.
    void otherProgramsLogWithItsIndex()
    {
        ASSERT_NO_FATAL_FAILURE(FormLookFiles::WriteWal(other(), OtherProgramsFile::Tables().first(), true));
        {
            // A reader of that program's, open as the files are taken: its index
            // stands beside the log.
            QSqlDatabase db = FormLookFiles::OtherProgramsConnection(QStringLiteral("reader"), other());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM Diary")) && q.next());
            ASSERT_TRUE(QFileInfo(other() + QStringLiteral("-shm")).size() > 0);
            ASSERT_NO_FATAL_FAILURE(save());
            q.finish();
            ASSERT_EQ(sqlite3_db_config(operationDB::Handle(db), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr),
                      SQLITE_OK);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        putBook();
    }

    // The sweep: each change of the remake failing once in turn, with a
    // disk I/O error and as a full disk.
    void sweep(const QByteArray &list)
    {
        for (const int error : {EIO, ENOSPC, kDatabaseIo, kDatabaseFull}) {
            int failed = 0;
            for (long long n = 1;; ++n) {
                SCOPED_TRACE(testing::Message() << "change " << n << " failing with " << error);
                ASSERT_LT(n, 400);
                const Run r = remake(list, n, error);
                ASSERT_EQ(r.first.size(), 1)
                    << r.first.join(u'|').toStdString() << " / then " << r.second.join(u'|').toStdString();
                if (r.changes < n) {
                    // The remake went through unrefused.
                    EXPECT_TRUE(r.first[0].startsWith(HanyoMessageModule::ListRemadeWords()))
                        << r.first[0].toStdString();
                    break;
                }
                ++failed;
                EXPECT_TRUE(r.first[0].startsWith(QStringLiteral("家計簿の一覧を作り直せませんでした。")) ||
                            r.first[0].startsWith(HanyoMessageModule::ListRemadeWords()))
                    << r.first[0].toStdString();
                if (!r.first[0].startsWith(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
                    continue; // made anew after all, what it could not do said
                EXPECT_TRUE(r.openAfterFirst);
                EXPECT_TRUE(r.offeredAgain);
                ASSERT_EQ(r.second.size(), 1) << r.second.join(u'|').toStdString();
                EXPECT_TRUE(r.second[0].startsWith(HanyoMessageModule::ListRemadeWords())) << r.second[0].toStdString();
                EXPECT_TRUE(r.books.contains(QStringLiteral("Kakeibo_0001"))) << r.books.join(u' ').toStdString();
            }
            EXPECT_GT(failed, 0);
        }
    }
};

// Another program's WAL-mode file with its last commit in its log and the
// log's index beside it.
TEST_F(RemakeBesideLogTest, BesideAnotherProgramsLogAFailedRemakeLeavesTheChooserOpen)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    const QByteArray list = DamagedList::Damage();
    ASSERT_NO_FATAL_FAILURE(otherProgramsLogWithItsIndex());
    sweep(list);
}

// A book whose write was cut short, its journal hot beside it.
TEST_F(RemakeBesideLogTest, BesideAHotJournalAFailedRemakeLeavesTheChooserOpen)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    ASSERT_NO_FATAL_FAILURE(FormLookFiles::HotJournal(other(), QStringLiteral("DROP TABLE Diary")));
    ASSERT_NO_FATAL_FAILURE(save());
    const QByteArray list = DamagedList::Damage();
    sweep(list);
}

// The exact case as the program runs it: the chooser's own loop running and
// each box a window of its own, pressed away; the first change of the remake
// (its work folder's mkdir) failing once. The list's read box as the chooser
// comes up, then the remake's one box, the chooser still open with the
// remake, which pressed again makes the list and lists the first book.
TEST_F(RemakeBesideLogTest, AsTheProgramRunsTheFirstChangeFailingSaysOneBoxAndTheRemakeIsDoneWhenPressedAgain)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    const QByteArray list = DamagedList::Damage();
    ASSERT_NO_FATAL_FAILURE(otherProgramsLogWithItsIndex());
    DamagedList::PutBack(list);
    resetApp();
    HanyoMessageModule::InstallMessageWindow();
    Kit::Script::begin();
    const std::vector<std::string> folders{
        QFileInfo(TomekariApp::GetTomekariFolder()).canonicalFilePath().toStdString()};
    QStringList steps;
    int choosers = 0;
    std::function<int(QDialog &)> step = [&](QDialog &d) -> int {
        Kit::Script::push(step);
        if (auto *w = qobject_cast<SelectKakeiboWindow *>(&d)) {
            if (++choosers > 1) {
                steps << QStringLiteral("the chooser again");
                QTimer::singleShot(0, &d, [w] { w->CancelBtn->click(); });
                return d.exec();
            }
            QTimer::singleShot(0, &d, [&, w] {
                KillSweep::Calls::startFailingCall("mkdir", 1, EIO, folders);
                w->RemakeBtn->click();
                steps << QStringLiteral("mkdir refused %1").arg(KillSweep::Calls::counted());
                KillSweep::Calls::stop();
                QTimer::singleShot(0, w, [&, w] {
                    EXPECT_TRUE(w->RemakeBtn->isVisibleTo(w) && w->RemakeBtn->isEnabled());
                    w->RemakeBtn->click();
                    QStringList books;
                    for (int row = 0; w->SelectListBox->isVisibleTo(w) && row < w->SelectListBox->ListCount(); ++row)
                        books << w->SelectListBox->Cell(row, 2);
                    steps << QStringLiteral("listed ") + books.join(u' ');
                    w->CancelBtn->click();
                });
            });
            return d.exec();
        }
        if (auto *b = qobject_cast<HanyoMsgWindow *>(&d)) {
            steps << QStringLiteral("box ") + b->Message->text().section(QChar(13), 0, 0).section(u'\n', 0, 0);
            QTimer::singleShot(0, b, [b] { b->ActionButton->click(); });
            return d.exec();
        }
        steps << QString::fromLatin1(d.metaObject()->className());
        d.reject();
        return d.result();
    };
    Kit::Script::push(step);
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    App.Event_Close();
    QCoreApplication::processEvents();
    Kit::Script::end();
    Kit::Script::begin();
    Platform::setMessageService(nullptr);
    endSession();
    ASSERT_EQ(steps.size(), 5) << steps.join(u'|').toStdString();
    EXPECT_TRUE(steps[0].startsWith(QStringLiteral("box データを最後まで読み込めませんでした。")))
        << steps[0].toStdString();
    EXPECT_EQ(steps[1], QStringLiteral("box 家計簿の一覧を作り直せませんでした。"));
    EXPECT_EQ(steps[2], QStringLiteral("mkdir refused 1"));
    EXPECT_TRUE(steps[3].startsWith(QStringLiteral("box ") + HanyoMessageModule::ListRemadeWords()))
        << steps[3].toStdString();
    EXPECT_TRUE(steps[4].startsWith(QStringLiteral("listed Kakeibo_0001"))) << steps[4].toStdString();
}

} // namespace
