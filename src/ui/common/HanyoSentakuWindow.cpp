/*
 * Asks the user to pick one account or item from rows read out of the open book, and hands the
 * pick back through the HanyoSentakuModule variables. A caller sets the wanted position and
 * preselection there, calls MakeKamokuList to read and group the rows, then showModal, and
 * afterwards tests HanyoBoolOK before reading HanyoSelStr. While the list is open, selection
 * changes go through SetProperties, which copies the row's four cells out. Cancelling withdraws
 * HanyoBoolOK but leaves the strings, so they may still hold the row last selected.
 */
#include "ui/common/HanyoSentakuWindow.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/Screens.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

namespace HanyoSentakuModule {
qint64 HanyoSelWinX = -1;
qint64 HanyoSelWinY = -1;
std::array<QString, 2> HanyoSelWinSelList;
bool HanyoBoolOK = false;
std::array<QString, 4> HanyoSelStr;

void ResetHanyoProperties()
{
    HanyoBoolOK = false;
    for (QString &s : HanyoSelStr)
        s.clear();
}
} // namespace HanyoSentakuModule

namespace {
// Only the table, its ID column and the caption differ by class; listClass relies on all four
// tables having Junban, Sakujo and Kamoku.
struct KanjoClass {
    const char *table;
    const char *idColumn;
    const char *caption;
};
// Indexed by class code - 1.
const KanjoClass kClasses[] = {
    {"Sisan", "SisanID", "資産"},
    {"Husai", "HusaiID", "負債"},
    {"Syueki", "SyuekiID", "収入"},
    {"Hiyo", "HiyoID", "支出"},
};
} // namespace

HanyoSentakuWindow::HanyoSentakuWindow()
{
    setObjectName(QStringLiteral("HanyoSentakuWindow"));
    setWindowTitle(QStringLiteral("名称未設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    Kit::setWindowKind(this, Kit::WindowKind::Modal);
    // The window is deleted once closed, so the answer has to live in the module variables and not
    // in its members.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(164, 280);

    LBHanyo = new Kit::ListBox(this);
    LBHanyo->setObjectName(QStringLiteral("LBHanyo"));
    LBHanyo->setGeometry(0, 0, 164, 262);
    LBHanyo->setColumnCount(4);
    LBHanyo->setHasHeading(false);
    LBHanyo->setSelectionType(Kit::ListBox::SelectionType::Single);
    LBHanyo->setDefaultRowHeight(18);
    LBHanyo->setColumnsResizable(false);
    LBHanyo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LBHanyo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    PBCancel = new QPushButton(QStringLiteral("Cancel"), this);
    PBCancel->setObjectName(QStringLiteral("PBCancel"));
    PBCancel->setGeometry(0, 262, 82, 19);
    PBOK = new QPushButton(QStringLiteral("OK"), this);
    PBOK->setObjectName(QStringLiteral("PBOK"));
    PBOK->setGeometry(82, 262, 82, 19);
    // With autoDefault off, Cancel does not take over the default role when it gets the focus; OK
    // keeps it.
    for (QPushButton *b : {PBCancel, PBOK}) {
        b->setAutoDefault(false);
        Common::setFontSize(b, 10);
    }
    PBOK->setDefault(true);

    LBHanyo->onChange = [this] { LBHanyo_Change(); };
    LBHanyo->onDoubleClick = [this] {
        SetProperties(-1);
        done(Accepted);
    };
    LBHanyo->onKeyDown = [this](const QString &key) { return LBHanyo_KeyDown(key); };
    // Stripes by row number alone, so the space below the last row goes on
    // with them; the selection still shows its highlight.
    LBHanyo->onCellBackgroundPaint = [](Kit::CellPaint &c) {
        c.fill(c.row % 2 == 0 ? Common::mainBackSubColor() : Common::mainBackColor());
        return false;
    };
    connect(PBOK, &QPushButton::clicked, this, &HanyoSentakuWindow::PBOK_Action);
    connect(PBCancel, &QPushButton::clicked, this, &HanyoSentakuWindow::PBCancel_Action);
    LBHanyo->setFocus();
}

// Clears the shared instance pointer only if it still points here, so a late deletion cannot drop
// a newer window.
HanyoSentakuWindow::~HanyoSentakuWindow()
{
    detach(this);
}

void HanyoSentakuWindow::LBHanyo_Change()
{
    SetProperties(-1);
    PBOK->setEnabled(LBHanyo->ListIndex() >= 0);
}

// Return closes with Accepted even when no row is selected; SetProperties has then emptied the
// answer, so HanyoBoolOK and not the result code tells whether there is a pick.
bool HanyoSentakuWindow::LBHanyo_KeyDown(const QString &key)
{
    if (key == QStringLiteral("\r")) {
        SetProperties(-1);
        done(Accepted);
        return true;
    }
    if (key == QStringLiteral("\x1b")) {
        reject();
        return true;
    }
    return false;
}

void HanyoSentakuWindow::SetProperties(qint64 intRow)
{
    using namespace HanyoSentakuModule;
    const int row = intRow < 0 ? LBHanyo->ListIndex() : int(intRow);
    if (row < 0) {
        // Nothing is selected: the answer is emptied so that the row chosen before does not linger
        // in it.
        ResetHanyoProperties();
        return;
    }
    HanyoBoolOK = true;
    for (int i = 0; i < 4; ++i)
        HanyoSelStr[i] = LBHanyo->Cell(row, i);
}

// Appends the rows of one class below those already listed. Without withHidden the test is IS NOT
// 1, which also keeps rows whose Sakujo is NULL; a plain <> 1 would drop them.
bool HanyoSentakuWindow::listClass(int code, bool withHidden, QString *failure)
{
    // The code must be 1 to 4, since it indexes the table unchecked; MakeKamokuList filters the
    // digits first.
    const KanjoClass &k = kClasses[code - 1];
    // Fixed statements: nothing from outside goes into them.
    const QString sql =
        withHidden
            ? QStringLiteral("SELECT * FROM %1 ORDER BY Junban;").arg(QLatin1String(k.table))
            : QStringLiteral("SELECT * FROM %1 WHERE Sakujo IS NOT 1 ORDER BY Junban;").arg(QLatin1String(k.table));
    QSqlQuery q(operationDB::VededDB);
    if (!q.exec(sql)) {
        // The first reason stays: when two classes fail to run, the second does not overwrite what
        // the first one reported.
        if (failure && failure->isEmpty())
            *failure = operationDB::ErrorText(q.lastError());
        return false;
    }
    const int before = LBHanyo->ListCount();
    while (q.next()) {
        LBHanyo->AddRow(QString::number(code));
        const int row = LBHanyo->LastIndex();
        LBHanyo->setCell(row, 1, q.value(QLatin1String(k.idColumn)).toString());
        LBHanyo->setCell(row, 2, QString::fromUtf8(k.caption));
        LBHanyo->setCell(row, 3, q.value(QStringLiteral("Kamoku")).toString());
    }
    // Part of a class is never offered as the class: as when the statement
    // fails, the class is left out.
    if (operationDB::ReadToEnd(q))
        return true;
    // Takes back just this class's rows, from the end. With 5 rows before and 3 read when the read
    // broke off, the list shrinks from 8 to 5 and the earlier classes stay.
    while (LBHanyo->ListCount() > before)
        LBHanyo->RemoveRow(LBHanyo->ListCount() - 1);
    return false;
}

bool HanyoSentakuWindow::MakeKamokuList(qint64 intKanjoList, bool BoolKanjoHyoji, bool BoolSakujoFukumu,
                                        QString *failure)
{
    bool whole = true;
    using namespace HanyoSentakuModule;
    ResetHanyoProperties();
    // Each digit names a class, in listing order: 34 gives income, then expenses. Digits outside 1
    // to 4 and a minus sign are skipped, and a number of more than four characters leaves the rows
    // as they are.
    const QString digits = QString::number(intKanjoList);
    if (digits.size() <= 4) {
        LBHanyo->DeleteAllRows();
        LBHanyo->setColumnCount(4);
        // Code and ID have width 0 but must stay filled: grouping, preselection and the answer all
        // read them.
        LBHanyo->setColumnWidths(BoolKanjoHyoji ? QStringLiteral("0,0,48,*") : QStringLiteral("0,0,0,*"));
        QSqlDatabase &db = operationDB::VededDB;
        if (operationDB::ConnectOpenBook(db)) {
            for (QChar c : digits) {
                const int code = c.digitValue();
                if (code >= 1 && code <= 4 && !listClass(code, BoolSakujoFukumu, failure))
                    whole = false;
            }
        }
    }

    // Each class starts a group: a dotted line above its first row, and the
    // caption only there.
    for (int k = 1; k < LBHanyo->ListCount(); ++k) {
        // Compares the hidden class code, not the caption, because captions are being blanked as
        // the loop goes. Row 0 is not visited, so the first group has its caption but no line
        // above it.
        if (LBHanyo->Cell(k, 0) != LBHanyo->Cell(k - 1, 0)) {
            for (int c = 0; c < 4; ++c)
                LBHanyo->setCellBorderTop(k, c, Kit::ListBox::Border::ThinDotted);
        } else {
            LBHanyo->setCell(k, 2, QString());
        }
    }

    // Both the class code and the ID are needed, as an ID alone could match a row of another
    // class.
    if (LBHanyo->ListCount() > 0 && !HanyoSelWinSelList[0].isEmpty() && !HanyoSelWinSelList[1].isEmpty()) {
        for (int k = 0; k < LBHanyo->ListCount(); ++k) {
            if (LBHanyo->Cell(k, 0) == HanyoSelWinSelList[0] && LBHanyo->Cell(k, 1) == HanyoSelWinSelList[1]) {
                LBHanyo->setListIndex(k);
                LBHanyo->scrollToRow(k);
                break;
            }
        }
    }
    placeOnScreen();
    return whole;
}

// Kept inside the usable area of the main screen.
void HanyoSentakuWindow::placeOnScreen()
{
    using namespace HanyoSentakuModule;
    const QRect area = Platform::availableGeometry(0);
    if (area.isEmpty())
        return;
    QPoint p = pos();
    // A corner too far right is pulled back: in an area 1440 wide, a wanted 1400 becomes 1440 -
    // 164 = 1276.
    if (HanyoSelWinX >= 0)
        p.setX(int(std::min<qint64>(HanyoSelWinX, area.width() - width())));
    if (HanyoSelWinY >= 0)
        p.setY(int(std::min<qint64>(HanyoSelWinY, area.height() - height())));
    move(p);
}

// The constructor leaves OK enabled, so a press without a selected row is ignored here and the
// list stays open.
void HanyoSentakuWindow::PBOK_Action()
{
    if (LBHanyo->ListIndex() < 0)
        return;
    SetProperties(-1);
    done(Accepted);
}

// Selecting a row has already set HanyoBoolOK, so it must be taken back here. Closing goes through
// done, because reject calls this method and would recurse.
void HanyoSentakuWindow::PBCancel_Action()
{
    HanyoSentakuModule::HanyoBoolOK = false;
    done(Rejected);
}

// Esc and every other way of closing: no row chosen.
void HanyoSentakuWindow::reject()
{
    PBCancel_Action();
}

int HanyoSentakuWindow::showModal()
{
    return runModal([this] { PBCancel_Action(); });
}
