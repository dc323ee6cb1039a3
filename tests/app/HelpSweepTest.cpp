// The manual's command with each read of the application database failing
// once in turn: the chosen manual opens, or nothing opens and one box says
// the manual could not be opened.
#include <gtest/gtest.h>

#include "app/AppCommands.h"
#include "platform/Browser.h"
#include "storage/App.h"
#include "support/BookFixture.h"
#include "support/ReadSweep.h"

namespace {

using HelpSweepTest = BookTest;

TEST_F(HelpSweepTest, TheManualOpensTheChosenPageOrNothingSaidOnce)
{
    ASSERT_TRUE(operationDB::OpenAppDB());
    App.SaveAppPrefKobetu(QStringLiteral("ManualBaseURL"), QStringLiteral("https://docs.example.org"));
    operationDB::CloseAppDB();
    ReadSweep::Command c;
    c.setUp = [] { Platform::openedUrls().clear(); };
    c.run = [] { AppCommands::_mhelp_Action(); };
    c.result = [] {
        QStringList urls;
        for (const QUrl &u : Platform::openedUrls())
            urls << u.toString();
        return urls.join(u' ');
    };
    c.failingFile = [] { return TomekariApp::GetAppPrefs(); };
    c.failureWords = QStringLiteral("マニュアルを開けませんでした");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("https://docs.example.org/velquad/manual/tomekari2/"));
    EXPECT_GT(s.nothingRuns, 0);
}

} // namespace
