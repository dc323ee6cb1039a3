// The calendar opened with each read of the book failing once in turn: the
// month's figures and diaries are the intact run's, or the figures of no
// day (the diaries, read apart, shown or not), said once; the days and their
// holidays stay.
#include "CalendarFixture.h"
#include "support/FailingReads.h"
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
    DateModule::NowPagedate = DateValue(2024, 5, 15);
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
    addDiary(QStringLiteral("20240513"), QStringLiteral("雨の日"));
    // The same with the diaries, which are read apart from the sums.
    CalendarWindow::OpenCalendar();
    const QString diariesOnly = dayTexts();
    closeCalendar();
    addEntry("20240512", 4, 1, 300, 1, 1, "昼");
    addEntry("20240514", 1, 1, 5000, 3, 1, "給料");
    Platform::recordedMessages().clear();
    ReadSweep::Command c;
    c.run = [] { CalendarWindow::OpenCalendar(); };
    c.result = dayTexts;
    c.tearDown = closeCalendar;
    c.nothing = [] { return QString(); };
    // Those months, said once, are sound too: no figure of a failed read is
    // shown, on no day.
    c.alsoSound = [bare, diariesOnly](const QString &result, const QStringList &boxes) {
        return boxes.size() == 1 && (result == bare || result == diariesOnly);
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.failedRuns, 0);
}

// A disk that fails from one read of the drawing on, for every read: the
// days show every figure or none, never those before the failure alone.
TEST_F(CalendarReadSweepTest, AFailingDiskShowsNoDaysFiguresAlone)
{
    DateModule::NowPagedate = DateValue(2024, 5, 15);
    addEntry("20240503", 4, 1, 300, 1, 1, "昼");
    addEntry("20240528", 1, 1, 5000, 3, 1, "給料");
    const auto figures = [] {
        CalendarWindow *c = CalendarWindow::current();
        QStringList days;
        for (int i = 0; c && i < CalendarWindow::kCells; ++i)
            if (c->DayText(i)->text().contains(QStringLiteral(",")) ||
                c->DayText(i)->text().contains(QStringLiteral("300")))
                days << c->CBtn(i)->text();
        return days;
    };
    const auto draw = [](long long n) {
        FailingReads::Guard sound;
        EXPECT_TRUE(FailingReads::Arm(n, true));
        CalendarWindow::OpenCalendar();
        const long long reads = FailingReads::Reads();
        FailingReads::Disarm();
        return reads;
    };
    const long long reads = draw(std::numeric_limits<long long>::max());
    const QStringList all = figures();
    ASSERT_EQ(all, (QStringList{QStringLiteral("3"), QStringLiteral("28")})) << dayTexts().toStdString();
    CalendarWindow::current()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shownThisTurn();
    for (long long n = 1; n <= reads; ++n) {
        draw(n);
        const QStringList shown = figures();
        EXPECT_TRUE(shown == all || shown.isEmpty()) << "from read " << n << ": " << shown.join(u' ').toStdString();
        EXPECT_LE(shownThisTurn().size(), 1) << n;
        CalendarWindow::current()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
