// Replays the checked-in corpus of the readers' fuzz target, so that every
// input the fuzzer ever needed stays covered in the ordinary test run.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "fuzz/migration/LegacyReadersFuzz.h"

TEST(FuzzCorpusTest, EveryCorpusInputRunsThroughEveryReader)
{
    // The source path as the compiler saw it: absolute, or relative to the
    // build folder, which holds the folder of this executable.
    QFileInfo source(QStringLiteral(__FILE__));
    if (source.isRelative())
        source = QFileInfo(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(__FILE__));
    const QDir corpus(source.absolutePath() + QStringLiteral("/../fuzz/migration/corpus"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_GE(files.size(), 10);
    for (const QString &name : files) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        FuzzLegacyReaders(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
}
