// The start with each write of the start book, or of the list of books,
// failing in turn (a disk error, a full disk): the login's own notes (the
// opening time, the book's settings, the tidy of unused accounts) fail
// whole, the book opens or one box says why not, no connection is left in a
// transaction, and the next start opens the book without a box.
#include "AppFixture.h"

#include <QDirIterator>

#include "app/Startup.h"
#include "support/FailingWrites.h"
#include "support/HeldCommit.h"

namespace {

class StartWriteSweepTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = 1;
        App.SaveAppPrefs();
        resetApp();
        operationDB::CloseAppDB();
        const QString root = TomekariApp::GetTomekariFolder();
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files_.insert(path, fileBytes(path));
        }
        ASSERT_FALSE(files_.isEmpty());
    }
    void TearDown() override
    {
        FailingWrites::Disarm();
        Kit::Script::begin();
        AppTest::TearDown();
    }

    // The data folder as the set-up left it.
    void putBack()
    {
        QDirIterator it(TomekariApp::GetTomekariFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!files_.contains(path))
                QFile::remove(path);
        }
        for (auto f = files_.cbegin(); f != files_.cend(); ++f) {
            QFile out(f.key());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(f.value());
        }
    }

    struct Run {
        bool opened = false;
        QStringList boxes;
        QString inTransaction;
        long long writes = 0;
    };

    // One start with the nth write of file failing (0: none, counted only).
    Run start(const QString &file, long long nth, FailingWrites::Fault fault)
    {
        Run r;
        putBack();
        resetApp();
        Platform::recordedMessages().clear();
        Kit::Script::begin();
        EXPECT_TRUE(FailingWrites::ArmFile(file, nth > 0 ? nth : (1LL << 40), fault));
        Startup::start();
        QCoreApplication::processEvents();
        r.writes = FailingWrites::Writes();
        r.inTransaction = HeldCommit::openTransactions();
        FailingWrites::Disarm();
        const MainWindow *mw = MainWindow::current();
        r.opened =
            mw && mw->isVisible() && App.UserName == QLatin1String("Kakeibo_0001") && operationDB::VededDB.isOpen();
        closeStart(r);
        return r;
    }

    // The boxes of a start taken into r, and all the start opened closed.
    static void closeStart(Run &r)
    {
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            r.boxes << m.message + m.explanation;
        if (!App.BooAtAppStart && !App.UserName.isEmpty())
            App.Event_Close();
        closeAllWindows();
        Kit::Script::begin();
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        resetApp();
    }

    QHash<QString, QByteArray> files_;
};

TEST_F(StartWriteSweepTest, EachWriteOfTheStartFailingOpensTheBookOrSaysOneBox)
{
    const QString book = dataPath(QStringLiteral("Kakeibo_0001/Kakeibo_0001.sqlite"));
    ASSERT_TRUE(QFile::exists(book));
    const struct {
        const char *name;
        QString file;
    } files[] = {{"the book", book}, {"the list of books", TomekariApp::GetAppPrefs()}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const Run intact = start(f.file, 0, FailingWrites::Fault::IoError);
        ASSERT_TRUE(intact.opened);
        EXPECT_TRUE(intact.boxes.isEmpty()) << intact.boxes.join(u'|').toStdString();
        for (FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
            for (long long n = 1; n <= intact.writes; ++n) {
                SCOPED_TRACE(n);
                const Run r = start(f.file, n, fault);
                EXPECT_TRUE(r.inTransaction.isEmpty()) << r.inTransaction.toStdString();
                EXPECT_LE(r.boxes.size(), 1) << r.boxes.join(u'|').toStdString();
                EXPECT_TRUE(r.opened || r.boxes.size() == 1) << "neither opened nor said";
                // The next start, on a sound disk, from what the failed one
                // left: the book opens without a box.
                const Run next = [&] {
                    Run again;
                    resetApp();
                    Platform::recordedMessages().clear();
                    Startup::start();
                    QCoreApplication::processEvents();
                    const MainWindow *mw = MainWindow::current();
                    again.opened = mw && mw->isVisible() && operationDB::VededDB.isOpen();
                    closeStart(again);
                    return again;
                }();
                EXPECT_TRUE(next.opened);
                EXPECT_TRUE(next.boxes.isEmpty()) << next.boxes.join(u'|').toStdString();
            }
        }
        EXPECT_GT(intact.writes, 0) << "the start wrote nothing to " << f.name;
    }
}

} // namespace
