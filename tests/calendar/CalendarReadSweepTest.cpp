// The calendar opened with each read of the book failing once in turn: the
// month's figures and diaries are the intact run's, or none of them, said
// once; the days and their holidays stay.
#include "CalendarFixture.h"
#include "support/ReadSweep.h"

namespace {

using CalendarReadSweepTest = CalendarTest;

// The texts of the drawn days, a day a line.
QString dayTexts()
{
    CalendarWindow *c = CalendarWindow::current();
    if (!c || !c->isVisible())
        return QString();
    QStringList days;
    for (int i = 0; i < CalendarWindow::kCells; ++i)
        if (!c->CBtn(i)->text().isEmpty())
            days << c->CBtn(i)->text() + u':' + c->DayText(i)->text();
    return days.join(u'\n');
}

TEST_F(CalendarReadSweepTest, TheMonthShowsItsFiguresOrNoneSaidOnce)
{
    const auto closeCalendar = [] {
        if (CalendarWindow *w = CalendarWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The month drawn without figures and diaries: each day's number and
    // holiday as in the intact run.
    CalendarWindow::OpenCalendar();
    const QString bare = dayTexts();
    closeCalendar();
    addEntry("20240512", 4, 1, 300, 1, 1, "昼");
    addEntry("20240514", 1, 1, 5000, 3, 1, "給料");
    addDiary(QStringLiteral("20240513"), QStringLiteral("雨の日"));
    Platform::recordedMessages().clear();
    ReadSweep::Command c;
    c.run = [] { CalendarWindow::OpenCalendar(); };
    c.result = dayTexts;
    c.tearDown = closeCalendar;
    c.nothing = [] { return QString(); };
    // That month, said once, is sound too: no figure or diary of a failed
    // read is shown.
    c.alsoSound = [bare](const QString &result, const QStringList &boxes) {
        return boxes.size() == 1 && result == bare;
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
}

} // namespace
