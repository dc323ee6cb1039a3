#pragma once
// What a search ran, kept as one value: a fixed statement with "?"
// placeholders and its bound values in order. The result window keeps it and
// the CSV export runs exactly it; no value from the user, a file or the book
// is ever pasted into the statement text.
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace FindModule {

struct Query {
    QString statement;   // empty: no query
    QVariantList params; // bound to the placeholders in order

    bool isEmpty() const { return statement.isEmpty(); }
    bool operator==(const Query &o) const { return statement == o.statement && params == o.params; }
};

} // namespace FindModule
