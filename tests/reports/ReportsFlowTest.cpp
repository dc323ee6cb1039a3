/*
 * Drives the weekly and the monthly report windows through their openers on one book of four
 * entries: open, step, drill down and, for the monthly one, export. The drill-downs run no real
 * search; the fixture's hook records each request in searches, and the checks read the last title
 * there.
 */
#include <QTemporaryDir>

#include "ReportsFixture.h"
#include "platform/FileDialogs.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

class ReportsFlowTest : public ReportsTest {
protected:
    // Saves a picture of the window when REPORTS_SHOTS names a folder.
    static void shot(QWidget *w, const QString &name)
    {
        // With the variable unset or empty nothing is written, and the result of save is not
        // looked at, so a picture never decides the test.
        const QString folder = qEnvironmentVariable("REPORTS_SHOTS");
        if (!folder.isEmpty())
            w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
    }
};

TEST_F(ReportsFlowTest, WeeklyAndMonthlyFromTheirCommands)
{
    showItems(6, 2);
    // The first three entries fall in the Sunday week of 12 to 18 May, the last in the week after
    // but in the same month, so one step forward turns the food total from 1,200 to 800.
    addEntry("20240513", 4, 1, 1200, 1, 1, QStringLiteral("昼食"));
    addEntry("20240514", 4, 2, 5400, 1, 1, QStringLiteral("電気"));
    addEntry("20240515", 1, 1, 250000, 3, 1, QStringLiteral("5月分"));
    addEntry("20240520", 4, 1, 800, 1, 1, QStringLiteral("昼食"));
    MainWindow &main = openShown();
    DateModule::NowPagedate = DateValue(2024, 5, 15);

    // The weekly summary: open, step, open a day, search a week total.
    ASSERT_TRUE(MainOpeners::openers().openSyu);
    MainOpeners::openers().openSyu();
    auto *s = qobject_cast<SyuKeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(s);
    QApplication::processEvents();
    shot(s, QStringLiteral("weekly"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("週間集計：2024年5月12日 - 18日"));
    EXPECT_EQ(s->LBNikkei->Cell(1, 10), "1,200");
    s->_MNext_Action();
    EXPECT_EQ(s->LBNikkei->Cell(1, 10), "800");
    s->_MPrev_Action();
    // Columns 3 to 9 are Sunday to Saturday and 10 is the week total, so column 5 is the 14th once
    // the window is back on the first week.
    s->LBNikkei_CellClick(2, 5); // Tuesday
    EXPECT_TRUE(DateModule::NowPagedate.sameDay(DateValue(2024, 5, 14)));
    s->LBNikkei_CellClick(2, 10);
    s->LBNikkei_CellClick(2, 10);
    ASSERT_FALSE(searches.isEmpty());
    EXPECT_EQ(searches.last().title, QStringLiteral("費目別明細：水道光熱費 2024年5月12日 - 18日"));

    // The monthly report: open, step, drill down, export.
    ASSERT_TRUE(MainOpeners::openers().openTuki);
    MainOpeners::openers().openTuki(0);
    auto *g = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(g);
    QApplication::processEvents();
    shot(g, QStringLiteral("monthly"));
    EXPECT_EQ(g->windowTitle(), QStringLiteral("月間集計：2024年5月"));
    EXPECT_EQ(g->MButton[1]->text(), QStringLiteral("-"));
    g->_MPrev_Action();
    EXPECT_EQ(g->windowTitle(), QStringLiteral("月間集計：2024年4月"));
    g->_MNext_Action();
    // The double click takes no row and acts on the selected one, here the last, which covers all
    // income and expense.
    g->ItemsListBox->setListIndex(g->ItemsListBox->ListCount() - 1);
    g->ItemsListBox_DoubleClick();
    EXPECT_EQ(searches.last().title, QStringLiteral("費目別明細：全収入及び全支出 2024年5月"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.csv"));
    Kit::Script::push(Kit::Script::file(path));
    g->_MFSaveSyukei_Action();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(shownMessages().last(), QStringLiteral("書き出し処理が終了しました。"));
    (void)main;
}

} // namespace
