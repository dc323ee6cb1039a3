#pragma once
// Pieces shared by the income and expense window and the transfer window:
// their message box, placement beside the main window, the account popups
// with their hidden ID twin, the amount rule, the posting check message and
// the menu items they enable.
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "core/KanjoKamokuModule.h"
#include "platform/DateValue.h"

class QLabel;
class QLineEdit;
class QSqlQuery;
class QWidget;

namespace Kit {
class PopupMenu;
}

namespace EntryWindows {

// The OK box every entry window uses: no title, no explanation, 440 x 204.
void EntryMsg(const QString &message);
// Whether the book's connection can be used, opened when it is not yet.
bool BookConnected();
// Prepares sql on the book's connection, binds the values in order and runs
// it. On failure q.lastError() is the error of the step that failed: a
// prepare that met a failed read keeps the read's own reason.
bool RunBound(QSqlQuery &q, const QString &sql, const QList<QVariant> &values);
// The box saying that a function is not available: name + "機能は実装されていません。".
void zzMijissou(const QString &name);

// Caption of the menu item that opens the account and item settings, read
// when a message points the user to it. The menu bar may install its own
// reader; the default is the item's built caption.
extern std::function<QString()> MsetItemCaption;

// Placement of the income and expense window (width w, height h) beside the
// main window (ml, mt, mw, mh on a first screen sw wide; lt the top of its
// visible day list): to the left when there is room, else to the right, else
// over its bottom-left corner.
QPoint PlaceInputWindow(int w, int h, int sw, int ml, int mt, int mw, int mh, int lt);
// Placement of the transfer window: to the right of the main window level
// with its balance list (top zt), else to the left, else over the transfer
// list (left il, top it) with a top of at least 45.
QPoint PlaceYobaraiWindow(int w, int h, int sw, int ml, int mt, int mw, int zt, int il, int it);

// Fills the account popups with the shown asset accounts, a separator when
// there is at least one, then the shown liability accounts, in Junban order;
// the twin gets each row's ID as decimal text. Returns the index of the last
// asset row (-1 when none), or nothing when the book can't be used (the
// popups then stay empty). Accounts that cannot be read fill nothing either:
// their failure is said as a read that broke off, or, given failure, left
// there (the database's reason) for the caller's one box.
std::optional<qint64> FillKouzaPopups(std::initializer_list<Kit::PopupMenu *> visible, Kit::PopupMenu *twin,
                                      QString *failure = nullptr);
// The row of the account (class 1 asset, 2 liability; ID) in a popup filled
// by FillKouzaPopups, -1 when it isn't listed.
int FindKouzaRow(const Kit::PopupMenu *twin, qint64 numsOfSisan, qint64 kanjo, qint64 id);
// The row whose twin text is the ID, searched over the whole twin.
int FindIDRow(const Kit::PopupMenu *twin, qint64 id);
// The ID in the twin at the visible popup's chosen row; -1 without a choice.
qint64 IDAt(const Kit::PopupMenu *twin, int row);

// The currency of an account of class 1 (asset) or 2 (liability), hidden
// accounts not counted, in number; NoRow for another class or no such shown
// account. A failed read shows nothing: the caller says it as the failure of
// its command.
KanjoKamokuModule::Lookup KouzaTukaID(qint64 kanjo, qint64 id);

// The amount rule at posting. Whole-unit mode: an empty field, or a text read
// as 0 that is not exactly "0", is refused; an accepted amount is written
// back into the field as plain digits. Decimal mode (hojo given): two empty
// fields, or 0 while the whole part is not exactly "0", is refused; the
// fields keep their text. Returns the amount, or nothing when refused.
// An amount beyond the book's range is refused too, with *outOfRange set; a
// text the mode cannot hold whole (TypedKingaku) with *refusal saying why.
std::optional<qint64> AmountRule(QLineEdit *whole, QLineEdit *hojo, bool gaika, bool *outOfRange = nullptr,
                                 QString *refusal = nullptr);

// The faults and values of one posting check.
struct PostingCheck {
    bool dateFault = false;
    bool amountFault = false;
    // Why the amount typed cannot be taken as typed, said in place of the
    // request for digits; empty for an amount that is no number.
    QString amountRefusal;
    // An amount beyond plus or minus TomekariApp::MaxKingaku.
    bool rangeFault = false;
    bool selectionFault = false;
    // The chosen account is no longer in the book (deleted elsewhere).
    bool accountGone = false;
    // The chosen account is hidden since the form listed it (elsewhere).
    bool accountHidden = false;
    bool modeFault = false;
    // A transfer whose paying and receiving account are the same.
    bool sameAccountFault = false;
    qint64 kariKanjo = -1;
    qint64 kariKamokuID = -1;
    qint64 kasiKanjo = -1;
    qint64 kasiKamokuID = -1;
    qint64 tukaID = -1;
    qint64 amount = 0;

    // Sets selectionFault when any side value or the currency is below 1.
    void checkSelection();
    bool anyFault() const
    {
        return dateFault || amountFault || rangeFault || selectionFault || modeFault || sameAccountFault;
    }
    // The message listing every fault; modify chooses the mode line.
    QString message(bool modify) const;
};

// The enabled state an entry window gives the menu items it cares about;
// an item left empty keeps the state the menu bar and App give it.
struct MenuStates {
    std::optional<bool> MPrev, MNext, MNow, EditSpecialCopy, EditSelAll;
    // Gives the menu model's items the states that are set.
    void apply() const;
};

// Reads the stored transaction of a window opening in modify mode into q, a
// query on the book's connection. Failed: the failure has been shown, the opening stops. NoRow: no book is
// open. Gone: the book holds no such transaction (another copy of the program
// deleted it since the day page listed it). Row: q stands on its row.
enum class StoredEntry { Failed, NoRow, Gone, Row };
StoredEntry ReadStoredEntry(qint64 vededDataID, QSqlQuery &q);

// What a 修正 form carries over unchanged, as the book holds the entry now:
// read after a 修正 that found the entry changed elsewhere, so that a second
// 修正 writes what was typed alone. Row where out holds it; otherwise as
// ReadStoredEntry (a failed read said).
struct StoredFields {
    QString row; // the whole row, as PostingDb::rowText gives it
    DateValue hiduke;
    QString naiyo, memo1, memo2;
    qint64 junban = 0;
};
StoredEntry ReadStoredFields(qint64 vededDataID, StoredFields &out);

// Shows the amount text of a stored amount: whole units as digits, or in
// decimal mode the posting core's pair of the whole part with the sign and
// two sub-unit digits. A reversed entry turns the sign.
void ShowStoredAmount(qint64 stored, bool reversed, bool gaika, QLineEdit *whole, QLineEdit *hojo);

// Has the amount field of a window open across a switch of the decimal mode
// take the new form: the texts typed are carried to it (TypedKingaku::ForMode:
// the same amount where they read as one, else kept as typed and refused at
// the posting with why, never dropped), then relaid() lays the fields out for
// App.Gaika and adjusts what else the window keeps in the old unit.
void FollowGaikaSwitch(QWidget *window, QLineEdit *whole, QLineEdit *hojo, std::function<void()> relaid);
// The label of the currency unit beside an amount says the book's unit once
// it changed, for as long as window lives.
void FollowTukaTanni(QWidget *window, QLabel *unit);

// The one amount of the row q stands on (a transaction, template or
// recurring entry), both sides read as every stored amount is
// (TomekariApp::KingakuOfSql): the debit side's, or KeisanHuno, said once,
// when either side is stored as no whole number. Such an amount is never
// edited, booked or copied as another.
qint64 StoredKingaku(const QSqlQuery &q);

} // namespace EntryWindows
