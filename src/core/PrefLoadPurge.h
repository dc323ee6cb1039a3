// What a login keeps back of its settings load: the store of the one-time
// cleanup's flag and the book's name, said by the login once its book is open.
#pragma once

#include <QString>
#include <optional>

namespace PrefLoadPurge {

// While a HeldStore lives, a store of the cleanup's flag and the book's name
// that fails (rolled back whole; the next login tries again) is not said but
// kept here, its reason, for the holder to say or drop. Without one the
// failure is said at once.
class HeldStore {
public:
    HeldStore();
    ~HeldStore();
    HeldStore(const HeldStore &) = delete;
    HeldStore &operator=(const HeldStore &) = delete;
    // The reason of the failed store, none when the store went through or was
    // not due.
    const std::optional<QString> &failure() const { return failure_; }

private:
    friend void StoreFailed(const QString &reason);
    HeldStore *outer_;
    std::optional<QString> failure_;
};

// Keeps the failure in the innermost HeldStore, or says it.
void StoreFailed(const QString &reason);

// The box of a login's store that failed on the open book: the message
// naming the book ("家計簿「…」の設定を保存できませんでした。") and the
// explanation, which says in Japanese words that the book opened read-only
// cannot be written, else gives the reason.
QString StoreFailedMessage();
QString StoreFailedExplanation(const QString &reason);

} // namespace PrefLoadPurge
