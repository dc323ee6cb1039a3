#pragma once
// The one box of an entry window whose booking or modification the book
// refused, or that could not read what the booking needs.
#include <QString>

namespace EntryWindows {

// "何らかの理由で家計データを修正できませんでした。", with the posting core's
// reason as the explanation when the book gave one (App.SyuseiVededData's
// `failure`).
void SyuseiFailedMsg(const QString &failure);
// The same for an added entry: "何らかの理由で家計データを追加できませんでした。"
// (App.NyuryokuVededData's `failure`).
void TuikaFailedMsg(const QString &failure);
// A read the booking needs (an account's currency) failed: the command's box
// ("…追加できませんでした。" or "…修正できませんでした。") with the look-up's
// failure text as the reason; nothing is booked.
void LookupFailedMsg(bool modify, const QString &failureText);

// The entry to modify is no longer in the book: another copy of the program
// (or another window) deleted it since the day page listed it. Said as
// that, once, and the day page is shown again from the book.
void EntryGoneMsg();
// The entry to modify was changed by another copy of the program since the
// form read it: nothing was written, which is said once with the way on (a
// second 修正 writes the form over the change), and the day page is shown
// again from the book.
void EntryChangedMsg();
struct StoredFields;
// The one box of a modification App.SyuseiVededData refused: the entry
// changed elsewhere (`changedElsewhere`), gone (`gone`) or the book's failure.
// An entry changed elsewhere is read again into *book for the form to carry
// over, and true is given; where that read finds it gone or fails, that is
// what the box says (the way on of a second 修正 is offered only with the
// book's row in hand). *entryGone is set where the box said the entry gone,
// for the form of an entry that is no more to close with those words.
bool SyuseiNotDoneMsg(qint64 vededDataID, bool changedElsewhere, bool gone, const QString &failure, StoredFields *book,
                      bool *entryGone = nullptr);

} // namespace EntryWindows
