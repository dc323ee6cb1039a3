/*
 * Wraps the scripting of modal editors and the reading and writing of Teiki rows for the tests
 * built on RecurringTest. A test pushes a syusiStep or idouStep before it makes the call that
 * opens the editor, and the step then runs on that dialog. SetUp adds its settings after the base
 * fixture's, and TearDown undoes things in reverse: script, editors, list window, pending
 * deletions, clock, then the base.
 */
#pragma once
// The entry fixture with the template and recurring entries windows: a fixed
// clock (2024-03-05 10:00, a Tuesday), help texts on, the import of old
// templates already settled, and every window of theirs closed afterwards.
#include <QCoreApplication>
#include <QSqlQuery>
#include <functional>

#include "EntryFixture.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "ui/entry/InPutTeikiYobaraiWindow.h"
#include "ui/entry/InputTeikiSyusiWindow.h"
#include "ui/entry/TeikiRules.h"
#include "ui/entry/TeikiWindow.h"
#include "ui/entry/YokuaruWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"

// Scripted steps that work on the income and expense editor and on the
// transfer editor.
inline Kit::ModalStep syusiStep(std::function<void(InputTeikiSyusiWindow &)> f)
{
    // The cast to a reference throws std::bad_cast when another kind of dialog is up, so a step
    // can't run on the wrong editor. The dialog's own result is handed back, as f left it.
    return [f](QDialog &d) {
        f(dynamic_cast<InputTeikiSyusiWindow &>(d));
        return d.result();
    };
}

inline Kit::ModalStep idouStep(std::function<void(InPutTeikiYobaraiWindow &)> f)
{
    return [f](QDialog &d) {
        f(dynamic_cast<InPutTeikiYobaraiWindow &>(d));
        return d.result();
    };
}

class RecurringTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        // The unique_ptr on the next line takes ownership; the raw pointer is kept so that a test
        // can move the time with set().
        clock = new Platform::FixedClock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        Platform::setClock(std::unique_ptr<Platform::Clock>(clock));
        // Milliseconds. Presses 400 apart are too slow for this interval, presses 100 apart are
        // within it.
        App.IntDblClick = 300;
        App.OnHelp = true;
        App.YokuaruIkou = 2;
        App.recWin = {100, 200, 400, 400, 85};
        App.CreditWinLeft = 260;
        App.CreditWinTop = 110;
        App.CreditWinWidth = 388;
        App.CreditWinHeight = 314;
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
    }

    void TearDown() override
    {
        // A script can still be active here when a failed ASSERT left the test before its end().
        if (Kit::Script::active())
            Kit::Script::end();
        if (InputTeikiSyusiWindow *e = InputTeikiSyusiWindow::current())
            e->closeEditor();
        if (InPutTeikiYobaraiWindow *e = InPutTeikiYobaraiWindow::current())
            e->closeEditor();
        if (TeikiWindow *w = TeikiWindow::current())
            w->close();
        if (YokuaruWindow *w = YokuaruWindow::current())
            w->close();
        // Delivers pending deleteLater() calls now, while the book and the clock are still in
        // place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Platform::setClock(nullptr);
        EntryTest::TearDown();
    }

    // The recurring entries as "KessaiBi|Doniti|Kari|KariID|Kasi|KasiID|amount|Naiyo|Jikai|Sakujo".
    static QStringList teikiRows()
    {
        QStringList rows;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, KasikataKanjo, "
                              "KasikataKamokuID, KarikataKingaku, Naiyo, JikaiNengetu, Sakujo, KasikataKingaku "
                              "FROM Teiki ORDER BY TeikiID"));
        while (q.next()) {
            QStringList cells;
            // Ten columns make the text. The eleventh, at index 10, is the credit amount, read
            // just to compare it with the debit amount at index 6.
            for (int i = 0; i < 10; ++i)
                cells << q.value(i).toString();
            EXPECT_EQ(q.value(6).toLongLong(), q.value(10).toLongLong()) << "both sides carry one amount";
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Writes one amount to both sides and returns the highest TeikiID as the new row's. The
    // default month, 202404, is the one after the fixed clock's.
    static qint64 addTeiki(qint64 day, qint64 rule, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID,
                           qint64 amount, const QString &naiyo = QString(), qint64 jikai = 202404)
    {
        execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                                "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, "
                                "JikaiNengetu, Sakujo) VALUES (?,?,?,?,?,?,?,?,?,?,0)"),
                 {day, rule, kari, kariID, amount, kasi, kasiID, amount, naiyo, jikai});
        return bookValue(QStringLiteral("SELECT MAX(TeikiID) FROM Teiki")).toLongLong();
    }

    // The visible cells of a list row from column first on, joined by "|".
    static QString cells(const Kit::ListBox *l, int row, int first)
    {
        QStringList out;
        for (int c = first; c < l->ColumnCount(); ++c)
            out << l->Cell(row, c);
        return out.join(QLatin1Char('|'));
    }

    Platform::FixedClock *clock = nullptr;
};
