// The version code that a book's settings record ("lstver"), so that a later
// program can tell which schema upgrades the book still needs.
#include "Version.h"
#include "storage/App.h"

QString TomekariApp::VersionCode(quint64 major, quint64 minor, quint64 bug, quint64 stage, quint64 nonRelease)
{
    return zeroSet(major) + zeroSet(minor) + zeroSet(bug) + zeroSet(stage) + zeroSet(nonRelease);
}

QString TomekariApp::GetAppVersionForPrefs()
{
    return VersionCode(BuildVersion::Major, BuildVersion::Minor, BuildVersion::Bug, BuildVersion::Stage,
                       BuildVersion::NonRelease);
}
