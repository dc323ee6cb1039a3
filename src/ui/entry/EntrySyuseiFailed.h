#pragma once
// The one box of an entry window whose modification the book refused.
#include <QString>

namespace EntryWindows {

// "何らかの理由で家計データを修正できませんでした。", with the posting core's
// reason ("Error: " + reason + "（家計データ修正時）") as the explanation when
// the book gave one (App.SyuseiVededData's `failure`).
void SyuseiFailedMsg(const QString &failure);

} // namespace EntryWindows
