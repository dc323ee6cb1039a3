// Slice polygons of the share rings and the balance rings.
#include "ui/graphs/GraphicsExtension.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace GraphicsExtension {

double GetRadian(double degrees)
{
    return degrees * 3.141592653589793 / 180.0;
}

double GetXOnArc(double degrees, double r)
{
    return std::cos(GetRadian(degrees)) * r;
}

double GetYOnArc(double x, double r, qint64 quadrant)
{
    // Rounding can make x slightly larger than r at the ends of the arc; the lower bound of 0
    // keeps the square root from giving NaN.
    const double y = std::sqrt(qMax(0.0, r * r - x * x));
    return quadrant <= 2 ? -y : y;
}

static qint64 roundHalfUp(double v)
{
    return qint64(std::trunc(v + 0.5));
}

// Angles are cut to whole degrees. The upper half runs from right to left and the lower half from
// left to right, so the points follow the arc counter-clockwise.
PointList CreateArc(qint64 x, qint64 y, qint64 width, qint64 height, double start, double end)
{
    const double cx = x + width / 2.0, cy = y + height / 2.0;
    const double r = qMax(width / 2.0, height / 2.0);
    PointList pts;
    pts.reserve(qMax<qint64>(0, qint64(std::trunc(8 * r + 13))));
    pts << qint64(std::trunc(cx)) << qint64(std::trunc(cy));
    // An empty rectangle would divide by zero below; it yields just the centre twice.
    if (r > 0) {
        // Points are sampled on a circle of the larger radius and then scaled down: 100 by 50
        // gives r = 50, sx = 1 and sy = 0.5.
        const double sx = (width / 2.0) / r, sy = (height / 2.0) / r;
        const qint64 a = qint64(std::trunc(start)) % 360;
        const qint64 b = qint64(std::trunc(end)) % 360;
        auto point = [&](double u, qint64 quadrant) {
            pts << roundHalfUp(u * sx + cx) << roundHalfUp(GetYOnArc(u, r, quadrant) * sy + cy);
        };
        // Clamping at 180 splits the slice: 90 to 270 gives 90 to 180 here and 180 to 270 below.
        const qint64 s = qMin<qint64>(a, 180), e = qMin<qint64>(b, 180);
        if (e > s) {
            const double xs = GetXOnArc(double(s), r), xe = GetXOnArc(double(e), r);
            const double hi = qMax(xs, xe), lo = qMin(xs, xe);
            // The exact end points are added besides the whole x steps, so the slice's straight
            // edges meet the arc at the true angle.
            point(hi, 1);
            for (qint64 j = qint64(std::trunc(hi)); double(j) >= lo; --j)
                point(double(j), 1);
            point(lo, 1);
        }
        // An end of 360 has become 0 through the remainder and is turned back here, so 270 to 360
        // keeps its arc.
        const qint64 s2 = qMax<qint64>(a, 180), e2 = b == 0 ? 360 : qMax<qint64>(b, 180);
        if (e2 > s2) {
            const double xs = GetXOnArc(double(s2), r), xe = GetXOnArc(double(e2), r);
            const double lo = qMin(xs, xe), hi = qMax(xs, xe);
            point(lo, 3);
            for (qint64 j = qint64(std::trunc(lo)); double(j) <= hi; ++j)
                point(double(j), 3);
            point(hi, 3);
        }
    }
    pts << qint64(std::trunc(cx)) << qint64(std::trunc(cy));
    return pts;
}

PointList &Join(PointList &first, const PointList &second)
{
    if (first.size() >= 2)
        first.resize(first.size() - 2);
    for (qsizetype i = 2; i < second.size(); ++i)
        first.append(second[i]);
    return first;
}

static qint64 raisedRemainder(double v)
{
    // The result lies in 1 to 360: -30 becomes 330, and 0 becomes 360.
    qint64 m = qint64(std::trunc(v)) % 360;
    while (m <= 0)
        m += 360;
    return m;
}

PointList ArcPolygon(qint64 x, qint64 y, qint64 width, qint64 height, double start, double end)
{
    if (std::floor(start / 360.0) == std::floor(end / 360.0))
        return CreateArc(x, y, width, height, start, end);
    // A slice crossing a full turn is built in two parts: 300 to 420 becomes 300 to 360 joined
    // with 0 to 60.
    PointList first = CreateArc(x, y, width, height, double(raisedRemainder(start)), 360);
    return Join(first, CreateArc(x, y, width, height, 0, double(raisedRemainder(end))));
}

PointList RArcPolygon(qint64 x, qint64 y, qint64 width, qint64 height, double start, double end)
{
    double s = 90 - start;
    bool wrapped = false;
    if (s < 0) {
        s += 360;
        wrapped = true;
    }
    double e = 90 - end;
    // Both angles must be raised together to keep their distance: clock 80 to 120 gives 10 and
    // -30, then 370 and 330.
    if (wrapped || e < 0) {
        e += 360;
        if (!wrapped)
            s += 360;
    }
    // Clock angles run the other way, so the converted end is usually the smaller one and the pair
    // is sorted.
    const double lo = qMin(s, e), hi = qMax(s, e);
    if (std::floor(lo / 360.0) == std::floor(hi / 360.0))
        return CreateArc(x, y, width, height, lo, hi);
    PointList first = CreateArc(x, y, width, height, double(raisedRemainder(lo)), 360);
    return Join(first, CreateArc(x, y, width, height, 0, double(raisedRemainder(hi))));
}

void FillPolygon(QPainter &g, const PointList &points)
{
    QPolygon poly;
    for (qsizetype i = 0; i + 1 < points.size(); i += 2)
        poly << QPoint(int(points[i]), int(points[i + 1]));
    g.save();
    // The colour must be read before the pen is replaced by NoPen; save and restore give the
    // caller its own pen and brush back.
    g.setBrush(g.pen().color());
    g.setPen(Qt::NoPen);
    g.drawPolygon(poly, Qt::WindingFill);
    g.restore();
}

void FillArc(QPainter &g, qint64 x, qint64 y, qint64 width, qint64 height, double start, double end)
{
    FillPolygon(g, ArcPolygon(x, y, width, height, start, end));
}

void FillRArc(QPainter &g, qint64 x, qint64 y, qint64 width, qint64 height, double start, double end)
{
    FillPolygon(g, RArcPolygon(x, y, width, height, start, end));
}

} // namespace GraphicsExtension
