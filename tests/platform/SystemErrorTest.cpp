// The system's failures in the user's words.
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/SystemError.h"
#include "support/PrintQString.h"

namespace {

// Every failure a file, folder or link of the program, or a lock on a file,
// can meet has Japanese words of its own, found both from the error and from
// the texts Qt's file classes and the C library give for it; they alone are
// its reason, the system's English text nowhere in it.
TEST(SystemError, EverySystemFailureReadsInJapaneseAlone)
{
    const int errors[] = {EPERM,  EACCES, EROFS,  EIO,     ENOSPC,       EDQUOT, EFBIG,  ENOENT, ENOTDIR,
                          EISDIR, ELOOP,  EEXIST, EXDEV,   ENAMETOOLONG, EBUSY,  EAGAIN, EMFILE, ENOTEMPTY,
                          ENOLCK, ENOSYS, EBADF,  EDEADLK, EOPNOTSUPP,   EINVAL, ENOMEM, EINTR,  ESTALE};
    for (const int e : errors) {
        SCOPED_TRACE(e);
        const QString words = Platform::SystemErrorWords(e);
        ASSERT_FALSE(words.isEmpty());
        for (const QChar c : words)
            EXPECT_FALSE(c.isLetter() && c.unicode() < 0x80) << "a Latin letter in " << words.toStdString();
        const QString qt = qt_error_string(e);
        const QString c = QString::fromLocal8Bit(std::strerror(e));
        EXPECT_EQ(Platform::SystemErrorText(e), words);
        EXPECT_EQ(Platform::SystemErrorText(qt), words);
        EXPECT_EQ(Platform::SystemErrorText(c), words);
        EXPECT_EQ(Platform::SystemErrorText(words), words);
    }
}

TEST(SystemError, AnUnknownTextStandsBehindGeneralWordsAndNoTextStaysEmpty)
{
    EXPECT_EQ(Platform::SystemErrorText(QStringLiteral("Weird device failure")),
              QStringLiteral("システムのエラーが起きました（Weird device failure）"));
    EXPECT_EQ(Platform::SystemErrorText(QString()), QString());
    const QString said = Platform::SystemErrorText(EIO);
    EXPECT_EQ(Platform::SystemErrorText(said), said);
    // An error without words of its own keeps the system's text behind the
    // general words.
    EXPECT_EQ(Platform::SystemErrorText(EDOM),
              QStringLiteral("システムのエラーが起きました（") + qt_error_string(EDOM) + QStringLiteral("）"));
}

// A file that Qt's classes refuse in words of their own (a folder where the
// file was to be) reads as what it is, and a system failure as the system's.
TEST(SystemError, AFilesFailureReadsAsWhatItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folderWords = Platform::SystemErrorWords(EISDIR);
    QFile folder(dir.path());
    EXPECT_FALSE(folder.open(QIODevice::ReadOnly));
    EXPECT_EQ(Platform::SystemErrorText(folder), folderWords);
    QSaveFile onFolder(dir.path());
    EXPECT_FALSE(onFolder.open(QIODevice::WriteOnly));
    EXPECT_EQ(Platform::SystemErrorText(onFolder), folderWords);
    QFile missing(QDir(dir.path()).filePath(QStringLiteral("none/t.csv")));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(Platform::SystemErrorText(missing), Platform::SystemErrorText(ENOENT));
}

} // namespace
