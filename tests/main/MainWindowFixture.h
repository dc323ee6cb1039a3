#pragma once
// The day page on a book with the default chart (assets 財布 1 and ○○銀行 2,
// liabilities ○○カード 1 and △△ローン 2, income items 給料 1 … 利子 4,
// expense items 食費 1 … その他 15, each ID equal to its order), with the
// clock fixed at 2024-05-15 10:30 and the book's settings at their factory
// values, the window 640 x 480.
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <memory>

#include "core/DateModule.h"
#include "core/SiharaiModule.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/MainModuleGlobals.h"
#include "support/BookFixture.h"
#include "support/PrintQString.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RectangleControl.h"

class MainWindowTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(10, 30))));
        Platform::setDarkAppearanceOverride([] { return false; });
        App.ShokikaProperties();
        App.MainWinLeft = 0;
        App.MainWinTop = 0;
        App.MainWinWidth = 640;
        App.MainWinHeight = 480;
        App.TumamiH = 80;
        App.IntDblClick = 300;
        App.lstver = 300000019;
        App.KidoujiOpenDate = 0;
        App.intMidasiKakusu = 0;
        App.intNikkiHyoji = 0;
        App.intMainRayout = 1;
        App.BoolMainZandakaRadioBtn = false;
        App.BoolSetColor = false;
        App.OnHelp = true;
        App.whfocus = -1;
        AppearanceModule::MainFont.clear();
        AppearanceModule::MainSize = 12;
        AppearanceModule::HidukeJouge = 0;
        MainModule::CLWMainBrauzLB.clear();
        MainOpeners::resetOpeners();
        Kit::Script::begin();
    }

    void TearDown() override
    {
        closeMain();
        Kit::Script::end();
        MainOpeners::resetOpeners();
        SiharaiModule::OpenWindowHook = nullptr;
        Platform::setDarkAppearanceOverride({});
        Platform::setClock(nullptr);
        BookTest::TearDown();
    }

    static MainWindow &openMain() { return MainWindow::instance(); }

    static void closeMain()
    {
        if (MainWindow *w = MainWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Books one transaction; the credit amount defaults to the debit one.
    static void addEntry(const QString &date, qint64 kari, qint64 kariID, qint64 amount, qint64 kasi, qint64 kasiID,
                         const QString &naiyo, qint64 kasiAmount = -1)
    {
        execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                 {date.toLongLong(), kari, kariID, amount, kasi, kasiID, kasiAmount < 0 ? amount : kasiAmount, naiyo});
    }

    // The usual reload of another page.
    static void showPage(MainWindow &w, const DateValue &d)
    {
        w.SaveDiary();
        DateModule::NowPagedate = d;
        w.LoadDayFile();
        w.OpenBrauz();
    }

    // Every diary the book holds, "date:text" in order of date, joined by ';'.
    static QString storedDiaries()
    {
        return bookValue(
                   QStringLiteral(
                       "SELECT GROUP_CONCAT(Hiduke || ':' || Nikki, ';') FROM (SELECT * FROM Diary ORDER BY Hiduke)"))
            .toString();
    }

    // The day page as "day|rows|diary": its day, the rows of its list (and
    // with transfers those of the transfers' list after them) and the diary
    // it shows.
    static QString pageText(const MainWindow &w, bool transfers = false)
    {
        QString text = w.DateFieldNiti->text() + u'|';
        for (int r = 0; r < w.BrauzHyojiListBox->ListCount(); ++r)
            text += row(w.BrauzHyojiListBox, r).join(u',') + u';';
        for (int r = 0; transfers && r < w.IdouListBox->ListCount(); ++r)
            text += row(w.IdouListBox, r).join(u',') + u';';
        return text + u'|' + w.NikkiField->toPlainText();
    }

    static QStringList row(const Kit::ListBox *lb, int r)
    {
        QStringList cells;
        for (int c = 0; c < lb->ColumnCount(); ++c)
            cells << lb->Cell(r, c);
        return cells;
    }

    // Column c of every row, top to bottom.
    static QStringList column(const Kit::ListBox *lb, int c)
    {
        QStringList cells;
        for (int r = 0; r < lb->ListCount(); ++r)
            cells << lb->Cell(r, c);
        return cells;
    }

    static void setShownAccounts(int assets, int liabilities)
    {
        // The default chart has two of each; more are added, the rest hidden.
        for (int i = 3; i <= assets; ++i)
            execBook(
                QStringLiteral("INSERT OR IGNORE INTO Sisan (SisanID, Kamoku, Junban, Sakujo) VALUES (?, ?, ?, 0)"),
                {i, QStringLiteral("資産%1").arg(i), i});
        for (int i = 3; i <= liabilities; ++i)
            execBook(
                QStringLiteral("INSERT OR IGNORE INTO Husai (HusaiID, Kamoku, Junban, Sakujo) VALUES (?, ?, ?, 0)"),
                {i, QStringLiteral("負債%1").arg(i), i});
        execBook(QStringLiteral("UPDATE Sisan SET Sakujo = CASE WHEN SisanID <= ? THEN 0 ELSE 1 END"), {assets});
        execBook(QStringLiteral("UPDATE Husai SET Sakujo = CASE WHEN HusaiID <= ? THEN 0 ELSE 1 END"), {liabilities});
    }

    static void mouse(QWidget *w, QEvent::Type type, QPoint p, Qt::MouseButton button,
                      Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, m);
        QApplication::sendEvent(w, &e);
    }
    // A plain left click on a list's viewport at p.
    static void press(Kit::ListBox *lb, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        mouse(lb->viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, m);
        mouse(lb->viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, m);
    }
    static void doubleClick(Kit::ListBox *lb, QPoint p)
    {
        press(lb, p);
        mouse(lb->viewport(), QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        mouse(lb->viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton);
    }
    // Opens the window shown, so that its lists take presses.
    static MainWindow &openShown()
    {
        MainWindow &w = MainWindow::instance();
        w.show();
        QApplication::processEvents();
        return w;
    }
    static QPoint emptySpace(Kit::ListBox *lb) { return QPoint(5, lb->viewport()->height() - 3); }
    static QPoint rowPoint(Kit::ListBox *lb, int r) { return lb->cellRect(r, lb->ColumnCount() - 1).center(); }
};
