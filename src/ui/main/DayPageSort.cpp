// The day list's headings, the user's two-level sort of the hidden list and
// the copy into the visible list.
#include "ui/main/MainWindow.h"

namespace {

const QStringList kHeadings{QStringLiteral("内容"), QStringLiteral("費目"), QStringLiteral("収入"),
                            QStringLiteral("支出"), QStringLiteral("口座")};

bool isTotalRow(const Kit::ListBox *lb, int row)
{
    return lb->Cell(row, 0) == QLatin1String("-1");
}

} // namespace

void MainWindow::OpenBrauz()
{
    for (int c = 0; c < 5; ++c) {
        BrauzListBox->setHeading(c + 4, kHeadings[c]);
        BrauzHyojiListBox->setHeading(c, kHeadings[c]);
    }
    for (int r = 0; r < BrauzHyojiListBox->ListCount(); ++r) {
        BrauzHyojiListBox->setCellAlignment(r, 2, Kit::ListBox::Align::Right);
        BrauzHyojiListBox->setCellAlignment(r, 3, Kit::ListBox::Align::Right);
    }
    sortBrauzLB();
}

// Two stable passes over the hidden list: the chosen column, then for the
// amount columns the kind. Keys compare as numbers where they are numbers, so
// amounts of any size sort by value, and the total row is kept below every
// entry in either direction, whatever the descriptions begin with.
void MainWindow::sortBrauzLB()
{
    if (dai1sortColumn < 0 || BrauzHyojiListBox->ListCount() == 0)
        return;
    auto pass = [this](int column, bool ascending) {
        SaisyugyoTyosei(ascending);
        BrauzListBox->setColumnSortDirectionAt(column, ascending ? 1 : -1);
        BrauzListBox->setHeadingIndex(column);
    };
    pass(int(dai1sortColumn), dai1sortDireciton);
    if (dai2sortColumn == 3)
        pass(13, true);
    else if (dai2sortColumn == 4)
        pass(13, false);
    LoadBrauzToBrauzHyoji();
}

// The total row carries keys that sort after every entry in the coming
// pass's direction; the visible list shows "合" and "計" again.
void MainWindow::SaisyugyoTyosei(bool ascending)
{
    const int last = BrauzListBox->ListCount() - 1;
    if (last < 0 || !isTotalRow(BrauzListBox, last))
        return;
    BrauzListBox->setRowKeptLast(last, true);
    if (ascending) {
        QString high;
        for (int i = 0; i < 6; ++i)
            high += QString::fromUcs4(U"\U0002FA07", 1);
        BrauzListBox->setCell(last, 4, high);
        BrauzListBox->setCell(last, 9, QStringLiteral("9999"));
        BrauzListBox->setCell(last, 10, QStringLiteral("9999"));
        BrauzListBox->setCell(last, 11, QStringLiteral("999999999"));
        BrauzListBox->setCell(last, 12, QStringLiteral("999999999"));
        BrauzListBox->setCell(last, 13, QStringLiteral("9"));
    } else {
        for (int c : {4, 9, 10, 11, 12})
            BrauzListBox->setCell(last, c, QString());
        BrauzListBox->setCell(last, 13, QStringLiteral("0"));
    }
}

void MainWindow::LoadBrauzToBrauzHyoji()
{
    Kit::ListBox *v = BrauzHyojiListBox;
    v->DeleteAllRows();
    v->setColumnCount(5);
    const int n = BrauzListBox->ListCount();
    for (int r = 0; r < n; ++r) {
        v->AddRow(BrauzListBox->Cell(r, 4));
        for (int c = 1; c < 5; ++c)
            v->setCell(r, c, BrauzListBox->Cell(r, c + 4));
    }
    if (n == 0)
        return;
    using A = Kit::ListBox::Align;
    using B = Kit::ListBox::Border;
    for (int r = 0; r < n - 1; ++r) {
        for (int c = 0; c < 5; ++c)
            v->setCellBorderRight(r, c, B::ThinDotted);
        v->setCellAlignment(r, 2, A::Right);
        v->setCellAlignment(r, 3, A::Right);
    }
    const int last = n - 1;
    for (int c = 1; c < 5; ++c)
        v->setCellBorderRight(last, c, B::ThinDotted);
    v->setCell(last, 0, QStringLiteral("合"));
    v->setCellAlignment(last, 0, A::Right);
    v->setCell(last, 1, QStringLiteral("計"));
    v->setCellAlignment(last, 1, A::Left);
    v->setCellAlignment(last, 2, A::Right);
    v->setCellAlignment(last, 3, A::Right);
}
