// libFuzzer target: the card cp932 reader of the CSV import.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/CsvFuzzChecks.h"
#include "fuzz/FuzzBook.h"

// Opens one temporary book per process, then runs each input through CsvFuzz::Check as CardCp932.
// A non-empty result is printed and aborts the process, which is how libFuzzer learns that the
// input failed.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!CsvFuzz::OpenFuzzBook())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString error =
        CsvFuzz::Check(CsvFuzz::Target::CardCp932, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "invariant broken: %s\n", error.toUtf8().constData());
        std::abort();
    }
    return 0;
}
