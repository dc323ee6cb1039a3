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
// and start date "00000000"; the colours are set and stored. False when a
// row could not be written: the first failure's reason is in *failure, and
// no row is written after it. A row whose name the new book holds already
// (the chart held one name twice in its class) is passed over, named in
// *passedOver as its class and name (「費目「食費」」).
bool FillFromParking(const Kit::ListBox &lb, QString *failure, QStringList *passedOver = nullptr);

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
// factory settings with its own name (the list's) and the tidy's flag, unless
// settingsStored (StoreFirstSettings), the default chart or the parked one,
// the graph colours; then removes its mark. False when any of it could not
// be stored: nothing is kept, and the first failure is said once, as the new
// book's. The parked rows passed over are named in *passedOver.
bool FillNewBook(const Kit::ListBox *parked, QStringList *passedOver = nullptr, bool settingsStored = false);
// Opens the new book App.UserName before its login, stores its factory
// settings with its own name and the tidy's flag in one transaction and
// closes it again: the login finds nothing of the book's own to store, whose
// failure would be no failure of the making. False, said once as the new
// book's, when the book could not be opened or its settings stored.
bool StoreFirstSettings();
// The box of a new book made without the parked rows named.
void SayPassedOver(const QStringList &passedOver);
// Takes a new book that was not made back out: closes it, removes its row of
// the list of books and its folder. A row that cannot be removed keeps the
// folder's mark, so that the next start takes the book out.
void Discard(const QString &fileName);

// A new book's folder carries a mark from before the book is listed until
// it is whole (FillNewBook removes it): a process killed in between leaves
// the mark, and the next start takes that book out of the list and the disk.
// Makes the book's folder, which must not exist yet, with the mark in it,
// both on disk; false with the reason. The mark keeps name, the name the
// user gave. A marked book is opened by no start, switch or chooser and
// offered by no book menu (storage/UnfinishedBook.h).
bool MarkUnfinished(const QString &fileName, const QString &name, QString *reason);
// Removes the marked folder of a book the list did not take.
void DropUnlisted(const QString &fileName);
// Whether the book's folder carries the mark.
bool IsUnfinished(const QString &fileName);
// Takes out every marked book (its row, then its folder, the mark last). The
// caller makes sure no other instance runs. Gives the names of the books
// taken out (the name the mark keeps where the list had no row), empty when
// there was none; the books it could not take out stay marked, their reason
// in *reason, and out of reach until a later start takes them out.
QStringList TidyUnfinished(QString *reason);
// The start's one box for what TidyUnfinished did; nothing when it did
// nothing.
void SayTidied(const QStringList &names, const QString &reason);
} // namespace NewBook
