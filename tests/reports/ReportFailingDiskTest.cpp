// The report pages on a failing disk: a page whose reads the disk fails from
// any read on, or whose items lie partly on a damaged page, says the failure
// once, however many of its statements meet it.
#include <QCoreApplication>
#include <functional>

#include "ReportsFixture.h"
#include "platform/Messages.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "support/FailingReads.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

class ReportFailingDiskTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        DateModule::NowPagedate = DateValue(2024, 3, 1);
    }
    static void closeReports()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    struct Page {
        const char *name;
        std::function<void()> open;
    };
    static QList<Page> pages()
    {
        return {{"yearly report", [] { NenkeiWindow::OpenNenkei(2024); }},
                {"yearly budget", [] { MainOpeners::openers().openNenYosan(2024); }},
                {"monthly report", [] { MainOpeners::openers().openTuki(0); }},
                {"weekly report", [] { MainOpeners::openers().openSyu(); }}};
    }
};

} // namespace

TEST_F(ReportFailingDiskTest, ItemsReadPartWayAreSaidOnceByEachPage)
{
    // 600 more expense items of a long name: the item table spans many
    // pages, and its middle one is damaged.
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                            "INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) "
                            "SELECT 100 + i, printf('%.100c', 'h'), 0, 0, 100 + i, 0 FROM n"));
    addEntry("20240301", 4, 1, 100, 1, 1, QStringLiteral("昼"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Hiyo")));
    Platform::recordedMessages().clear();
    for (const Page &p : pages()) {
        p.open();
        const QStringList shown = shownThisTurn();
        EXPECT_EQ(shown.size(), 1) << p.name << ": " << shown.join(u'|').toStdString();
        closeReports();
    }
}

TEST_F(ReportFailingDiskTest, ADiskFailingFromAnyReadOnIsSaidOncePerPage)
{
    bulkEntries(600, 20240301, 4, 1, 1, 1, 100, QString(40, u'x'));
    bulkEntries(600, 20240305, 1, 1, 3, 1, 100, QString(40, u'y'));
    FailingReads::Guard sound;
    for (const Page &p : pages()) {
        for (int n = 1;; ++n) {
            shownThisTurn();
            ASSERT_TRUE(FailingReads::Arm(n, true));
            p.open();
            const long long reads = FailingReads::Reads(), failed = FailingReads::Failed();
            FailingReads::Disarm();
            const QStringList shown = shownThisTurn();
            closeReports();
            // Said once when a read failed, and never unsaid.
            EXPECT_EQ(shown.size(), failed > 0 ? 1 : 0)
                << p.name << ", the disk failing from read " << n << ": " << shown.join(u'|').toStdString();
            if (reads < n)
                break;
        }
    }
}

// The entries of a damaged book: each report says in its own words which
// report could not be shown, the reason after them, in one box, and the
// monthly and yearly reports leave no window without their page.
TEST_F(ReportFailingDiskTest, ADamagedBookIsSaidInTheWordsOfEachReport)
{
    bulkEntries(600, 20240301, 4, 1, 1, 1, 100, QString(40, u'x'));
    bulkEntries(600, 20240305, 1, 1, 3, 1, 100, QString(40, u'y'));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("VededData")));
    const struct {
        const char *name;
        std::function<void()> open;
        const char *words;
        bool windowLeft;
    } cases[] = {
        {"yearly report", [] { NenkeiWindow::OpenNenkei(2024); }, "年間集計を表示できませんでした。", false},
        {"monthly report", [] { MainOpeners::openers().openTuki(0); }, "月間集計を表示できませんでした。", false},
        {"monthly comparison", [] { MainOpeners::openers().openTuki(1); }, "月間比較を表示できませんでした。", false},
        {"monthly budget", [] { MainOpeners::openers().openTuki(2); }, "月間予算を表示できませんでした。", false},
        // The week of the incomes, past the damaged page.
        {"weekly report",
         [] {
             DateModule::NowPagedate = DateValue(2024, 3, 5);
             MainOpeners::openers().openSyu();
         },
         "週間集計を表示できませんでした。", true},
    };
    const auto frames = [] {
        return QList<qint64>{App.TukiWinLeft,   App.TukiWinTop,     App.TukiWinWidth,
                             App.TukiWinHeight, App.TukiWinTumami,  App.NenkanWinLeft,
                             App.NenkanWinTop,  App.nenkanWinWidth, App.nenkanWinHeight};
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shownThisTurn();
        const QList<qint64> before = frames();
        c.open();
        // A window that was never shown keeps no frame of its own.
        if (!c.windowLeft)
            EXPECT_EQ(frames(), before);
        const QStringList shown = shownThisTurn();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(
            shown.first().startsWith(QString::fromUtf8(c.words) + QChar(13) + HanyoMessageModule::DamagedFileWords()))
            << shown.first().toStdString();
        bool left = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            left = left || (w->isVisible() && w != MainWindow::current() && w->isWindow() &&
                            (qobject_cast<NenkeiWindow *>(w) || qobject_cast<GekkeiWindow *>(w) ||
                             qobject_cast<SyuKeiWindow *>(w)));
        EXPECT_EQ(left, c.windowLeft);
        closeReports();
    }
}

namespace {

// The accounts of a damaged book: the yearly and the weekly report need the
// balance before their period, and say in their own words that they could
// not be shown, the sum's reason after them, in one box.
TEST_F(ReportFailingDiskTest, DamagedAccountsAreSaidInTheWordsOfTheReport)
{
    ASSERT_TRUE(DamagedChart::AddMany(1, 600, 101, QString(60, u'a')));
    addEntry("20240301", 4, 1, 100, 1, 1, QStringLiteral("昼"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    const struct {
        const char *name;
        std::function<void()> open;
        const char *words;
    } cases[] = {
        {"yearly report", [] { NenkeiWindow::OpenNenkei(2024); }, "年間集計を表示できませんでした。"},
        {"weekly report", [] { MainOpeners::openers().openSyu(); }, "週間集計を表示できませんでした。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shownThisTurn();
        c.open();
        const QStringList shown = shownThisTurn();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(
            shown.first().startsWith(QString::fromUtf8(c.words) + QChar(13) + HanyoMessageModule::DamagedFileWords()))
            << shown.first().toStdString();
        closeReports();
    }
}

} // namespace
