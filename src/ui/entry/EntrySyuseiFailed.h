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

} // namespace EntryWindows
