// The report windows' CSV export engine.
#include "ui/reports/ReportCsv.h"

#include <QLineEdit>
#include <QSaveFile>

#include "core/DateModule.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/SaveFile.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "ui/common/AllPurposeAnswerWindow.h"

namespace ReportCsv {

// Stands between the fields of a line passed to writeData. It keeps the separators apart from
// commas inside the data until those have been dealt with.
QString Placeholder()
{
    return QStringLiteral("＜＜【借り区切り】＞＞");
}

// Date and time are taken from one DateValue, so the two halves of the stamp cannot fall on either
// side of midnight.
QString NowStamp()
{
    const DateValue now;
    return DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now);
}

namespace {

// The one box of an export that did not happen: the system's reason, or why
// the chosen file is not to be written, in the user's words.
void writeFailed(const QString &reason)
{
    HanyoMessageModule::MsgHanyoBox(QStringLiteral("ファイルを書き出せませんでした。\r") + reason, QString(), QString(),
                                    440, 204);
}

} // namespace

// Sets the path that finish writes to, so it has to come first and return true. An empty path
// means the user cancelled, which needs no message.
bool Export::choose(QWidget *parent, const QString &prompt, const QString &suggestedName)
{
    path = Platform::chooseFile(parent, {.kind = Platform::FileRequest::Save,
                                         .caption = QStringLiteral("保存"),
                                         .fileName = suggestedName,
                                         .prompt = prompt});
    if (path.isEmpty())
        return false;
    // Said at once, before any question about the lines: the finish would
    // refuse the same file.
    if (const QString refused = Platform::ChosenFileRefusal(path); !refused.isEmpty()) {
        writeFailed(refused);
        return false;
    }
    return true;
}

// Adds the line untouched: its commas are neither counted nor asked about, and a Placeholder in it
// would stay as it is.
void Export::writeRaw(const QString &line)
{
    lines.append(line);
}

namespace {

// The question of one prompt; the answer (empty: keep) comes back.
QString ask(const QString &title, const QString &what)
{
    // The field is shared by all questions, so the previous answer is cleared first.
    AllPurposeAnswerWindow::instance().AnswerEditField->clear();
    const QString question =
        QStringLiteral("「%1」が含まれるデータがあります。書き出しCSVファイルにおいて、「%1」を他の文字に"
                       "置き換える場合は、置き換え後の文字を入力し、「置き換える」を押してください。"
                       "置き換えを行わず、「%1」をそのまま書き出す場合は「置き換えない」を押してください。")
            .arg(what);
    return AllPurposeAnswerWindow::Ask(title, question, QString(), QStringLiteral("置き換える"),
                                       QStringLiteral("置き換えない"));
}

// A decision is 0 until asked, then 1 for keep or 2 for replace. An empty answer means keep, so
// characters cannot be replaced by nothing.
void decide(qint64 &decision, QString &replacement, const QString &answer)
{
    if (!answer.isEmpty()) {
        decision = 2;
        replacement = answer;
    } else {
        decision = 1;
    }
}

} // namespace

// The user is asked at the first line concerned, and the answer holds for the rest of the export.
void Export::writeData(QString line)
{
    if (line.contains(u',')) {
        // Counts lines, not commas, and goes on after the decision, for the report.
        ++commaLines;
        if (commaDecision == 0)
            decide(commaDecision, commaReplacement, ask(QStringLiteral("置き換え"), QStringLiteral("コンマ")));
        if (commaDecision == 2)
            line.replace(u',', commaReplacement);
    }
    if (line.contains(u'\r') || line.contains(u'\n')) {
        ++breakLines;
        if (breakDecision == 0)
            decide(breakDecision, breakReplacement, ask(QStringLiteral("改行置き換え"), QStringLiteral("改行")));
        if (breakDecision == 2) {
            line.replace(u'\r', breakReplacement);
            line.replace(u'\n', breakReplacement);
        }
    }
    // Must come after the comma replacement, or the separators would be replaced as well. With "・"
    // as replacement, "A,B", Placeholder and "100" become "A・B,100".
    line.replace(Placeholder(), QStringLiteral(","));
    lines.append(line);
}

QString Export::report() const
{
    QString m = QStringLiteral("書き出し処理が終了しました。");
    // A character that never occurred is left out. The sentence is joined from two pieces: three
    // lines give 3行あり, followed by 、すべて… when replaced or ましたが… when kept.
    const auto part = [&m](const QString &what, qint64 count, qint64 decision, const QString &replacement) {
        if (count <= 0)
            return;
        m += QStringLiteral("\r「%1」の含まれる行が%2行あり").arg(what).arg(count);
        if (decision == 2)
            m += QStringLiteral("、すべて「") + replacement + QStringLiteral("」に置き換えました。");
        else
            m += QStringLiteral("ましたが、置き換え処理は行っていません。");
    };
    part(QStringLiteral("コンマ"), commaLines, commaDecision, commaReplacement);
    part(QStringLiteral("改行"), breakLines, breakDecision, breakReplacement);
    return m;
}

// The file is UTF-8, with a line feed after every line including the last. All of it is put
// together in memory before the file is opened.
bool Export::finish()
{
    QByteArray bytes;
    for (const QString &l : std::as_const(lines))
        bytes += l.toUtf8() + '\n';
    QSaveFile file(path);
    QString reason;
    // The steps stop at the first failure, so an incomplete write never reaches CommitWhole. A
    // failed write leaves reason empty, and the file's own error text is used instead.
    if (!Platform::OpenChosen(file, &reason) || file.write(bytes) != bytes.size() ||
        !Platform::CommitWhole(file, &reason)) {
        // The system's reason in the user's words, its own text in （…）.
        writeFailed(reason.isEmpty() ? Platform::SystemErrorText(file.errorString()) : reason);
        return false;
    }
    // The report appears only after the commit has succeeded.
    HanyoMessageModule::MsgHanyoBox(report(), QString(), QString(), 440, 204);
    return true;
}

} // namespace ReportCsv
