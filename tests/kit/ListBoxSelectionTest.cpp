// A selected row's text takes the palette's highlighted text colour whatever
// colour a window's text hook sets, unless the window draws its own selection.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <map>

#include "KitTestUtil.h"
#include "ui/kit/ListBox.h"

using Kit::ListBox;

namespace {

// How many pixels of the cell are exactly this colour; solid squares as the
// text leave plenty of them in the colour the text was drawn with.
int pixelsOf(const QImage &img, const QRect &cell, const QColor &c)
{
    int n = 0;
    const QRect r = cell.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixel(x, y) == c.rgb();
    return n;
}

} // namespace

TEST(ListBoxSelection, ASelectedRowTakesTheHighlightedTextColourUnlessTheWindowDrawsTheSelection)
{
    // No background is white, so white pixels are text.
    const QColor hookPen(0x4d, 0x4d, 0x4d), highlight(0x30, 0x8c, 0xc6), highlighted(Qt::white),
        ownSelection(255, 255, 200);
    enum class Back { None, Stripes, OwnSelection };
    const struct {
        const char *name;
        Back back;
        bool listHighlights; // the list draws the selected row's highlight
    } cases[] = {
        {"no background hook", Back::None, true},
        {"stripes under the list's highlight", Back::Stripes, true},
        {"the window draws its own selection", Back::OwnSelection, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ListBox l;
        QPalette pal = l.palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(g, QPalette::Base, QColor(245, 245, 245));
            pal.setColor(g, QPalette::Text, Qt::black);
            pal.setColor(g, QPalette::Highlight, highlight);
            pal.setColor(g, QPalette::HighlightedText, highlighted);
        }
        l.setPalette(pal);
        QFont f = l.font();
        f.setPixelSize(18);
        l.setFont(f);
        l.resize(240, 160);
        l.setColumnCount(2);
        l.setColumnWidths(QStringLiteral("*,*"));
        for (int r = 0; r < 3; ++r)
            l.AddRow(QStringList{QStringLiteral("■■■"), QStringLiteral("■■■")});
        if (c.back != Back::None)
            l.onCellBackgroundPaint = [&c, &ownSelection](Kit::CellPaint &p) {
                if (c.back == Back::OwnSelection) {
                    p.fill(p.selected ? ownSelection : QColor(245, 245, 245));
                    return true;
                }
                p.fill(p.row % 2 ? QColor(235, 235, 235) : QColor(245, 245, 245));
                return false;
            };
        // The hook sets its dark pen on every row, selected or not; what it is
        // told to draw a selected row's text with is kept per row.
        std::map<int, QColor> told;
        l.onCellTextPaint = [&](Kit::CellPaint &p) {
            told[p.row] = p.selectedText;
            p.g.setPen(hookPen);
            return false;
        };
        l.setListIndex(1);
        const QImage img = l.viewport()->grab().toImage();
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            const bool highlightedRow = r == 1 && c.listHighlights;
            for (int col = 0; col < 2; ++col) {
                const QRect cell = l.cellRect(r, col);
                EXPECT_GT(pixelsOf(img, cell, highlightedRow ? highlighted : hookPen), 20);
                EXPECT_EQ(pixelsOf(img, cell, highlightedRow ? hookPen : highlighted), 0);
            }
            ASSERT_TRUE(told.count(r));
            EXPECT_EQ(told[r], highlightedRow ? highlighted : QColor());
        }
    }
}
