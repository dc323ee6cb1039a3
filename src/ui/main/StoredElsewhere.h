#pragma once
// The store of a text the user typed over one the book held (the day's
// diary, the memo) when another copy of the program on the same book stored
// that text since this copy read it: never written over unasked. The store
// reads, compares and writes in one transaction begun as a writer, and asks
// between its two reads whether to keep both texts joined or this one alone.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace StoredElsewhere {

// A transaction on db begun as a writer (BEGIN IMMEDIATE), so that the busy
// timeout applies and no other program writes between its read and its
// write. Inside a transaction the caller has open already it begins nothing
// and commits nothing: its statements join the caller's.
class WriterTransaction {
public:
    explicit WriterTransaction(const QSqlDatabase &db);
    ~WriterTransaction();
    WriterTransaction(const WriterTransaction &) = delete;
    WriterTransaction &operator=(const WriterTransaction &) = delete;

    // False when the transaction could not be begun; error() says why.
    bool ok() const { return ok_; }
    const QString &error() const { return error_; }
    // Ends the own transaction, keeping nothing (before a question, which
    // must not hold the book from the other programs), and begins it again.
    void end();
    bool begin();
    // Commits the own transaction; false (with error()) when the commit was
    // refused, the transaction then ended whole.
    bool commit();
    // Whether the book takes a write now: false (with error()) where the
    // store's write would be refused (a file that may only be read, a folder
    // that takes no journal, a failing disk). Writes nothing.
    bool takesWrites();

private:
    QSqlDatabase db_;
    bool own_ = false;
    bool ok_ = false;
    QString error_;
};

// The book's text now, read inside the transaction: nullopt (with *reason)
// when the read failed.
using Read = std::function<std::optional<QString>(QString *reason)>;

// The text the store writes: typed, where the book still holds base (the
// text this copy read or stored last; none known, whatever it holds) or
// typed itself; the book's text, unasked, where typed is base (nothing
// typed here since); else, after the
// question (its first line names the text, what: "この日の日記", "メモ"),
// the book's text and typed joined, or typed alone. nullopt (with *reason)
// when a read or the transaction failed.
std::optional<QString> TextToStore(WriterTransaction &tx, const QString &what, const std::optional<QString> &base,
                                   const QString &typed, const Read &read, QString *reason);

// The book's text and the typed one joined: where both were made from base
// by adding to it, the book's text and what this copy added; else the book's
// text, a line break and the typed text.
QString Joined(const QString &base, const QString &stored, const QString &typed);

} // namespace StoredElsewhere
