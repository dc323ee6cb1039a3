#pragma once
// Small shared pieces of the day page's commands and balance panel: the book
// connection check and the plain OK box of 440 x 204.
#include <QSqlDatabase>
#include <QString>

#include "platform/Messages.h"
#include "storage/operationDB.h"

namespace NavDb {

// True while the open book's connection can be used; reopens a closed one.
inline bool bookConnected()
{
    QSqlDatabase &db = operationDB::VededDB;
    return db.isValid() && (db.isOpen() || db.open());
}

inline void box(const QString &message)
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 440, 204);
}

} // namespace NavDb
