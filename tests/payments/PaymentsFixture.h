/*
 * Drives the outstanding-payments window against a real book and puts the process-wide state it
 * depends on into a known condition for each test. A test first writes rows with addPayment, then
 * calls openAll, and from there acts on the window. The list helpers turn what is displayed into
 * string lists, and the two colour helpers run a paint hook on a small off-screen image. The
 * counting helpers query the book directly, so a stored result is checked apart from what the
 * window shows. TearDown closes the window before it removes the hooks and the book the window
 * works with.
 */
#pragma once
// The outstanding-payments window on a book with the default chart (assets
// 財布 1 and ○○銀行 2, cards ○○カード 1 and △△ローン 2, expense items 食費 1 …,
// income items 給料 1 …), the clock at 2024-05-15 10:30, the unit "円", the
// window's hook installed and modal answers scripted.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <memory>

#include "core/SiharaiModule.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "support/BookFixture.h"
#include "support/PrintQString.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/PopupMenu.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/RectangleControl.h"
#include "ui/payments/PaymentsInstall.h"
#include "ui/payments/SiharaiMisaiWindow.h"

class PaymentsTest : public BookTest {
protected:
    // The base class goes first because the settings below are laid over the book it prepares.
    // Whatever is set here in globals would carry over into the next test, so TearDown undoes the
    // hooks, scripts and clock.
    void SetUp() override
    {
        BookTest::SetUp();
        // The seconds matter: a payment run is stamped with this moment, which gives
        // 20240515103005 in the expected memo texts. The date also divides payments into due (10
        // May) and not yet due (20 May).
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(10, 30, 5))));
        // Pinned to the light appearance so that expected colours do not depend on the machine's
        // setting.
        Platform::setDarkAppearanceOverride([] { return false; });
        App.TukaTanni = QStringLiteral("円");
        App.MisaiWinLeft = 0;
        App.MisaiWinTop = 45;
        App.MisaiWinWidth = 770;
        App.MisaiWinHeight = 480;
        AppearanceModule::MainFont.clear();
        AppearanceModule::MainSize = 12;
        AppearanceModule::SetSyokiColor(false);
        // Starts false so that a test finding it true knows that its own action raised it.
        SiharaiModule::BoolSiharaiSyuseiAri = false;
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
        MainOpeners::resetOpeners();
        PaymentsInstall::install();
        Kit::Script::begin();
    }

    void TearDown() override
    {
        // A test may have closed its window already, so there may be no current one.
        if (SiharaiMisaiWindow *w = SiharaiMisaiWindow::current())
            w->close();
        // No event loop runs between tests, so pending deferred deletions are carried out here,
        // while the book and the hooks still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::end();
        SiharaiModule::OpenWindowHook = nullptr;
        MainOpeners::resetOpeners();
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
        Platform::setDarkAppearanceOverride({});
        Platform::setClock(nullptr);
        BookTest::TearDown();
    }

    // One card transaction and its outstanding payment. A refund (negative
    // amount) is booked as card debit against income item 1; a purchase as
    // expense item 1 against the card. Returns the SiharaiMisaiID.
    static qint64 addPayment(const QString &payDate, qint64 husai, qint64 sisan, qint64 amount,
                             const QString &used = QStringLiteral("20240410"), const QString &naiyo = QString(),
                             qint64 sumi = 0)
    {
        // The booking is always stored with a positive amount; the sign decides the sides. For
        // -2000 the card is debited 2000 against income, while the outstanding payment below keeps
        // -2000, so that it lowers the group's total.
        if (amount >= 0)
            execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                    "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                                    "VALUES (?, 4, 1, ?, 2, ?, ?, ?, 1)"),
                     {used.toLongLong(), amount, husai, amount, naiyo});
        else
            execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                    "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                                    "VALUES (?, 2, ?, ?, 3, 1, ?, ?, 1)"),
                     {used.toLongLong(), husai, -amount, -amount, naiyo});
        // The highest ID is the row just inserted, as long as IDs grow with each insert; nothing
        // else writes in between.
        const qint64 vid = bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
        execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                                "SiharaiKingaku, SiharaiSumi) VALUES (?, ?, ?, ?, ?, ?)"),
                 {vid, payDate.toLongLong(), husai, sisan, amount, sumi});
        return bookValue(QStringLiteral("SELECT MAX(SiharaiMisaiID) FROM SiharaiMisai")).toLongLong();
    }

    // The all-unpaid view, as the menu opens it.
    static SiharaiMisaiWindow &openAll()
    {
        // Relies on SetUp having installed the window's hook, and on current() holding a window
        // after the call.
        SiharaiModule::OpenSiharaiMisai();
        return *SiharaiMisaiWindow::current();
    }

    // Both ends are included, and a negative end means the last column.
    static QStringList row(const Kit::ListBox *lb, int r, int from = 0, int to = -1)
    {
        QStringList cells;
        for (int c = from; c <= (to < 0 ? lb->ColumnCount() - 1 : to); ++c)
            cells << lb->Cell(r, c);
        return cells;
    }
    static QStringList column(const Kit::ListBox *lb, int c)
    {
        QStringList cells;
        for (int r = 0; r < lb->ListCount(); ++r)
            cells << lb->Cell(r, c);
        return cells;
    }
    // Separators become "-sep-", so a whole menu, with its grouping, can be compared as one list.
    static QStringList rows(const Kit::PopupMenu *p)
    {
        QStringList texts;
        for (int i = 0; i < p->ListCount(); ++i)
            texts << (p->IsSeparator(i) ? QStringLiteral("-sep-") : p->List(i));
        return texts;
    }
    // The text colour a paint hook sets for a cell (invalid when it sets none).
    static QColor textColour(const std::function<bool(Kit::CellPaint &)> &hook, int r, int c, bool selected = false)
    {
        QImage img(10, 10, QImage::Format_RGB32);
        QPainter g(&img);
        // A marker colour: if the pen still has it after the hook, the hook set no colour. A hook
        // that chose exactly 1, 2, 3 would be reported as setting none.
        const QColor none(1, 2, 3);
        g.setPen(none);
        Kit::CellPaint p{g, r, c, 10, 10, 0, 0, selected};
        hook(p);
        const QColor got = g.pen().color();
        return got == none ? QColor() : got;
    }
    static QColor background(const std::function<bool(Kit::CellPaint &)> &hook, int r, int c)
    {
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(QColor(1, 2, 3));
        {
            // The inner block ends the painter before the pixel is read. The image was filled with
            // 1, 2, 3 beforehand, so that colour coming back means the hook painted nothing at the
            // centre.
            QPainter g(&img);
            Kit::CellPaint p{g, r, c, 10, 10, 0, 0, false};
            hook(p);
        }
        return img.pixelColor(5, 5);
    }
    static qint64 unpaidCount()
    {
        return bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai WHERE SiharaiSumi <> 1")).toLongLong();
    }
    // A repayment is recognised by its sides: debit kind 2 (card) against credit kind 1 (asset).
    // Purchases and refunds from addPayment never match, since they pair the card with an expense
    // or income item.
    static qint64 transferCount()
    {
        return bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE KarikataKanjo = 2 AND KasikataKanjo = 1"))
            .toLongLong();
    }
};
