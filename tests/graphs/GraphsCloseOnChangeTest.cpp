// The graphs open across this copy's own switch of the sub-unit mode, or a
// change of the book's periods, close, said once for all of them: a graph
// drawn from the old figures is not left showing them.
#include <QPointer>
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "core/GaikaSwitch.h"
#include "storage/BookShownAnew.h"

namespace {

class GraphsCloseOnChangeTest : public GraphTest {
protected:
    void TearDown() override
    {
        GraphTest::TearDown();
        App.Gaika = false;
    }
    static QPointer<GraphWindow> openGraph()
    {
        auto *w = new GraphWindow();
        w->hyojiNodata(QStringLiteral("データがありません"), QStringLiteral("データなし"), 510, 417);
        return w;
    }
};

TEST_F(GraphsCloseOnChangeTest, OpenGraphsCloseWithOneWord)
{
    const struct {
        const char *change;
        std::function<void()> make;
        const char *word;
    } cases[] = {
        {"the sub-unit switch", [] { ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done); },
         "金額の単位が変わったため、開いていたグラフを閉じました。"},
        {"the periods",
         [] {
             BookAnew::Change c;
             c.periods = true;
             BookAnew::Tell(c);
         },
         "集計期間が変わったため、開いていたグラフを閉じました。"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.change);
        QPointer<GraphWindow> a = openGraph(), b = openGraph();
        ASSERT_TRUE(a && b);
        Platform::recordedMessages().clear();
        k.make();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!a || !a->isVisible());
        EXPECT_TRUE(!b || !b->isVisible());
        ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        EXPECT_TRUE(shownMessages().first().startsWith(QString::fromUtf8(k.word)))
            << shownMessages().first().toStdString();
    }
    // Nothing open, nothing said.
    Platform::recordedMessages().clear();
    ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
    EXPECT_TRUE(shownMessages().isEmpty());
}

} // namespace
