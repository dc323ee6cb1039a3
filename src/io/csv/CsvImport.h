#pragma once
// The provisional reads of the CSV import: a household-data file (the layout
// the export writes) or a card statement, turned into preview rows that a
// window shows and the commit posts. Reading writes nothing to the book.
#include <QList>
#include <QString>
#include <QtGlobal>

class DateValue;

namespace CsvImport {

enum class RowKind {
    Defective, // a line that cannot be imported; reason says why
    Household, // a line of a household-data file
    Purchase,  // card: an expense (or a refund without an income item)
    Refund,    // card: a negative amount on an income item
    Transfer,  // card: the item names an asset or liability account
};

// One line of the file as the preview shows it. Amounts are in the book's
// stored unit (hundredths while the decimal sub-unit mode is on).
struct Row {
    RowKind kind = RowKind::Defective;
    QString raw;     // the line as read
    QString reason;  // defective: "取得不可", "勘定不備", "科目不備", "金額不備"
    QString hiduke8; // yyyymmdd
    qint64 kariKanjo = 0, kariID = 0, kariGaku = 0;
    qint64 kasiKanjo = 0, kasiID = 0, kasiGaku = 0;
    QString naiyo;
    QString stamp; // the batch stamp stored in Memo2
    QString mark;  // card: "" named in the file, "1" default item, "2" guessed
    // The names of both sides as the book calls them (readable rows).
    QString kariMei, kasiMei;
    // Household defects: the file's class and name of each side ("費用-食費")
    // for a class or item defect, both amounts shown for an amount defect.
    QString kariLabel, kasiLabel;
    bool showAmounts = false;
    // Amount defects: the file's text of a side that is no amount of this
    // book, shown as it stands rather than as some number.
    QString kariGakuText, kasiGakuText;
    // Card defects: the file's date and item texts as they stand; its
    // description is in naiyo and its amount in kariGakuText, so that the
    // row names the line it leaves out.
    QString dateText, itemText;

    bool readable() const { return kind != RowKind::Defective; }
};

struct Result {
    QList<Row> rows;
    qint64 valid = 0;
    qint64 hubiDate = 0, hubiKanjo = 0, hubiKamoku = 0, hubiKingaku = 0;
    // The defect summary that the totals line shows after the read.
    QString HubiJoukyou;
    qint64 hubiTotal() const { return hubiDate + hubiKanjo + hubiKamoku + hubiKingaku; }
    // Set when an account or item of the book could not be read (its
    // reason): the read gives no rows, and nothing may be posted.
    QString failure;
};

// The batch stamp of a read: label ("家計CSV読込", "カードCSV読込", "CSV読込"),
// the 14-digit moment and the file's name, with nothing between them.
QString BatchStamp(const QString &label, const DateValue &moment, const QString &filePath);

// The date of a CSV date field: separated forms and "年月日" as the typed-date
// reader takes them, or eight digits yyyymmdd; a real date from 1900 to 2200.
// False for anything else.
bool ReadDate(const QString &field, QString &hiduke8);

// The amount of a field: in hundredths through ConvTxtToGaika when gaika,
// else the whole number the amount input reads. ok is false, and 0 is
// returned, for a value beyond the largest amount or one the mode cannot
// hold as written (1234.56 in the whole unit, 12.345 in hundredths).
qint64 ReadAmount(const QString &field, bool gaika, bool *ok = nullptr);

// The household-data file: every line becomes a readable row or a defective
// row (the header line included: its first field is no date).
Result ReadHyojun(const QString &text, const QString &stamp, bool gaika);

// A card statement read for the card cardID (a liability account) with
// defaultHiyoID as the expense item of lines whose item cannot be found.
// guess: look a missing item up in earlier entries with a like description.
Result ReadCard(const QString &text, qint64 cardID, qint64 defaultHiyoID, const QString &stamp, bool gaika,
                bool guess = true);

} // namespace CsvImport
