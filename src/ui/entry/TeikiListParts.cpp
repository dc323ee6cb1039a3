/*
 * Makes the small label buttons and colours the cells of income and expense lists. The painting
 * works cell by cell: paintSyusiText sets the pen and paintSyusiBack fills the background, both
 * finding the columns through SyusiColumns. Class "1" in either class cell marks an asset account
 * and "2" a liability. Colours are read from AppearanceModule at each paint.
 */
#include "ui/entry/TeikiListParts.h"

#include <QPainter>

#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"

namespace TeikiListParts {

Kit::LabelButton *labelButton(QWidget *parent, const QString &text, int left, bool bold)
{
    auto *b = new Kit::LabelButton(text, parent);
    b->setGeometry(left, 17, 16, 24);
    b->setAlignment(Qt::AlignCenter);
    b->setTextColor(QColor(0x4c, 0x4c, 0x4c));
    Common::setFontName(b, QStringLiteral("Hiragino Sans W3"));
    Common::setFontSize(b, 12);
    // Bold is set on a copy of the font taken after the name and size are set, so that setFont
    // keeps both.
    QFont f = b->font();
    f.setBold(bold);
    b->setFont(f);
    return b;
}

void paintSyusiText(Kit::CellPaint &p, const Kit::ListBox *l, const SyusiColumns &c)
{
    QColor pen = AppearanceModule::NenZanMojiColor;
    // Rows past the end of the list can be painted too; they have no cells to read and keep the
    // default pen.
    if (p.row < l->ListCount()) {
        const bool filled = !l->Cell(p.row, p.column).isEmpty();
        const QString ka = l->Cell(p.row, c.kindA), kb = l->Cell(p.row, c.kindB);
        if (p.column == c.income && filled)
            pen = AppearanceModule::NenIriMojiColor;
        else if (p.column == c.expense && filled)
            pen = AppearanceModule::NenDeMojiColor;
        else if (p.column == c.account && filled) {
            // The account may stand on either side, so both class cells are tested: "4" and "1"
            // gives the asset colour. Class 1 is tested first and wins over a 2 on the other side.
            if (ka == QStringLiteral("1") || kb == QStringLiteral("1"))
                pen = AppearanceModule::NenIriMojiColor;
            else if (ka == QStringLiteral("2") || kb == QStringLiteral("2"))
                pen = AppearanceModule::NenDeMojiColor;
        }
    }
    p.g.setPen(pen);
}

void paintSyusiBack(Kit::CellPaint &p, const Kit::ListBox *l, const SyusiColumns &c)
{
    QColor back = p.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
    if (p.row < l->ListCount() && p.column == c.account && !l->Cell(p.row, c.account).isEmpty()) {
        const QString ka = l->Cell(p.row, c.kindA), kb = l->Cell(p.row, c.kindB);
        if (ka == QStringLiteral("1") || kb == QStringLiteral("1"))
            back = accountBack(true, p.row);
        else if (ka == QStringLiteral("2") || kb == QStringLiteral("2"))
            back = accountBack(false, p.row);
    }
    p.fill(back);
}

QColor accountBack(bool asset, int row)
{
    // Even rows take the main colour here and the Sub colour in the plain stripes, so the two
    // pairs are not to be swapped for symmetry.
    if (asset)
        return row % 2 == 0 ? AppearanceModule::BackColorSisan : AppearanceModule::BackColorSisanSub;
    return row % 2 == 0 ? AppearanceModule::BackColorHusai : AppearanceModule::BackColorHusaiSub;
}

} // namespace TeikiListParts
