// libFuzzer target over the readers of the previous version's files.
#include "LegacyReadersFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzLegacyReaders(data, size);
    return 0;
}
