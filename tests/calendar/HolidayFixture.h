/*
 * Gives each holiday test a known starting state, ways to read and change the rule table directly,
 * and scripted answers for dialogs. SetUp fixes the clock and the page date and empties the
 * recorded questions, answers and beeps; TearDown undoes this in reverse, windows first and
 * database last. The query helpers share operationDB::AppDB with the windows under test and open
 * it if it is closed, so they see what the windows have stored.
 */
#pragma once
// The holiday settings over a fresh application database holding the 45
// default rules, with the clock at 2024-05-15 and the page on that day.
#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVariant>

#include "core/DateModule.h"
#include "platform/Beep.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "support/BookFixture.h"
#include "storage/SyukujituModule.h"
#include "ui/calendar/AddShukuJitu.h"
#include "ui/calendar/SyukuKakuWin.h"
#include "ui/calendar/SyukujituWindow.h"
#include "ui/kit/ModalAnswers.h"

class HolidayTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(10, 30))));
        DateModule::NowPagedate = DateValue(2024, 5, 15);
        App.HSS = QStringLiteral("0119499999");
        // These records outlive a single test, so what an earlier one left would spoil the counts
        // and answers here.
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
        Platform::resetBeepCount();
        Kit::Script::begin();
    }

    void TearDown() override
    {
        // The editor and the SyukuKakuWin close before the settings window, and windows that were
        // never opened are skipped.
        for (QWidget *w :
             {static_cast<QWidget *>(AddShukuJitu::current()), static_cast<QWidget *>(SyukuKakuWin::current()),
              static_cast<QWidget *>(SyukujituWindow::current())})
            if (w)
                w->close();
        // Deletes the closed windows now, while the clock, the script and the database are still
        // in place for their destructors.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::end();
        Platform::setClock(nullptr);
        operationDB::CloseAppDB();
        BookTest::TearDown();
    }

    static SyukujituWindow &settings() { return SyukujituWindow::instance(); }

    // Picks cells of one row in the order the columns are given, ready to compare with a list of
    // expected texts.
    static QStringList row(const Kit::ListBox *lb, int r, std::initializer_list<int> columns)
    {
        QStringList cells;
        for (int c : columns)
            cells << lb->Cell(r, c);
        return cells;
    }

    // "month/day" of every list row in the month, in list order.
    static QStringList daysOfMonth(const Kit::ListBox *lb, const QString &month)
    {
        // Rows are chosen by column 0. The result is the text of column 2, with an "x" added where
        // column 8 holds "2".
        QStringList days;
        for (int r = 0; r < lb->ListCount(); ++r)
            if (lb->Cell(r, 0) == month)
                days << lb->Cell(r, 2) + (lb->Cell(r, 8) == QStringLiteral("2") ? QStringLiteral("x") : QString());
        return days;
    }

    // Finds the first row with exactly this name, or -1. Passing the last hit plus one as the
    // start finds a further row of the same name.
    static int rowNamed(const Kit::ListBox *lb, const QString &name, int from = 0)
    {
        for (int r = from; r < lb->ListCount(); ++r)
            if (lb->Cell(r, 4) == name)
                return r;
        return -1;
    }

    // Runs one statement on the application database.
    static void execApp(const QString &sql, const QVariantList &values = {})
    {
        QSqlDatabase &db = operationDB::AppDB;
        // A failed assertion here leaves only this helper; the calling test runs on, marked as
        // failed.
        ASSERT_TRUE(db.isOpen() || db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // The stored columns of one rule, "NULL" for an empty one.
    static QStringList ruleRow(qint64 id)
    {
        QSqlDatabase &db = operationDB::AppDB;
        if (!db.isOpen())
            db.open();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT Sitei, Tuki, Niti, Dainan, Youbi, Nannohi, Kaisinen, Syuryonen, Hurikae "
                                 "FROM Syukujitu WHERE ID = ?"));
        q.addBindValue(id);
        // Stays empty if there is no rule with this ID, so a comparison with expected columns
        // fails instead of passing by chance.
        QStringList out;
        if (q.exec() && q.next())
            for (int i = 0; i < 9; ++i)
                out << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        return out;
    }

    static qint64 ruleCount()
    {
        QSqlDatabase &db = operationDB::AppDB;
        if (!db.isOpen())
            db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM Syukujitu"));
        // -1 tells a failed query from an empty table, which gives 0.
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    static qint64 lastRuleID()
    {
        QSqlDatabase &db = operationDB::AppDB;
        if (!db.isOpen())
            db.open();
        QSqlQuery q(db);
        // The highest ID is taken as that of the newest rule, so call this right after an insert.
        q.exec(QStringLiteral("SELECT MAX(ID) FROM Syukujitu"));
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    // A scripted answer to the date question: year, month and day typed,
    // then OK.
    static Kit::ModalStep typeDate(int y, int m, int d)
    {
        // The numbers are captured by value because the step runs later, once the dialog is up.
        return [y, m, d](QDialog &dlg) {
            Kit::Script::typeText(dlg, 0, QString::number(y));
            Kit::Script::typeText(dlg, 1, QString::number(m));
            Kit::Script::typeText(dlg, 2, QString::number(d));
            Kit::Script::pressButton(dlg, QStringLiteral("OKBtn"));
            return dlg.result();
        };
    }
};
