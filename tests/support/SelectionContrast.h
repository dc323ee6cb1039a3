#pragma once
// Measures for tests that look at how a list draws its selected row: the
// contrast of text on the highlight, and a dark palette to draw it in.
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace SelectionContrast {

inline double luminance(QRgb c)
{
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

inline double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast against `on` of any pixel inside `area`, its outer
// pixels left out (borders and grid lines stand there, not text).
inline double strongest(const QImage &img, const QRect &area, QRgb on)
{
    const QRect r = area.intersected(img.rect());
    double best = 1;
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 2; x < r.right() - 1; ++x)
            best = std::max(best, contrast(img.pixel(x, y), on));
    return best;
}

inline QPalette darkPalette()
{
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, QColor(53, 53, 53));
        p.setColor(g, QPalette::WindowText, Qt::white);
        p.setColor(g, QPalette::Base, QColor(42, 42, 42));
        p.setColor(g, QPalette::AlternateBase, QColor(66, 66, 66));
        p.setColor(g, QPalette::Text, Qt::white);
        p.setColor(g, QPalette::Button, QColor(53, 53, 53));
        p.setColor(g, QPalette::ButtonText, Qt::white);
        p.setColor(g, QPalette::Mid, QColor(35, 35, 35));
        p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    return p;
}

} // namespace SelectionContrast
