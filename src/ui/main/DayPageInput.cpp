// The day lists' presses, double clicks, header presses, selection and
// focus, the empty-space double click and the selection of a row by ID.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/main/MainWindow.h"

void MainWindow::attachDayPageHandlers()
{
    Kit::ListBox *v = BrauzHyojiListBox;
    v->onCellBackgroundPaint = [this](Kit::CellPaint &c) { return BrauzHyojiListBox_CellBackgroundPaint(c); };
    v->onCellTextPaint = [this](Kit::CellPaint &c) { return BrauzHyojiListBox_CellTextPaint(c); };
    v->onMouseDown = [this](const Kit::Press &p) { return BrauzHyojiListBox_MouseDown(p); };
    v->onDoubleClick = [this] { BrauzHyojiListBox_DoubleClick(); };
    v->onLostFocus = [this] { BrauzHyojiListBox_LostFocus(); };
    v->onGotFocus = [this] { BrauzHyojiListBox_GotFocus(); };
    v->onChange = [this] { BrauzHyojiListBox_Change(); };
    v->onHeaderPressed = [this](int column) { return BrauzHyojiListBox_HeaderPressed(column); };
    BrauzHyojiListBox_Open();

    // The hidden list is never shown or focused: only its selection counts.
    // Neither it nor the transfer list sorts on a header press; the day
    // page sorts the hidden list its own way.
    BrauzListBox->onChange = [this] { BrauzListBox_Change(); };
    BrauzListBox->onSortColumn = [](int) { return true; };

    Kit::ListBox *t = IdouListBox;
    t->onCellBackgroundPaint = [this](Kit::CellPaint &c) { return IdouListBox_CellBackgroundPaint(c); };
    t->onCellTextPaint = [this](Kit::CellPaint &c) { return IdouListBox_CellTextPaint(c); };
    t->onDoubleClick = [this] { IdouListBox_DoubleClick(); };
    t->onChange = [this] { IdouListBox_Change(); };
    t->onMouseDown = [this](const Kit::Press &p) { return IdouListBox_MouseDown(p); };
    t->onGotFocus = [this] { IdouListBox_GotFocus(); };
    t->onLostFocus = [this] { IdouListBox_LostFocus(); };
    t->onKeyDown = [this](const QString &key) { return IdouListBox_KeyDown(key); };
    t->onSortColumn = [](int) { return true; };

    connect(clickTimer, &QTimer::timeout, this, [this] { clickTimer_Action(); });
    connect(migiClickTimer, &QTimer::timeout, this, [this] { migiClickTimer_Action(); });
}

// ---- presses ----

bool MainWindow::BrauzHyojiListBox_MouseDown(const Kit::Press &p)
{
    if (p.contextual) {
        migiClickTimer->start();
        return false;
    }
    // The new-entry command and the diary's focus take the selection from
    // the commands but leave the row highlighted. A press on a highlighted
    // row changes no selection, so no change would hand it back: the press
    // does, and a double click then opens the entry that row shows.
    mirrorDaySelection();
    if (BoolDblClickHeader) {
        BoolDblClickHeader = false;
        return false;
    }
    DblClickEmpty(1);
    return false;
}

bool MainWindow::IdouListBox_MouseDown(const Kit::Press &p)
{
    if (p.contextual)
        migiClickTimer->start();
    else
        DblClickEmpty(2);
    return false;
}

void MainWindow::clickTimer_Action()
{
    Bclick = false;
}

// A contextual press on the day lists offers nothing yet; the timer only
// keeps its place for the contextual commands.
void MainWindow::migiClickTimer_Action() {}

// ---- double clicks on rows ----

void MainWindow::BrauzHyojiListBox_DoubleClick()
{
    if (BrauzHyojiListBox->SelCount() != 1)
        return;
    const int row = BrauzHyojiListBox->ListIndex();
    if (BrauzListBox->Cell(row, 0) == QLatin1String("-1"))
        return;
    BoolSyuseiSyusi = true;
    OpenInput(-1, -1, -1, -1, -1, false);
}

// Only a double click on exactly one transfer modifies it: a double click on
// empty space or on several rows leaves the modify mode alone.
void MainWindow::IdouListBox_DoubleClick()
{
    if (IdouListBox->SelCount() != 1)
        return;
    BoolSyuseiIdou = true;
    OpenYobarai();
}

// ---- header ----

bool MainWindow::BrauzHyojiListBox_HeaderPressed(int column)
{
    BoolDblClickHeader = true;
    dai1sortColumn = -1;
    dai2sortColumn = -1;
    static const int first[] = {4, 9, 11, 12, 10};
    if (column >= 0 && column <= 4) {
        dai1sortColumn = first[column];
        if (column == 2)
            dai2sortColumn = 3;
        else if (column == 3)
            dai2sortColumn = 4;
        dai1sortDireciton = !dai1sortDireciton;
    }
    if (dai1sortColumn >= 0)
        sortBrauzLB();
    return true;
}

// ---- selection ----

// The commands act on the hidden list, which takes the visible selection
// row for row.
void MainWindow::BrauzHyojiListBox_Change()
{
    mirrorDaySelection();
    BtnCheck();
    CalkZandaka();
}

void MainWindow::mirrorDaySelection()
{
    Kit::ListBox *v = BrauzHyojiListBox;
    const int count = v->SelCount();
    if (count == 0) {
        if (BrauzListBox->SelCount() > 0)
            BrauzListBox->DeselectAll();
    } else if (count == 1) {
        const int row = v->ListIndex();
        if (!(BrauzListBox->SelCount() == 1 && BrauzListBox->ListIndex() == row))
            BrauzListBox->setListIndex(row);
    } else {
        const int n = std::min(v->ListCount(), BrauzListBox->ListCount());
        for (int i = 0; i < n; ++i)
            if (BrauzListBox->Selected(i) != v->Selected(i))
                BrauzListBox->setSelected(i, v->Selected(i));
    }
}

void MainWindow::BrauzListBox_Change()
{
    BtnCheck();
    CalkZandaka();
}

void MainWindow::IdouListBox_Change()
{
    BtnCheck();
}

// ---- focus ----

void MainWindow::BrauzHyojiListBox_GotFocus()
{
    App.whfocus = 1;
}
void MainWindow::BrauzHyojiListBox_LostFocus()
{
    App.whfocus = -1;
}
void MainWindow::IdouListBox_GotFocus()
{
    App.whfocus = 5;
}
void MainWindow::IdouListBox_LostFocus()
{
    App.whfocus = -1;
}
bool MainWindow::IdouListBox_KeyDown(const QString &)
{
    return false;
}

// The commands stop seeing the selected entries while the diary has the
// focus; the visible highlight stays.
void MainWindow::NikkiField_GotFocus()
{
    BrauzListBox->DeselectAll();
    App.whfocus = 2;
}

void MainWindow::NikkiField_LostFocus()
{
    App.whfocus = -1;
}

// ---- empty-space double click ----

void MainWindow::DblClickEmpty(qint64 list)
{
    if (Platform::isShiftDown() && Platform::isCommandDown()) {
        AllPurposeAnswerWindow &w = AllPurposeAnswerWindow::instance();
        w.QuestionStaticText->setText(
            QStringLiteral("　ダブルクリックの間隔を設定します。単位はミリ秒です。(100-1000)"));
        w.AnswerEditField->setText(QString::number(App.IntDblClick));
        w.AnswerEditField->selectAll();
        w.OKButton->setDefault(true);
        w.OKButton->setVisible(true);
        w.CancelButton->setVisible(true);
        w.showModal();
        const QString answer = App.TemporaryAnswer;
        if (answer.isEmpty())
            return;
        const double value = TomekariApp::Val(answer);
        if (value > 99 && value < 1001)
            App.IntDblClick = TomekariApp::TruncToInt64(value);
        else
            HanyoMessageModule::MsgHanyoBox(QStringLiteral("設定中止します。"), QString(), QString(), 440, 204);
        return;
    }
    if (!Bclick) {
        Bclick = true;
        clickTimer->setInterval(int(App.IntDblClick));
        clickTimer->start();
        return;
    }
    if (list == 1) {
        if (BrauzHyojiListBox->SelCount() == 0) {
            Bclick = false;
            BoolSyuseiSyusi = false;
            OpenInput(-1, -1, -1, -1, -1, false);
        }
    } else if (list == 2) {
        if (IdouListBox->SelCount() == 0) {
            Bclick = false;
            BoolSyuseiIdou = false;
            OpenYobarai();
        }
    }
}

// ---- selecting a row by ID ----

void MainWindow::SelSyusiVededID(qint64 vededDataID)
{
    for (int r = 0; r < BrauzListBox->ListCount(); ++r) {
        if (TomekariApp::ValInt(BrauzListBox->Cell(r, 0)) == vededDataID) {
            BrauzHyojiListBox->setListIndex(r);
            return;
        }
    }
    for (int r = 0; r < IdouListBox->ListCount(); ++r) {
        if (TomekariApp::ValInt(IdouListBox->Cell(r, 0)) == vededDataID) {
            IdouListBox->setListIndex(r);
            return;
        }
    }
}
