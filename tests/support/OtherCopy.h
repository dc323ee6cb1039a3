#pragma once
// The other copy of the program on the same book: a connection of its own
// to the open book's file, through which a test writes what that copy would
// store between this copy's reads and writes.
//
// Header-only, like HeldCommit.h.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include "storage/operationDB.h"

class OtherCopy {
public:
    OtherCopy()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(operationDB::VededDB.databaseName());
        db.setConnectOptions(operationDB::BusyTimeoutOption());
        open_ = db.open();
    }
    ~OtherCopy()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }
    OtherCopy(const OtherCopy &) = delete;
    OtherCopy &operator=(const OtherCopy &) = delete;

    bool open() const { return open_; }
    // One statement, committed at once as the other copy's own store is.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

private:
    static QString name() { return QStringLiteral("other_copy_of_the_book"); }
    bool open_ = false;
};
