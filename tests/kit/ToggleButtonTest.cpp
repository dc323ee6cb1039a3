// A toggle button of every kind (a tool button, a push button, a toolbar's
// button) shows its pressed-in state plainly in the light and the dark
// palettes, its caption readable, and draws the style's own face where that
// already shows.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "KitTestUtil.h"
#include "support/SelectionContrast.h"
#include "ui/kit/ToggleButton.h"

namespace {

using SelectionContrast::medianFace;
using SelectionContrast::strongest;

enum class Kind { Tool, Push, Toolbar };

// A pair of buttons of the kind in one window, the first pressed in; a
// toggle through the kit, or only checkable as Qt makes it.
struct Pair {
    QWidget window;
    QAbstractButton *on = nullptr, *off = nullptr;

    Pair(Kind kind, bool toggle)
    {
        window.resize(200, 60);
        const auto make = [&](const QString &caption, int x) -> QAbstractButton * {
            QAbstractButton *b = nullptr;
            if (kind == Kind::Tool)
                b = new QToolButton(&window);
            else if (kind == Kind::Push)
                b = new QPushButton(&window);
            if (b) {
                b->setText(caption);
                b->setGeometry(x, 10, 60, 24);
            }
            return b;
        };
        if (kind == Kind::Toolbar) {
            auto *bar = new QToolBar(&window);
            bar->setGeometry(0, 0, 200, 40);
            for (const QString &caption : {QStringLiteral("基本"), QStringLiteral("外観")}) {
                QAction *a = bar->addAction(caption);
                a->setCheckable(true);
                auto *b = qobject_cast<QAbstractButton *>(bar->widgetForAction(a));
                (on ? off : on) = b;
            }
        } else {
            on = make(QStringLiteral("通常"), 10);
            off = make(QStringLiteral("比較"), 80);
        }
        for (QAbstractButton *b : {on, off})
            toggle ? Kit::makeToggle(b) : b->setCheckable(true);
        on->setChecked(true);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

const char *nameOf(Kind k)
{
    return k == Kind::Tool ? "tool button" : k == Kind::Push ? "push button" : "toolbar button";
}

} // namespace

TEST(ToggleButton, ThePressedFaceStandsOutInEveryPaletteAndItsCaptionReads)
{
    const QPalette kept = QApplication::palette();
    const struct {
        const char *name;
        QPalette palette;
        bool light;
    } looks[] = {{"light", kept, true},
                 {"dark", SelectionContrast::darkPalette(), false},
                 {"dark desktop", SelectionContrast::desktopDarkPalette(), false}};
    const auto lightness = [](QRgb c) { return QColor(c).lightness(); };
    for (const auto &l : looks)
        for (const Kind kind : {Kind::Tool, Kind::Push, Kind::Toolbar}) {
            SCOPED_TRACE(std::string(nameOf(kind)) + ", " + l.name);
            QApplication::setPalette(l.palette);
            Pair pair(kind, true);
            ASSERT_TRUE(pair.on->isCheckable() && pair.on->isChecked() && !pair.off->isChecked());
            const QImage on = pair.on->grab().toImage(), off = pair.off->grab().toImage();
            EXPECT_GE(std::abs(lightness(medianFace(on)) - lightness(medianFace(off))), 18);
            EXPECT_GE(strongest(on, on.rect(), medianFace(on)), 4.5) << "the pressed caption";
            EXPECT_GE(strongest(off, off.rect(), medianFace(off)), 4.5);
            // Where the style's own pressed face shows, it is kept as it is.
            if (l.light) {
                Pair plain(kind, false);
                EXPECT_EQ(on, plain.on->grab().toImage());
                EXPECT_EQ(off, plain.off->grab().toImage());
            }
        }
    QApplication::setPalette(kept);
}
