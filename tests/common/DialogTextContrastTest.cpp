// The message boxes and the explanation popup draw their texts in a colour
// that reads on the window's own background, in the light and the dark look.
#include <QApplication>
#include <QImage>

#include "DialogTestUtil.h"
#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"
#include "support/LookSwitch.h"
#include "support/SelectionContrast.h"
#include "ui/common/HanyoMessage.h"

using HanyoMessageModule::MsgHanyoBox;

namespace {

// The strongest contrast of the text inside child against the window
// background of top, as drawn.
double drawnContrast(QWidget &top, QWidget *child)
{
    const QImage img = top.grab().toImage();
    return SelectionContrast::strongest(img, child->geometry(), top.palette().color(QPalette::Window).rgb());
}

class DialogTextContrast : public ScriptedDialogs {
protected:
    void SetUp() override
    {
        ScriptedDialogs::SetUp();
        HanyoMessageModule::InstallMessageWindow();
    }
    void TearDown() override
    {
        Platform::setMessageService(nullptr);
        HanyoSetumeiWindow::closeCurrent();
        ScriptedDialogs::TearDown();
    }
};

} // namespace

TEST_F(DialogTextContrast, MessageBoxesReadInBothLooksAndStayBlackInTheLightOne)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        LookSwitch look(dark);
        const auto measure = [dark](HanyoMsgWindow &w) {
            for (Common::MultiLineLabel *l : {w.Message, w.Explanation}) {
                EXPECT_GE(drawnContrast(w, l), 4.5) << l->objectName().toStdString();
                if (!dark)
                    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::black));
            }
            return w.result();
        };
        // The OK form (the about box and every notice) and the question form.
        answer<HanyoMsgWindow>(measure);
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("支払日が到来した取引があります"), QString(),
                                        QStringLiteral("詳しい説明"), 0, 0);
        answer<HanyoMsgWindow>(measure);
        MsgHanyoBox(3, "削除しますか？", "元に戻せません。");
    }
}

TEST_F(DialogTextContrast, TheExplanationPopupReadsInBothLooks)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        LookSwitch look(dark);
        HanyoMessageModule::MsgHanyoSetumei(QStringLiteral("説明の文章"), 0, 0);
        HanyoSetumeiWindow *w = HanyoSetumeiWindow::current();
        ASSERT_NE(w, nullptr);
        EXPECT_GE(drawnContrast(*w, w->lblSetumei), 4.5);
        HanyoSetumeiWindow::closeCurrent();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
