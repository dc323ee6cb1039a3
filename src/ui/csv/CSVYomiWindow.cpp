// The import window: its lifecycle, the set-up of its two modes, the
// provisional reads into the preview, the selection summary, the handlers of
// its buttons and the commit.
#include "ui/csv/CSVYomiWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "io/csv/CsvCommit.h"
#include "io/csv/CsvText.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "platform/WaitCursor.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/CommonText.h"
#include "ui/common/WindowModule.h"
#include "ui/csv/CsvImportSearch.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"

using Align = Kit::ListBox::Align;
using CellType = Kit::ListBox::CellType;

namespace {

// Wide enough for a date such as "2024.12.31" in the list's 10-point font.
constexpr int kDateColumnWidth = 84;

// Fill and text colours of three legend patches, used in pairs by SetHimokuHanrei. The patch for
// items taken from the file has no pair here: it uses the main background and font colours.
const QColor kKakoFill(40, 146, 165), kKakoText(233, 244, 249);
const QColor kKyouseiFill(222, 13, 64), kKyouseiText(252, 231, 236);
const QColor kHenkouFill(251, 188, 5), kHenkouText(50, 38, 1);

void box(const QString &message)
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 440, 204);
}

// Builds the second instruction around the caption passed in. SetWindow passes the import button's
// own text, so the sentence and the button can't drift apart.
QString stepTwoText(const QString &yomikomiCaption)
{
    return QStringLiteral("・") + yomikomiCaption +
           QStringLiteral("ボタンを押すと、チェックの付けられたデータを家計簿に読み込みます。\r・各項目をダブルクリック"
                          "すると、読み込み"
                          "データを修正することができます（元ファイルは修正されません。）。");
}

} // namespace

// ---- lifecycle ----

CSVYomiWindow::CSVYomiWindow()
{
    setObjectName(QStringLiteral("CSVYomiWindow"));
    setWindowTitle(QStringLiteral("カード明細読み込み"));
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    Kit::menus().createMenuBar(this);
    // The order matters from here on: connectHandlers needs the controls to exist, and Event_Open
    // colours the central widget that createControls sets. Because the handlers are connected
    // afterwards, ticks and texts set while the controls are built run none of them.
    createControls();
    connectHandlers();
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    // The menu bar's height comes on top of 600, so that the content area starts at the 700 by 600
    // design size the anchors are measured from. A bar 22 high gives a window of 622.
    resize(700, 600 + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
    setMinimumSize(700, 300);
    setMaximumSize(999, 900);
    Event_Open();
}

CSVYomiWindow::~CSVYomiWindow()
{
    // closeEvent has detached the window already if it was closed; this covers one destroyed
    // without a close event. dropAnchors must run too, because the anchor lists are keyed by the
    // window's address: a later window at the same address would otherwise append to a list of
    // dead controls.
    detach(this);
    dropAnchors();
}

CSVYomiWindow *CSVYomiWindow::Open(qint64 mode)
{
    CSVYomiWindow &w = instance();
    Kit::windows().bringToFront(&w);
    // Sets the window up afresh even when it was open, which in modes 1 and 2 empties its preview.
    // In mode 2 this call can close the window.
    w.SetWindow(mode);
    // After a refusal closeEvent has detached the window, so current() no longer matches. That
    // test comes first, and closed_ is read only for the window still registered.
    return current() == &w && !w.closed_ ? &w : nullptr;
}

void CSVYomiWindow::Event_Open()
{
    AppearanceModule::SetSyokiColor(false);
    // The background colour set on the next line is painted only if the widget fills its own
    // background.
    centralWidget()->setAutoFillBackground(true);
    Common::setBackColor(centralWidget(), AppearanceModule::MainBackColor);
}

void CSVYomiWindow::Event_EnableMenuItems()
{
    if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("MClose")))
        item->setEnabled(true);
}

void CSVYomiWindow::Event_Close()
{
    WindowModule::DelWinMenu(windowTitle());
}

bool CSVYomiWindow::event(QEvent *e)
{
    // A closing window may still be activated. Its menu entry has gone by then, so closed_ keeps
    // the tick from being asked for.
    if (e->type() == QEvent::WindowActivate && !closed_)
        WindowModule::TukeruCheckWinMenu(windowTitle());
    return QMainWindow::event(e);
}

void CSVYomiWindow::closeEvent(QCloseEvent *e)
{
    // Close events can come more than once; closed_ lets the menu entry be removed and the window
    // detached a single time. It is set first, so that event() ignores activations during the
    // rest.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        detach(this);
    }
    e->accept();
}

// ---- colours ----

void CSVYomiWindow::setTextColor(QLabel *l, const QColor &c)
{
    Common::setTextColor(l, c);
}

void CSVYomiWindow::setFillColor(QLabel *l, const QColor &c)
{
    // Shows only on labels that fill their background, as the legend patches do from
    // createControls. The property keeps the colour as it was given, beside the palette.
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
    l->setProperty("fillColor", c);
}

void CSVYomiWindow::setLegendVisible(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lblHmkHanrei, lblHmkTujo, rectHmkTujo, lblHmkKako, rectHmkKako,
                                                       lblHmkKyousei, rectHmkKyousei, lblHmkHenkou, rectHmkHenkou})
        w->setVisible(on);
}

void CSVYomiWindow::SetHimokuHanrei(bool on)
{
    using namespace AppearanceModule;
    // Lit, each patch shows the colour its kind of item has; dimmed, all of them share the faint
    // text and the sub background. finishCard lights the legend once the preview has rows, and
    // PresetYomikomiCard dims it.
    if (on) {
        setTextColor(lblHmkHanrei, MainFontColor);
        setTextColor(lblHmkTujo, MainFontColor);
        setFillColor(rectHmkTujo, MainBackColor);
        setTextColor(lblHmkKako, kKakoText);
        setFillColor(rectHmkKako, kKakoFill);
        setTextColor(lblHmkKyousei, kKyouseiText);
        setFillColor(rectHmkKyousei, kKyouseiFill);
        setTextColor(lblHmkHenkou, kHenkouText);
        setFillColor(rectHmkHenkou, kHenkouFill);
    } else {
        setTextColor(lblHmkHanrei, TxtColorUsui);
        for (QLabel *l : {lblHmkTujo, lblHmkKako, lblHmkKyousei, lblHmkHenkou})
            setTextColor(l, TxtColorUsui);
        for (QLabel *r : {rectHmkTujo, rectHmkKako, rectHmkKyousei, rectHmkHenkou})
            setFillColor(r, MainBackSubColor);
    }
}

// ---- set-up ----

void CSVYomiWindow::SetWindow(qint64 mode)
{
    using namespace AppearanceModule;
    // Kept even for an unknown mode: the file, clear and import buttons all branch on it or pass
    // it on later. PBClear_Action calls this method again with the stored value to return to the
    // starting state.
    intCSVSyurui = mode;
    if (mode == 1) {
        for (QWidget *w : std::initializer_list<QWidget *>{LblHusai, LblHiyo, PMenuHimokuHiyo, PMenuKouza, CBShiftJIS})
            w->hide();
        setTextColor(lblSetumei1, MainFontColor);
        setTextColor(lblSetumei2, TxtColorUsui);
        // The caption is set before the instruction is built, since the instruction quotes the
        // button's text.
        PBSentaku->setText(QStringLiteral("ファイル選択"));
        lblSetumei1->setText(QStringLiteral("「") + PBSentaku->text() +
                             QStringLiteral("」ボタンを押し、家計簿に読み込むCSVファイルを選択してください。"));
        lblSetumei2->setText(stepTwoText(PBYomikomi->text()));
        setWindowTitle(QStringLiteral("読み込み：家計データCSV"));
        PresetYomikomiHyojun();
        PBSentaku->setEnabled(true);
        PBSentaku->setFocus();
        setLegendVisible(false);
    } else if (mode == 2) {
        for (QWidget *w : std::initializer_list<QWidget *>{LblHusai, LblHiyo, PMenuHimokuHiyo, PMenuKouza})
            w->show();
        PMenuHimokuHiyo->setEnabled(true);
        PMenuKouza->setEnabled(true);
        CBShiftJIS->show();
        setTextColor(lblSetumei1, MainFontColor);
        setTextColor(lblSetumei2, TxtColorUsui);
        setLegendVisible(true);
        // The popups are filled before anything else is decided, because the card mode can't run
        // without at least one account and one item to choose.
        MakeHiyoPM();
        MakeHusaiPM();
        QString missing;
        // The two tests build one message. With both lists empty, the first sets 負債口座 and the
        // second appends 及び支出費目; with only the items empty, the text is 支出費目 alone.
        if (PMenuKouza->ListCount() == 0)
            missing = QStringLiteral("負債口座");
        if (PMenuHimokuHiyo->ListCount() == 0)
            missing = missing.isEmpty() ? QStringLiteral("支出費目") : missing + QStringLiteral("及び支出費目");
        if (!missing.isEmpty()) {
            box(missing + QStringLiteral(
                              "の設定がないため、カード明細CSV読み込みが実行できません。まずは設定を行ってください。"));
            Kit::closeWindow(this);
            // Leaves before the remaining set-up, as the window is closing. Open sees this and
            // returns nullptr.
            return;
        }
        PBSentaku->setEnabled(true);
        PBSentaku->setText(QStringLiteral("ファイル選択"));
        lblSetumei1->setText(
            QStringLiteral("負債口座（クレジットカード）と支出費目（取得できなかった場合）を選択して、「") +
            PBSentaku->text() + QStringLiteral("」ボタンを押してください。"));
        lblSetumei2->setText(stepTwoText(PBYomikomi->text()));
        setWindowTitle(QStringLiteral("読み込み：カード明細CSV"));
        PresetYomikomiCard();
        PMenuKouza->setFocus();
    } else {
        // Any other mode leaves a window that can only be closed: the file button is off, so no
        // read can start and the import button stays disabled.
        PBSentaku->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{LblHusai, LblHiyo, CBShiftJIS, PMenuHimokuHiyo, PMenuKouza})
            w->hide();
        setWindowTitle(QStringLiteral("なぜ開いた"));
        lblSetumei1->setText(QStringLiteral("なぜ開いた"));
        lblSetumei2->setText(QStringLiteral("閉じることしかできない"));
        setLegendVisible(false);
    }
    // Common to all modes that get this far: no file, no total, nothing to import. selCSVFile is
    // not touched here; PBClear_Action empties it before calling.
    LblFileName->clear();
    LblKingaku->clear();
    PBClear->setEnabled(false);
    PBYomikomi->setEnabled(false);
    CBCheckAll->setCheckState(Qt::Unchecked);
    CBCheckAll->setEnabled(false);
}

namespace {

// Fills a popup and its twin with the shown accounts of one table in their
// order, and selects the remembered one (else the first).
void fillPopup(Kit::PopupMenu *popup, Kit::PopupMenu *twin, const QString &table, const QString &idColumn,
               qint64 remembered)
{
    // Both popups are emptied and filled together, because they are matched by row index alone:
    // row i of the twin holds the ID of row i of the visible one.
    popup->DeleteAllRows();
    twin->DeleteAllRows();
    if (!PostingDb::connectBook())
        return;
    QSqlQuery q(PostingDb::book());
    // IS NOT 1 also keeps rows whose Sakujo is NULL, which a plain <> 1 would drop. The table and
    // column names go into the SQL text directly, so callers must pass fixed names, as both do.
    if (!q.exec(QStringLiteral("SELECT %1, Kamoku FROM %2 WHERE Sakujo IS NOT 1 ORDER BY Junban").arg(idColumn, table)))
        return;
    while (q.next()) {
        const QString id = QString::number(operationDB::IntOf(q.value(0)));
        // The twin's row first, so that the change handler of the visible
        // popup finds the ID of its new row.
        twin->AddRow(id);
        popup->AddRow(q.value(1).toString(), id);
        if (id == QString::number(remembered))
            popup->setListIndex(popup->ListCount() - 1);
    }
    // Part of the accounts is never offered as all of them.
    if (!operationDB::ReadToEnd(q)) {
        popup->DeleteAllRows();
        twin->DeleteAllRows();
        return;
    }
    // Reached with no selection when the remembered ID is not among the rows. With 7 remembered
    // and the IDs 2 and 5 read, the row of 2 is selected.
    if (popup->ListCount() > 0 && popup->ListIndex() < 0)
        popup->setListIndex(0);
}

} // namespace

void CSVYomiWindow::MakeHusaiPM()
{
    // The remembered ID is passed by value. The change handler may write App.intCardCSVHusai while
    // the list is being filled, and the search must still look for the old one.
    fillPopup(PMenuKouza, PMenuKakusiKouza, QStringLiteral("Husai"), QStringLiteral("HusaiID"), App.intCardCSVHusai);
}

void CSVYomiWindow::MakeHiyoPM()
{
    fillPopup(PMenuHimokuHiyo, PMenuKakusiHimokuHiyo, QStringLiteral("Hiyo"), QStringLiteral("HiyoID"),
              App.intCardCSVHiyo);
}

void CSVYomiWindow::PMenuKouza_Change()
{
    // Turns the visible row into its ID through the twin and remembers it for the next set-up. An
    // index of -1, or one beyond the twin's rows, leaves the remembered account as it was.
    const int i = PMenuKouza->ListIndex();
    if (i >= 0 && i < PMenuKakusiKouza->ListCount())
        App.intCardCSVHusai = TomekariApp::ValInt(PMenuKakusiKouza->List(i));
}

void CSVYomiWindow::PMenuHimokuHiyo_Change()
{
    const int i = PMenuHimokuHiyo->ListIndex();
    if (i >= 0 && i < PMenuKakusiHimokuHiyo->ListCount())
        App.intCardCSVHiyo = TomekariApp::ValInt(PMenuKakusiHimokuHiyo->List(i));
}

void CSVYomiWindow::PresetYomikomiCard()
{
    // Columns 0 to 8 have no width and carry the data: the date, the debit class, ID and amount,
    // the same three for the credit side, the content and the stamp. Columns 9 to 14 are what the
    // user sees, and column 16 holds the row's mark. Moving a column means changing
    // addReadableRow, the summary and the commit with it.
    BoolCardCSV = true;
    LBMeisai->DeleteAllRows();
    LBMeisai->setColumnCount(17);
    LBMeisai->setColumnWidths(QStringLiteral("0,0,0,0,0,0,0,0,0,36,%1,30%,15%,15%,*,0,0").arg(kDateColumnWidth));
    const QStringList headings = {QStringLiteral("実行"), QStringLiteral("日付"),     QStringLiteral("内容"),
                                  QStringLiteral("費目"), QStringLiteral("支払金額"), QStringLiteral("口座")};
    // Column 9 takes the first heading and column 14 the sixth, so column 13 gets headings.at(4),
    // the amount. The hidden columns get empty headings.
    for (int c = 0; c < 17; ++c)
        LBMeisai->setHeading(c, c >= 9 && c <= 14 ? headings.at(c - 9) : QString());
    for (int c = 9; c <= 14; ++c)
        LBMeisai->setColumnAlignment(c, Align::Center);
    // The amount shows whole; the texts beside it give up the room.
    for (int c = 11; c <= 14; ++c)
        LBMeisai->setColumnKeptWhole(c, c == 13);
    LblKingaku->clear();
    SetHimokuHanrei(false);
}

void CSVYomiWindow::PresetYomikomiHyojun()
{
    // Columns 0 to 10 mean the same as in the card layout, which lets the summary and the commit
    // read both modes alike. Only the columns from 11 on differ, and there is no column 16.
    BoolCardCSV = false;
    LBMeisai->DeleteAllRows();
    LBMeisai->setColumnCount(16);
    LBMeisai->setColumnWidths(QStringLiteral("0,0,0,0,0,0,0,0,0,36,%1,*,*,*,*,2*").arg(kDateColumnWidth));
    const QStringList headings = {QStringLiteral("実行"),     QStringLiteral("日付"),     QStringLiteral("借方科目"),
                                  QStringLiteral("借方金額"), QStringLiteral("貸方科目"), QStringLiteral("貸方金額"),
                                  QStringLiteral("内容")};
    for (int c = 0; c < 16; ++c)
        LBMeisai->setHeading(c, c >= 9 ? headings.at(c - 9) : QString());
    for (int c = 9; c <= 15; ++c)
        LBMeisai->setColumnAlignment(c, Align::Center);
    // Both amounts show whole; the texts beside them give up the room.
    for (int c = 11; c <= 14; ++c)
        LBMeisai->setColumnKeptWhole(c, c == 12 || c == 14);
    LblKingaku->clear();
}

void CSVYomiWindow::GetCSVFile(const QString &title, const QString &prompt)
{
    Platform::FileRequest r;
    r.kind = Platform::FileRequest::Open;
    r.caption = title;
    r.filter = QStringLiteral("CSV (*.csv)");
    r.prompt = prompt;
    // Replaces the earlier choice outright. An empty path makes the reading methods stop before
    // they touch the list.
    selCSVFile = Platform::chooseFile(this, r);
}

// ---- reads ----

bool CSVYomiWindow::readSelectedFile(QByteArray &bytes)
{
    QFile f(selCSVFile);
    bool ok = f.open(QIODevice::ReadOnly);
    if (ok) {
        // readAll has no failure value of its own: it returns whatever it got. Asking for the
        // error afterwards keeps a read that broke off halfway from being previewed as the whole
        // file.
        bytes = f.readAll();
        ok = f.error() == QFileDevice::NoError;
    }
    if (!ok)
        box(QStringLiteral("ファイルを読み込めませんでした。\r") + Platform::SystemErrorText(f));
    return ok;
}

void CSVYomiWindow::TuikaHubiGyo(const QString &reason, const QString &line)
{
    // The row gets no check box in column 9, and that is what marks it as defective: the summary,
    // the check-all box and the commit skip rows without one.
    LBMeisai->AddRow(QString());
    const int row = LBMeisai->LastIndex();
    for (int c = 9; c < LBMeisai->ColumnCount(); ++c)
        LBMeisai->setCell(row, c, QStringLiteral("-"));
    // The reason takes the date's place. The raw line goes into hidden column 1, where a readable
    // row keeps its debit class, so test the cell type before reading that column as a number.
    LBMeisai->setCell(row, 10, reason);
    if (!line.isEmpty())
        LBMeisai->setCell(row, 1, line);
}

void CSVYomiWindow::addDefectiveRow(const CsvImport::Row &r)
{
    // Starts from a row of dashes and overwrites what is known. Household rows keep the reason in
    // column 10; card rows put the date text there if the line had one and give the reason in
    // column 14.
    TuikaHubiGyo(r.reason, r.raw);
    const int row = LBMeisai->LastIndex();
    if (BoolCardCSV) {
        // The statement's line as it stands, each text in the column it
        // would have filled; the card's column, which the line does not
        // name, says why it is left out.
        const auto put = [this, row](int column, const QString &text) {
            // An empty text leaves the dash standing.
            if (!text.isEmpty())
                LBMeisai->setCell(row, column, text);
        };
        put(10, r.dateText);
        put(11, r.naiyo);
        put(12, r.itemText);
        put(13, r.kariGakuText);
        LBMeisai->setCell(row, 14, r.reason);
        LBMeisai->setCellAlignment(row, 11, Align::Left);
        LBMeisai->setCellAlignment(row, 13, Align::Right);
        return;
    }
    // Both names are written when either exists, so the missing side shows blank instead of a
    // dash.
    if (!r.kariLabel.isEmpty() || !r.kasiLabel.isEmpty()) {
        LBMeisai->setCell(row, 11, r.kariLabel);
        LBMeisai->setCell(row, 13, r.kasiLabel);
    }
    if (r.showAmounts) {
        // The text read from the file wins over the parsed number, so the user sees what the file
        // says. The number is formatted only when there is no text.
        LBMeisai->setCell(row, 12, r.kariGakuText.isEmpty() ? App.AddCommas(r.kariGaku, false) : r.kariGakuText);
        LBMeisai->setCell(row, 14, r.kasiGakuText.isEmpty() ? App.AddCommas(r.kasiGaku, false) : r.kasiGakuText);
        LBMeisai->setCellAlignment(row, 12, Align::Right);
        LBMeisai->setCellAlignment(row, 14, Align::Right);
    }
}

// Every row read into the list, and the file's defect summary.
void CSVYomiWindow::showRows(const CsvImport::Result &res)
{
    // Names noted for an earlier file must not reach the commit of this one; addReadableRow fills
    // the table anew.
    resolvedNames_.clear();
    LBMeisai->setUpdatesEnabled(false);
    for (const CsvImport::Row &r : res.rows) {
        if (r.readable())
            addReadableRow(r);
        else
            addDefectiveRow(r);
    }
    LBMeisai->setUpdatesEnabled(true);
    // Has to be set before the finish routine runs, as that leads to HyojiSiharaiKingaku, which
    // prints it below the totals.
    HubiJoukyou = res.HubiJoukyou;
}

void CSVYomiWindow::addReadableRow(const CsvImport::Row &r)
{
    Kit::ListBox *l = LBMeisai;
    l->AddRow(r.hiduke8);
    const int row = l->LastIndex();
    // This order is fixed by hidden columns 1 to 6, which HonYomikomiCSV reads back in the same
    // sequence.
    const qint64 values[] = {r.kariKanjo, r.kariID, r.kariGaku, r.kasiKanjo, r.kasiID, r.kasiGaku};
    for (int c = 1; c <= 6; ++c)
        l->setCell(row, c, QString::number(values[c - 1]));
    l->setCell(row, 7, r.naiyo);
    l->setCell(row, 8, r.stamp);
    // Both sides are noted, whichever of them is shown, because the commit passes a name for each.
    noteResolved(r.kariKanjo, r.kariID, r.kariMei);
    noteResolved(r.kasiKanjo, r.kasiID, r.kasiMei);
    l->setCellType(row, 9, CellType::CheckBox);
    // Readable rows start ticked, so a fresh preview is ready to import as a whole.
    l->setCellCheck(row, 9, true);
    l->setCell(row, 10,
               DateModule::TomekariShortDate(DateModule::GetDateFrom8keta(r.hiduke8), QStringLiteral("."), true));
    // The household view ends here; the mark written further down needs column 16, which its 16
    // columns don't include.
    if (!BoolCardCSV) {
        l->setCell(row, 11, r.kariMei);
        l->setCell(row, 12, App.AddCommas(r.kariGaku, false));
        l->setCell(row, 13, r.kasiMei);
        l->setCell(row, 14, App.AddCommas(r.kasiGaku, false));
        l->setCell(row, 15, r.naiyo);
        l->setCellAlignment(row, 12, Align::Right);
        l->setCellAlignment(row, 14, Align::Right);
        l->setCellAlignment(row, 15, Align::Left);
        return;
    }
    switch (r.kind) {
    // A refund is booked the other way round, so the item comes from the credit side and the
    // account from the debit side. The sign changes for display only: 1200 in hidden column 3
    // shows as minus 1200.
    case CsvImport::RowKind::Refund:
        l->setCell(row, 11, r.naiyo);
        l->setCell(row, 12, r.kasiMei + QStringLiteral("(収入)"));
        l->setCell(row, 13, App.AddCommas(-r.kariGaku, false));
        l->setCell(row, 14, r.kariMei);
        break;
    case CsvImport::RowKind::Transfer:
        // A fixed text stands in for the content on screen, while hidden column 7 still holds
        // r.naiyo for the commit.
        l->setCell(row, 11, QStringLiteral("（口座入出金）"));
        l->setCell(row, 12, r.kariMei + QStringLiteral("へ入金"));
        l->setCell(row, 13, App.AddCommas(r.kariGaku, false));
        l->setCell(row, 14, r.kasiMei);
        break;
    default:
        l->setCell(row, 11, r.naiyo);
        l->setCell(row, 12, r.kariMei);
        l->setCell(row, 13, App.AddCommas(r.kariGaku, false));
        l->setCell(row, 14, r.kasiMei);
        break;
    }
    l->setCell(row, 16, r.mark);
    l->setCellAlignment(row, 11, Align::Left);
    l->setCellAlignment(row, 13, Align::Right);
}

bool CSVYomiWindow::readFailed(const CsvImport::Result &res)
{
    if (res.failure.isEmpty())
        return false;
    // No row is previewed: each would name an account the book could not
    // confirm, and reading it as missing would post it elsewhere.
    LBMeisai->DeleteAllRows();
    HanyoMessageModule::MsgHanyoBox(
        QStringLiteral("家計簿の口座・費目を読み込めなかったため、ファイルを読み込めませんでした。\r") + res.failure);
    return true;
}

void CSVYomiWindow::KariYomikomiHyojunCSV()
{
    // Every way out goes through finishHyojun, so buttons, colours and totals agree with the list
    // even when nothing was read.
    if (selCSVFile.isEmpty()) {
        finishHyojun(0);
        return;
    }
    LblFileName->setText(QStringLiteral("選択ファイル：") + QDir::toNativeSeparators(selCSVFile));
    PresetYomikomiHyojun();
    // Made before the read and handed to the reader. Each row's stamp sits in hidden column 8, and
    // the last one the commit returns selects what is listed after the import.
    const QString stamp = CsvImport::BatchStamp(QStringLiteral("家計CSV読込"), DateValue(), selCSVFile);
    QByteArray bytes;
    if (!readSelectedFile(bytes)) {
        finishHyojun(0);
        return;
    }
    // The Shift-JIS flag is off here because its check box is offered in the card mode only.
    const CsvImport::Result res = CsvImport::ReadHyojun(CsvText::Decode(bytes, false), stamp, App.Gaika);
    if (readFailed(res)) {
        finishHyojun(0);
        return;
    }
    showRows(res);
    finishHyojun(res.valid);
}

void CSVYomiWindow::finishHyojun(qint64 valid)
{
    using namespace AppearanceModule;
    // The count of valid rows decides, not the length of the list. A file with three defective
    // rows and no good one shows them but leaves the file button enabled for another choice.
    const bool any = valid > 0;
    setTextColor(lblSetumei1, any ? TxtColorUsui : MainFontColor);
    setTextColor(lblSetumei2, any ? MainFontColor : TxtColorUsui);
    CBCheckAll->setEnabled(any);
    // Changing the state runs CBCheckAll_Action, which without a press just recounts. The call at
    // the end is still needed for when the state stays the same and no signal comes.
    CBCheckAll->setCheckState(any ? Qt::Checked : Qt::Unchecked);
    PBSentaku->setEnabled(!any);
    CheckHenkouEnable();
}

void CSVYomiWindow::KariYomikomiCardCSV()
{
    // Also reached from the Shift-JIS box before any file was chosen; then only the controls are
    // brought up to date.
    if (selCSVFile.isEmpty()) {
        finishCard();
        return;
    }
    LblFileName->setText(QStringLiteral("選択ファイル：") + QDir::toNativeSeparators(selCSVFile));
    PresetYomikomiCard();
    const QString stamp = CsvImport::BatchStamp(QStringLiteral("カードCSV読込"), DateValue(), selCSVFile);
    QByteArray bytes;
    if (!readSelectedFile(bytes)) {
        finishCard();
        return;
    }
    // Gives the ID belonging to the visible selection, or 0 when nothing is selected or the twin
    // has no such row.
    const auto twinID = [](Kit::PopupMenu *visible, Kit::PopupMenu *twin) -> qint64 {
        const int i = visible->ListIndex();
        return i >= 0 && i < twin->ListCount() ? TomekariApp::ValInt(twin->List(i)) : 0;
    };
    // The chosen account and item enter the rows at this point, which is why finishCard locks both
    // popups afterwards. The last argument comes from a hidden box that createControls ticks.
    const CsvImport::Result res = CsvImport::ReadCard(
        CsvText::Decode(bytes, CBShiftJIS->isChecked()), twinID(PMenuKouza, PMenuKakusiKouza),
        twinID(PMenuHimokuHiyo, PMenuKakusiHimokuHiyo), stamp, App.Gaika, CBHimokuKako->isChecked());
    if (readFailed(res)) {
        finishCard();
        return;
    }
    showRows(res);
    finishCard();
}

void CSVYomiWindow::finishCard()
{
    using namespace AppearanceModule;
    // Here defective rows count as well, unlike in finishHyojun: three of them alone lock the file
    // button and the popups until the list is cleared. The recount at the end then sets the
    // check-all box back to unticked.
    const bool any = LBMeisai->ListCount() > 0;
    setTextColor(lblSetumei1, any ? TxtColorUsui : MainFontColor);
    setTextColor(lblSetumei2, any ? MainFontColor : TxtColorUsui);
    CBCheckAll->setEnabled(any);
    CBCheckAll->setCheckState(any ? Qt::Checked : Qt::Unchecked);
    PMenuHimokuHiyo->setEnabled(!any);
    PMenuKouza->setEnabled(!any);
    PBSentaku->setEnabled(!any);
    SetHimokuHanrei(any);
    CheckHenkouEnable();
}

// ---- summary and enabling ----

void CSVYomiWindow::CheckHenkouEnable()
{
    // Works everything out from the list itself, so it can be called after any change to rows or
    // ticks and doesn't depend on earlier calls.
    qint64 readable = 0;
    qint64 checked = 0;
    for (int r = 0; r < LBMeisai->ListCount(); ++r) {
        if (LBMeisai->CellTypeAt(r, 9) != CellType::CheckBox)
            continue;
        ++readable;
        if (LBMeisai->CellCheck(r, 9))
            ++checked;
    }
    PBYomikomi->setEnabled(checked >= 1);
    // Only rows with a check box count: of five rows with one defective, four ticks give Checked
    // and two give PartiallyChecked. Zero is tested first because in an empty list checked equals
    // readable, and the box would otherwise come out ticked.
    const Qt::CheckState state = checked == 0          ? Qt::Unchecked
                                 : checked == readable ? Qt::Checked
                                                       : Qt::PartiallyChecked;
    // Setting the state calls this method again through CBCheckAll_Action. The second pass finds
    // the state already right and stops there.
    if (CBCheckAll->checkState() != state)
        CBCheckAll->setCheckState(state);
    PBClear->setEnabled(LBMeisai->ListCount() > 0);
    HyojiSiharaiKingaku();
}

qint64 CSVYomiWindow::HyojiSiharaiKingaku()
{
    // Writes the label and also returns the total of the ticked rows, which PBYomikomi_Action
    // quotes in its question.
    LblKingaku->clear();
    qint64 checked = 0, unchecked = 0, checkedTotal = 0, readableTotal = 0;
    const int n = LBMeisai->ListCount();
    for (int r = 0; r < n; ++r) {
        if (LBMeisai->CellTypeAt(r, 9) != CellType::CheckBox)
            continue;
        qint64 amount = cellInt(r, 3);
        // A row whose credit class is 3 counts against the total: ticked rows of 5000 and 1200,
        // the second of class 3, give 3800.
        if (LBMeisai->Cell(r, 4) == QStringLiteral("3"))
            amount = -amount;
        readableTotal = TomekariApp::KingakuWa(readableTotal, amount);
        if (LBMeisai->CellCheck(r, 9)) {
            ++checked;
            checkedTotal = TomekariApp::KingakuWa(checkedTotal, amount);
        } else {
            ++unchecked;
        }
    }
    // Defective rows count towards n, so their summary appears even when no row can be imported.
    if (n > 0) {
        QString text = QStringLiteral("選択中：") + QString::number(checked) + QStringLiteral("件 ") +
                       App.AddCommasInTextWithTanni(checkedTotal);
        if (checked + unchecked > 0)
            text += QStringLiteral(" ／ 読み込み可能：") + QString::number(checked + unchecked) +
                    QStringLiteral("件 ") + App.AddCommasInTextWithTanni(readableTotal);
        else
            text += QStringLiteral("（読み込めるデータがありません）");
        // The defect summary takes the label's second line: run on behind the
        // totals it would wrap in the middle of a word.
        if (!HubiJoukyou.isEmpty())
            text += u'\n' + HubiJoukyou;
        LblKingaku->setText(text);
    }
    // Runs after the finish routines have coloured this instruction and has the last word: it is
    // lit only if at least one row can be read.
    setTextColor(lblSetumei2,
                 checked + unchecked == 0 ? AppearanceModule::TxtColorUsui : AppearanceModule::MainFontColor);
    return checkedTotal;
}

qint64 CSVYomiWindow::cellInt(int row, int column) const
{
    return TomekariApp::ValInt(LBMeisai->Cell(row, column));
}

// ---- handlers ----

void CSVYomiWindow::PBSentaku_Action()
{
    if (intCSVSyurui == 1) {
        GetCSVFile(QStringLiteral("ファイル選択"),
                   QStringLiteral("家計簿に読み込む家計CSVファイルを選択してください。"));
        KariYomikomiHyojunCSV();
    } else if (intCSVSyurui == 2) {
        // Both selections are checked before the file dialog opens, because the reader needs their
        // IDs to build the rows.
        if (PMenuKouza->ListIndex() < 0) {
            PMenuKouza->setFocus();
            box(QStringLiteral("負債口座を選択してください。"));
            return;
        }
        if (PMenuHimokuHiyo->ListIndex() < 0) {
            PMenuHimokuHiyo->setFocus();
            box(QStringLiteral("支出費目を選択してください。"));
            return;
        }
        GetCSVFile(QStringLiteral("ファイル選択"),
                   QStringLiteral("家計簿に読み込むカード明細CSVファイルを選択してください。"));
        KariYomikomiCardCSV();
    } else {
        box(QStringLiteral("読み込み体制が整っていません"));
    }
}

void CSVYomiWindow::CBShiftJIS_Action()
{
    // Reads the chosen file again from the start with the new setting, so ticks and corrections
    // made in the preview are lost.
    KariYomikomiCardCSV();
}

bool CSVYomiWindow::CBCheckAll_MouseDown()
{
    // Qt emits the press before the state changes, so CBCheckAll_Action can tell a user's change
    // from one made in code.
    Osita = true;
    return false;
}

void CSVYomiWindow::CBCheckAll_Action()
{
    // Without a press the change came from code. Copying it to the rows would undo the user's
    // work: unticking one row sets the box to partial, and that would tick the row again.
    if (!Osita) {
        CheckHenkouEnable();
        return;
    }
    // Reset before the box is changed below, since that change calls this handler again and must
    // then take the branch above.
    Osita = false;
    const int n = LBMeisai->ListCount();
    if (n == 0) {
        CBCheckAll->setEnabled(false);
    } else {
        // Kept in s because the nested call may move the box back before the rows are ticked. From
        // unticked, a click gives partial, so s is partial, all rows are ticked and the recount
        // ends at Checked. From Checked a click gives Unchecked and clears them all.
        const Qt::CheckState s = CBCheckAll->checkState();
        if (s == Qt::PartiallyChecked)
            CBCheckAll->setCheckState(Qt::Checked);
        const bool on = s != Qt::Unchecked;
        for (int r = 0; r < n; ++r)
            if (LBMeisai->CellTypeAt(r, 9) == CellType::CheckBox)
                LBMeisai->setCellCheck(r, 9, on);
    }
    CheckHenkouEnable();
}

void CSVYomiWindow::PBClear_Action()
{
    // Only the answer 1 goes on; anything else leaves the list alone.
    if (HanyoMessageModule::MsgHanyoBox(
            2, QStringLiteral("　リストをクリアします。取り消しできませんのでご注意ください。")) != 1)
        return;
    // Emptied first, so that switching the Shift-JIS box after the clear doesn't bring the old
    // file back.
    selCSVFile.clear();
    SetWindow(intCSVSyurui);
    SetHimokuHanrei(false);
}

void CSVYomiWindow::PBYomikomi_Action()
{
    // Asked before the question, so the user doesn't confirm an import that would then be refused.
    if (BookWriterLock::RefusesWrite(QStringLiteral("家計データを登録できませんでした。")))
        return;
    QString question = QStringLiteral("　リストを家計簿に読み込みます。取り消しできませんのでご注意ください。");
    // The total is worked out again from the cells, so it reflects corrections and ticks. The
    // account name matches the rows because the popup is locked while they are listed.
    if (intCSVSyurui == 2)
        question += QStringLiteral("\r\r　負債口座：") + PMenuKouza->Text() + QStringLiteral("\r　合計金額：") +
                    App.AddCommasInText(HyojiSiharaiKingaku());
    else
        question += u'\r';
    if (HanyoMessageModule::MsgHanyoBox(2, question) == 1)
        HonYomikomiCSV();
}

// ---- commit ----

QString CSVYomiWindow::resolvedKey(qint64 kanjo, qint64 id)
{
    // Class 2 and ID 15 give "2:15". The colon keeps pairs such as 1 and 23, or 12 and 3, from
    // sharing a key.
    return QString::number(kanjo) + u':' + QString::number(id);
}

void CSVYomiWindow::noteResolved(qint64 kanjo, qint64 id, const QString &name)
{
    // A later note for the same class and ID replaces the earlier name.
    resolvedNames_.insert(resolvedKey(kanjo, id), name);
}

void CSVYomiWindow::HonYomikomiCSV()
{
    const DateValue commitTime;
    MainWindow *main = MainWindow::current();
    // The diary is saved before the import, because LoadDayFile at the end loads the main window's
    // day again.
    if (main)
        main->SaveDiary();
    const int n = LBMeisai->ListCount();
    if (n == 0)
        return;
    QList<CsvCommit::PostRow> rows;
    for (int r = 0; r < n; ++r) {
        if (LBMeisai->CellTypeAt(r, 9) != CellType::CheckBox || !LBMeisai->CellCheck(r, 9))
            continue;
        // The order follows hidden columns 0 to 8, then come the debit and credit names. An
        // account that was not noted yields an empty name.
        rows.append({LBMeisai->Cell(r, 0), cellInt(r, 1), cellInt(r, 2), cellInt(r, 3), cellInt(r, 4), cellInt(r, 5),
                     cellInt(r, 6), LBMeisai->Cell(r, 7), LBMeisai->Cell(r, 8),
                     resolvedNames_.value(resolvedKey(cellInt(r, 1), cellInt(r, 2))),
                     resolvedNames_.value(resolvedKey(cellInt(r, 4), cellInt(r, 5)))});
    }
    CsvCommit::PostResult res;
    {
        // The inner block ends the wait cursor before a message box can appear.
        Platform::WaitCursor wait;
        res = CsvCommit::Post(rows);
    }
    // A database failure has been reported and nothing stays posted: the
    // window keeps its rows for another try.
    if (!res.ok)
        return;
    if (main)
        main->HelpStaticText->clear();
    // The second number covers every row not posted, whether unticked or defective: ten rows with
    // seven posted gives 3.
    box(CsvCommit::PostMessage(res.posted, n - res.posted));
    // The window deletes itself on closing, so the steps after this use locals, not members.
    Kit::closeWindow(this);
    CsvImportSearch::ListImported(res.lastStamp, commitTime);
    // Asked for again instead of reusing main, as a message box and another window's opening lie
    // in between.
    if (MainWindow *m = MainWindow::current()) {
        m->LoadDayFile();
        m->OpenBrauz();
    }
}
