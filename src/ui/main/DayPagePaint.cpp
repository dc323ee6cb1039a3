// Colours of the day lists' cells, from the shared palette: row stripes,
// account tints by class, income and expense colours and the marked total
// row. The income and expense list reads the classes and the total-row mark
// from the hidden list, row for row.
#include <QPainter>

#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"
#include "ui/main/MainWindow.h"

namespace AM = AppearanceModule;

namespace {

// Row 0 gets MainBackSubColor, row 1 MainBackColor, and so on alternately.
QColor stripe(int row)
{
    return row % 2 == 0 ? AM::MainBackSubColor : AM::MainBackColor;
}

// Columns 2 and 3 of the hidden list hold a row's two class digits. The account may stand on
// either side, so both are compared, as whole text.
bool hasClass(const Kit::ListBox *lb, int row, const char *digit)
{
    const QLatin1String d(digit);
    return lb->Cell(row, 2) == d || lb->Cell(row, 3) == d;
}

} // namespace

// The row number indexes both lists, so the hidden list must be in the same order as the visible
// one, which LoadBrauzToBrauzHyoji sets up after each sort.
bool MainWindow::BrauzHyojiListBox_CellBackgroundPaint(Kit::CellPaint &c)
{
    QColor color = stripe(c.row);
    const bool even = c.row % 2 == 0;
    // Rows past the end of the hidden list have no class or mark to read and keep the plain
    // stripe.
    if (c.row < BrauzListBox->ListCount()) {
        const QString text = BrauzHyojiListBox->Cell(c.row, c.column);
        if (c.column == 4 && !text.isEmpty()) {
            // Class 1 is tested first, so a row with both 1 and 2 takes the asset tint.
            if (hasClass(BrauzListBox, c.row, "1"))
                color = even ? AM::BackColorSisan : AM::BackColorSisanSub;
            else if (hasClass(BrauzListBox, c.row, "2"))
                color = even ? AM::BackColorHusai : AM::BackColorHusaiSub;
        }
        // Tested after the class tint so that the total row's colours win. The mark is in hidden
        // column 0, which is never copied to the visible list.
        if (BrauzListBox->Cell(c.row, 0) == QLatin1String("-1") && !text.isEmpty()) {
            // Outside dark appearance the income text colour becomes the fill here, so
            // CellTextPaint must switch the total's text to a background colour to keep it
            // readable.
            if (c.column == 2)
                color = Platform::isDarkAppearance() ? AM::BackColorSisan : AM::NenIriMojiColor;
            else if (c.column == 3)
                color = Platform::isDarkAppearance() ? AM::BackColorHusai : AM::NenDeMojiColor;
        }
    }
    c.fill(color);
    return false;
}

bool MainWindow::BrauzHyojiListBox_CellTextPaint(Kit::CellPaint &c)
{
    QColor color = AM::NenZanMojiColor;
    if (c.row < BrauzListBox->ListCount()) {
        const bool filled = !BrauzHyojiListBox->Cell(c.row, c.column).isEmpty();
        if (c.column == 2 && filled)
            color = AM::NenIriMojiColor;
        else if (c.column == 3 && filled)
            color = AM::NenDeMojiColor;
        else if (c.column == 4 && filled) {
            if (hasClass(BrauzListBox, c.row, "1"))
                color = AM::NenIriMojiColor;
            else if (hasClass(BrauzListBox, c.row, "2"))
                color = AM::NenDeMojiColor;
        }
        if (BrauzListBox->Cell(c.row, 0) == QLatin1String("-1")) {
            // Counterpart of the total row's fills in CellBackgroundPaint; change the two
            // together.
            if (c.column == 2 || c.column == 3)
                color = Platform::isDarkAppearance() ? AM::NenZanMojiColor : AM::MainBackSubColor;
            else
                color = AM::NenZanMojiColor;
        }
    }
    c.g.setPen(color);
    return false;
}

// Unlike the income and expense list, this list carries its own class digits: column 3 for the
// account shown in column 5, column 2 for the one in column 6.
bool MainWindow::IdouListBox_CellBackgroundPaint(Kit::CellPaint &c)
{
    QColor color = stripe(c.row);
    const bool even = c.row % 2 == 0;
    if (c.row < IdouListBox->ListCount()) {
        if (c.column == 5) {
            // Any digit other than 1 counts as a liability. With assets on both sides, row 0 gets
            // BackColorSisan in column 5 and BackColorSisanSub in column 6.
            if (IdouListBox->Cell(c.row, 3) == QLatin1String("1"))
                color = even ? AM::BackColorSisan : AM::BackColorSisanSub;
            else
                color = even ? AM::BackColorHusai : AM::BackColorHusaiSub;
        } else if (c.column == 6) {
            // The receiving column alternates the other way round.
            if (IdouListBox->Cell(c.row, 2) == QLatin1String("1"))
                color = even ? AM::BackColorSisanSub : AM::BackColorSisan;
            else
                color = even ? AM::BackColorHusaiSub : AM::BackColorHusai;
        }
    }
    c.fill(color);
    return false;
}

bool MainWindow::IdouListBox_CellTextPaint(Kit::CellPaint &c)
{
    QColor color = AM::MainFontColor;
    // Uses the same digit columns as the background, so text and tint agree on the class.
    if (c.column == 5)
        color = IdouListBox->Cell(c.row, 3) == QLatin1String("1") ? AM::NenIriMojiColor : AM::NenDeMojiColor;
    else if (c.column == 6)
        color = IdouListBox->Cell(c.row, 2) == QLatin1String("1") ? AM::NenIriMojiColor : AM::NenDeMojiColor;
    else if (c.column == 7)
        color = AM::NenZanMojiColor;
    c.g.setPen(color);
    return false;
}

// Every column centred; cell alignments set later (the amounts) win.
void MainWindow::BrauzHyojiListBox_Open()
{
    // Reaches only the columns that exist at this moment.
    for (int c = 0; c < BrauzHyojiListBox->ColumnCount(); ++c)
        BrauzHyojiListBox->setColumnAlignment(c, Kit::ListBox::Align::Center);
}
