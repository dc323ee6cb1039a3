// The report CSV export (書き出し → 集計結果...) of the monthly and the
// yearly window with the disk failing every read of the book from the first
// on: the export writes from the window's lists and reads nothing of the
// book, so the file is the same as on a sound disk.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "ReportsFixture.h"
#include "support/FailingReads.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"

namespace {

class ReportExportSweepTest : public ReportsTest {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeBi = 0;
        App.KakeiboName = QStringLiteral("家");
        showItems(1, 1);
        addEntry("20240502", 4, 1, 1500, 1, 1, QStringLiteral("外食"));
        addEntry("20240504", 1, 1, 200000, 3, 1, QStringLiteral("給料"));
        DateModule::NowPagedate = DateValue(2024, 5, 10);
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        GekkeiWindow::views() = {};
        ReportsTest::TearDown();
    }
    static QString fileText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no file)");
    }
};

TEST_F(ReportExportSweepTest, TheExportReadsNothingOfTheBookAndWritesTheListsShown)
{
    const struct {
        const char *name;
        std::function<void()> open;
        std::function<bool()> save; // the front window's 集計結果...
        const char *holds;
    } cases[] = {
        {"monthly", [] { MainOpeners::openers().openTuki(0); },
         [] { return qobject_cast<GekkeiWindow *>(Kit::windows().front())->_MFSaveSyukei_Action(); }, "外食"},
        {"yearly", [] { NenkeiWindow::OpenNenkei(2024); },
         [] { return qobject_cast<NenkeiWindow *>(Kit::windows().front())->_MFSaveSyukei_Action(); }, "200000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        QWidget *front = Kit::windows().front();
        ASSERT_TRUE(front);
        const QString sound = dir.filePath(QStringLiteral("sound.csv"));
        const QString failing = dir.filePath(QStringLiteral("failing.csv"));
        Kit::Script::push(Kit::Script::file(sound));
        EXPECT_TRUE(c.save());
        ASSERT_TRUE(FailingReads::Arm(1, true));
        Platform::recordedMessages().clear();
        Kit::Script::push(Kit::Script::file(failing));
        EXPECT_TRUE(c.save());
        EXPECT_EQ(FailingReads::Reads(), 0);
        EXPECT_EQ(FailingReads::Failed(), 0);
        FailingReads::Disarm();
        EXPECT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString(); // the end of the export
        EXPECT_EQ(fileText(failing), fileText(sound));
        EXPECT_TRUE(fileText(sound).contains(QString::fromUtf8(c.holds))) << fileText(sound).toStdString();
        front->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
