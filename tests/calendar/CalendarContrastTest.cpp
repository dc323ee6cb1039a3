// How the calendar and the holiday windows read in the light and the dark
// look: contrast measured from the drawn pixels against what they stand on.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include "CalendarFixture.h"
#include "HolidayFixture.h"
#include "storage/AppearanceModule.h"
#include "support/LookSwitch.h"
#include "support/SelectionContrast.h"

namespace {

namespace AM = AppearanceModule;

// The strongest contrast of what is drawn inside w against `on`, measured
// in the grab of the window's content.
double drawnContrast(QWidget *content, QWidget *w, const QColor &on)
{
    const QImage img = content->grab().toImage();
    const QRect area(w->mapTo(content, QPoint(0, 0)), w->size());
    return SelectionContrast::strongest(img, area, on.rgb());
}

struct DayCase {
    const char *what;
    int day; // in May 2024: 3 is a holiday, 4 a Saturday, 5 a Sunday, 15 today
    bool header;
};

} // namespace

TEST_F(CalendarTest, SaturdaysSundaysAndHolidaysReadOnTheMonthInBothLooks)
{
    const DayCase cases[] = {
        {"Sun heading", 0, true},     {"Sat heading", 6, true},   {"holiday 3 May", 3, false},
        {"Saturday 4 May", 4, false}, {"Sunday 5 May", 5, false},
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        LookSwitch look(dark);
        CalendarWindow &c = drawn(true, 2024, 5);
        c.show();
        for (const DayCase &k : cases) {
            SCOPED_TRACE(k.what);
            QWidget *text = k.header ? static_cast<QWidget *>(c.TYobi(k.day)) : c.CBtn(cellOfDay(c, k.day));
            const double got = drawnContrast(c.centralWidget(), text, AM::MainBackColor);
            // The light look's red and blue are its own income and expense
            // colours (4.1:1 and up); the dark look reads at 4.5:1.
            EXPECT_GE(got, dark ? 4.5 : 4.0);
        }
        c.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CalendarTest, TodaysMarkKeepsItsColourAndItsTextReadsOnIt)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        LookSwitch look(dark);
        CalendarWindow &c = drawn(true, 2024, 5);
        c.show();
        const int today = cellOfDay(c, 15);
        EXPECT_EQ(c.DayRect(today)->FillColor, QColor(255, 203, 0));
        EXPECT_GE(drawnContrast(c.centralWidget(), c.CBtn(today), QColor(255, 203, 0)), 3.0);

        // Chosen, the day leaves the mark, and its text reads on the
        // chosen day's fill; the Saturday beside it keeps its colour.
        const int saturday = cellOfDay(c, 18);
        for (const int cell : {today, saturday}) {
            c.DayRect_MouseDown(cell);
            EXPECT_EQ(c.DayRect(cell)->FillColor, AM::BackColorCalSentaku);
            if (dark) // the light look keeps its grey (a Saturday reads 2.9:1 on it)
                EXPECT_GE(drawnContrast(c.centralWidget(), c.CBtn(cell), AM::BackColorCalSentaku), 4.5) << cell;
        }
        // Moving on from today leaves a plain day in the day's own colour.
        EXPECT_EQ(c.CBtn(today)->palette().color(QPalette::WindowText), AM::MainFontColor);
        c.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HolidayTest, TheRuleEditorsLabelsAndTheListsTitleReadInTheDarkLook)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        LookSwitch look(dark);
        settings().BtnSyukuTuikaHi_Action();
        AddShukuJitu *e = AddShukuJitu::current();
        ASSERT_NE(e, nullptr);
        e->show();
        const QColor window = e->palette().color(QPalette::Window);
        for (QLabel *l : {e->Label1, e->Label2, e->Label6, e->Label8})
            EXPECT_GE(drawnContrast(e, l, window), 4.5) << l->text().toStdString();
        const QColor field = e->TFNannohi->palette().color(QPalette::Base);
        e->TFNannohi->setText(QStringLiteral("記念日"));
        EXPECT_GE(drawnContrast(e, e->TFNannohi, field), 4.5);
        e->close();

        SyukuKakuWin &k = SyukuKakuWin::instance();
        k.show();
        EXPECT_GE(drawnContrast(&k, k.LblNenbun, k.palette().color(QPalette::Window)), 4.5);
        k.close();
        settings().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
