// A folder of the program's whose reading fails part way, after its names
// were read: the guard of the program's own files keeps what it read, so
// every export and the backup onto another book's file is refused as that
// book's file, not as a place inside the data folder or one the guard could
// not look at.
#include "ExportCommands.h"
#include "InstalledAppFixture.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include "app/Startup.h"
#include "support/ShownBoxes.h"

namespace {

// The folder whose reading fails at its end (its native name); empty: none.
std::string &failingFolder()
{
    static std::string folder;
    return folder;
}
long long failedReads = 0;

std::string folderOf(DIR *dir)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", ::dirfd(dir));
    char buf[4096];
    const ssize_t n = ::readlink(link, buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

} // namespace

// The C library's reading of a folder, defined in this executable before the
// library's own (the program's code is linked in, Qt's is not): every name
// of the failing folder is handed out, and then, in place of its end, the
// disk's error, as a disk that fails part way through a folder gives it.
extern "C" struct dirent *readdir(DIR *dir)
{
    using Call = struct dirent *(*)(DIR *);
    static const Call next = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "readdir"));
    struct dirent *entry = next(dir);
    if (entry || errno != 0 || failingFolder().empty())
        return entry;
    const bool failing = folderOf(dir) == failingFolder();
    errno = failing ? EIO : 0;
    if (failing)
        ++failedReads;
    return nullptr;
}

namespace {

const QString kOtherBook = QStringLiteral("選んだファイルは、データフォルダにある家計簿のファイルです。");

class FolderReadPartWayTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        ExportCommands::addEntryAndDiary();
        addBook(2, QStringLiteral("B"), 2);
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        ASSERT_TRUE(MainWindow::current());
        ShownBoxes::thisTurn();
    }
    void TearDown() override
    {
        failingFolder().clear();
        InstalledAppTest::TearDown();
    }
};

// B's file chosen, with the data folder's reading failing after its last
// name, and through another name of it outside with B's folder's reading
// failing so: each writer says one box naming another book's file, and B's
// file stays as it was.
TEST_F(FolderReadPartWayTest, WhatWasReadOfAFolderBeforeItFailedStillNamesTheFile)
{
    const QString bFile = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
    const QString outside = QDir(root()).filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    const QString otherName = QDir(outside).filePath(QStringLiteral("B-too.sqlite"));
    ASSERT_EQ(::link(QFile::encodeName(bFile).constData(), QFile::encodeName(otherName).constData()), 0)
        << std::strerror(errno);
    const QByteArray bBytes = fileBytes(bFile);
    const struct {
        const char *name;
        QString failing, target;
    } cases[] = {
        {"the data folder", TomekariApp::GetTomekariFolder(), bFile},
        {"B's folder, B's file by another name", QFileInfo(bFile).absolutePath(), otherName},
    };
    for (const auto &c : cases) {
        for (const ExportCommands::Writer &w : ExportCommands::writers()) {
            SCOPED_TRACE(std::string(c.name) + ", " + w.name);
            ASSERT_TRUE(w.reach());
            Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{c.target}));
            failingFolder() = QFile::encodeName(QFileInfo(c.failing).canonicalFilePath()).toStdString();
            failedReads = 0;
            w.give();
            QCoreApplication::processEvents();
            failingFolder().clear();
            EXPECT_GT(failedReads, 0);
            const QStringList said = ShownBoxes::thisTurn();
            ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            EXPECT_TRUE(said[0].contains(kOtherBook)) << said[0].toStdString();
        }
    }
    EXPECT_EQ(fileBytes(bFile), bBytes);
}

} // namespace
