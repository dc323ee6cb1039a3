// The system's failures in the user's words.
#include <QString>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/SystemError.h"
#include "support/PrintQString.h"

namespace {

// Every failure a file, folder or link of the program can meet has Japanese
// words of its own, found both from the error and from the texts Qt's file
// classes and the C library give for it; the system's text follows in
// "（…）".
TEST(SystemError, EverySystemFailureReadsInJapaneseWithTheSystemsTextBehind)
{
    const int errors[] = {EPERM,  EACCES, EROFS,  EIO,    ENOSPC,       EDQUOT, EFBIG,  ENOENT, ENOTDIR,
                          EISDIR, ELOOP,  EEXIST, EXDEV,  ENAMETOOLONG, EBUSY,  EAGAIN, EMFILE, ENOTEMPTY};
    for (const int e : errors) {
        SCOPED_TRACE(e);
        const QString words = Platform::SystemErrorWords(e);
        ASSERT_FALSE(words.isEmpty());
        for (const QChar c : words)
            EXPECT_FALSE(c.isLetter() && c.unicode() < 0x80) << "a Latin letter in " << words.toStdString();
        const QString qt = qt_error_string(e);
        const QString c = QString::fromLocal8Bit(std::strerror(e));
        EXPECT_EQ(Platform::SystemErrorText(e), words + QStringLiteral("（") + qt + QStringLiteral("）"));
        EXPECT_EQ(Platform::SystemErrorText(qt), words + QStringLiteral("（") + qt + QStringLiteral("）"));
        EXPECT_EQ(Platform::SystemErrorText(c), words + QStringLiteral("（") + c + QStringLiteral("）"));
    }
}

TEST(SystemError, AnUnknownTextStandsBehindGeneralWordsAndNoTextStaysEmpty)
{
    EXPECT_EQ(Platform::SystemErrorText(QStringLiteral("Weird device failure")),
              QStringLiteral("システムのエラーが起きました（Weird device failure）"));
    EXPECT_EQ(Platform::SystemErrorText(QString()), QString());
    const QString said = Platform::SystemErrorText(EIO);
    EXPECT_EQ(Platform::SystemErrorText(said), said);
}

} // namespace
