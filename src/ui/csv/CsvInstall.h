#pragma once
// Fills the main window's openers of the CSV import and export at start-up.
namespace CsvInstall {
void install();
} // namespace CsvInstall
