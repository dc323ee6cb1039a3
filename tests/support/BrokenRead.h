#pragma once
// Reads that break off part-way, as a disk error or a damaged page met in the
// middle of a table gives them: one leaf page of a table (or index) in the
// middle of a database file is overwritten, so that a read of it returns its
// first rows and then fails with SQLite's corruption error.
//
// Header-only, like BookFixture.h.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

namespace BrokenRead {

// Overwrites the middle leaf page of the b-tree `name` (a table or an index)
// in db's file with zeros and moves the file's change counter on, so that
// every open connection reads the file again. The b-tree must span at least
// three leaf pages (a few hundred rows of some width); a read in its order
// then gives the rows of the pages before the damaged one and breaks off.
// Run it while no query of db is active.
inline ::testing::AssertionResult DamageMiddle(const QSqlDatabase &db, const QString &name)
{
    QList<qint64> leaves;
    qint64 pageSize = 0;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next())
            return ::testing::AssertionFailure() << "page size: " << q.lastError().text().toStdString();
        pageSize = q.value(0).toLongLong();
        if (!q.prepare(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path")))
            return ::testing::AssertionFailure() << "dbstat: " << q.lastError().text().toStdString();
        q.addBindValue(name);
        if (!q.exec())
            return ::testing::AssertionFailure() << "dbstat: " << q.lastError().text().toStdString();
        while (q.next())
            leaves << q.value(0).toLongLong();
    }
    if (leaves.size() < 3)
        return ::testing::AssertionFailure()
               << name.toStdString() << " spans " << leaves.size() << " leaf pages; three at least are needed";
    QFile f(db.databaseName());
    if (!f.open(QIODevice::ReadWrite))
        return ::testing::AssertionFailure() << "cannot open " << f.fileName().toStdString();
    const qint64 page = leaves.at(leaves.size() / 2);
    f.seek((page - 1) * pageSize);
    f.write(QByteArray(int(pageSize), '\0'));
    // The change counter (offset 24) and the version it is valid for (92):
    // a connection whose cache predates the change drops it.
    f.seek(24);
    QByteArray counter = f.read(4);
    quint32 n = (quint32(quint8(counter[0])) << 24) | (quint32(quint8(counter[1])) << 16) |
                (quint32(quint8(counter[2])) << 8) | quint32(quint8(counter[3]));
    ++n;
    const char bytes[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    f.seek(24);
    f.write(bytes, 4);
    f.seek(92);
    f.write(bytes, 4);
    f.close();
    return ::testing::AssertionSuccess();
}

// Whether a plain read of every row of `table` now breaks off after at least
// one row: the check that the damage sits part-way.
inline ::testing::AssertionResult BreaksOffPartWay(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + table))
        return ::testing::AssertionFailure() << "the first step failed already: " << q.lastError().text().toStdString();
    int rows = 0;
    while (q.next())
        ++rows;
    if (q.lastError().type() == QSqlError::NoError)
        return ::testing::AssertionFailure() << "all " << rows << " rows were read";
    if (rows == 0)
        return ::testing::AssertionFailure() << "no row was read before the failure";
    return ::testing::AssertionSuccess() << rows << " rows read, then " << q.lastError().text().toStdString();
}

} // namespace BrokenRead
