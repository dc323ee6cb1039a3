// The previous version's per-user folder locators, built on LegacyPaths.
#include "migration/LegacyLocators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "migration/LegacyPaths.h"
#include "storage/App.h"

namespace LegacyPaths {

// Read afresh on each call by userChild, so a new value redirects the locators built on it at
// once. GetMemoFile takes its user as an argument instead.
QString UserName_old;

namespace {

// The old user folder of a user; empty for a name that names no folder
// (empty, ".", "..", or one carrying a separator or a control character).
QString userFolderOf(const QString &user)
{
    // GetPrefFolder serves only as the test of the name; its path is dropped and the old folder is
    // built by userFolder.
    if (TomekariApp::GetPrefFolder(user).isEmpty())
        return QString();
    return userFolder(user);
}

// A child of the current old user's folder; empty when the name names none.
QString userChild(const QString &name)
{
    const QString folder = userFolderOf(UserName_old);
    // The empty case must be kept apart: QDir of an empty text means the current directory, and
    // the child would be looked for there.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

QString twoDigits(qint64 n)
{
    // The width pads but never cuts: 3 gives "03" and 12 gives "12".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A folder that exists already, or was created now when allowed to be.
bool folderReady(const QString &path, bool create)
{
    if (QFileInfo(path).isDir())
        return true;
    // mkpath makes missing parents as well, and fails when a plain file stands at the path, so the
    // result is then false.
    return create && QDir().mkpath(path);
}

} // namespace

QString GetMemoFile(const QString &user)
{
    // userFolderOf only vets the name here; prefFolder does no such check itself.
    const QString prefs = userFolderOf(user).isEmpty() ? QString() : prefFolder(user);
    return prefs.isEmpty() ? QString() : QDir(prefs).filePath(QStringLiteral("Memo"));
}

QString GetDayFile(const DateValue &, bool)
{
    return QString();
}

QString GetOldMonthlyFolder()
{
    return userChild(QStringLiteral("monthly"));
}

QString GetOldDailyFolder()
{
    return userChild(QStringLiteral("daily"));
}

QString GetDailyFolder()
{
    return userChild(QStringLiteral("kakeidata"));
}

QString GetidouFolder()
{
    return userChild(QStringLiteral("idoudata"));
}

QString GetDayMonthFolder(const DateValue &date)
{
    const QString daily = GetDailyFolder();
    if (daily.isEmpty())
        return QString();
    // The year is written plainly and the month with two digits, so March 2004 gives "2004/03".
    return QDir(QDir(daily).filePath(QString::number(date.Year()))).filePath(twoDigits(date.Month()));
}

QString GetMonthlyFolder(bool create)
{
    const QString c = userChild(QStringLiteral("cmonth"));
    // The result of mkpath is not looked at: the path is returned even when the folder could not
    // be made. GetMonthFile finds that out when it tests the year folder.
    if (!c.isEmpty() && create && !QFileInfo::exists(c))
        QDir().mkpath(c);
    return c;
}

QString GetMonthFile(const DateValue &date, bool create)
{
    const QString c = GetMonthlyFolder(true);
    if (c.isEmpty())
        return QString();
    const QString y = QDir(c).filePath(QString::number(date.Year()));
    if (!folderReady(y, create))
        return QString();
    return QDir(y).filePath(twoDigits(date.Month()));
}

QString GetidouDayFile(const DateValue &date, bool create)
{
    const QString f = GetidouFolder();
    if (f.isEmpty() || !folderReady(f, true))
        return QString();
    const QString y = QDir(f).filePath(QString::number(date.Year()));
    if (!folderReady(y, create))
        return QString();
    const QString m = QDir(y).filePath(twoDigits(date.Month()));
    if (!folderReady(m, create))
        return QString();
    // 5 March 2004 ends in "idoudata/2004/03/05".
    return QDir(m).filePath(twoDigits(date.Day()));
}

void DeleteCMonthFolder()
{
    // Asked for without creation, so that a user who has no "cmonth" does not get one just to have
    // it emptied.
    const QString c = GetMonthlyFolder(false);
    if (c.isEmpty() || !QFileInfo(c).isDir())
        return;
    for (const QString &name : sortedItems(c)) {
        const QString year = QDir(c).filePath(name);
        // Plain files lying directly in "cmonth" are passed over and stay.
        if (!QFileInfo(year).isDir())
            continue;
        // The names are listed in full before the first removal, so deleting does not disturb the
        // walk. Hidden items are listed too and go with the rest.
        for (const QString &item : sortedItems(year)) {
            const QString path = QDir(year).filePath(item);
            const QFileInfo info(path);
            // A link to a folder counts as a folder for isDir; it is removed as a link, so the
            // contents of the folder it leads to are left alone.
            if (info.isDir() && !info.isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }
}

// The functions from here on ignore their arguments and touch neither files nor UserName_old;
// those that return a value give a fixed 0 or false.
void DeleteMonthFile(const DateValue &) {}

void ikouBCtoC() {}

qint64 WhatIndexOfItem_bk(const QString &)
{
    return 0;
}

qint64 intItem_bk(const QString &)
{
    return 0;
}

bool IsItem_bk(const QString &)
{
    return false;
}

bool IsOutlay_bk(const QString &, qint64)
{
    return false;
}

bool IsOutlay_gaku_bk(const QString &, qint64)
{
    return false;
}

} // namespace LegacyPaths
