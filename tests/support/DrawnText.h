#pragma once
// The colour a list box draws one cell's text in, read from the list's own
// painting of the cell (its hooks and its selection rule included) through a
// paint device that keeps the pen of every text drawn on it.
#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <climits>

#include "ui/kit/ListBox.h"

namespace DrawnText {

class PenRecorder : public QPaintEngine {
public:
    PenRecorder() : QPaintEngine(AllFeatures) {}
    QColor pen;
    QList<QColor> texts; // the pen of each text drawn, in order

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &s) override
    {
        if (s.state() & DirtyPen)
            pen = s.pen().color();
    }
    void drawTextItem(const QPointF &, const QTextItem &) override { texts << pen; }
    // Nothing else is kept.
    void drawRects(const QRect *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    Type type() const override { return User; }
};

// A paint device of a fixed size at 96 dpi whose engine records what is
// drawn on it; the engine is the subclass's.
class FixedSizeDevice : public QPaintDevice {
public:
    FixedSizeDevice(int w, int h) : w_(w), h_(h) {}
    ~FixedSizeDevice() override = default;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return w_;
        case PdmHeight:
            return h_;
        case PdmWidthMM:
            return w_ * 254 / 960;
        case PdmHeightMM:
            return h_ * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int w_, h_;
};

class PenDevice : public FixedSizeDevice {
public:
    PenDevice(int w, int h) : FixedSizeDevice(w, h) {}
    mutable PenRecorder engine;
    QPaintEngine *paintEngine() const override { return &engine; }
};

// The pen the list draws the text of cell (row, column) with when it paints
// the cell, selected or not; invalid when it draws no text there.
inline QColor colour(Kit::ListBox &lb, int row, int column, bool selected)
{
    const int w = std::max(lb.columnWidth(column), 40), h = std::max(lb.rowHeight(row), 16);
    PenDevice d(w, h);
    {
        QPainter g(&d);
        lb.paintCell(&g, QRect(0, 0, w, h), row, column, selected);
    }
    return d.engine.texts.isEmpty() ? QColor() : d.engine.texts.last();
}

// The colour the list's palette gives a selected row's text.
inline QColor highlighted(const Kit::ListBox &lb)
{
    return lb.palette().color(lb.isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText);
}

} // namespace DrawnText
