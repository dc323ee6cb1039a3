#pragma once
// The account and item names the outstanding-payments window shows, looked
// up once per load, and the one box that says a failed look-up as the
// failure of the command that needed the name.
#include <QHash>
#include <QString>
#include <QtGlobal>

#include "core/KanjoKamokuModule.h"
#include "ui/main/NavDb.h"

namespace SiharaiMisaiNames {

// The names of one load. A row that is not there has the empty name (the
// caller shows "未設定" where a name is not set); a read that fails is no
// name at all: it is kept, and every later name of the load is empty too, so
// the caller asks failed() and shows nothing that needed one.
class Names {
public:
    QString name(qint64 kanjo, qint64 id)
    {
        if (failed_)
            return QString();
        const QString key = QString::number(kanjo) + u'/' + QString::number(id);
        auto it = names_.find(key);
        if (it != names_.end())
            return *it;
        const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
        if (l.failed()) {
            failed_ = true;
            failure_ = l.failureText();
            return QString();
        }
        return *names_.insert(key, l.name);
    }
    QString sisan(qint64 id) { return name(1, id); }
    QString husai(qint64 id) { return name(2, id); }
    bool failed() const { return failed_; }
    // The database's reason of the failed look-up.
    const QString &failure() const { return failure_; }

private:
    QHash<QString, QString> names_;
    bool failed_ = false;
    QString failure_;
};

// "　支払未済一覧を表示できませんでした。" and the reason on the next line:
// what did not happen, in the words of the user's command.
inline QString FailureText(const QString &notDone, const QString &reason)
{
    return QStringLiteral("　") + notDone + QStringLiteral("\n") + reason;
}

inline void SayFailure(const QString &notDone, const QString &reason)
{
    NavDb::box(FailureText(notDone, reason));
}

} // namespace SiharaiMisaiNames
