#pragma once
// The search that lists the transactions of one import by their batch stamp
// in Memo2, run after the import window's commit and the older importer.
#include <QString>

class DateValue;

namespace CsvImportSearch {

// The readable line the result window shows for the criterion:
// "CSV読み込み（<short date> <short time> 実行分）".
QString JokenText(const DateValue &moment);

// Sets the search request to the entries whose Memo2 holds stamp and runs
// the search "CSV読み込み処理結果". Does nothing while the search cannot
// take a Memo2 criterion.
void ListImported(const QString &stamp, const DateValue &moment);

} // namespace CsvImportSearch
