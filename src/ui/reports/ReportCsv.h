#pragma once
// The CSV export of the report windows (monthly summary and comparison,
// yearly report): the save dialog, one export state per run, the per-line
// steps that find commas and line breaks in the data and ask once per run
// what to do with them, and the closing report. Lines are collected and
// written in one go through QSaveFile; the closing report follows only a
// complete write, a failure is reported as such.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

namespace ReportCsv {

// Stands between the fields of a data line until its per-line steps end.
QString Placeholder();
// yyyymmddhhmmss of the clock's current moment.
QString NowStamp();

class Export {
public:
    // Asks for the file with the save dialog titled "保存"; false when the
    // user cancelled, or when the file is one of the program's own, which
    // is said.
    bool choose(QWidget *parent, const QString &prompt, const QString &suggestedName);
    // A title, heading or "データなし" line: written unchanged, never counted.
    void writeRaw(const QString &line);
    // A data line whose fields are joined by Placeholder(): the comma and
    // line-break steps (with their prompts), the placeholders turned into
    // ",", and the write.
    void writeData(QString line);
    // Writes the file and shows the closing report, or the failure. True
    // when the file was written completely.
    bool finish();

    // The state of the run.
    qint64 commaDecision = 0; // 0 not asked, 1 keep, 2 replace
    qint64 breakDecision = 0;
    QString commaReplacement, breakReplacement;
    qint64 commaLines = 0, breakLines = 0;
    QString path;
    QStringList lines;

    // The closing report of the run's counts and decisions.
    QString report() const;
};

} // namespace ReportCsv
