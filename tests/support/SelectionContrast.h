#pragma once
// Measures for tests that look at how a list draws its selected row or a
// button its face: the contrast of text on the highlight, a face's colour,
// and dark palettes to draw them in.
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <vector>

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

// The dark desktop's palette as its colour scheme gives it (window #2A2E32,
// buttons #31363B, the bright selection #3DAEE9).
inline QPalette desktopDarkPalette()
{
    QPalette p = darkPalette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, QColor(0x2A, 0x2E, 0x32));
        p.setColor(g, QPalette::Base, QColor(0x1B, 0x1E, 0x20));
        p.setColor(g, QPalette::Button, QColor(0x31, 0x36, 0x3B));
        p.setColor(g, QPalette::WindowText, QColor(0xFC, 0xFC, 0xFC));
        p.setColor(g, QPalette::ButtonText, QColor(0xFC, 0xFC, 0xFC));
        p.setColor(g, QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    }
    return p;
}

// A button's face as drawn in img (the grab of the button): the pixel of
// median lightness inside its edge; a caption's strokes are too few to move it.
inline QRgb medianFace(const QImage &img)
{
    std::vector<QRgb> px;
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() - 3; ++x)
            px.push_back(img.pixel(x, y));
    const auto lighter = [](QRgb a, QRgb b) { return QColor(a).lightness() < QColor(b).lightness(); };
    std::nth_element(px.begin(), px.begin() + std::ptrdiff_t(px.size() / 2), px.end(), lighter);
    return px[px.size() / 2];
}

} // namespace SelectionContrast
