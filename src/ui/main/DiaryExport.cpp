#include "ui/main/DiaryExport.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>

#include "core/DateModule.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/Messages.h"
#include "platform/SaveFile.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavDb.h"

namespace DiaryModule {

QString DiaryExportDate(const QString &hiduke)
{
    const DateValue d = DateModule::GetDateFrom8keta(hiduke);
    return QString::number(d.Year()) + u'/' + TomekariApp::zeroSet(quint64(d.Month())) + u'/' +
           TomekariApp::zeroSet(quint64(d.Day()));
}

QByteArray BuildDiaryExport(const QList<DiaryRow> &rows)
{
    QString text;
    for (const DiaryRow &row : rows) {
        QString nikki = row.nikki;
        nikki.replace(u'\r', QStringLiteral("⏎"));
        nikki.replace(u'\n', QStringLiteral("⏎"));
        text += QStringLiteral("Date: ") + DiaryExportDate(row.hiduke) + u'\r' + QStringLiteral("Text: ") + nikki +
                u'\r' + u'\r';
    }
    return text.toUtf8();
}

QString DiaryExportFileName(const DateValue &now, const QString &bookName)
{
    return Platform::FileNameWith(DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now) + u'_',
                                  bookName, QStringLiteral("_日記データ.txt"));
}

namespace {

// The rows, by date, with the texts typed in place of the stored ones.
void withDiariesNotStored(QList<DiaryRow> &rows, const QMap<qint64, QString> &typed)
{
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        const QString hiduke = QString::number(it.key());
        qsizetype at = 0;
        while (at < rows.size() && rows[at].hiduke.toLongLong() < it.key())
            ++at;
        if (at < rows.size() && rows[at].hiduke == hiduke)
            rows[at].nikki = it.value();
        else
            rows.insert(at, {hiduke, it.value()});
    }
}

} // namespace

void FSaveDiary(QWidget *parent)
{
    QList<DiaryRow> rows;
    if (NavDb::bookConnected()) {
        // A diary that cannot be read is no diary without entries, and part
        // of it is never written out as the whole: the export says it did
        // not happen, once.
        QSqlQuery q(operationDB::VededDB);
        q.setForwardOnly(true);
        const bool ran = q.exec(QStringLiteral("SELECT Hiduke, Nikki FROM Diary ORDER BY Hiduke"));
        while (ran && q.next())
            rows.append({q.value(0).toString(), q.value(1).toString()});
        if (!ran || operationDB::ReadBrokeOff(q)) {
            const QString reason = operationDB::ErrorText(q.lastError());
            if (reason == HanyoMessageModule::TotalOutOfRangeMessage())
                HanyoMessageModule::TotalOutOfRange();
            else
                HanyoMessageModule::CommandFailed(QStringLiteral("日記データを書き出せませんでした。"), reason);
            return;
        }
    }
    // The diary on screen is exported as shown, stored or not yet: the field
    // typed into just now keeps its text until the page is left.
    if (const MainWindow *mw = MainWindow::current(); mw && NavDb::bookConnected())
        withDiariesNotStored(rows, mw->diariesNotStored());
    if (rows.isEmpty()) {
        NavDb::box(QStringLiteral("日記データはありません。"));
        return;
    }
    const DateValue now = DateValue::fromQDateTime(Platform::clock().now());
    const QString path = Platform::chooseFile(parent, {.kind = Platform::FileRequest::Save,
                                                       .caption = QStringLiteral("保存"),
                                                       .fileName = DiaryExportFileName(now, App.KakeiboName),
                                                       .prompt = QStringLiteral("日記をテキスト形式で書き出します。")});
    if (path.isEmpty())
        return;
    // Written through a temporary file: a failed write leaves an existing
    // file of that name as it was, and a file of the program's own is never
    // written.
    QSaveFile file(path);
    const QByteArray bytes = BuildDiaryExport(rows);
    QString reason;
    if (!Platform::OpenChosen(file, &reason) || file.write(bytes) != bytes.size() ||
        !Platform::CommitWhole(file, &reason)) {
        // The system's own text only behind the words of what happened; why
        // the chosen file is the program's own is words of their own, on a
        // line below.
        const QString words = QStringLiteral("日記データを書き出せませんでした。");
        const QString why = reason.isEmpty() ? Platform::SystemErrorText(file.errorString()) : reason;
        HanyoMessageModule::CommandFailed(why.endsWith(u'）') ? NavDb::withReason(words, why)
                                                              : words + QChar(13) + why);
        return;
    }
    NavDb::box(QString::number(rows.size()) + QStringLiteral("件の日記データを書き出しました。"));
}

} // namespace DiaryModule
