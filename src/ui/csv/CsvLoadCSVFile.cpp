// The older eight-column importer's flow around the line reader of io/csv.
#include "ui/csv/CsvLoadCSVFile.h"

#include <QFile>
#include <QLabel>

#include "io/csv/CsvCommit.h"
#include "io/csv/CsvImport.h"
#include "io/csv/CsvText.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "platform/WaitCursor.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "ui/csv/CsvImportSearch.h"
#include "ui/main/MainWindow.h"

namespace CsvLoadCSVFile {

void LoadCSVFile()
{
    // A book another running copy writes takes its entries there: refused
    // before anything is asked.
    if (BookWriterLock::RefusesWrite(QStringLiteral("家計データを登録できませんでした。")))
        return;
    Platform::FileRequest req;
    req.kind = Platform::FileRequest::Open;
    req.caption = QStringLiteral("ファイル選択");
    req.filter = QStringLiteral("CSV (*.csv)");
    req.prompt = QStringLiteral("家計簿に読み込むCSVファイルを選択してください。");
    const QString path = Platform::chooseFile(nullptr, req);
    if (path.isEmpty())
        return;
    // Only the action button goes on: the question itself warns that the
    // import cannot be undone, so closing it with Esc must not start it.
    if (HanyoMessageModule::MsgHanyoBox(
            2, QStringLiteral("　選択されたファイルを読み込みます。現在開いている家計簿に追加"
                              "する形で読み込みます。\r　取り消しできませんのでご注意下さい。")) != 1)
        return;
    const DateValue moment;
    const QString stamp = CsvImport::BatchStamp(QStringLiteral("CSV読込"), moment, path);
    MainWindow *main = MainWindow::current();
    if (main)
        main->SaveDiary();
    QFile f(path);
    QByteArray bytes;
    bool readOk = f.open(QIODevice::ReadOnly);
    if (readOk) {
        bytes = f.readAll();
        readOk = f.error() == QFileDevice::NoError;
    }
    if (!readOk) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("ファイルを読み込めませんでした。\r") +
                                            Platform::SystemErrorText(f),
                                        QString(), QString(), 440, 204);
        return;
    }
    CsvCommit::OldImportResult res;
    {
        Platform::WaitCursor wait;
        res = CsvCommit::ImportOld(CsvText::Decode(bytes, false), stamp, App.Gaika);
    }
    // A database failure has been reported; nothing stays posted.
    if (!res.ok)
        return;
    if (main)
        main->HelpStaticText->clear();
    HanyoMessageModule::MsgHanyoBox(CsvCommit::OldImportMessage(res), QString(), QString(), 440, 204);
    CsvImportSearch::ListImported(stamp, moment);
    if (MainWindow *m = MainWindow::current()) {
        m->LoadDayFile();
        m->OpenBrauz();
    }
}

} // namespace CsvLoadCSVFile
