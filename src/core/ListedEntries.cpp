// The entries the day page lists, by id and booking stamp (see ListedEntries.h).
#include "core/ListedEntries.h"

#include <QHash>

#include "storage/operationDB.h"

namespace ListedEntries {

namespace {

struct Listed {
    QString book; // the file of the book the page listed them from
    QHash<qint64, QVariant> rows;
};

Listed &listed()
{
    static Listed l;
    return l;
}

QString openBook()
{
    return operationDB::VededDB.databaseName();
}

} // namespace

void Clear()
{
    listed().rows.clear();
    listed().book = openBook();
}

void Note(qint64 id, const QVariant &tuikaNitiji)
{
    if (listed().book != openBook())
        Clear();
    listed().rows.insert(id, tuikaNitiji);
}

RowAsRead::Values AsListed(qint64 id)
{
    // What the page listed of another book names nothing in this one.
    if (listed().book != openBook())
        return {};
    const auto it = listed().rows.constFind(id);
    if (it == listed().rows.constEnd())
        return {};
    return {{QStringLiteral("TuikaNitiji"), it.value()}};
}

RowAsRead::Result Check(const QSqlDatabase &db, qint64 id)
{
    return RowAsRead::Check(db, QStringLiteral("VededData"), QStringLiteral("VededDataID"), id, AsListed(id));
}

} // namespace ListedEntries
