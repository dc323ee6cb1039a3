// The export options dialog: the date-format choices, the count pass and
// what it enables, and the two writers behind the export button.
#include "ui/csv/CSVKakidasiWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "io/csv/CsvExport.h"
#include "platform/FileDialogs.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

namespace {

void box(const QString &message)
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 440, 204);
}

} // namespace

CSVKakidasiWindow::CSVKakidasiWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CSVKakidasiWindow"));
    setWindowTitle(QStringLiteral("CSV書き出し設定"));
    // CustomizeWindowHint with the title hint alone gives a title bar without a close button, so
    // the dialog is left through its two buttons or the Escape key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    setFixedSize(278, 292);

    lblHidukeKeisiki = new QLabel(QStringLiteral("日付の形式："), this);
    lblHidukeKeisiki->setGeometry(20, 19, 89, 20);
    PMHiduke = new Kit::PopupMenu(this);
    PMHiduke->setObjectName(QStringLiteral("PMHiduke"));
    PMHiduke->setGeometry(106, 18, 152, 24);
    lblHidukeKeisiki1 =
        new QLabel(QStringLiteral("追加日時及び修正日時は設定の如何に係わらず\nYYYYMMDDhhmmssで書き出します。"), this);
    QFont small = font();
    small.setPointSize(8);
    lblHidukeKeisiki1->setFont(small);
    lblHidukeKeisiki1->setWordWrap(true);
    lblHidukeKeisiki1->setGeometry(28, 46, 245, 40);
    CBDblQuote = new QCheckBox(QStringLiteral("値をダブルクォートで囲む"), this);
    CBDblQuote->setObjectName(QStringLiteral("CBDblQuote"));
    CBDblQuote->setGeometry(20, 92, 230, 20);
    CBComma = new QCheckBox(QStringLiteral("カンマを置き換える"), this);
    CBComma->setObjectName(QStringLiteral("CBComma"));
    CBComma->setGeometry(20, 124, 150, 20);
    TFCommma = new QLineEdit(this);
    TFCommma->setObjectName(QStringLiteral("TFCommma"));
    // Tells the user that a blank field means deletion: the commas are dropped instead of
    // replaced.
    TFCommma->setPlaceholderText(QStringLiteral("（削除）"));
    TFCommma->setGeometry(172, 123, 59, 22);
    LblComma = new QLabel(QStringLiteral("カンマ状況"), this);
    LblComma->setObjectName(QStringLiteral("LblComma"));
    LblComma->setGeometry(46, 151, 225, 20);
    CBReturn = new QCheckBox(QStringLiteral("改行を置き換える"), this);
    CBReturn->setObjectName(QStringLiteral("CBReturn"));
    CBReturn->setGeometry(20, 188, 150, 20);
    TFReturn = new QLineEdit(this);
    TFReturn->setObjectName(QStringLiteral("TFReturn"));
    TFReturn->setPlaceholderText(QStringLiteral("（削除）"));
    TFReturn->setGeometry(172, 187, 59, 22);
    LblReturn = new QLabel(QStringLiteral("改行状況"), this);
    LblReturn->setObjectName(QStringLiteral("LblReturn"));
    LblReturn->setGeometry(46, 215, 225, 20);
    PBCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    PBCancel->setObjectName(QStringLiteral("PBCancel"));
    PBCancel->setGeometry(76, 252, 90, 24);
    PBKakidasi = new QPushButton(QStringLiteral("書き出し"), this);
    PBKakidasi->setObjectName(QStringLiteral("PBKakidasi"));
    PBKakidasi->setGeometry(172, 252, 90, 24);
    PBKakidasi->setDefault(true);
    // Each call places its second control directly after its first, so the calls have to follow
    // the chain in order. Both replace boxes come before the two text fields, and the date menu
    // comes last.
    setTabOrder(CBDblQuote, CBComma);
    setTabOrder(CBComma, CBReturn);
    setTabOrder(CBReturn, TFCommma);
    setTabOrder(TFCommma, TFReturn);
    setTabOrder(TFReturn, PBKakidasi);
    setTabOrder(PBKakidasi, PBCancel);
    setTabOrder(PBCancel, PMHiduke);

    // clicked fires for the user's clicks but not for setChecked, so when BtnCheck clears a box
    // these handlers do not run and BtnCheck has to disable the field itself.
    connect(CBComma, &QCheckBox::clicked, this, [this] { CBComma_Action(); });
    connect(CBReturn, &QCheckBox::clicked, this, [this] { CBReturn_Action(); });
    connect(PBKakidasi, &QPushButton::clicked, this, [this] { PBKakidasi_Action(); });
    connect(PBCancel, &QPushButton::clicked, this, [this] { PBCancel_Action(); });
    // Comes last because it fills PMHiduke. The counts are still -1 at this point, as the
    // selection is handed over after construction.
    Event_Open();
}

void CSVKakidasiWindow::Open(const FindModule::Query &query, bool allRecords)
{
    CSVKakidasiWindow w;
    // The selection is set before KensuuCheck, which reads strSQL; BoolAllRecord is merely kept
    // for the writers.
    w.BoolAllRecord = allRecords;
    w.strSQL = query;
    {
        // The block ends the wait cursor before BtnCheck can show its message and before the
        // dialog opens.
        Platform::WaitCursor wait;
        w.KensuuCheck();
    }
    if (!w.BtnCheck())
        return;
    Kit::execModal(w);
}

// The order of the rows is a contract: KakidasiCSV passes the chosen index on as the date form.
// Row 0 is the 8-digit form, and rows 1 to 4 use ".", "/", "-" and "年月日". Each row shows today's
// date as its sample, so a row that is added or moved changes what the index means to the writer.
void CSVKakidasiWindow::Event_Open()
{
    PMHiduke->DeleteAllRows();
    const DateValue today = DateModule::Today();
    PMHiduke->AddRow(DateModule::Get8KetaFromDate(today) + QStringLiteral("（8桁）"));
    for (const QString &sep : {QStringLiteral("."), QStringLiteral("/"), QStringLiteral("-"), QStringLiteral("年月日")})
        PMHiduke->AddRow(DateModule::TomekariShortDate(today, sep, true));
    PMHiduke->setListIndex(0);
}

// Fills the three counts that BtnCheck turns into the state of the controls. A negative count
// means "not known", which is different from 0, "counted and none found". The fields are assigned
// together after a good read, so a failed one leaves them at their former values, -1 in a fresh
// dialog.
void CSVKakidasiWindow::KensuuCheck()
{
    if (!PostingDb::connectBook()) {
        box(QStringLiteral("DB接続エラー"));
        // Zeros rather than -1: BtnCheck then does not count again, and the dialog opens with the
        // replace boxes and the export button disabled.
        NumsOfTaisyoRecord = NumsOfCmm = NumsOfRtn = 0;
        return;
    }
    if (strSQL.isEmpty()) {
        box(QStringLiteral("書き出し対象が明確化されていません。"));
        return;
    }
    const CsvExport::Counts c = CsvExport::KensuuCheck(strSQL);
    // A selection that cannot be read (a name of it included) is no empty
    // selection: the counts stay unknown and the dialog reports the failure
    // with its reason instead of opening.
    if (!c.ok) {
        countFailure_ = c.error;
        return;
    }
    countFailure_.clear();
    NumsOfTaisyoRecord = c.total;
    NumsOfCmm = c.comma;
    NumsOfRtn = c.ret;
}

// Turns the counts into enabled or disabled controls. While a count is still negative it runs
// KensuuCheck once more, and if that does not help it reports the failure and returns false, which
// keeps Open from showing the dialog.
bool CSVKakidasiWindow::BtnCheck()
{
    if (NumsOfTaisyoRecord < 0 || NumsOfCmm < 0 || NumsOfRtn < 0) {
        KensuuCheck();
        if (NumsOfTaisyoRecord < 0 || NumsOfCmm < 0 || NumsOfRtn < 0) {
            // The reason is added when the count pass recorded one; an empty selection leaves
            // countFailure_ empty, so the general sentence stands alone.
            box(QStringLiteral("書き出し対象の取得に失敗しました。") +
                (countFailure_.isEmpty() ? QString()
                                         : CsvExport::ReadFailedMessage() + QStringLiteral("\r") + countFailure_));
            closedByCheck_ = true;
            return false;
        }
        return true;
    }
    // Sets one line of the dialog from its count: with n = 3 the label says that 3 records contain
    // the character and both controls are enabled; with n = 0 the label is dimmed and both are
    // disabled.
    const auto row = [](qint64 n, QLabel *label, QCheckBox *cb, QLineEdit *tf, const QString &what) {
        if (n > 0) {
            label->setText(what + QStringLiteral("を含むレコードが") + QString::number(n) +
                           QStringLiteral("件あります。"));
            Common::setTextColor(label, AppearanceModule::MainFontColor);
            cb->setEnabled(true);
            tf->setEnabled(true);
        } else {
            label->setText(what + QStringLiteral("を含むレコードはありません。"));
            Common::setTextColor(label, AppearanceModule::TxtColorUsui);
            cb->setEnabled(false);
            // PBKakidasi_Action reads the tick even from a disabled box, so it is cleared here to
            // keep the replacement off.
            cb->setChecked(false);
            tf->setEnabled(false);
        }
    };
    row(NumsOfCmm, LblComma, CBComma, TFCommma, QStringLiteral("カンマ"));
    row(NumsOfRtn, LblReturn, CBReturn, TFReturn, QStringLiteral("改行"));
    PBKakidasi->setEnabled(NumsOfTaisyoRecord > 0);
    return true;
}

void CSVKakidasiWindow::CBComma_Action()
{
    // The text stays in the field while it is disabled and is still handed to the writer, together
    // with the flag that says whether to replace.
    TFCommma->setEnabled(CBComma->isChecked());
}

void CSVKakidasiWindow::CBReturn_Action()
{
    TFReturn->setEnabled(CBReturn->isChecked());
}

void CSVKakidasiWindow::PBKakidasi_Action()
{
    // The key is read before anything else, since it picks the file format and the save dialog
    // that follows may stay open long after Shift is released.
    const bool shift = Platform::isShiftDown();
    const bool q = CBDblQuote->isChecked(), c = CBComma->isChecked(), r = CBReturn->isChecked();
    if (shift)
        KakidasiTatekaeCSV(q, c, r, TFCommma->text(), TFReturn->text());
    else
        KakidasiCSV(q, c, r, TFCommma->text(), TFReturn->text());
    // Reached after a written file, a cancelled save dialog and an error alike, so another try
    // means opening the dialog again.
    accept();
}

void CSVKakidasiWindow::PBCancel_Action()
{
    reject();
}

namespace {

// The save dialog; empty when cancelled.
QString askSavePath(QWidget *parent, const QString &fileName, const QString &prompt)
{
    Platform::FileRequest r;
    r.kind = Platform::FileRequest::Save;
    r.caption = QStringLiteral("保存");
    r.fileName = fileName;
    r.prompt = prompt;
    return Platform::chooseFile(parent, r);
}

} // namespace

// Goes from the checks through the save path and the write to the result message; each early
// return comes before the writer is called. The connection and the selection are checked again
// here, as this runs on its own, apart from the count pass.
void CSVKakidasiWindow::KakidasiCSV(bool BoolDblQuote, bool BoolComma, bool BoolReturn, const QString &strComma,
                                    const QString &strReturn)
{
    if (!PostingDb::connectBook()) {
        box(QStringLiteral("DB接続エラー"));
        return;
    }
    if (strSQL.isEmpty()) {
        box(QStringLiteral("書き出し対象が明確化されていません。"));
        return;
    }
    // The values are matched to the fields of Options by position, so their order here has to
    // follow that declaration.
    CsvExport::Options o{BoolDblQuote, BoolComma, BoolReturn, strComma, strReturn, PMHiduke->ListIndex()};
    // An index outside the five rows, such as -1 for no selection, falls back to the 8-digit form.
    // This comes before OptionMarks so that the prompt, the writer and the result message work
    // from the same options.
    if (o.dateForm < 0 || o.dateForm > 4)
        o.dateForm = 0;
    const QString path = askSavePath(this, CsvExport::SuggestedName(DateValue(), App.KakeiboName),
                                     QStringLiteral("家計データ（収入・支出、口座入出金）をCSV形式で書き出します。") +
                                         CsvExport::OptionMarks(o));
    if (path.isEmpty())
        return;
    CsvExport::WriteResult res;
    {
        // The cursor is released before the result message, which waits for the user.
        Platform::WaitCursor wait;
        res = CsvExport::KakidasiCSV(path, strSQL, BoolAllRecord, o);
    }
    box(CsvExport::ResultMessage(res, o));
}

void CSVKakidasiWindow::KakidasiTatekaeCSV(bool BoolDblQuote, bool BoolComma, bool BoolReturn, const QString &strComma,
                                           const QString &strReturn)
{
    if (!PostingDb::connectBook()) {
        box(QStringLiteral("DB接続エラー"));
        return;
    }
    if (strSQL.isEmpty()) {
        box(QStringLiteral("書き出し対象が明確化されていません。"));
        return;
    }
    // The date form is fixed at 0 and the menu's choice is left unused: this format has its own
    // slash-separated date, as the prompt says.
    const CsvExport::Options o{BoolDblQuote, BoolComma, BoolReturn, strComma, strReturn, 0};
    const QString path =
        askSavePath(this, CsvExport::SuggestedTatekaeName(DateValue()),
                    QStringLiteral("立替精算形式で書き出します。スラッシュ区切り日付＜タブ＞内容＜タブ＞金額") +
                        CsvExport::OptionMarks(o));
    if (path.isEmpty())
        return;
    CsvExport::WriteResult res;
    {
        Platform::WaitCursor wait;
        res = CsvExport::KakidasiTatekaeCSV(path, strSQL, BoolAllRecord, o);
    }
    box(CsvExport::ResultMessage(res, o));
}
