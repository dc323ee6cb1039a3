// The main window's graph-button pictures, drawn in the current look's
// stroke colours.
#include "ui/main/MainPictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "storage/AppearanceModule.h"

namespace {

QPixmap draw(const QString &name, const QColor &blue, const QColor &red, const QColor &grey)
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("graph7")) {
        // Two rings: assets and liabilities.
        p.setPen(QPen(blue, 3));
        p.drawEllipse(QRectF(1.5, 4.5, 8, 8));
        p.setPen(QPen(red, 3));
        p.drawEllipse(QRectF(9.5, 4.5, 7, 7));
    } else if (name == QLatin1String("graph10")) {
        // Balance sheet: an asset column beside liabilities and net assets.
        p.fillRect(QRectF(2, 2, 6, 14), blue);
        p.fillRect(QRectF(10, 2, 6, 6), red);
        p.fillRect(QRectF(10, 9, 6, 7), grey);
    } else if (name == QLatin1String("graph9")) {
        // A trend line over an axis.
        p.setPen(QPen(grey, 1));
        p.drawLine(QPointF(2, 16), QPointF(16, 16));
        p.drawLine(QPointF(2, 2), QPointF(2, 16));
        QPainterPath path(QPointF(3, 13));
        path.lineTo(7, 9);
        path.lineTo(10, 11);
        path.lineTo(15, 4);
        p.setPen(QPen(blue, 2));
        p.drawPath(path);
    } else if (name == QLatin1String("rireki")) {
        // A clock face: the history of an account.
        p.setPen(QPen(grey, 1.5));
        p.drawEllipse(QRectF(2, 2, 14, 14));
        p.setPen(QPen(blue, 1.5));
        p.drawLine(QPointF(9, 9), QPointF(9, 4.5));
        p.drawLine(QPointF(9, 9), QPointF(12.5, 10.5));
    } else {
        return QPixmap();
    }
    return pm;
}

} // namespace

QIcon MainPicture(const QString &name)
{
    namespace AM = AppearanceModule;
    // Kept by name and colours: each look keeps its own pictures.
    const QString key = name + u'|' + AM::PictColorAo.name() + AM::PictColorAka.name() + AM::PictColorHai.name();
    static QHash<QString, QIcon> cache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QPixmap pm = draw(name, AM::PictColorAo, AM::PictColorAka, AM::PictColorHai);
        it = cache.insert(key, pm.isNull() ? QIcon() : QIcon(pm));
    }
    return *it;
}
