#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/Beep.h"
#include "platform/Browser.h"
#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"
#include "platform/Keyboard.h"
#include "platform/Screens.h"
#include "platform/Trash.h"
#include "platform/WaitCursor.h"
#include "support/TempDataFolder.h"

class TrashTest : public TempDataFolderTest {};

// Under test the trash is a folder below the redirected root: the item
// really leaves its place, and the user's trash is never touched.
TEST_F(TrashTest, MovesIntoTheTestTrashAndRecords)
{
    Platform::trashedPaths().clear();
    const QString book = QDir(root()).filePath("Kakeibo_0001");
    ASSERT_TRUE(QDir().mkpath(book));
    // Opening for writing creates the file, empty as it is; finding it again below the new place
    // shows that the folder moved with its contents.
    QFile f(QDir(book).filePath("Kakeibo_0001.sqlite"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Same last name under another parent, so the second move meets a name the trash already
    // holds.
    const QString twin = QDir(root()).filePath("other/Kakeibo_0001");
    ASSERT_TRUE(QDir().mkpath(twin));

    QString where;
    EXPECT_TRUE(Platform::moveToTrash(book, &where));
    EXPECT_FALSE(QFileInfo::exists(book));
    EXPECT_TRUE(where.startsWith(QDir(root()).filePath("Trash")));
    EXPECT_TRUE(QFileInfo::exists(QDir(where).filePath("Kakeibo_0001.sqlite")));
    EXPECT_TRUE(Platform::moveToTrash(twin, &where)) << "a name already in the trash gets another";
    EXPECT_TRUE(Platform::moveToTrash(twin) == false) << "gone already";
    // Two entries after three calls: the move that failed leaves no record.
    EXPECT_EQ(Platform::trashedPaths(), (QList<QString>{book, twin}));
}

TEST(Services, BrowserRecordsWebAddressesOnly)
{
    Platform::openedUrls().clear();
    EXPECT_TRUE(Platform::openUrl(QUrl("https://example.org/manual/")));
    // A refused address returns false and is not recorded either, so the list below still holds
    // just the web address.
    EXPECT_FALSE(Platform::openUrl(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(Platform::openUrl(QUrl("javascript:alert(1)")));
    EXPECT_EQ(Platform::openedUrls(), QList<QUrl>{QUrl("https://example.org/manual/")});
}

TEST(Services, FixedStandInsAnswerForTheSystem)
{
    Platform::resetBeepCount();
    Platform::beep();
    Platform::beep();
    EXPECT_EQ(Platform::beepCount(), 2);

    {
        Platform::HeldKeys keys(Qt::ShiftModifier | Qt::AltModifier);
        EXPECT_TRUE(Platform::isShiftDown());
        EXPECT_TRUE(Platform::isOptionDown());
        EXPECT_FALSE(Platform::isCommandDown());
    }
    // The guard went out of scope at the brace above, and the keys it held went with it.
    EXPECT_FALSE(Platform::isShiftDown());

    Platform::setScreenService(std::make_unique<Platform::FixedScreens>(
        QList<Platform::ScreenInfo>{{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 800)}}));
    EXPECT_EQ(Platform::screenCount(), 1);
    EXPECT_EQ(Platform::availableGeometry().width(), 1440);
    // Only index 0 exists here, so index 3 yields a null rectangle.
    EXPECT_EQ(Platform::availableGeometry(3), QRect());
    Platform::setScreenService(nullptr);
    EXPECT_GE(Platform::screenCount(), 1);
    // Under the harness the default is one fixed screen, whatever the test
    // platform's own screen is.
    EXPECT_EQ(Platform::screenGeometry(), QRect(0, 0, 1600, 1000));

    Platform::setClipboardText("コピー");
    EXPECT_EQ(Platform::clipboardText(), QString("コピー"));
    // A new memory clipboard starts empty: the text set above stayed with the service it replaces.
    Platform::setClipboardService(std::make_unique<Platform::MemoryClipboard>());
    EXPECT_FALSE(Platform::clipboardHasText());
    Platform::setClipboardService(nullptr);
}

TEST(Services, WaitCursorGuardsNest)
{
    {
        Platform::WaitCursor outer;
        {
            Platform::WaitCursor inner;
            EXPECT_EQ(Platform::waitCursorDepth(), 2);
        }
        // The inner guard is gone but the outer one still holds the cursor. The pointer is
        // dereferenced next, hence the assertion.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(Platform::waitCursorDepth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Services, FileDialogsUnderTest)
{
    Platform::fileRequests().clear();
    // No runner under test: the real dialog is cancelled at once.
    EXPECT_EQ(Platform::getOpenFileName(nullptr, "開く"), QString());
    // One answer for two requests: the save dialog takes "/a/b.csv", and the folder dialog,
    // finding none left, returns an empty string as if cancelled.
    auto scripted = std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{"/a/b.csv"});
    Platform::setFileDialogService(std::move(scripted));
    EXPECT_EQ(Platform::getSaveFileName(nullptr, "保存", "/a", "b.csv"), QString("/a/b.csv"));
    EXPECT_EQ(Platform::getExistingDirectory(nullptr, "フォルダ"), QString());
    Platform::setFileDialogService(nullptr);
    // The open request counts too, though it came before the scripted service: open, save, folder,
    // so index 2 is the folder.
    ASSERT_EQ(Platform::fileRequests().size(), 3);
    EXPECT_EQ(Platform::fileRequests()[2].kind, Platform::FileRequest::Folder);
}
