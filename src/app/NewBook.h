#pragma once
// The new-book command parks the open book's chart of accounts and graph
// colours in an invisible list before the switch, and replays them into the
// new book after its login.
#include <QWidget>

#include "ui/common/ImplicitInstance.h"

namespace Kit {
class ListBox;
}

// Never shown; its list is a table of text cells, 11 columns. Column 0 holds
// the row kind: "6" currency (1 old ID, 2 name, 4 decimals), "1" asset account
// (1 old ID, 2 name, 4 currency), "2" liability (2 name, 4 currency, 6 paying
// account, 7-10 closing and payment rule), "3" income item (2 name), "4"
// expense item (2 name, 4 standard budget), "5" graph colour (1 code: -1
// no-data, -2 highlight, -3 budget, 0-30 palette position; 2-4 red, green,
// blue).
class HikitugiWindow : public QWidget, public Common::ImplicitInstance<HikitugiWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<HikitugiWindow>;

public:
    ~HikitugiWindow() override;
    Kit::ListBox *LBHikitugiyou;

private:
    HikitugiWindow();
};

namespace NewBook {
// Appends the open book's currencies, accounts, items (each in display
// order, hidden ones too) and the 34 graph colours in memory. False, with
// nothing parked and the reason, when a table cannot be read whole.
bool ParkChart(Kit::ListBox &lb, QString *reason);
// Adds the parked rows to the open book in one transaction: currencies and
// accounts get new IDs (a liability's paying account follows its asset to its
// new ID), every account and item is shown, with no group, opening balance 0
// and start date "00000000"; the colours are set and stored.
void FillFromParking(const Kit::ListBox &lb);

// The box of a new book that was not made; the reason follows it.
QString NotMadeMessage();
// While a MakingBook lives, the login being run is a new book's: a failure
// of its opening is said as the new book's (NotMadeMessage), not as a book
// that did not open.
class MakingBook {
public:
    MakingBook();
    ~MakingBook();
    MakingBook(const MakingBook &) = delete;
    MakingBook &operator=(const MakingBook &) = delete;
    static bool active();

private:
    bool outer_;
};
// Writes a new, logged-in book's first content in one transaction: its
// factory settings, the default chart or the parked one, the graph colours.
// False when any of it could not be stored: nothing is kept, and the first
// failure is said once, as the new book's.
bool FillNewBook(const Kit::ListBox *parked);
// Takes a new book that was not made back out: closes it, removes its folder
// and its row of the list of books.
void Discard(const QString &fileName);
} // namespace NewBook
