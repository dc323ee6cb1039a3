#pragma once
// The two writers of the CSV export: the transactions file (the layout the
// household import reads back) and the tab-separated expense-settlement file,
// plus the count pass that the export dialog shows before anything is
// written. Each runs the selection exactly as given: a statement with its
// bound values.
#include <QString>
#include <QtGlobal>

#include "core/FindQuery.h"

class DateValue;

namespace CsvExport {

// The options of the export dialog.
struct Options {
    bool dblQuote = false; // enclose every data field in quotes
    bool comma = false;    // replace commas in the data
    bool ret = false;      // replace CR and LF in the data
    QString strComma;      // replacement of each comma (empty: delete)
    QString strReturn;     // replacement of each CR and each LF
    int dateForm = 0;      // 0 eight digits, 1 ".", 2 "/", 3 "-", 4 "年月日"
};

// The whole book's selection.
FindModule::Query WholeBook();

// The count pass: rows selected, and rows with a comma or with a line break
// in one of the texts the transactions file writes. ok false: the selection
// or a name of it could not be read (the counts are then 0), error says why.
struct Counts {
    bool ok = true;
    qint64 total = 0;
    qint64 comma = 0;
    qint64 ret = 0;
    QString error;
};
Counts KensuuCheck(const FindModule::Query &query);

struct WriteResult {
    // ReadFailed: the selection, a row or a name of it could not be read;
    // WriteFailed: the file could not be written. Neither leaves a file
    // (one that was there stays as it was).
    enum class Outcome { Written, NoData, ReadFailed, WriteFailed };
    Outcome outcome = Outcome::Written;
    qint64 written = 0;
    qint64 commaRows = 0;
    qint64 returnRows = 0;
    QString error; // the database's or the file's reason after a failure
};

// Writes the transactions file to path (replacing a file there). With
// allRecords the whole book's selection is run instead of query.
WriteResult KakidasiCSV(const QString &path, const FindModule::Query &query, bool allRecords, const Options &o);
// Writes the expense-settlement file: date, description, debit amount.
WriteResult KakidasiTatekaeCSV(const QString &path, const FindModule::Query &query, bool allRecords, const Options &o);

// The message after a write: the count, the comma and line-break lines; the
// no-data and failure texts for the other outcomes.
QString ResultMessage(const WriteResult &r, const Options &o);
// The words that say the book's data could not be read; the messages of a
// read failure start with them and end with the reason on a line of its own.
QString ReadFailedMessage();

// A stored date code in the chosen form.
QString DateText(const QString &hiduke, int form);
// The option marks of the save dialog's prompt.
QString OptionMarks(const Options &o);
// The names the save dialogs suggest.
QString SuggestedName(const DateValue &now, const QString &kakeiboName);
QString SuggestedTatekaeName(const DateValue &now);

} // namespace CsvExport
