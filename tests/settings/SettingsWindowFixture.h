/*
 * Puts the account settings windows into a known state for a test and cleans up afterwards. SetUp
 * resets globals, openers, colours and question queues on top of BookTest's book, then hands the
 * counting main window to EntryWindows. Tests open windows through MainOpeners and read the
 * outcome from list cells, recorded messages and the counters. TearDown closes windows first and
 * drops the hooks after, since this state outlives a single test.
 */
#pragma once
// A book with its default chart (assets 財布 1 and ○○銀行 2, liabilities
// ○○カード 1 and △△ローン 2, 4 income and 15 expense items), the settings
// windows' slots installed, a stand-in main window that counts its refreshes,
// and a fixed graph palette (entry i is the grey i).
#include <QCoreApplication>
#include <QEvent>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/GraphColorModule.h"
#include "support/BookFixture.h"
#include "support/EntryWindowsClose.h"
#include "support/PrintQString.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/main/MainOpeners.h"
#include "ui/settings/EditKamokuWindow.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"
#include "ui/settings/SettingsInstall.h"

class CountingMain : public EntryWindows::MainLink {
public:
    void CalkZandaka() override { ++calk; }
    void SizeAnbun() override { ++anbun; }
    int calk = 0, anbun = 0;
};

class SettingsWindowTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        App.Gaika = false;
        App.TukaTanni = QStringLiteral("円");
        App.whfocus = -1;
        App.SettingWinLeft = 250;
        App.SettingWinTop = 120;
        DateModule::NowPagedate = DateValue(2024, 3, 5);
        // The reset has to come before install, or it would drop the openers that install has just
        // set.
        MainOpeners::resetOpeners();
        SettingsInstall::install();
        auto fake = std::make_unique<CountingMain>();
        // The plain pointer is taken before the move, which leaves fake null. EntryWindows owns
        // the object from then on, so main is good only until TearDown sets the link to nullptr.
        main = fake.get();
        EntryWindows::setMainLink(std::move(fake));
        for (size_t i = 0; i < 31; ++i)
            GraphColorModule::BarColor[i] = QColor(int(i), int(i), int(i));
        GraphColorModule::BarKyouchouColor = QColor(0x30, 0x4A, 0x76);
        GraphColorModule::BarNodataColor = QColor(0xFF, 0xF8, 0xE5);
        GraphColorModule::BarYosanColor = QColor(0xF8, 0xB5, 0x00);
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
    }

    void TearDown() override
    {
        Kit::Script::end();
        if (EditKamokuWindow *e = EditKamokuWindow::current())
            e->PBCancel_Action();
        closeEntryWindows();
        if (SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current())
            w->close();
        // Deletions requested through deleteLater wait for an event loop, which does not run
        // between tests. Delivering them here, for all objects, lets the destructors run before
        // the link and the book are taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingKanjoKamokuWindow::RandomInt = nullptr;
        EditKouzaWindow::ReloadKouzaList = nullptr;
        MainOpeners::resetOpeners();
        EntryWindows::setMainLink(nullptr);
        BookTest::TearDown();
    }

    // The row of a list whose first column holds id; -1 where none does.
    static int rowOf(const Kit::ListBox *lb, qint64 id)
    {
        // Text that is no number converts to 0, so a search for id 0 would also match a row with a
        // blank first cell.
        for (int r = 0; r < lb->ListCount(); ++r)
            if (lb->Cell(r, 0).toLongLong() == id)
                return r;
        return -1;
    }

    // The window as the Settings menu command opens it: hidden rows listed,
    // the purge button shown, the accounts tab.
    SettingKanjoKamokuWindow &openAll(bool showHidden = true)
    {
        MainOpeners::openers().openAccountSettings(showHidden, false, 0, true, 0, 0, false);
        return *SettingKanjoKamokuWindow::current();
    }

    static QStringList column(const Kit::ListBox *list, int c)
    {
        QStringList out;
        for (int r = 0; r < list->ListCount(); ++r)
            out << list->Cell(r, c);
        return out;
    }

    static QStringList messages()
    {
        QStringList out;
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            out << m.message;
        return out;
    }

    // Both sides get the same amount, so it is bound twice, and Junban is 0 for every entry added
    // here. The id returned is the highest in the table, taken as that of the new row.
    static qint64 addVeded(const QString &hiduke, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount)
    {
        execBook(
            QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                           "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, TuikaNitiji, "
                           "SyuseiNitiji, Junban) VALUES (?,?,?,?,?,?,?,'',1,'20240101000000','20240101000000',0)"),
            {hiduke, kari, kariID, amount, kasi, kasiID, amount});
        return bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    }

    CountingMain *main = nullptr;
};
