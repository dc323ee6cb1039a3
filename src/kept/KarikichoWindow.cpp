// The before-and-after balance window: layout, placement and cell colours.
#include "kept/KarikichoWindow.h"

#include <QCloseEvent>
#include <QPainter>

#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/WindowRegistry.h"

// The lambda opens a new window in two steps: show() first, then Event_Open, which gives the list
// its final columns and moves the window under the transfer window.
KarikichoWindow &KarikichoWindow::instance()
{
    return ImplicitInstance::instance([](KarikichoWindow &w) {
        w.show();
        w.Event_Open();
    });
}

KarikichoWindow::KarikichoWindow()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Qt deletes the object once a close is accepted, so a pointer to this window must not be kept
    // across a close. Reach it again through instance().
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Floating);
    setWindowTitle(QStringLiteral("記帳後金額"));
    resize(238, 86);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    LBJikkougo = new Kit::ListBox(this);
    // Anchored to the left and top edges only: the list keeps its size.
    LBJikkougo->setGeometry(0, 0, 238, 86);
    LBJikkougo->setColumnCount(3);
    LBJikkougo->setHeadings({QStringLiteral("口座"), QStringLiteral("実行前"), QStringLiteral("実行後")});
    LBJikkougo->setHasHeading(true);
    QFont f(QStringLiteral("Hiragino Sans W3"));
    f.setPointSize(9);
    LBJikkougo->setFont(f);
    LBJikkougo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBJikkougo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LBJikkougo->setSelectionType(Kit::ListBox::SelectionType::Single);
    // The list is a child of this window, so the two handlers and the captured this go when the
    // window goes.
    LBJikkougo->onCellBackgroundPaint = [this](Kit::CellPaint &c) { return LBJikkougo_CellBackgroundPaint(c); };
    LBJikkougo->onCellTextPaint = [this](Kit::CellPaint &c) { return LBJikkougo_CellTextPaint(c); };
}

KarikichoWindow::~KarikichoWindow()
{
    detach(this);
}

// Detaches before closing. closeEvent and the destructor detach as well, because either can be
// reached without this method, so detach has to bear repeated calls for the same window.
void KarikichoWindow::closeWindow()
{
    detach(this);
    Kit::closeWindow(this);
}

void KarikichoWindow::closeEvent(QCloseEvent *e)
{
    detach(this);
    QWidget::closeEvent(e);
}

void KarikichoWindow::Event_Open()
{
    // Replaces the constructor's three columns by four: column 0 has width 0 and holds the key
    // that the paint handlers read, which moves the visible headings up to columns 1 to 3.
    LBJikkougo->setColumnCount(4);
    LBJikkougo->setColumnWidths(QStringLiteral("0,*"));
    LBJikkougo->setHeading(1, QStringLiteral("口座"));
    LBJikkougo->setHeading(2, QStringLiteral("実行前"));
    LBJikkougo->setHeading(3, QStringLiteral("実行後"));
    for (int c = 1; c <= 3; ++c)
        LBJikkougo->setColumnAlignment(c, Kit::ListBox::Align::Center);
    // Directly under the transfer window, left edges aligned. Only a
    // transfer window that is open is read: reaching it never opens one.
    if (const InPutYobaraiWindow *y = InPutYobaraiWindow::current()) {
        const QRect g = y->geometry();
        setGeometry(g.left(), g.top() + g.height(), width(), height());
    }
}

// Rows below the last one and columns 0 and 1 get plain row stripes. In the balance columns a key
// starting with "1" picks the Sisan pair, any other key the Husai pair. For such a "1" key, row 0
// has the main shade in column 2 and the sub shade in column 3; row 1 has them the other way
// round.
QColor KarikichoWindow::BackgroundColor(int row, int column, int rowCount, const QString &key)
{
    const bool even = row % 2 == 0;
    if (row >= rowCount || (column != 2 && column != 3))
        return even ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
    const bool asset = key.startsWith(QLatin1Char('1'));
    // The shades swap between the two balance columns and between rows.
    const bool main = (column == 2) == even;
    if (asset)
        return main ? AppearanceModule::BackColorSisan : AppearanceModule::BackColorSisanSub;
    return main ? AppearanceModule::BackColorHusai : AppearanceModule::BackColorHusaiSub;
}

// Only column 3 is ever coloured by the change. With key "1", 1,000 before and 1,500 after gives
// NenIriMojiColor; with another key, 1,000 before and 800 after gives it too, since grows and
// asset are then both false.
QColor KarikichoWindow::TextColor(int column, const QString &key, const QString &before, const QString &after)
{
    if (column != 3)
        return AppearanceModule::NenZanMojiColor;
    const qint64 a = App.DeleteCommas(after);
    const qint64 b = App.DeleteCommas(before);
    if (a == b)
        return AppearanceModule::NenZanMojiColor;
    // A debt shown positive: a shrinking debt is money in, like a growing asset.
    const bool grows = b < a;
    const bool asset = key.startsWith(QLatin1Char('1'));
    return grows == asset ? AppearanceModule::NenIriMojiColor : AppearanceModule::NenDeMojiColor;
}

bool KarikichoWindow::LBJikkougo_CellBackgroundPaint(Kit::CellPaint &c)
{
    const int n = LBJikkougo->ListCount();
    // Rows from n on have no cell to read, so they pass an empty key.
    const QString key = c.row < n ? LBJikkougo->Cell(c.row, 0) : QString();
    c.fill(BackgroundColor(c.row, c.column, n, key));
    return false;
}

bool KarikichoWindow::LBJikkougo_CellTextPaint(Kit::CellPaint &c)
{
    const int n = LBJikkougo->ListCount();
    // TextColor needs the cells of an existing row, so the pen is left alone for others.
    if (n == 0 || c.row >= n)
        return false;
    c.g.setPen(TextColor(c.column, LBJikkougo->Cell(c.row, 0), LBJikkougo->Cell(c.row, 2), LBJikkougo->Cell(c.row, 3)));
    return false;
}
