#pragma once
// What a book's file holds that its user stored or set up, read apart from the
// program's own connections: the start's tidy takes a marked book out only
// once this proves that nothing of the user's is in it.
#include <QString>

namespace BookHoldings {

enum class Held {
    // No book file, a file without a book's tables, or a book holding only
    // what this build's making writes: no chart yet or the default chart
    // with zero opening balances, every setting and graph colour as the
    // making computes it, stamped with the making's moment, with the book's
    // name.
    Nothing,
    // Entries, a diary, the memo, templates, recurring entries, budgets
    // (monthly ones, or an item's standard budget), outstanding payments or
    // a password; or the user's set-up: opening balances, a group, an
    // account or item added, renamed, hidden or moved, a card's rule, a
    // setting or colour the making does not write so. A chart or palette
    // that is not the default one keeps the book too, though it may be the
    // one a new book carried from the book open before, and so does a backup
    // folder, which a making carries: a look cannot tell the two apart.
    Stored,
    // The file could not be read to the end (a read error, a damaged file,
    // a lock held past the busy timeout), or its mark could not: nothing is
    // proved.
    Unread,
    // Nothing the user stored, but settings other than this build's making
    // writes, in a book whose mark keeps no record of its making (an
    // earlier build's): whether they are that making's or the user's
    // cannot be told.
    Unjudged,
};

struct Look {
    Held held = Held::Unread;
    // The name the book keeps in its own settings; empty when it keeps none.
    QString ownName;
    // Why the file could not be read (Unread), in the user's words.
    QString reason;
};

// Looks into the book whose file name is fileName ("Kakeibo_" and four
// digits) on a connection of its own, read-only: nothing is created or
// written in it. A transaction a kill cut short is rolled back first, as
// any open of the book would, so that what is looked at is the book as it
// was last stored. Its settings are judged by what its mark records its
// making wrote, else by what this build's making writes.
Look LookInside(const QString &fileName);

} // namespace BookHoldings
