#pragma once
// Small shared pieces of the day page's commands and balance panel: the book
// connection check, the plain OK box of 440 x 204 and the words of a failure
// with its reason.
#include <QSqlDatabase>
#include <QString>

#include "platform/Messages.h"
#include "storage/operationDB.h"

namespace NavDb {

// True while the open book's connection can be used; reopens a closed one.
inline bool bookConnected()
{
    QSqlDatabase &db = operationDB::VededDB;
    return operationDB::ConnectOpenBook(db);
}

inline void box(const QString &message)
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 440, 204);
}

// The words of what did not happen with the failure's reason behind them: a
// reason already in the user's words (operationDB::ErrorText's, which ends
// with the database's own text in "（…）") as it is, any other (the driver's
// or the database's bare text) in "（…）".
inline QString withReason(const QString &words, const QString &reason)
{
    const QString r = reason.trimmed();
    if (r.isEmpty())
        return words;
    if (r.endsWith(u'）'))
        return words + r;
    return words + u'（' + r + u'）';
}

// The reason of a connection that cannot be used, never empty.
inline QString connectionReason()
{
    const QString reason = operationDB::ErrorText(operationDB::VededDB.lastError());
    return reason.trimmed().isEmpty() ? QStringLiteral("家計簿のデータベースに接続できません") : reason;
}

} // namespace NavDb
