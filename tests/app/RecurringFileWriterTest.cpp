// The previous version's recurring-file writer and the recurring entries
// window meet in one file: the writer's namespace and the window's class
// must not share a name.
#include <QMainWindow>
#include <gtest/gtest.h>
#include <type_traits>

#include "migration/LegacyFiles.h"
#include "migration/LegacyPaths.h"
#include "migration/RegularFileWriter.h"
#include "support/TempDataFolder.h"
#include "ui/entry/TeikiWindow.h"

// Round-trips one recurring record: the old-format writer saves it under overridden folders, the
// raw bytes are read from disk, and the legacy reader parses them for comparison. The window is
// never created; its class is needed only at compile time.
static_assert(std::is_base_of_v<QMainWindow, TeikiWindow>, "TeikiWindow names the recurring entries window");

namespace {

class RecurringFileWriterTest : public TempDataFolderTest {
protected:
    void TearDown() override
    {
        // The override is set by a static call and so is not tied to the fixture object; resetting
        // it here also covers a test body that an ASSERT ended early.
        LegacyPaths::setOverride(QString(), QString());
        TempDataFolderTest::TearDown();
    }
};

} // namespace

TEST_F(RecurringFileWriterTest, WritesTheOldRecurringFileBesideTheWindowClass)
{
    LegacyPaths::setOverride(root() + QStringLiteral("/old"), root() + QStringLiteral("/prefs"));
    const QList<LegacyFiles::RegularRecord> recs = {
        {27, 3, QStringLiteral("家賃払い"), QStringLiteral("家賃"), -80000, QStringLiteral("20240301")}};
    ASSERT_TRUE(TeikiFile::SaveRegular(QStringLiteral("U"), recs));
    // The path is rebuilt from the same "U" passed to SaveRegular, so the two must change
    // together.
    const auto bytes =
        LegacyPaths::readFile(QDir(LegacyPaths::bankFolder(QStringLiteral("U"))).filePath(QStringLiteral("regular")));
    ASSERT_TRUE(bytes.has_value());
    const auto back = LegacyFiles::readRegular(*bytes);
    // Guards the records[0] accesses below, which need one element.
    ASSERT_EQ(back.records.size(), 1);
    EXPECT_EQ(back.records[0].description, QStringLiteral("家賃払い"));
    EXPECT_EQ(back.records[0].amount, -80000);
    EXPECT_FALSE(back.partialTail);
}
