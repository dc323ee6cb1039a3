// Version text, about box and file types.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Version.h"
#include "app/FileTypes.h"
#include "platform/DateValue.h"
#include "storage/App.h"

namespace {

// Compares text builders with literal strings: version text from its numbers, the about text from
// a given date, dialog filters from the file type table. The tests share no fixture.
TEST(VersionText, StageSuffixInBothForms)
{
    // Stages 0 to 3 give d, a, b and no suffix. Kinds 2 and 5 drop the bug and build numbers, so
    // 3, 0, 0, 2, 1 becomes "3.0b" instead of "3.0.0b1".
    const struct {
        quint64 major, minor, bug, stage, nonRelease;
        qint64 kind;
        const char *text;
    } cases[] = {
        {3, 0, 0, 2, 1, 0, "3.0.0b1"}, {3, 0, 0, 2, 1, 1, "3.0.0b1"},   {3, 0, 0, 2, 1, 2, "3.0b"},
        {3, 0, 0, 3, 1, 0, "3.0.0"},   {3, 0, 0, 3, 1, 2, "3.0"},       {3, 0, 0, 0, 12, 1, "3.0.0d12"},
        {3, 0, 0, 0, 12, 5, "3.0d"},   {3, 10, 0, 2, 1, 0, "3.10.0b1"}, {3, 0, 0, 1, 4, 0, "3.0.0a4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TomekariApp::VersionText(c.major, c.minor, c.bug, c.stage, c.nonRelease, c.kind),
                  QLatin1String(c.text));
    // Built from the BuildVersion constants, so a version bump does not break it.
    EXPECT_EQ(TomekariApp::GetAppVersion(0),
              TomekariApp::VersionText(BuildVersion::Major, BuildVersion::Minor, BuildVersion::Bug, BuildVersion::Stage,
                                       BuildVersion::NonRelease, 0));
}

TEST(VersionText, AboutBoxShowsTheBuildHourWithZeroMinutes)
{
    // 9:41:07 must come out as 0900: the hour is kept, the minutes are zeroed.
    const QString text = TomekariApp::AboutText(DateValue(2024, 3, 5, 9, 41, 7));
    EXPECT_EQ(text, QStringLiteral("トメカリ ver.3\rバージョン ") + TomekariApp::GetAppVersion(1) +
                        QStringLiteral("（202403050900）"));
    EXPECT_GT(TomekariApp::BuildDate().Year(), 2000);
}

TEST(FileTypesTest, DialogsFilterByTypeNameWhateverTheCase)
{
    EXPECT_EQ(FileTypes::all().size(), 3);
    EXPECT_EQ(FileTypes::Untitled().name, QStringLiteral("CSV"));
    // The label keeps the table's spelling, whatever case was asked for.
    EXPECT_EQ(FileTypes::dialogFilter(QStringLiteral("csv")), QStringLiteral("CSV (*.csv)"));
    EXPECT_EQ(FileTypes::dialogFilter(QStringLiteral("tomekaribk")), QStringLiteral("tomekaribk (*.tomekaribk)"));
    // An unknown type yields an empty filter.
    EXPECT_TRUE(FileTypes::dialogFilter(QStringLiteral("txt")).isEmpty());
    // Calling init() again must not append duplicates.
    FileTypes::init();
    EXPECT_EQ(FileTypes::all().size(), 3);
}

} // namespace
