// The payments window's own captions (the hint over the empty detail list and
// the heading it points to) read in the dark look as well as in the light.
#include <QApplication>
#include <QImage>

#include "PaymentsFixture.h"
#include "support/SelectionContrast.h"

namespace {

// The strongest contrast of the drawn text of label against each of the
// backgrounds it may stand on; the weakest of those.
double readsOn(SiharaiMisaiWindow &w, QWidget *label, std::initializer_list<QColor> backs)
{
    const QImage img = w.grab().toImage();
    const QRect r(label->mapTo(&w, QPoint(0, 0)), label->size());
    double weakest = 100;
    for (const QColor &b : backs)
        weakest = std::min(weakest, SelectionContrast::strongest(img, r, b.rgb()));
    return weakest;
}

} // namespace

TEST_F(PaymentsTest, TheHintAndItsHeadingReadInBothLooks)
{
    addPayment("20240510", 1, 2, 1000);
    const QPalette palette = QApplication::palette();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark)
            QApplication::setPalette(SelectionContrast::darkPalette());
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(false);
        SiharaiMisaiWindow &w = openAll();
        ASSERT_TRUE(w.Label16->isVisibleTo(&w));
        using namespace AppearanceModule;
        // The light look's red reads at 3.1:1 on the pale rows and 4:1 on
        // white; the dark look reads at 4.5:1.
        EXPECT_GE(readsOn(w, w.Label16, {BackColorMidori, BackColorMidoriSub}), dark ? 4.5 : 3.0);
        EXPECT_GE(readsOn(w, w.Label4, {MainBackColor}), dark ? 4.5 : 3.9);
        if (!dark)
            EXPECT_EQ(w.Label16->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        // A group chosen: the heading in the window's plain text colour.
        w.LBMisaiSummary->setListIndex(0);
        ASSERT_TRUE(w.Label16->isHidden());
        EXPECT_GE(readsOn(w, w.Label4, {MainBackColor}), 4.5);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QApplication::setPalette(palette);
    Platform::setDarkAppearanceOverride([] { return false; });
    AppearanceModule::SetSyokiColor(false);
}
