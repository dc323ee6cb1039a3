// The version code that books record.
#include <gtest/gtest.h>

#include "Version.h"
#include "storage/App.h"

namespace {

TEST(AppVersionTest, VersionCodeJoinsTheFiveFieldsTwoDigitsEach)
{
    struct Case {
        quint64 major, minor, bug, stage, nonRelease;
        const char *code;
    };
    const Case cases[] = {
        {3, 0, 0, 0, 19, "0300000019"},
        {3, 0, 0, 0, 8, "0300000008"},
        {3, 0, 0, 0, 100, "03000000100"},
        {12, 1, 9, 10, 0, "1201091000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TomekariApp::VersionCode(c.major, c.minor, c.bug, c.stage, c.nonRelease), QLatin1String(c.code));
    // Read back as a number the leading zero drops out, as login compares it.
    EXPECT_EQ(TomekariApp::ValInt(TomekariApp::VersionCode(3, 0, 0, 0, 8)), 300000008);

    EXPECT_EQ(TomekariApp::GetAppVersionForPrefs(),
              TomekariApp::VersionCode(BuildVersion::Major, BuildVersion::Minor, BuildVersion::Bug, BuildVersion::Stage,
                                       BuildVersion::NonRelease));
    EXPECT_EQ(TomekariApp::GetAppVersionForPrefs().size(), 10);
}

} // namespace
