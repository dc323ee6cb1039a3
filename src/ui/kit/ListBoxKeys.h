#pragma once
#include <QString>
#include <QtGlobal>

namespace Kit {

// The sort key of a list cell. A text made only of an optional sign, digits
// and at most one decimal point is a number and compares by value; the empty
// text comes before every number and numbers before every other text. Other
// texts compare by code point, so characters beyond the basic plane sort
// after every character within it.
struct SortKey {
    enum Kind { Empty = 0, Number = 1, Text = 2 };
    Kind kind = Empty;
    bool integral = false;
    qint64 whole = 0;
    long double value = 0;
    QString text;

    static SortKey of(const QString &cell);
    // Negative, zero or positive as a sorts before, with or after b.
    static int compare(const SortKey &a, const SortKey &b);
};

// Code point order of two texts (UTF-16 order differs for surrogates).
int compareCodePoints(const QString &a, const QString &b);

} // namespace Kit
