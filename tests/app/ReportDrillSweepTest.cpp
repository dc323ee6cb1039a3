// A double click on a row of the monthly report's lists opens the entries
// behind it (a search's result, or the item's month): with each read failing
// once in turn, the window lists the intact run's rows, or, said once, opens
// on nothing.
#include "InstalledAppFixture.h"

#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <functional>
#include <memory>

#include "core/DateModule.h"
#include "support/FailingReads.h"
#include "support/HeldCommit.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/KamokuTukiWindow.h"

namespace {

class ReportDrillSweepTest : public StartedAppTest {
protected:
    void SetUp() override
    {
        StartedAppTest::SetUp();
        if (HasFatalFailure())
            return;
        const DateValue day = DateModule::NowPagedate;
        ASSERT_TRUE(App.NyuryokuVededData(day, 4, 1, 300, 1, 1, 300, QStringLiteral("昼食"), 0, QString(), QString()));
        ASSERT_TRUE(App.NyuryokuVededData(day, 4, 1, 500, 1, 1, 500, QStringLiteral("夕食"), 0, QString(), QString()));
    }
    void TearDown() override
    {
        closeOthers();
        StartedAppTest::TearDown();
    }
    static void closeOthers()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != MainWindow::current() && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static GekkeiWindow *month()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GekkeiWindow *>(w); g && g->isVisible())
                return g;
        return nullptr;
    }
    template <class W> static W *shownOf()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<W *>(w); r && r->isVisible())
                return r;
        return nullptr;
    }
    // The diary of the page's day as the book holds it.
    static QString storedDiary()
    {
        QSqlQuery q(operationDB::VededDB);
        q.prepare(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = ?"));
        q.addBindValue(DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong());
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
    // The windows the double click opened, each with its lists' cells.
    static QString opened()
    {
        QStringList out;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || (!qobject_cast<FindResultWindow *>(w) && !qobject_cast<KamokuTukiWindow *>(w)))
                continue;
            QString text = w->windowTitle();
            for (const Kit::ListBox *lb : w->findChildren<Kit::ListBox *>())
                for (int r = 0; r < lb->ListCount(); ++r)
                    for (int k = 0; k < lb->ColumnCount(); ++k)
                        text += u'|' + lb->Cell(r, k);
            out << text;
        }
        out.sort();
        return out.join(u'\n');
    }
    // The first row of the list whose kind (its second column) is kind.
    static bool chooseRow(Kit::ListBox *lb, const QString &kind)
    {
        for (int r = 0; r < lb->ListCount(); ++r)
            if (lb->Cell(r, 1) == kind) {
                lb->setListIndex(r);
                return true;
            }
        return false;
    }
};

} // namespace

TEST_F(ReportDrillSweepTest, AMonthlyRowsDoubleClickListsItsEntriesOrNothingSaidOnce)
{
    const struct {
        const char *name;
        std::function<Kit::ListBox *(GekkeiWindow &)> list;
        const char *kind;
        bool comparison;
    } cases[] = {
        {"an item's row", [](GekkeiWindow &g) { return g.ItemsListBox; }, "4", false},
        {"a description's row", [](GekkeiWindow &g) { return g.ContentsListBox; }, "4", false},
        {"a compared item's row", [](GekkeiWindow &g) { return g.HikakuListBox; }, "4", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&c] {
            Kit::windows().bringToFront(MainWindow::current());
            Kit::menus().choose(QStringLiteral("MTuki"));
            QCoreApplication::processEvents();
            GekkeiWindow *g = month();
            ASSERT_TRUE(g);
            if (c.comparison)
                g->PBtnHikaku->click();
            ASSERT_TRUE(chooseRow(c.list(*g), QString::fromLatin1(c.kind)));
        };
        cmd.run = [&c] {
            GekkeiWindow *g = month();
            ASSERT_TRUE(g);
            c.list(*g)->onDoubleClick();
            QCoreApplication::processEvents();
        };
        cmd.tearDown = [] { closeOthers(); };
        // The comparison lists two months, each in its window: the second
        // that could not be listed, said once, leaves the first whole.
        auto intact = std::make_shared<QString>();
        cmd.result = [intact] {
            const QString r = opened();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        cmd.alsoSound = [&c, intact](const QString &r, const QStringList &boxes) {
            return c.comparison && boxes.size() == 1 && r == intact->section(u'\n', 0, 0) && r.contains(u'\n') == false;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.contains(QStringLiteral("食"))) << s.intactResult.toStdString();
    }
}

// A report button with the diary typed that cannot be stored opens no report
// and keeps the text on the page, said in a box each time it is pressed.
TEST_F(ReportDrillSweepTest, AReportButtonWhoseDiaryCannotBeStoredOpensNothingAndSaysSoEachTime)
{
    MainWindow *mw = MainWindow::current();
    Kit::windows().bringToFront(mw);
    mw->NikkiField->setPlainText(QStringLiteral("書いた日記"));
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        Platform::recordedMessages().clear();
        ASSERT_TRUE(FailingReads::Arm(1));
        mw->OpenButton(2)->onMouseDown(Kit::Press{});
        QCoreApplication::processEvents();
        FailingReads::Disarm();
        const QStringList boxes = shownMessages();
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("日記を保存できない"))) << boxes.first().toStdString();
        EXPECT_EQ(mw->NikkiField->toPlainText(), QStringLiteral("書いた日記"));
        EXPECT_FALSE(month());
    }
}

// A graph's bar that turns the day page to its day, with a diary typed that
// cannot be stored: the page keeps its day and the text, said once.
TEST_F(ReportDrillSweepTest, AGraphsJumpToADayWhoseDiaryCannotBeStoredKeepsThePage)
{
    MainWindow *mw = MainWindow::current();
    ASSERT_TRUE(GraphHooks::jumpToDay);
    Kit::windows().bringToFront(mw);
    mw->NikkiField->setPlainText(QStringLiteral("書いた日記"));
    const DateValue page = DateModule::NowPagedate;
    DateValue other = page;
    other.addDays(-3);
    Platform::recordedMessages().clear();
    ASSERT_TRUE(FailingReads::Arm(1));
    GraphHooks::jumpToDay(other);
    QCoreApplication::processEvents();
    FailingReads::Disarm();
    const QStringList boxes = shownMessages();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("ページを移動できませんでした。"))) << boxes.first().toStdString();
    EXPECT_TRUE(DateModule::NowPagedate.sameDay(page));
    EXPECT_EQ(mw->NikkiField->toPlainText(), QStringLiteral("書いた日記"));
}

// A report button with a diary typed stores the diary and opens its report:
// with each read failing once in turn, the diary is stored and the report
// lists the intact run's cells, or the diary is stored and the report opens
// on nothing (or with a figure it could not count), or neither happens;
// whatever failed is said once. A held commit of the diary opens nothing.
TEST_F(ReportDrillSweepTest, AReportButtonStoresTheDiaryAndListsTheReportOrSaysOnceWhatItDidNot)
{
    const auto cellsOf = [](const Kit::ListBox *lb, int from) {
        QStringList rows;
        for (int r = from; lb && r < lb->ListCount(); ++r) {
            QStringList row;
            for (int k = 0; k < lb->ColumnCount(); ++k)
                row << lb->Cell(r, k);
            rows << row.join(u'|');
        }
        return rows.join(u'\n');
    };
    const struct {
        const char *name;
        int button;
        qint64 code;
        std::function<QString()> listed;
    } cases[] = {
        {"monthly", 1, 0,
         [&] {
             const GekkeiWindow *g = month();
             return g ? cellsOf(g->ItemsListBox, 0) : QString();
         }},
        {"yearly", 2, 1,
         [&] {
             const NenkeiWindow *w = shownOf<NenkeiWindow>();
             return w ? cellsOf(w->NListBox, 1) : QString();
         }},
        {"weekly", 1, 2,
         [&] {
             const SyuKeiWindow *w = shownOf<SyuKeiWindow>();
             return w ? cellsOf(w->LBNikkei, 0) : QString();
         }},
    };
    const qint64 kept[3] = {App.intOpenBtn[0], App.intOpenBtn[1], App.intOpenBtn[2]};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App.intOpenBtn[c.button] = c.code;
        MainWindow::current()->RefreshOpenerControls();
        ReadSweep::Command cmd;
        cmd.setUp = [] {
            MainWindow *mw = MainWindow::current();
            Kit::windows().bringToFront(mw);
            mw->LoadDayFile();
            mw->NikkiField->setPlainText(QStringLiteral("書いた日記"));
        };
        cmd.run = [&c] {
            MainWindow::current()->OpenButton(c.button)->onMouseDown(Kit::Press{});
            QCoreApplication::processEvents();
        };
        // The diary the book holds, then the report's cells.
        cmd.result = [&c] { return storedDiary() + u'\n' + c.listed(); };
        cmd.tearDown = [] { closeOthers(); };
        // No diary stored and no report open.
        cmd.nothing = [] { return QStringLiteral("\n"); };
        auto intact = std::make_shared<QString>();
        cmd.alsoSound = [intact](const QString &r, const QStringList &boxes) {
            if (boxes.size() != 1 || r == *intact || !r.startsWith(QStringLiteral("書いた日記\n")))
                return false;
            const QString listed = r.section(u'\n', 1);
            return listed.isEmpty() || cellsOrUncounted(listed, intact->section(u'\n', 1));
        };
        const auto result = cmd.result;
        cmd.result = [result, intact] {
            const QString r = result();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("書いた日記\n"))) << s.intactResult.toStdString();
        EXPECT_NE(s.intactResult.section(u'\n', 1), QString()) << s.intactResult.toStdString();
        EXPECT_TRUE(HeldCommit::Sweep(cmd));
    }
    for (int i = 0; i < 3; ++i)
        App.intOpenBtn[i] = kept[i];
}
