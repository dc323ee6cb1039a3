#pragma once
// The book side of the day page's entry commands: deleting an entry with its
// outstanding payments, the entry clipboard text of Cut and Copy and its
// reading by Paste, and registering entries as frequent-entry templates.
//
// The entry clipboard text is one line per entry, each ended by CR, of seven
// TAB-separated fields: debit class name ("資産", "負債", "収益", "費用"), debit
// account name, debit amount (plain integer), the same three of the credit
// side, and the description.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/DateValue.h"

namespace NavCommands {

// Deletes the transactions and every outstanding payment made from them, all
// in one database transaction: all of them or none. IDs of 0 or less (the
// total row) are passed over. False when the book was left as it was; *reason
// then says why, and nothing has been shown. *gone, where given, counts the
// IDs the book no longer held (deleted elsewhere since they were listed).
bool DeleteEntries(const QList<qint64> &ids, QString *reason, int *gone = nullptr);
// Deletes one transaction with its outstanding payments; false (after one
// box saying the delete did not happen, with the reason, or that another
// copy of the program had deleted it already) when this command deleted
// nothing.
bool DoDelete(qint64 vededDataID);

// One entry line of the clipboard text, read back.
struct EntryLine {
    qint64 kariKanjo = 0, kariKamokuID = -1, kariKingaku = 0;
    qint64 kasiKanjo = 0, kasiKamokuID = -1, kasiKingaku = 0;
    QString naiyo;
    // Failed only: why an account name could not be looked up.
    QString failure;
};
enum class LineStatus {
    NotEntry,   // not seven fields: skipped without a word
    Unbookable, // an unknown class or account name, amounts that differ, or
                // a pair of classes the day page does not show
    Ok,
    OutOfRange, // an amount beyond plus or minus TomekariApp::MaxKingaku
    Failed,     // an account name whose look-up failed (out.failure says why)
};
// Reads a line (without its CR); account names are looked up with hidden
// accounts included. The amount is the number at the start of its field,
// truncated toward zero.
LineStatus readEntryLine(const QString &line, EntryLine &out);
// Whether a copy line reads back as the same entry: seven fields, both names
// present. Entries whose description holds a TAB or a CR fail this.
bool roundTrips(const QString &line);

// The clipboard text of the entries (one line + CR per ID, a lone CR for an
// ID that names no entry). copied receives the IDs above 0 whose line reads
// back, skipped those whose line does not, gone those the book no longer
// holds (another copy of the program deleted them). A stored entry that gives
// no line (an amount stored as no whole number) stops the copy: the text is
// empty and no list receives anything.
QString copyText(const QList<qint64> &ids, QList<qint64> *copied = nullptr, QList<qint64> *skipped = nullptr,
                 QList<qint64> *gone = nullptr);

// The words of a command on the day page's rows (its `done` and `notDone`
// words: "削除しました。", "削除しませんでした。") where `gone` of its `listed`
// rows were deleted elsewhere before it: empty where none was.
QString GoneElsewhereWords(int gone, int listed, const QString &done, const QString &notDone);

struct PasteResult {
    int booked = 0;
    int unbookable = 0;
    int outOfRange = 0; // lines refused for an amount beyond the range
    // Not empty when nothing was booked because the book could not be read
    // or written; failureSaid when the failing write has said it already.
    QString failure;
    bool failureSaid = false;
    bool failed() const { return !failure.isEmpty() || failureSaid; }
};
// Books every entry line of the text on the date, all of them or none: every
// line is read (its names looked up) before the first is booked, and the
// bookings are one transaction. afterBooked runs once when anything was
// booked. Lines are separated by CR only.
PasteResult pasteText(const QString &text, const DateValue &date, const std::function<void()> &afterBooked = {});
// Says the outcome of a paste as the day page's Paste says it: one box for a
// paste that failed, else the lines that were refused. pageFailure, the
// reason the page could not be shown after lines were booked, makes it one
// box that says the lines were pasted and the page could not be shown.
void sayPaste(const PasteResult &r, const QString &pageFailure = QString());

// Registers the stored entries among the IDs as templates, in order, through
// the template store (YokuaruWindow::TourokuYokuaru); gives the number
// registered.
qint64 registerTemplates(const QList<qint64> &ids);

} // namespace NavCommands
