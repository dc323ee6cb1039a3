#pragma once
// The reports on the default book (expense items 食費 1 … その他 15, income
// items 給料 1 … 利子 4), the clock at Wednesday 2024-05-15 10:30, with the
// reports' openers installed and a recording search engine.
#include <QCoreApplication>
#include <QMenu>

#include "core/FindRun.h"
#include "main/MainWindowFixture.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/ReportFind.h"
#include "ui/reports/ReportsInstall.h"

class ReportsTest : public MainWindowTest {
protected:
    struct Search {
        QString title;
        ReportFind::Request request;
    };
    QList<Search> searches;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.KaisiYoubi = 1;
        App.SyuWinLeft = 0;
        App.SyuWinTop = 0;
        App.SyuWinWidth = 720;
        ReportsInstall::install();
        FindModule::DoFindHook = [this](const QString &title, bool, bool, qint64, bool) {
            searches.append({title, ReportFind::lastRequest()});
            return qint64(1);
        };
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FindModule::DoFindHook = nullptr;
        MainWindowTest::TearDown();
    }

    // The monthly report's frame at its first size, months closing at the
    // end of the month, the comparison against the month before.
    static void monthlyFrame()
    {
        App.TukiWinLeft = 0;
        App.TukiWinTop = 0;
        App.TukiWinWidth = 553;
        App.TukiWinHeight = 450;
        App.TukiWinTumami = 150;
        App.TukiWinUeCon = true;
        App.intGekkeiHikakuTaisyo = 1;
        App.SimeBi = 0;
        App.SimeTuki = 12;
        AppearanceModule::MainSize = 11;
    }
    // The monthly frame, and the yearly window at its first size.
    static void reportFrames()
    {
        monthlyFrame();
        App.nenkanWinWidth = 940;
        App.nenkanWinHeight = 600;
    }

    // The texts of the list's shown cells from column first on that show cut,
    // joined by spaces: "" when every figure shows whole.
    static std::string elidedCells(const Kit::ListBox *lb, int first)
    {
        QStringList cells;
        for (int r = 0; r < lb->ListCount(); ++r)
            for (int c = first; c < lb->ColumnCount(); ++c)
                if (lb->columnWidth(c) > 0 && lb->CellElided(r, c))
                    cells << lb->Cell(r, c);
        return cells.join(u' ').toStdString();
    }

    // Shows the expense items with IDs 1..n only, the income items 1..m.
    static void showItems(int expense, int income)
    {
        execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = CASE WHEN HiyoID <= ? THEN 0 ELSE 1 END"), {expense});
        execBook(QStringLiteral("UPDATE Syueki SET Sakujo = CASE WHEN SyuekiID <= ? THEN 0 ELSE 1 END"), {income});
    }
    // Cell `column` of the row whose cell `labelColumn` reads label.
    static QString cell(const Kit::ListBox *lb, int labelColumn, const QString &label, int column)
    {
        for (int r = 0; r < lb->ListCount(); ++r)
            if (lb->Cell(r, labelColumn) == label)
                return lb->Cell(r, column);
        return QStringLiteral("(no row %1)").arg(label);
    }
    // The window in front.
    template <class W> static W *front() { return qobject_cast<W *>(Kit::windows().front()); }
    static QStringList menuTexts(QMenu &m)
    {
        QStringList t;
        for (QAction *a : m.actions())
            t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    }
    static QAction *actionWithText(QMenu &m, const QString &text)
    {
        for (QAction *a : m.actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};
