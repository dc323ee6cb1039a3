// A holiday name shares the top line of its day with the day number: where
// its place is too narrow it is cut, never drawn over the number or out of
// its cell. Measured from the texts the labels draw.
#include <QPaintEngine>
#include <QPainter>
#include <climits>

#include "CalendarFixture.h"
#include "support/DrawnText.h"

namespace {

// A paint device that keeps the place and the text of every text run drawn
// on it, in the device's coordinates.
class TextPlaces : public QPaintEngine {
public:
    TextPlaces() : QPaintEngine(AllFeatures) {}
    struct Run {
        QRectF rect;
        QString text;
    };
    QList<Run> runs;
    QTransform transform;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &s) override
    {
        if (s.state() & DirtyTransform)
            transform = s.transform();
    }
    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        const QRectF r(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent());
        runs.push_back({transform.mapRect(r), ti.text()});
    }
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    Type type() const override { return User; }
};

class TextPlacesDevice : public DrawnText::FixedSizeDevice {
public:
    explicit TextPlacesDevice(QSize size) : FixedSizeDevice(size.width(), size.height()) {}
    mutable TextPlaces engine;
    QPaintEngine *paintEngine() const override { return &engine; }
};

// What a label draws, placed in `area`'s coordinates: the rectangle around
// its text runs (null when it draws none) and their texts.
struct Drawn {
    QRectF rect;
    QString text;
};
Drawn drawnText(QWidget *label, QWidget *area)
{
    TextPlacesDevice d(label->size());
    label->render(&d, QPoint(), QRegion(), QWidget::RenderFlags());
    Drawn out;
    const QPointF at = label->mapTo(area, QPoint());
    for (const TextPlaces::Run &r : d.engine.runs) {
        if (r.text.trimmed().isEmpty())
            continue;
        out.rect |= r.rect.translated(at);
        out.text += r.text;
    }
    return out;
}

} // namespace

TEST_F(CalendarTest, ALongHolidayNameKeepsClearOfItsDayNumberAtEverySize)
{
    // July 2021: the 22nd and the 23rd carry the two longest names.
    const struct {
        int width, height;
    } sizes[] = {{225, 185}, {652, 400}, {995, 600}, {1016, 720}};
    for (const auto &s : sizes) {
        const std::string trace = std::to_string(s.width) + " x " + std::to_string(s.height);
        App.CaleWin = {40, 60, s.width, s.height};
        MainOpeners::openers().openCalendar();
        CalendarWindow *c = CalendarWindow::current();
        ASSERT_NE(c, nullptr) << trace;
        c->Ctoday = DateValue(2021, 7, 1);
        c->CLhyoji();
        const bool wide = s.width > 650;
        const struct {
            int day;
            QString name;
        } days[] = {{22, QStringLiteral("海の日（東京五輪対応） ")},
                    {23, QStringLiteral("スポーツの日（東京五輪対応） ")}};
        for (const auto &[day, holiday] : days) {
            const int cell = cellOfDay(*c, day);
            ASSERT_GE(cell, 0);
            // The day says its whole name; the drawing may cut it.
            ASSERT_TRUE(c->DayText(cell)->text().startsWith(holiday)) << day << ", " << trace;
            if (!wide) {
                // No amounts and no names in a narrow window.
                EXPECT_TRUE(c->DayText(cell)->isHidden()) << trace;
                continue;
            }
            const Drawn number = drawnText(c->CBtn(cell), c->content());
            const Drawn name = drawnText(c->DayText(cell), c->content());
            ASSERT_EQ(number.text, QString::number(day)) << trace;
            ASSERT_FALSE(name.text.isEmpty()) << day << ", " << trace;
            const QRectF box = c->DayRect(cell)->geometry();
            EXPECT_FALSE(name.rect.intersects(number.rect))
                << day << ", " << trace << ": " << name.text.toStdString() << " at " << name.rect.left() << ".."
                << name.rect.right() << ", number ends at " << number.rect.right();
            EXPECT_TRUE(box.contains(name.rect))
                << day << ", " << trace << ": " << name.text.toStdString() << " at " << name.rect.left() << ".."
                << name.rect.right() << " in " << box.left() << ".." << box.right();
        }
        c->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
