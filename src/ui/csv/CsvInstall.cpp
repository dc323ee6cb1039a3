/*
 * Assigns lambdas to the slots MainOpeners hands out by reference, so once install() has run a
 * call through a slot reaches the import window, older importer or export window.
 */
#include "ui/csv/CsvInstall.h"

#include "ui/csv/CSVKakidasiWindow.h"
#include "ui/csv/CSVYomiWindow.h"
#include "ui/csv/CsvLoadCSVFile.h"
#include "ui/main/MainOpeners.h"

namespace CsvInstall {

void install()
{
    MainOpeners::Slots &o = MainOpeners::openers();
    o.openCSVYomi = [](qint64 mode) { return static_cast<QWidget *>(CSVYomiWindow::Open(mode)); };
    o.loadCSVFile = [] { CsvLoadCSVFile::LoadCSVFile(); };
    o.openCSVKakidasi = [](const FindModule::Query &query, bool allRecords) {
        CSVKakidasiWindow::Open(query, allRecords);
    };
}

} // namespace CsvInstall
