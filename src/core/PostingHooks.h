#pragma once
// Places where the windows above the posting core plug in; empty until a
// window installs itself, so the core runs headless.
#include <QString>
#include <functional>

namespace PostingHooks {

// Shows the batch of one recurring-posting run: the search on the batch
// stamp in Memo2, its condition line `label`, as a result window titled
// "毎月の記帳処理結果" with the number of hits, without the bulk-replace
// buttons. The search installs it; it also takes care that the Window menu
// takes the new window in while the login is still running. False when the
// search failed (the search has said why) and no list is shown.
inline std::function<bool(const QString &stamp, const QString &label)> ShowRegularBatch;

} // namespace PostingHooks
