#pragma once
// The previous version's locators for its per-user data folders and its
// item look-ups. Nothing in the application calls them; they are kept with
// their exact results. Every path is built from LegacyPaths, so the old tree
// has one place; an empty text stands for "no item".
#include <QString>
#include <QtGlobal>

#include "platform/DateValue.h"

namespace LegacyPaths {

// The old user whose folder the locators below name (set while that user's
// folder is being converted); empty when none.
extern QString UserName_old;

// "Memo" in the user's settings folder; empty for a name that names no folder.
QString GetMemoFile(const QString &user);
// Always empty; does nothing else.
QString GetDayFile(const DateValue &date, bool create);

// Folders of UserName_old's old user folder, whether or not they exist.
QString GetOldMonthlyFolder(); // "monthly"
QString GetOldDailyFolder();   // "daily"
QString GetDailyFolder();      // "kakeidata"; empty when UserName_old is empty
QString GetidouFolder();       // "idoudata"
// "kakeidata/<year>/<month>"; tests and creates nothing.
QString GetDayMonthFolder(const DateValue &date);
// "cmonth", created when missing and create is true.
QString GetMonthlyFolder(bool create);
// "cmonth/<year>/<month>". "cmonth" is always created when missing; the year
// folder only when create is true, otherwise a missing one gives empty. The
// month file is neither tested nor created.
QString GetMonthFile(const DateValue &date, bool create);
// "idoudata/<year>/<month>/<day>". "idoudata" is always created when missing;
// the year and month folders only when create is true, otherwise a missing one
// gives empty. The day file is neither tested nor created.
QString GetidouDayFile(const DateValue &date, bool create);
// Empties every year folder of "cmonth", keeping the year folders and
// "cmonth" itself.
void DeleteCMonthFolder();

// These do nothing.
void DeleteMonthFile(const DateValue &date);
void ikouBCtoC();
qint64 WhatIndexOfItem_bk(const QString &name);
qint64 intItem_bk(const QString &name);
bool IsItem_bk(const QString &name);
bool IsOutlay_bk(const QString &name, qint64 amount);
bool IsOutlay_gaku_bk(const QString &name, qint64 amount);

} // namespace LegacyPaths
