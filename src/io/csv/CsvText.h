#pragma once
// The text layer of the CSV files: decoding the bytes, cutting them into
// lines and lines into fields, and the exact amount texts of the decimal
// sub-unit mode.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace CsvText {

// The file's bytes as text: UTF-8, or CP932 (Shift-JIS with the vendor
// characters) when cp932 is set. Bytes that are no character of the encoding
// become U+FFFD; a leading byte-order mark is dropped.
QString Decode(const QByteArray &bytes, bool cp932);

// The lines of a text: a line ends at CR, LF or CR LF. A line break at the
// very end starts no further line; an empty text has no lines.
QStringList SplitLines(const QString &text);

// One line cut into its fields at the commas (the readers' DelDoubleQuote and
// split in one step, with no limit on the quoted fields of a line). A field may be enclosed in
// double quotes: a comma inside them is data, "" inside them is one ",
// and the enclosing quotes go. A quote that opens but never closes runs to
// the end of the line. A quote inside an unquoted field is kept as it stands.
QStringList SplitLine(const QString &line);

// Field i (from 0) of a split line, empty when the line has fewer.
inline QString Field(const QStringList &fields, int i)
{
    return i < fields.size() ? fields.at(i) : QString();
}

// The amount of a CSV field in hundredths for the decimal sub-unit mode: the
// text read as the amount input reads it (full-width characters, separators,
// blanks and quotes, "k", + - * / from left to right) but with its decimal
// fraction kept, times 100, exactly. 12.34 gives 1234, -5 gives -500, a text
// without a number 0. ok (when given) turns false, and 0 is returned, for a
// value beyond the largest amount the book keeps or one finer than a
// hundredth (1.234, 0.005, 1/3): the amount is read as written or not at all.
qint64 ConvTxtToGaika(const QString &text, bool *ok = nullptr);

// An amount in hundredths as the decimal text of the whole unit, made from
// the integer: 12345 "123.45", 150000 "1500", 12340 "123.4", -5 "-0.05".
QString HundredthsText(qint64 hundredths);

} // namespace CsvText
