#pragma once
// Pieces the recurring entries window and the template window share: their
// small label buttons above the lists and the colours of an income and
// expense list's cells.
#include <QColor>
#include <QString>

class QWidget;

namespace Kit {
class LabelButton;
class ListBox;
struct CellPaint;
} // namespace Kit

namespace TeikiListParts {

// A 16 x 24 label button ("×", "▲", "▼") at left, 17 on parent.
Kit::LabelButton *labelButton(QWidget *parent, const QString &text, int left, bool bold);

// The columns of an income and expense list: the income, expense and account
// cells and the two class cells of the row's sides.
struct SyusiColumns {
    int income, expense, account, kindA, kindB;
};
// Text colours: income and expense amounts by their kind, a filled account
// cell by its class (asset or liability on either side).
void paintSyusiText(Kit::CellPaint &p, const Kit::ListBox *l, const SyusiColumns &c);
// Backgrounds: stripes starting with the alternate colour, a filled account
// cell in its class's colours.
void paintSyusiBack(Kit::CellPaint &p, const Kit::ListBox *l, const SyusiColumns &c);
// The striped background of an account cell, asset or liability.
QColor accountBack(bool asset, int row);

} // namespace TeikiListParts
