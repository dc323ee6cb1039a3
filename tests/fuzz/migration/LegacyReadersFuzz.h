#pragma once
// One entry that feeds the same bytes to every reader of the previous
// version's files: the record files, the account files, the password, the
// diary and memo texts, the start-up settings, the colour file and the
// per-user settings file. Used by the fuzz target and by the test that
// replays its corpus.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "migration/LegacyFiles.h"
#include "migration/LegacyPrefs.h"

inline void FuzzLegacyReaders(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    using namespace LegacyFiles;
    (void)readItems(bytes);
    (void)readRegular(bytes);
    (void)readTransferDay(bytes);
    (void)readHouseholdDay(bytes);
    (void)readPassword(bytes);
    (void)readText(bytes);
    (void)readBankPrefs(bytes);
    (void)readDebtPrefs(bytes);
    (void)readBankBalance(bytes);
    (void)readDebtBalance(bytes);
    (void)readAppPrefs(bytes);
    (void)readGraphColors(bytes);
    LegacyPrefs::ApplyPrefFile(&bytes);
    LegacyPrefs::ApplyGraphColors(&bytes);
}
