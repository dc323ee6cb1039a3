// The corpus of the CSV fuzz targets (and any crash input saved into it)
// replayed through the same checks, so that the ordinary test run keeps every
// input the fuzzer once found.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "CsvBookTest.h"
#include "fuzz/CsvFuzzChecks.h"

namespace {

class CsvFuzzReplay : public CsvBookTest {};

TEST_F(CsvFuzzReplay, CorpusKeepsTheInvariants)
{
    const QDir corpus(QStringLiteral(TOMEKARI_FUZZ_CORPUS));
    ASSERT_TRUE(corpus.exists()) << corpus.path().toStdString();
    int inputs = 0;
    for (CsvFuzz::Target t : {CsvFuzz::Target::Household, CsvFuzz::Target::CardUtf8, CsvFuzz::Target::CardCp932,
                              CsvFuzz::Target::OldImport}) {
        const QDir dir(corpus.filePath(QString::fromLatin1(CsvFuzz::CorpusName(t))));
        for (const QFileInfo &fi : dir.entryInfoList(QDir::Files)) {
            QFile f(fi.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString error = CsvFuzz::Check(t, f.readAll());
            EXPECT_TRUE(error.isEmpty()) << fi.filePath().toStdString() << ": " << error.toStdString();
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 4);
}

TEST_F(CsvFuzzReplay, HostileShapes)
{
    // Thousands of fields, a very long line, NULs and lone CRs.
    QByteArray many = "20240105";
    for (int i = 0; i < 5000; ++i)
        many += ",\"x\"";
    const QByteArray longLine = "2024/1/5,費用,食費,1,資産,財布,1," + QByteArray(200000, 'a');
    const QByteArray nuls("2024/1/5\0,費用\r\r食費\0\0", 19);
    for (const QByteArray &input : {many, longLine, nuls, QByteArray()})
        for (CsvFuzz::Target t : {CsvFuzz::Target::Household, CsvFuzz::Target::CardUtf8, CsvFuzz::Target::CardCp932,
                                  CsvFuzz::Target::OldImport})
            EXPECT_TRUE(CsvFuzz::Check(t, input).isEmpty()) << CsvFuzz::CorpusName(t);
}

} // namespace
