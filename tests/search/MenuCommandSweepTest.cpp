// The menu commands that open a result window of their own, with each of
// their reads failing once in turn: the diary search, the diary list and the
// month's full detail (as the menu items hand them to the search) list the
// intact run's rows or open no window, said in one box.
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "FindEngineFixture.h"
#include "support/FailingReads.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/search/FindInputWindow.h"

namespace {

class MenuCommandSweepTest : public FindEngineTest {
protected:
    void SetUp() override
    {
        FindEngineTest::SetUp();
        DateModule::NowPagedate = DateValue(2024, 5, 20);
        diary(20240501, QStringLiteral("昼は外で"));
        diary(20240505, QStringLiteral("散歩\r\nした"));
        diary(20240512, QStringLiteral("外で夕食"));
        entry(20240502, 4, 1, 1, 1, 1200, QStringLiteral("昼食"));
        entry(20240503, 1, 1, 4, 1, 200, QStringLiteral("返品"));
        entry(20240510, 1, 2, 3, 1, 250000, QStringLiteral("給料"));
        entry(20240512, 1, 1, 1, 2, 30000, QStringLiteral("引き出し"));
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        FindEngineTest::TearDown();
    }

    // What the open result windows show: title, labels and every list.
    static QString resultWindows()
    {
        QStringList out;
        for (FindResultWindow *w : open<FindResultWindow>())
            out << w->windowTitle() + u'\n' + w->LblNen->text() + u'\n' + listedCells(w->MidasiLB) + u'\n' +
                       listedCells(w->FRSyusiLB) + u'\n' + listedCells(w->FRidouLB) + u'\n' +
                       listedCells(w->NikkiListBox);
        return out.join(QStringLiteral("\n--\n"));
    }
};

} // namespace

TEST_F(MenuCommandSweepTest, TheDiaryWindowsAndTheMonthsDetailListEveryRowOrNothing)
{
    const struct {
        const char *name;
        std::function<void()> run;
        const char *shows;
    } cases[] = {
        // 日記欄を検索...: the word typed into the diary search and Enter.
        {"diary search",
         [] {
             MainOpeners::openers().openNikkiKensaku();
             FindInputWindow *w = FindInputWindow::current();
             ASSERT_TRUE(w);
             w->TFNikkiKensaku->setText(QStringLiteral("外"));
             QTest::keyClick(w->TFNikkiKensaku, Qt::Key_Return);
         },
         "外で夕食"},
        // 日記一覧
        {"diary list", [] { MainOpeners::openers().doFindFromDiary(QString(), false); }, "散歩"},
        // 月間全明細
        {"month's full detail", [] { MainOpeners::openers().openGekkan(); }, "|食費|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.run = c.run;
        cmd.result = [] { return resultWindows(); };
        cmd.tearDown = [] {
            if (FindInputWindow *w = FindInputWindow::current())
                w->close();
            closeAll();
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.contains(QString::fromUtf8(c.shows))) << s.intactResult.toStdString();
    }
}
