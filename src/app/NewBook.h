#pragma once
// The new-book command parks the open book's chart of accounts and graph
// colours in an invisible list before the switch, and replays them into the
// new book after its login.
#include <QHash>
#include <QWidget>
#include <optional>

#include "platform/Messages.h"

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

// What a making writes into a new book's settings, by key, which its mark
// records before the book holds any of it: this build's factory settings
// and graph colours in the appearance of the moment (Settings::NewBookTexts)
// and the backup folder carried from the book open before. The settings in
// memory stay as they are.
QHash<QString, QString> MakingRecord();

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
// The making (from the File menu, from the open book left to the book open
// after it; from the chooser's create button; at the first start, from the
// name asked to the start's end) says one box: while a OneBox lives, the
// making's failure (SayNotMade) keeps its reason, a note of the new book's
// login (SayMadeNote) waits for the book to be whole, and the OK boxes of
// the steps under it are held (the settings of the book left at its logout,
// a row of the list that could not be removed, the way back's words). say()
// shows what was kept as one box: that the book was not made, with what else
// happened on the way, or the notes of a book made whole; a OneBox that ends
// unsaid says it then.
class OneBox {
public:
    OneBox();
    ~OneBox();
    OneBox(const OneBox &) = delete;
    OneBox &operator=(const OneBox &) = delete;
    static OneBox *current();
    // The making did not happen: reason, the first one given, says why;
    // message, the first one given, is the box's first words.
    void notMade(const QString &reason = QString(), const QString &message = QString());
    bool failed() const { return failed_; }
    void madeNote(const QString &message, const QString &explanation);
    void say();

private:
    OneBox *outer_;
    std::optional<HanyoMessageModule::HeldMessages> held_;
    QList<Platform::MessageRecord> madeNotes_;
    QString reason_;
    QString message_;
    bool failed_ = false;
};
// Says that the new book was not made, with the reason: kept for the one box
// where a OneBox lives, else shown at once. message, where given, says it in
// place of NotMadeMessage (a step before the book was listed).
void SayNotMade(const QString &reason, const QString &message = QString());
// Says a note of a new book's login that did not stop it (the opening time,
// the login's notes not stored): kept for the one box where a OneBox lives,
// said there only should the book be made whole, else shown at once.
void SayMadeNote(const QString &message, const QString &explanation);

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
// the mark, and the next start running alone takes that book out of the
// list and the disk, once it has looked inside (TidyUnfinished).
// Makes the book's folder, which must not exist yet, with the mark in it,
// both on disk; false with the reason. The mark keeps name, the name the
// user gave. A marked book is opened by no start, switch or chooser and
// offered by no book menu (storage/UnfinishedBook.h).
bool MarkUnfinished(const QString &fileName, const QString &name, QString *reason);
// Removes the marked folder of a book the list did not take.
void DropUnlisted(const QString &fileName);
// Whether the book's folder carries the mark.
bool IsUnfinished(const QString &fileName);
// What the start did with the marked books, for its one box: the names
// are the list's, else the ones the marks keep (the folder's name where a
// mark keeps none).
struct Tidied {
    // Taken out: their rows, then their folders.
    QStringList takenOut;
    // Taken out of the list, but their folders (or part of them) could not
    // be removed; why and where in notRemovedReason.
    QStringList notRemoved;
    QString notRemovedReason;
    // Kept for what their users stored in them: unmarked, and listed.
    QStringList kept;
    // Kept likewise, but still marked: a row that could not be written or
    // a mark that could not be removed; why in keptReason.
    QStringList keptMarked;
    QString keptReason;
    // Kept likewise (and the ones of them still marked) as books holding
    // settings that an earlier build's making, which its mark keeps no
    // record of, may or may not have written: nothing says they hold data.
    QStringList keptUnjudged;
    QStringList keptMarkedUnjudged;
    // Left as they are: a book that could not be read, or a list that could
    // not be read or written; why in untidiedReason.
    QStringList untidied;
    QString untidiedReason;
    // Left as they are while another instance runs, or while this one has
    // no lock of its own (why in ownLockUnmade) and so cannot tell.
    QStringList leftAside;
    QString ownLockUnmade;
    // The file names of the books still marked that the box names.
    QStringList stillMarked;
    bool empty() const;
};
// Looks into every marked book before anything is taken out
// (app/BookHoldings.h). A book that holds something its user stored
// (entries, a diary, the memo, templates, recurring entries, budgets,
// outstanding payments, a password) or set up (opening balances, a chart
// other than the default one, a group, a setting or colour changed) is kept: it stays listed, or is listed
// again under its own name (the one its settings keep, else the one its
// mark keeps, else its folder's; the next of them where another book has
// the name), before its mark is removed. A book that holds none of it, or a
// folder that holds no whole book, is taken out: every such row in one
// transaction, then the folders, the mark last; a folder that could not be
// removed whole is named apart (notRemoved), never as tidied. A book whose file could not
// be read is neither taken out nor unmarked, nor is any book when the list
// could not be read or written: the next start tries again. The caller
// makes sure that no other instance runs.
Tidied TidyUnfinished();
// For a start that may not tidy (another instance runs, and may be making
// one of them; or the start could not make its own lock, ownLockUnmade
// saying why, and cannot know): names every marked book in leftAside,
// touching none.
Tidied LeaveUnfinished(const QString &ownLockUnmade = QString());
// The start's one box for what TidyUnfinished or LeaveUnfinished did;
// nothing when there was nothing to say. The books it names as still
// marked are the ones SaidStillMarked answers for, until the next call.
// Given doneWords, a box that says no failure waits there instead, for the
// first box of the start's steps, which it then opens (one box for the tidy
// and what then could not be done), or for the chooser or the start's end.
void SayTidied(const Tidied &tidied, std::optional<HanyoMessageModule::FollowUp> *doneWords = nullptr);
// Whether the start's box named this book as still marked: the start that
// would open it goes on to the chooser without a second word.
bool SaidStillMarked(const QString &fileName);
} // namespace NewBook
