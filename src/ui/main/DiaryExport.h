#pragma once
// The export of every diary text of the open book into one text file:
// UTF-8 without byte-order mark, CR line ends, per entry "Date: " and the
// date, "Text: " and the text on one line (its line breaks shown as "⏎"),
// and an empty line.
#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/DateValue.h"

class QWidget;

namespace DiaryModule {

struct DiaryRow {
    QString hiduke; // the stored date code
    QString nikki;
};

// The file's bytes for the rows in their order.
QByteArray BuildDiaryExport(const QList<DiaryRow> &rows);
// The date of an entry: "2024/03/05"; a code that is not 8 characters long
// gives the undetermined date 9999/12/31.
QString DiaryExportDate(const QString &hiduke);
// "yyyymmddhhmmss_" + book name + "_日記データ.txt", the book name made safe
// and cut to fit a file name (Platform::FileNameWith).
QString DiaryExportFileName(const DateValue &now, const QString &bookName);

// The File menu's diary export: asks for the file and writes every diary
// entry of the book, the diary on screen as it is shown (typed and not yet
// stored), or says that there is none; a failed write is reported as a
// failure.
void FSaveDiary(QWidget *parent = nullptr);

} // namespace DiaryModule
