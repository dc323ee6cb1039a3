/*
 * Runs DateModule::getInputDate against scripted steps that type into the date window's year,
 * month and day fields. An accepted date comes back twice, as typed numbers in App.TemporaryAnswer
 * and as the returned DateValue; other ways of closing give an empty text and
 * DateModule::unfixedDate. Each step is queued before the call that opens the window. The clock is
 * fixed for the whole fixture, so results do not depend on the day of the run.
 */
#include <QLineEdit>
#include <QPushButton>

#include "DialogTestUtil.h"
#include "core/DateModule.h"
#include "platform/Clock.h"
#include "storage/App.h"
#include "ui/common/InputDateWindow.h"

namespace {

class DateDialog : public ScriptedDialogs {
protected:
    void SetUp() override
    {
        ScriptedDialogs::SetUp();
        // The 31st: a composition that kept today's day would carry.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10))));
        // Has to follow setClock, so that dates taken from today are those of the fixed clock.
        DateModule::initDates();
    }
    void TearDown() override
    {
        // Takes the fixed clock away again, or later tests would go on living in January 2024.
        Platform::setClock(nullptr);
        ScriptedDialogs::TearDown();
    }
};

void retype(QLineEdit *f, const QString &t)
{
    f->selectAll();
    pressKey(f, Qt::Key_Delete);
    for (QChar c : t)
        pressKey(f, 0, QString(c));
}

void fill(inputDateWindow &w, const QString &y, const QString &m, const QString &d)
{
    // The fields change one key at a time in the order year, month, day, so the window also sees
    // the half-typed dates in between.
    retype(w.dateEF[0], y);
    retype(w.dateEF[1], m);
    retype(w.dateEF[2], d);
}

} // namespace

TEST_F(DateDialog, FieldsCarryAndTheWeekdayFollowsTheAnswer)
{
    // Days and months past their end carry over: February 2021 has 28 days, so its 30th is 2
    // March, and month 13 is January of the next year. Only the leading digits of a field count,
    // 12abc being 12 and 3.9 being 3.
    struct Case {
        QString y, m, d;
        // The answer text keeps a short year as typed, 21.3.5, while the returned date has the
        // full year 2021.
        QString weekday, answer;
        DateValue result;
    } cases[] = {
        {"2021", "2", "30", "火曜日", "2021.3.2", DateValue(2021, 3, 2)},
        {"2021", "13", "1", "土曜日", "2022.1.1", DateValue(2022, 1, 1)},
        {"2024", "2", "29", "木曜日", "2024.2.29", DateValue(2024, 2, 29)},
        {"2023", "2", "29", "水曜日", "2023.3.1", DateValue(2023, 3, 1)},
        {"2023", "2", "5", "日曜日", "2023.2.5", DateValue(2023, 2, 5)},
        {"2021", "12abc", "3.9", "金曜日", "2021.12.3", DateValue(2021, 12, 3)},
        // A short year: the label shows the weekday of the year the answer
        // is read as (2021-03-05 was a Friday, 0021-03-05 a Thursday).
        {"21", "3", "5", "金曜日", "21.3.5", DateValue(2021, 3, 5)},
        {"99", "3", "5", "金曜日", "99.3.5", DateValue(1999, 3, 5)},
    };
    for (const auto &c : cases) {
        answer<inputDateWindow>([&](inputDateWindow &w) {
            w.show();
            fill(w, c.y, c.m, c.d);
            EXPECT_TRUE(w.OKBtn->isEnabled());
            EXPECT_EQ(w.YobiST->text(), c.weekday) << c.y.toStdString() << "/" << c.m.toStdString();
            pressReturn(w.dateEF[2]);
            return w.result();
        });
        // The default date matches none of the expected results, so an answer that ignored the
        // typing would fail.
        const DateValue got = DateModule::getInputDate("日付を入力", nullptr, DateValue(2020, 1, 1));
        EXPECT_EQ(App.TemporaryAnswer, c.answer);
        EXPECT_EQ(got, c.result) << c.answer.toStdString();
    }
}

TEST_F(DateDialog, IncompleteFieldsKeepOkDisabledAndTheLabel)
{
    answer<inputDateWindow>([](inputDateWindow &w) {
        w.show();
        EXPECT_TRUE(w.OKBtn->isEnabled()); // the default date is complete
        EXPECT_EQ(w.YobiST->text(), "火曜日");
        // Full-width digits are refused here, although the amount dialog reads them.
        for (QString bad : {"0", "-3", "abc", "", "０５"}) {
            // The year is retyped while month 3 and day 5 still stand, so the last complete date
            // is 2024-3-5, a Tuesday. The bad month then leaves that weekday on the label.
            fill(w, "2024", bad, "5");
            EXPECT_FALSE(w.OKBtn->isEnabled()) << bad.toStdString();
            EXPECT_EQ(w.YobiST->text(), "火曜日") << bad.toStdString();
            // With OK disabled, Return must not close the window either.
            pressReturn(w.dateEF[1]);
            EXPECT_FALSE(w.isHidden());
        }
        fill(w, "2024", "3", "6");
        EXPECT_EQ(w.YobiST->text(), "水曜日");
        // A complete date stands in the fields, and Cancel still has to discard it.
        w.CancelBtn->click();
        return w.result();
    });
    const DateValue got = DateModule::getInputDate("q", nullptr, DateValue(2024, 3, 5, 18, 0, 0));
    EXPECT_EQ(App.TemporaryAnswer, "");
    EXPECT_EQ(got, DateModule::unfixedDate);
}

TEST_F(DateDialog, EveryCloseButOkAnswersNoDate)
{
    for (auto act : std::vector<std::function<void(inputDateWindow &)>>{[](auto &w) { w.CancelBtn->click(); },
                                                                        [](auto &w) { pressEsc(w.dateEF[0]); },
                                                                        [](auto &w) { w.close(); }, [](auto &) {}}) {
        // A leftover answer from an earlier call, which this call has to clear.
        App.TemporaryAnswer = "2020.1.1";
        answer<inputDateWindow>([&](inputDateWindow &w) {
            w.show();
            // Complete and different from the default, so a wrong answer would show whether the
            // typed date or the default leaked through.
            fill(w, "2022", "4", "1");
            act(w);
            return w.result();
        });
        DateValue got = DateModule::getInputDate("q", nullptr, DateValue(2024, 3, 5));
        EXPECT_EQ(App.TemporaryAnswer, "");
        EXPECT_EQ(got, DateModule::unfixedDate);
        EXPECT_EQ(inputDateWindow::current(), nullptr);
        // A new date, not the shared one.
        got.addDays(-1);
        // Had got been the shared object, taking a day off would have left its day at 30.
        EXPECT_EQ(DateModule::unfixedDate.Year(), 9999);
        EXPECT_EQ(DateModule::unfixedDate.Day(), 31);
    }
}

TEST_F(DateDialog, DefaultDateSizeAndDatesPastTheUndeterminedOne)
{
    QWidget parent;
    answer<inputDateWindow>([&](inputDateWindow &w) {
        EXPECT_EQ(w.parentWidget(), &parent);
        EXPECT_EQ(w.windowTitle(), "日付");
        EXPECT_EQ(w.size(), QSize(338, 209));
        // The question is passed with a carriage return, which the window shows as a line feed.
        EXPECT_EQ(w.qestionST->text(), "どの日に\n移動しますか");
        EXPECT_EQ(w.dateEF[0]->text(), "2024");
        EXPECT_EQ(w.dateEF[1]->text(), "3");
        EXPECT_EQ(w.dateEF[2]->text(), "5");
        EXPECT_EQ(w.dateEF[0]->selectedText(), "2024");
        // OK accepts these fields, but the year lies past the 9999 of unfixedDate, so the caller
        // still gets the undetermined date.
        fill(w, "10000", "1", "1");
        w.OKBtn->click();
        return w.result();
    });
    EXPECT_EQ(DateModule::getInputDate("どの日に\r移動しますか", &parent, DateValue(2024, 3, 5), -1, -1),
              DateModule::unfixedDate);

    answer<inputDateWindow>([](inputDateWindow &w) {
        // Only the height was given, as 250; the -1 keeps the usual width of 338. The OK button
        // moves down with the bottom edge, its top at 250 - 40 = 210.
        EXPECT_EQ(w.size(), QSize(338, 250));
        EXPECT_EQ(w.qestionST->geometry(), QRect(27, 35, 286, 110));
        EXPECT_EQ(w.dateEF[0]->geometry(), QRect(36, 163, 60, 22));
        EXPECT_EQ(w.OKBtn->geometry(), QRect(221, 210, 80, 20));
        w.OKBtn->click();
        return w.result();
    });
    EXPECT_EQ(DateModule::getInputDate("q", nullptr, DateValue(2024, 3, 5), 250, -1), DateValue(2024, 3, 5));

    // SetDate falls back to the page date for a date without a seconds count.
    inputDateWindow &w = inputDateWindow::instance();
    w.SetDate(DateValue::fromTotalSeconds(0));
    EXPECT_EQ(w.dateEF[0]->text(), QString::number(DateModule::NowPagedate.Year()));
    EXPECT_EQ(w.dateEF[2]->text(), QString::number(DateModule::NowPagedate.Day()));
    // This window was fetched directly and not through getInputDate, so the test runs it itself
    // and cancels it.
    answer<inputDateWindow>([](inputDateWindow &w) {
        w.CancelBtn->click();
        return w.result();
    });
    w.showModal(nullptr);
}
