// The style every toggle button is drawn through: the application's own,
// handed a pressed-in button's palette with a face that stands out.
#include "ui/kit/ToggleButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace Kit {

namespace {

// Below this face lightness the style's own pressed-in step (about a tenth
// darker) is under the light look's clear 20 levels.
constexpr int kLightFace = 170;
// How much of the highlight a dark pressed-in face takes: as much as keeps
// its caption at 6:1 (a bright highlight gives less; the style lightens a
// dark face a little and pales it), never under the least.
constexpr double kMostHighlight = 0.5, kLeastHighlight = 0.2;
constexpr double kCaptionContrast = 6.0;

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

double luminance(const QColor &c)
{
    const auto lin = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A pressed-in button's palette in p's current group: a dark face takes part
// of the highlight, its caption the palette's text that reads best there.
QPalette pressedPalette(const QPalette &p)
{
    const QColor face = p.color(QPalette::Button);
    if (face.lightness() >= kLightFace)
        return p;
    const QColor text = p.color(QPalette::ButtonText), onHighlight = p.color(QPalette::HighlightedText);
    QColor tinted, caption;
    for (double share = kMostHighlight; share >= kLeastHighlight - 1e-9; share -= 0.05) {
        tinted = mix(face, p.color(QPalette::Highlight), share);
        caption = contrast(onHighlight, tinted) > contrast(text, tinted) ? onHighlight : text;
        if (contrast(caption, tinted) >= kCaptionContrast)
            break;
    }
    QPalette pressed = p;
    pressed.setColor(QPalette::Button, tinted);
    pressed.setColor(QPalette::ButtonText, caption);
    return pressed;
}

class ToggleStyle : public QProxyStyle {
public:
    explicit ToggleStyle(QStyle *base) : QProxyStyle(base) {}

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *o, QPainter *p,
                            const QWidget *w) const override
    {
        if (cc == CC_ToolButton && (o->state & State_On))
            if (const auto *tb = qstyleoption_cast<const QStyleOptionToolButton *>(o)) {
                QStyleOptionToolButton pressed(*tb);
                pressed.palette = pressedPalette(tb->palette);
                QProxyStyle::drawComplexControl(cc, &pressed, p, w);
                return;
            }
        QProxyStyle::drawComplexControl(cc, o, p, w);
    }
    void drawControl(ControlElement ce, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        if (ce == CE_PushButton && (o->state & State_On))
            if (const auto *b = qstyleoption_cast<const QStyleOptionButton *>(o)) {
                QStyleOptionButton pressed(*b);
                pressed.palette = pressedPalette(b->palette);
                QProxyStyle::drawControl(ce, &pressed, p, w);
                return;
            }
        QProxyStyle::drawControl(ce, o, p, w);
    }
};

// One style for all toggle buttons, over the application's style, gone with
// the application.
QStyle *toggleStyle()
{
    static QPointer<ToggleStyle> style;
    if (!style) {
        style = new ToggleStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void makeToggle(QAbstractButton *b)
{
    b->setCheckable(true);
    b->setStyle(toggleStyle());
}

} // namespace Kit
