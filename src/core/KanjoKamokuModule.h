#pragma once
// The chart of accounts of the open book: asset accounts (class 1, Sisan),
// liability accounts (class 2, Husai), income items (class 3, Syueki), expense
// items (class 4, Hiyo) and currencies (TukaKanri). Lookups by ID and name,
// opening balances, adding, modifying, hiding, purging and the default chart
// of a new book. Every function works on operationDB::VededDB and reports
// database failures in the OK box; none keeps state between calls.
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

class QSqlError;

namespace KanjoKamokuModule {

// ---- lookups ----
// The outcome of a checked look-up of one row. A checked look-up shows
// nothing: a read that fails is neither an empty name nor "no such row", and
// the caller says it once as the failure of the command it serves, with
// failureText() as the reason.
struct Lookup {
    enum class State { Found, NoRow, Failed };
    State state = State::Failed;
    // The stored value (a NULL name reads as empty); empty unless found.
    QString name;
    // The look-ups of a number (an order, an ID, a currency): the stored
    // value as a whole number; 0 unless found.
    qint64 number = 0;
    // Failed only: the database's words (operationDB::ErrorText) or the
    // missing connection, and the tag naming the look-up ("/費用名取得").
    // The tag tells the look-ups apart in the program; no box shows it.
    QString reason;
    QString tag;
    bool found() const { return state == State::Found; }
    bool failed() const { return state == State::Failed; }
    // The reason as a box shows it: the words alone, without the tag.
    QString failureText() const { return reason; }
};
// ID -> name of one class (1-4; another class is NoRow) or currency, hidden
// rows included.
Lookup LookupKamokuMei(qint64 kanjo, qint64 id);
Lookup LookupTukaMei(qint64 id);
// The card's paying account and settlement rules as GetHusaiKessaiKouza
// gives them ("KessaiKouzaID,HyojunSimeBi,HyojunSimeDoniti,HyojunKessaiBi,
// HyojunKessaiDoniti" in name); NoRow for no such liability.
Lookup LookupHusaiKessaiKouza(qint64 husaiID);
// Junban of the row of class 1-4 (another class is NoRow), hidden or shown,
// in number.
Lookup LookupKamokuJunban(qint64 kanjo, qint64 id);
// Name -> ID of one class (1-4; another class is NoRow) in number: the
// first row carrying the name exactly as stored (a shown one only, unless
// includeHidden).
Lookup LookupKamokuID(qint64 kanjo, const QString &name, bool includeHidden);
// Currency name -> TukaID in number, hidden currencies included.
Lookup LookupTukaID(const QString &name);
// TukaID of an asset (kanjo 1) or liability (2) account in number (a shown
// one only, unless includeHidden); another class is NoRow.
Lookup LookupKouzaTukaID(qint64 kanjo, qint64 id, bool includeHidden);
// KaisiZandaka as stored of an asset or liability account (a liability's is
// minus the debt) in number, hidden or shown; a stored value that is no whole
// amount is KeisanHuno (said once). An income or expense item has no opening
// balance: Found with 0 (a class outside 1-4 is NoRow).
Lookup LookupKaisiZandaka(qint64 kanjo, qint64 id);
// Date (yyyymmdd, in name and number) of the account's earliest
// transaction, or of the whole book's when kanjo or id is below 1; NoRow when
// there is none.
Lookup LookupJissituKaisiDate(qint64 kanjo, qint64 id);
// The item guess: the account ID in number on the chosen side (1 debit, else
// credit) of the latest (or earliest) transaction whose description equals
// naiyo and whose side has class kanjo; failing that, of one whose
// description contains the first prefixLength characters of naiyo. NoRow
// when nothing fits.
Lookup LookupKamokuFromNaiyo(qint64 kanjo, const QString &naiyo, qint64 prefixLength, bool oldestFirst, qint64 side);

// Class code <-> class name ("資産", "負債", "収益", "費用"); "" / 0 otherwise.
QString GetKanjoMei(qint64 kanjo);
qint64 GetKanjoID(const QString &kanjoMei);
// Whether a transaction may debit class kari against class kasi.
bool BoolCheckKasiKariKanjo(qint64 kari, qint64 kasi);

// ---- opening balances and start dates ----
// Sum of the opening balances of class 1, 2 or both (0); 0 for other classes;
// KeisanHuno, said once, when it leaves the 64-bit range. A sum that cannot be
// read gives 0 with ok false and shows nothing: the caller says it.
qint64 GetKaisiZandakaAll(qint64 kanjo, bool includeHidden, bool &ok);
// The first date of an account's transaction sums: always "00000000".
QString GetKaisiDate(qint64 kanjo, qint64 id);

// ---- adding ----
// Result: >0 the ID now carrying the name (new row or revived hidden row);
// <0 minus the ID of the row that already carries it; 0 nothing added.
// Given `failure`, a failed read or write (and a revival that failed) shows
// nothing of its own and leaves its reason there, for the caller's one box
// that names its command; the answers (a name already taken, a hidden row
// revived) are still said here, with `failure` left empty.
qint64 TuikaSisanKamoku(const QString &name, qint64 groupID, qint64 tukaID, qint64 kaisiZandaka,
                        const QString &kaisiHiduke, QString *failure = nullptr);
qint64 TuikaHusaiKamoku(const QString &name, qint64 groupID, qint64 tukaID, qint64 kaisiZandaka,
                        const QString &kaisiHiduke, qint64 kessaiKouzaID, qint64 simeBi, qint64 simeDoniti,
                        qint64 kessaiBi, qint64 kessaiDoniti, QString *failure = nullptr);
qint64 TuikaSyuekiKamoku(const QString &name, qint64 groupID, QString *failure = nullptr);
qint64 TuikaHiyoKamoku(const QString &name, qint64 groupID, qint64 yosan, QString *failure = nullptr);
// Adds an account of the class with neutral settings; 0 for another class.
qint64 TuikaKamoku(qint64 kanjo, const QString &name);
// Result: the new TukaID; minus the existing one (no message); 0 on failure,
// said here or, given `failure`, left there with its reason.
qint64 TuikaTuka(const QString &name, bool syosu, QString *failure = nullptr);
// The chart of a new book: 15 expense items, 4 income items, 2 asset and
// 2 liability accounts and the currency "円", all or none; false (said in
// one box) when the book did not take them.
bool SetDefaultKamoku();

// ---- modifying ----
// False when nothing was written. Given `failure`, a failed read or write
// shows nothing of its own and leaves its reason there, as the adds do; a
// name already taken and a row that is gone are still said here, with
// `failure` left empty.
bool SyuseiSisanKamoku(qint64 id, const QString &name, qint64 groupID, qint64 tukaID, qint64 kaisiZandaka,
                       const QString &kaisiHiduke, qint64 sakujo, QString *failure = nullptr);
bool SyuseiHusaiKamoku(qint64 id, const QString &name, qint64 groupID, qint64 tukaID, qint64 kaisiZandaka,
                       const QString &kaisiHiduke, qint64 kessaiKouzaID, qint64 simeBi, qint64 simeDoniti,
                       qint64 kessaiBi, qint64 kessaiDoniti, qint64 sakujo, QString *failure = nullptr);
bool SyuseiSyuekiKamoku(qint64 id, const QString &name, qint64 groupID, qint64 sakujo, QString *failure = nullptr);
bool SyuseiHiyoKamoku(qint64 id, const QString &name, qint64 groupID, qint64 yosan, qint64 sakujo,
                      QString *failure = nullptr);

// One column an editor opened on a listed row: its value as the editor
// showed it at the start and as the editor leaves it. `listed` is set where
// the start was the row's value as the list read it (the name, the opening
// balance, the budget, the hidden flag), so that a column another copy
// changed since is not written over. `held` is the value as the book held
// it where the list read it, where that is not what the editor could show
// (a NULL shown as 0): the row must still hold that, not the shown value.
struct Edited {
    QString column;
    QVariant shown;
    QVariant now;
    bool listed = false;
    std::optional<QVariant> held = std::nullopt;
};
// The hidden flag as an editor's box leaves it (1 hidden, 0 shown), opened
// at `shown`. Where the book held no flag (NULL, which every list shows as
// shown), the flag is written even where the box was left as it was, so that
// the book holds what the box showed; the row must still hold NULL.
Edited HiddenFlagEdited(qint64 shown, qint64 now, const std::optional<QVariant> &held);
// Writes only the columns the user changed of the row of class kanjo (1-4)
// under id, and only while that row still carries listedName and each
// changed listed column its listed value: a row deleted, renamed or changed
// in that column elsewhere, or a new row under its ID, is left as it is,
// said here, with *gone set (where given) and false. A new name is kept
// unique within the class as the modifies keep it. Failures as the modifies
// give them. True where it was written (or nothing was changed and the row
// is still as listed).
bool SyuseiKamokuAsListed(qint64 kanjo, qint64 id, const QString &listedName, const QList<Edited> &fields,
                          QString *failure, bool *gone = nullptr);

// ---- hiding, reviving and purging ----
// Writes Sakujo of one row (1 hide, 0 show); false for a bad class or ID or a
// database failure.
bool DeleteHukkatuKanjoKamoku(qint64 kanjo, qint64 id, qint64 sakujo);
// Deletes the row when nothing in the book refers to it: transactions (each
// side counts), recurring entries and templates (each side), budgets of an
// expense item, outstanding payments of a liability or paid from an asset,
// and cards paid from an asset. 0 deleted (or no such row), >0 number of
// references (nothing deleted), -1 bad class or database failure.
qint64 DeleteMisiyouKamoku(qint64 kanjo, qint64 id);
// The same for a caller that says the failure itself: the count and the
// deletion are one transaction, nothing is shown, and -1 leaves the reason
// (operationDB::ErrorText) in *failure.
qint64 DeleteMisiyouKamoku(qint64 kanjo, qint64 id, QString *failure);
// The same for a row as a list showed it: deleted only while the row under
// the ID still carries the name listed (a row another copy of the program
// renamed, or a new row that took the ID of one it deleted, is left as it
// is): else nothing is deleted and *gone is set (0 is given back).
qint64 DeleteMisiyouKamoku(qint64 kanjo, qint64 id, const QString &listedName, QString *failure, bool *gone);
// Deletes the unreferenced hidden rows of one class (1-4) or of all four (0),
// optionally only those whose name is the empty text; the number deleted.
qint64 DeleteAllMisiyouKamoku(qint64 kanjo, bool emptyNamesOnly);
// The same for a caller that says the failure itself: shows nothing, stops at
// the first class whose purge failed and leaves its error in *failure (and
// the class in *failedKanjo, where given).
qint64 DeleteAllMisiyouKamoku(qint64 kanjo, bool emptyNamesOnly, QSqlError *failure, qint64 *failedKanjo = nullptr);

// ---- account queries ----
// Number of shown rows of the class; 0 for another class. A count that
// cannot be read gives 0 with ok false and shows nothing: the caller says it
// as the failure of its command, with *reason (where given) as the reason.
qint64 GetYukoKamokuSuu(qint64 kanjo, bool &ok, QString *reason = nullptr);

} // namespace KanjoKamokuModule
