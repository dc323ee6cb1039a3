// Probing the text-paint hooks of the result lists.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <functional>

#include "ui/kit/ListBox.h"

// Whether a text-paint hook leaves the pen alone for one cell.
inline bool keepsPen(const std::function<bool(Kit::CellPaint &)> &hook, int row, int column, bool selected)
{
    QImage img(4, 4, QImage::Format_RGB32);
    QPainter g(&img);
    const QColor none(1, 2, 3);
    g.setPen(none);
    Kit::CellPaint p{g, row, column, 4, 4, 0, 0, selected};
    hook(p);
    return g.pen().color() == none;
}
