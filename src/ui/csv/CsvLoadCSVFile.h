#pragma once
// The older transactions-CSV importer behind the household-import command
// with Shift held: asks for a file, confirms, reads it straight into the book
// in one transaction and lists what it posted.
namespace CsvLoadCSVFile {
void LoadCSVFile();
} // namespace CsvLoadCSVFile
