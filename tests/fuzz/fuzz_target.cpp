// libFuzzer target of one CSV reader: CSV_FUZZ_TARGET names the reader (a
// CsvFuzz::Target value); tests/fuzz/CMakeLists.txt builds one executable per
// reader from this file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/CsvFuzzChecks.h"
#include "fuzz/FuzzBook.h"

#ifndef CSV_FUZZ_TARGET
#error "CSV_FUZZ_TARGET must name a CsvFuzz::Target"
#endif

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!CsvFuzz::OpenFuzzBook())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString error = CsvFuzz::Check(CsvFuzz::Target::CSV_FUZZ_TARGET,
                                         QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "invariant broken: %s\n", error.toUtf8().constData());
        std::abort();
    }
    return 0;
}
