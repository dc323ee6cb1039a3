// The calendar's own commands with each of their reads failing once in turn:
// the arrows and today's label draw the other month with its figures or,
// said once, its days without figures; a click on a day turns the day page
// there with the typed diary stored first, or keeps the page and the text
// typed, said once (and likewise with another program holding the book).
#include <QPlainTextEdit>
#include <functional>
#include <memory>

#include "CalendarFixture.h"
#include "support/FailingReads.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"

namespace {

class CalendarCommandSweepTest : public CalendarTest {
protected:
    void TearDown() override
    {
        FailingReads::Disarm();
        CalendarTest::TearDown();
    }
    static void closeCalendar()
    {
        if (CalendarWindow *w = CalendarWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The month's caption and the texts of its drawn days, a day a line.
    static QString month()
    {
        CalendarWindow *c = CalendarWindow::current();
        if (!c || !c->isVisible())
            return QString();
        QStringList days{c->CDate->text()};
        for (int i = 0; i < CalendarWindow::kCells; ++i)
            if (!c->CBtn(i)->text().isEmpty())
                days << c->CBtn(i)->text() + u':' + c->DayText(i)->text();
        return days.join(u'\n');
    }
};

} // namespace

TEST_F(CalendarCommandSweepTest, TheArrowsAndTodayDrawTheOtherMonthOrItsDaysAloneSaidOnce)
{
    const struct {
        const char *name;
        qint64 from;
        std::function<void(CalendarWindow &)> press;
        qint64 to;
    } cases[] = {
        {"←", 5, [](CalendarWindow &c) { c.PrevMonth_MouseDown(); }, 4},
        {"→", 5, [](CalendarWindow &c) { c.NextMonth_MouseDown(); }, 6},
        {"today", 4, [](CalendarWindow &c) { c.ThisMonth_MouseDown(); }, 5},
    };
    // Each month's days as drawn with no figure and no diary: what a month
    // whose figures could not be read shows.
    DateModule::NowPagedate = DateValue(2024, 5, 15);
    QMap<qint64, QString> bare;
    for (qint64 m : {4, 5, 6}) {
        CalendarWindow::OpenCalendar();
        CalendarWindow &c = CalendarWindow::instance();
        c.Ctoday = DateValue(2024, m, 1);
        c.CLhyoji();
        bare[m] = month();
        closeCalendar();
    }
    addEntry("20240412", 4, 1, 300, 1, 1, "昼");
    addEntry("20240514", 1, 1, 5000, 3, 1, "給料");
    addEntry("20240603", 4, 2, 1200, 2, 1, "電気");
    addDiary(QStringLiteral("20240420"), QStringLiteral("花見"));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&k] {
            CalendarWindow::OpenCalendar();
            CalendarWindow &c = CalendarWindow::instance();
            c.Ctoday = DateValue(2024, k.from, 1);
            c.CLhyoji();
        };
        cmd.run = [&k] { k.press(CalendarWindow::instance()); };
        cmd.result = [] { return month(); };
        cmd.tearDown = [] { closeCalendar(); };
        // The diaries are read apart from the figures: a month may show them
        // without its figures, never figures of a failed read.
        const QString target = bare.value(k.to);
        cmd.alsoSound = [target](const QString &r, const QStringList &boxes) {
            if (boxes.size() != 1)
                return false;
            const QStringList got = r.split(u'\n'), want = target.split(u'\n');
            if (got.size() != want.size())
                return false;
            for (qsizetype i = 0; i < got.size(); ++i)
                if (got[i] != want[i] && !(got[i].startsWith(want[i]) && got[i].contains(QStringLiteral("花見"))))
                    return false;
            return true;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
        EXPECT_NE(s.intactResult, target) << s.intactResult.toStdString();
        EXPECT_TRUE(s.intactResult.startsWith(bare.value(k.to).section(u'\n', 0, 0)));
    }
}

// A click on the 12th, on its rectangle or on its text, with a diary typed
// on the page of the 20th.
TEST_F(CalendarCommandSweepTest, AClickOnADayTurnsTheDayPageWholeOrKeepsIt)
{
    addEntry("20240512", 4, 1, 300, 1, 1, "昼");
    addDiary(QStringLiteral("20240505"), QStringLiteral("散歩した"));
    MainWindow &mw = openMain();
    const struct {
        const char *name;
        std::function<void(CalendarWindow &, int)> click;
    } cases[] = {
        {"the day's rectangle", [](CalendarWindow &c, int i) { c.DayRect_MouseDown(i); }},
        {"the day's text", [](CalendarWindow &c, int i) { c.DayText_MouseDown(i); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&] {
            mw.NikkiField->setPlainText(mw.inhon);
            showPage(mw, DateValue(2024, 5, 20));
            CalendarWindow::OpenCalendar();
            mw.NikkiField->setPlainText(QStringLiteral("書いた日記"));
        };
        cmd.run = [&k] {
            CalendarWindow &c = CalendarWindow::instance();
            k.click(c, cellOfDay(c, 12));
        };
        auto intact = std::make_shared<QString>();
        cmd.nothing = [&mw] { return storedDiaries() + QStringLiteral("/page:") + pageText(mw); };
        cmd.result = [&mw, intact] {
            const QString r = storedDiaries() + QStringLiteral("/page:") + pageText(mw);
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        cmd.tearDown = [] { closeCalendar(); };
        // Once the diary is stored the page turns: a page that cannot be
        // read keeps the page of the 20th with the text stored, and balances
        // that cannot be read are not shown, said once by the page's load.
        const QString stored = QStringLiteral("20240505:散歩した;20240520:書いた日記/page:");
        cmd.alsoSound = [stored, intact](const QString &r, const QStringList &boxes) {
            return boxes.size() == 1 &&
                   (r == stored + QStringLiteral("20||書いた日記") ||
                    (r == *intact && boxes.first().startsWith(QStringLiteral("残高を表示できませんでした。"))));
        };
        cmd.failureWords = QStringLiteral("ページを移動できませんでした。");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.startsWith(stored + QStringLiteral("12|昼"))) << s.intactResult.toStdString();
        EXPECT_TRUE(HeldCommit::Sweep(cmd));
    }
}
