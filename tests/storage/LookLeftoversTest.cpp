// The start's removal of what the look of an earlier build left in the
// temporary folder: a folder of the program's exact name form holding only
// the look's copy goes; a folder of another case, another form, or holding
// anything else stays as it is.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "storage/operationDB.h"
#include "support/TempDataFolder.h"

namespace {

class LookLeftoversTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        savedName_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("Tomekari"));
        savedTemp_ = qgetenv("TMPDIR");
        temp_ = QDir(root()).filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(temp_));
        qputenv("TMPDIR", QFile::encodeName(temp_));
        ASSERT_EQ(QDir::tempPath(), QDir(temp_).canonicalPath());
    }
    void TearDown() override
    {
        if (savedTemp_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTemp_);
        QCoreApplication::setApplicationName(savedName_);
        TempDataFolderTest::TearDown();
    }
    // Last changed an hour ago.
    static void makeOld(const QString &path)
    {
        const timespec old{::time(nullptr) - 3600, 0};
        const timespec times[2] = {old, old};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
    }
    // A folder in the temporary folder holding files, last changed long ago.
    QString leftFolder(const QString &name, const QStringList &files) const
    {
        const QString folder = QDir(temp_).filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QString &f : files) {
            QFile file(QDir(folder).filePath(f));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("SQLite format 3");
            file.close();
            makeOld(file.fileName());
        }
        makeOld(folder);
        return folder;
    }

    QString savedName_;
    QByteArray savedTemp_;
    QString temp_;
};

TEST_F(LookLeftoversTest, OnlyFoldersOfTheProgramsExactNameFormGo)
{
    const QString look = QStringLiteral("look.sqlite");
    const QString ours = leftFolder(QStringLiteral("Tomekari-aB3xY9"), {look, look + QStringLiteral("-journal")});
    const QStringList kept{
        leftFolder(QStringLiteral("tomekari-xxxxxx"), {look}),
        leftFolder(QStringLiteral("TOMEKARI-abcdef"), {look}),
        leftFolder(QStringLiteral("Tomekari-ab.d_f"), {look}),
        leftFolder(QStringLiteral("Tomekari-abcdef"), {look, QStringLiteral("photo.jpg")}),
    };
    operationDB::TakeAwayLeftLookCopies();
    EXPECT_FALSE(QFileInfo::exists(ours));
    for (const QString &folder : kept) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(look)));
    }
}

} // namespace
