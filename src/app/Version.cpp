// The version text and the about box.
#include <QDate>
#include <QLocale>
#include <QTime>

#include "Version.h"
#include "core/DateModule.h"
#include "platform/DateValue.h"
#include "platform/Messages.h"
#include "storage/App.h"

// The stage picks a letter, 0 "d", 1 "a" or 2 "b", followed by nonRelease; with another stage
// there is no suffix and nonRelease is ignored. Version 3, 1, 4 with stage 2 and nonRelease 7
// gives "3.1.4b7" for kind 0 or 1, and "3.1b" for other kinds.
QString TomekariApp::VersionText(quint64 major, quint64 minor, quint64 bug, quint64 stage, quint64 nonRelease,
                                 qint64 kind)
{
    QString suffix;
    switch (stage) {
    case 0:
        suffix = QStringLiteral("d") + QString::number(nonRelease);
        break;
    case 1:
        suffix = QStringLiteral("a") + QString::number(nonRelease);
        break;
    case 2:
        suffix = QStringLiteral("b") + QString::number(nonRelease);
        break;
    default:
        break;
    }
    if (kind == 0 || kind == 1)
        return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(bug) + suffix;
    // left(1) keeps the stage letter without its number, and stays empty when there is no suffix.
    return QStringLiteral("%1.%2").arg(major).arg(minor) + suffix.left(1);
}

QString TomekariApp::GetAppVersion(qint64 kind)
{
    return VersionText(BuildVersion::Major, BuildVersion::Minor, BuildVersion::Bug, BuildVersion::Stage,
                       BuildVersion::NonRelease, kind);
}

// simplified() folds the double blank before a one-digit day to the single one in the format, and
// the C locale reads the English month name whatever the user's locale is. The stamp changes only
// when this source file is compiled again.
DateValue TomekariApp::BuildDate()
{
    // The compiler's date ("Mar  5 2024") and time ("07:08:09") of this file.
    const QDate d = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    const QTime t = QTime::fromString(QString::fromLatin1(__TIME__), QStringLiteral("hh:mm:ss"));
    return DateValue(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QString TomekariApp::AboutText(const DateValue &buildTime)
{
    // The stamp shows the hour of the build and always "00" for its minutes.
    const QString stamp = DateModule::Get8KetaFromDate(buildTime) + DateModule::Get6KetaFromTime(buildTime).left(2) +
                          QStringLiteral("00");
    // Kind 1 takes the long form, with the bug number and the full stage suffix.
    return QStringLiteral("トメカリ ver.3") + QChar(13) + QStringLiteral("バージョン ") + GetAppVersion(1) +
           QStringLiteral("（") + stamp + QStringLiteral("）");
}

bool TomekariApp::_aboutMI_Action()
{
    HanyoMessageModule::MsgHanyoBox(AboutText(BuildDate()), QString(), QString(), 440, 204);
    return true;
}
