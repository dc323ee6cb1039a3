// A double click on the balance panel: the account settings, or the
// reconciliation of the clicked account's balance with the real one.
#include "core/DateModule.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/main/BalancePanel.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/main/Reconcile.h"

void MainWindow::ZanListBox_DoubleClick()
{
    balanceDoubleClick(ZanListBox);
}

void MainWindow::ZanRBListBox_DoubleClick()
{
    balanceDoubleClick(ZanRBListBox);
}

void MainWindow::openBalanceSettings(bool accountsOnly)
{
    // A new window on its first tab, hidden rows listed while Shift is held.
    if (const auto &open = MainOpeners::openers().openAccountSettings)
        open(Platform::isShiftDown(), accountsOnly, 0, false, 0, 0, false);
}

void MainWindow::balanceDoubleClick(Kit::ListBox *list)
{
    SaveDiary();
    if (!BoolZanChange) {
        openBalanceSettings(false);
        return;
    }
    const int row = list->ListIndex();
    if (row < 0)
        return;
    const qint64 kanjo = TomekariApp::ValInt(list->Cell(row, 0));
    if (kanjo != 1 && kanjo != 2) {
        openBalanceSettings(true);
        return;
    }
    const qint64 id = TomekariApp::ValInt(list->Cell(row, 4));
    const qint64 sign = kanjo == 2 ? -1 : 1;
    const Reconcile::Mode mode = Platform::isShiftDown() ? Reconcile::Mode::Force : Reconcile::Mode::Match;
    const QString date8 = DateModule::Get8KetaFromDate(BalancePanel::balanceDate());

    // Forcing works from the balance the book gives (opening balance plus
    // movements), which a row shown as "-" does not show.
    qint64 bookBalance = 0;
    if (mode == Reconcile::Mode::Force) {
        const std::optional<Reconcile::BookFigures> figures = Reconcile::readBookFigures(kanjo, id, date8);
        if (!figures)
            return;
        bookBalance = figures->balance();
    } else {
        bookBalance = Reconcile::bookBalanceFromText(list->Cell(row, 3), kanjo);
    }
    // A balance the book cannot form has nothing to reconcile with; the user
    // is told why, once.
    if (TomekariApp::IsKeisanHuno(bookBalance)) {
        HanyoMessageModule::TotalOutOfRange();
        return;
    }

    AllPurposeKingakuWindow &dlg = AllPurposeKingakuWindow::instance();
    DateValue today = DateValue::fromQDateTime(Platform::clock().now());
    DateModule::JikanKirisute(today);
    Reconcile::setUpDialog(dlg, mode, list->Cell(row, 2), LblZandaka->text(), sign * bookBalance,
                           DateModule::NowPagedate, today);
    const std::optional<qint64> typed = Reconcile::askRealBalance(dlg);
    if (!typed)
        return;
    const qint64 real = sign * *typed;

    if (mode == Reconcile::Mode::Match) {
        Reconcile::MatchServices services;
        services.search = MainOpeners::openers().openDifferenceSearch;
        services.openInput = [this](qint64 a, qint64 b, qint64 c, qint64 d, qint64 e, bool close) {
            OpenInput(a, b, c, d, e, close);
        };
        const qint64 difference = TomekariApp::KingakuSa(real, bookBalance);
        if (!TomekariApp::IsKeisanHuno(difference)) // else said by the difference
            Reconcile::matchDifference(difference, kanjo, id, services);
        return;
    }
    Reconcile::forceOpeningBalance(kanjo, id, real, date8, list->Cell(row, 2));
    CalkZandaka();
    list->setListIndex(row);
}
