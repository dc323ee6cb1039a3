#pragma once
// What a search ran, kept as one value: a fixed statement with "?"
// placeholders and its bound values in order. The result window keeps it and
// the CSV export runs exactly it; no value from the user, a file or the book
// is ever pasted into the statement text.
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace FindModule {

struct Query {
    QString statement;   // empty: no query
    QVariantList params; // bound to the placeholders in order

    bool isEmpty() const { return statement.isEmpty(); }

    // Prepares the statement on q, binds the values in order and runs it,
    // rows read forward only. False for an empty query or a failure (the
    // reason is in q.lastError()).
    bool run(QSqlQuery &q) const
    {
        if (isEmpty())
            return false;
        q.setForwardOnly(true);
        if (!q.prepare(statement))
            return false;
        for (const QVariant &v : params)
            q.addBindValue(v);
        return q.exec();
    }
    bool operator==(const Query &o) const { return statement == o.statement && params == o.params; }
};

} // namespace FindModule
