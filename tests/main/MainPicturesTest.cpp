// The balance panel's picture buttons (breakdown, trend, history) read on the
// window in the light and the dark look, also after the look changes.
#include <QApplication>
#include <QImage>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "support/SelectionContrast.h"
#include "ui/main/MainPictures.h"

namespace {

// The weakest contrast against `on` of the picture's solid strokes (its
// anti-aliased edges left out); 0 when it has none.
double weakestStroke(const QIcon &icon, const QColor &on)
{
    const QImage img = icon.pixmap(18, 18).toImage().convertToFormat(QImage::Format_ARGB32);
    double weakest = 0;
    bool any = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qAlpha(p) != 255)
                continue;
            const double c = SelectionContrast::contrast(p, on.rgb());
            weakest = any ? std::min(weakest, c) : c;
            any = true;
        }
    return weakest;
}

} // namespace

TEST_F(MainWindowTest, ThePictureButtonsReadAtThreeToOneInBothLooksAfterEachSwitch)
{
    const QPalette saved = QApplication::palette();
    // Light, dark and light again: a switch never keeps the other look's
    // pictures.
    for (const bool dark : {false, true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? SelectionContrast::darkPalette() : saved);
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        MainWindow &w = openMain();
        w.show();
        w.SetMainFont();
        const QColor back = AppearanceModule::MainBackColor;
        for (const char *name : {"graph7", "graph10", "graph9", "rireki"})
            EXPECT_GE(weakestStroke(MainPicture(QLatin1String(name)), back), 3.0) << name;
        // As the running program shows them, with the graph windows there.
        for (QToolButton *b : {w.PBtnEnGraphZandaka, w.PBtnZandakaSuiiGraph, w.PBtnZandakaRireki})
            b->setEnabled(true);
        const QImage shot = w.centralWidget()->grab().toImage();
        for (QToolButton *b : {w.PBtnEnGraphZandaka, w.PBtnZandakaSuiiGraph, w.PBtnZandakaRireki}) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_GE(weakestStroke(b->icon(), back), 3.0);
            const QRect area(b->mapTo(w.centralWidget(), QPoint(0, 0)), b->size());
            EXPECT_GE(SelectionContrast::strongest(shot, area, back.rgb()), 3.0);
        }
        closeMain();
    }
    QApplication::setPalette(saved);
}
