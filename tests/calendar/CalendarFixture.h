#pragma once
// The calendar over the day-page fixture's book (clock at 2024-05-15 10:30,
// light appearance), with its openers installed and closed after each test.
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

#include "main/MainWindowFixture.h"
#include "ui/calendar/CalendarInstall.h"
#include "ui/calendar/CalendarWindow.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/main/RectangleControl.h"

class CalendarTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The items the calendar binds and enables, and the Window menu.
        Kit::MenuModel &m = Kit::menus();
        m.clear();
        m.addMenu(QStringLiteral("MAll"), QStringLiteral("全部"));
        for (const char *name : {"MClose", "MPrev", "MNext"})
            m.addItem(QStringLiteral("MAll"), QString::fromLatin1(name), QString::fromLatin1(name));
        m.addMenu(QStringLiteral("MenuWIndow"), QStringLiteral("ウインドウ"));
        m.addItem(QStringLiteral("MenuWIndow"), QStringLiteral("mWin"), QStringLiteral("vavir"), QString(), true, 0);
        WindowModule::ResetWinMenu();
        QLocale::setDefault(QLocale::c());
        CalendarPageLink::reset();
        CalendarInstall::install();
    }

    void TearDown() override
    {
        if (CalendarWindow *c = CalendarWindow::current())
            c->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CalendarPageLink::reset();
        QLocale::setDefault(QLocale::c());
        MainWindowTest::TearDown();
        Kit::menus().clear();
        WindowModule::ResetWinMenu();
    }

    // The calendar in a mode on a month, drawn.
    static CalendarWindow &drawn(bool calendarMode, qint64 year, qint64 month)
    {
        CalendarWindow &c = CalendarWindow::instance();
        c.BoolSetSize = calendarMode;
        c.Ctoday = DateValue(year, month, 17);
        c.CLhyoji();
        return c;
    }

    // The cells that show a day number: first and last index, and count.
    static void filledRange(const CalendarWindow &c, int &first, int &last, int &count)
    {
        first = -1;
        last = -1;
        count = 0;
        for (int i = 0; i < CalendarWindow::kCells; ++i) {
            if (c.CBtn(i)->text().isEmpty())
                continue;
            if (first < 0)
                first = i;
            last = i;
            ++count;
        }
    }

    static int cellOfDay(const CalendarWindow &c, int day)
    {
        for (int i = 0; i < CalendarWindow::kCells; ++i)
            if (c.CBtn(i)->text() == QString::number(day))
                return i;
        return -1;
    }

    static void addDiary(const QString &date, const QString &text)
    {
        execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (?, ?)"), {date.toLongLong(), text});
    }
};
