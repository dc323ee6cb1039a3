// The balance panel's graph buttons of the day page, through the installed
// opener, to an open graph window of each kind.
#include <QToolButton>

#include "main/MainWindowFixture.h"
#include "platform/Keyboard.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphsInstall.h"

namespace {

class PanelGraphs : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        GraphsInstall::install();
        App.ZanGraphKaisu = {0, 31, 26, 24, 5};
        App.ZandakaOresenGraphKankaku = 1;
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<GraphWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }
    static QStringList graphTitles()
    {
        QStringList t;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(w); g && g->isVisible())
                t << g->windowTitle();
        t.sort();
        return t;
    }
};

TEST_F(PanelGraphs, ButtonsOpenTheTrendAndTheBalanceSheet)
{
    addEntry("20240510", 1, 1, 5000, 3, 1, "給料");
    MainWindow &w = openMain();
    ASSERT_TRUE(w.PBtnZandakaSuiiGraph->isEnabled());
    ASSERT_TRUE(w.PBtnEnGraphZandaka->isEnabled());
    w.PBtnZandakaSuiiGraph->click();
    EXPECT_EQ(graphTitles(), QStringList{"グラフ：全口座残高推移(日) 2024年4月15日（月） 〜2024年5月15日（水）"});
    App.ZandakaEnGraphRayout = 9;
    w.PBtnEnGraphZandaka->click();
    EXPECT_TRUE(graphTitles().contains("貸借対照表：2024年5月15日（水）"));
    {
        Platform::HeldKeys keys(Qt::ShiftModifier | Qt::ControlModifier);
        w.PBtnEnGraphZandaka->click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(graphTitles().count("貸借対照表：2024年5月15日（水）"), 1);
}

} // namespace
