#pragma once
// Pie slices filled as polygons computed point by point: FillArc takes
// mathematical angles (0 at three o'clock, counter-clockwise), FillRArc clock
// angles (0 at twelve o'clock, clockwise). The polygon is filled with the
// painter's current pen colour; the hole of a ring is an oval laid over it.
#include <QList>
#include <QtGlobal>

class QPainter;

namespace GraphicsExtension {

// Coordinates x1, y1, x2, y2, … of a polygon.
using PointList = QList<qint64>;

double GetRadian(double degrees);
double GetXOnArc(double degrees, double r);
// sqrt(r² - x²), negated for quadrant <= 2 (points above the centre).
double GetYOnArc(double x, double r, qint64 quadrant);
// Centre, the arc from start to end sampled at every whole x of the circle,
// centre.
PointList CreateArc(qint64 x, qint64 y, qint64 width, qint64 height, double start, double end);
// first without its closing centre, then second without its leading centre;
// first is extended in place and returned.
PointList &Join(PointList &first, const PointList &second);
void FillArc(QPainter &g, qint64 x, qint64 y, qint64 width, qint64 height, double start, double end);
void FillRArc(QPainter &g, qint64 x, qint64 y, qint64 width, qint64 height, double start, double end);
// The list FillArc / FillRArc would fill (for tests and hit pictures).
PointList ArcPolygon(qint64 x, qint64 y, qint64 width, qint64 height, double start, double end);
PointList RArcPolygon(qint64 x, qint64 y, qint64 width, qint64 height, double start, double end);
// Fills a point list with the painter's pen colour, nonzero winding.
void FillPolygon(QPainter &g, const PointList &points);

} // namespace GraphicsExtension
