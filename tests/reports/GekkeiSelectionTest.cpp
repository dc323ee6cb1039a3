// The monthly report's item, description and comparison lists show which row
// is selected: the list's highlight over the selected row, readable text on
// it, and every other row in its own colours, in the light and the dark look.
#include <QImage>
#include <QPalette>

#include "ReportsFixture.h"
#include "platform/Appearance.h"
#include "support/SelectionContrast.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"

namespace {

using SelectionContrast::contrast;
using SelectionContrast::darkPalette;

// Takes a picture of each list before and after a row is selected and compares the pixels, so it
// checks what is painted and not what the list reports.
class GekkeiSelectionTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        monthlyFrame();
        // Entries in both April and May give the comparison list figures on either side, while the
        // item and description lists need only May.
        showItems(3, 1);
        addEntry("20240505", 4, 1, 1250, 1, 1, "昼食");
        addEntry("20240405", 4, 1, 1000, 1, 1, "昼食");
        addEntry("20240506", 4, 2, 3400, 1, 2, "電気代");
        addEntry("20240425", 1, 2, 250000, 3, 1, "給与");
        addEntry("20240525", 1, 2, 250000, 3, 1, "給与");
    }
    void TearDown() override
    {
        // The look override and the colours taken from it are global and outlive the windows, so
        // both go back to light before the next test. The override comes first because the colours
        // are set after it.
        Platform::setDarkAppearanceOverride([] { return false; });
        AppearanceModule::SetSyokiColor(true);
        ReportsTest::TearDown();
    }
    // The report opens on the month of NowPagedate, so the date is set first. The new window is
    // expected at the front of the registry, and the result is null if another kind stands there.
    static GekkeiWindow *open(qint64 kind)
    {
        DateModule::NowPagedate = DateValue(2024, 5, 10);
        MainOpeners::openers().openTuki(kind);
        return qobject_cast<GekkeiWindow *>(Kit::windows().front());
    }
    // Gives the first row whose text matches exactly, or -1, which the caller must rule out before
    // using it as a row.
    static int rowWith(const Kit::ListBox *lb, int column, const QString &text)
    {
        for (int r = 0; r < lb->ListCount(); ++r)
            if (lb->Cell(r, column) == text)
                return r;
        return -1;
    }
};

} // namespace

TEST_F(GekkeiSelectionTest, TheSelectedRowIsHighlightedWithReadableTextAndTheOthersKeepTheirColours)
{
    const struct {
        qint64 view; // 0 the item and description tables, 1 the comparison
        const char *list;
        int column; // where the row's name stands
        const char *name;
    } lists[] = {
        {0, "ItemsListBox", 4, "食費"},
        {0, "ContentsListBox", 4, "電気代"},
        {1, "HikakuListBox", 4, "食費"},
    };
    for (const bool dark : {false, true}) {
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(true);
        for (const auto &l : lists) {
            SCOPED_TRACE(std::string(l.list) + (dark ? " dark" : " light"));
            GekkeiWindow *w = open(l.view);
            ASSERT_TRUE(w);
            auto *lb = w->findChild<Kit::ListBox *>(QString::fromLatin1(l.list));
            ASSERT_TRUE(lb);
            if (dark)
                lb->setPalette(darkPalette());
            const int row = rowWith(lb, l.column, QString::fromUtf8(l.name));
            ASSERT_GE(row, 0);
            ASSERT_GE(lb->ListCount(), 2);
            // The first picture must show the row in its own colours, so no selection may be left
            // from opening the window.
            lb->DeselectAll();
            const QImage before = lb->viewport()->grab().toImage();
            lb->setListIndex(row);
            const QImage after = lb->viewport()->grab().toImage();

            // Palettes can hold different highlight colours for active and inactive windows, and a
            // test run may not get the focus.
            const QPalette::ColorGroup group = lb->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
            const QRgb highlight = lb->palette().color(group, QPalette::Highlight).rgb();
            double strongest = 0;
            QList<int> unmarked; // columns whose cell looks the same selected or not
            // Columns 0 to 3 carry ids, kinds and keys. The row's name stands in column 4.
            for (int c = 4; c < lb->ColumnCount(); ++c) {
                const QRect cell = lb->cellRect(row, c).intersected(after.rect());
                // Clipping to the picture leaves nothing, or only a sliver, of a column outside
                // the view, too little to sample.
                if (cell.width() < 8)
                    continue;
                const QPoint corner = cell.topLeft() + QPoint(1, 1);
                // Both conditions count: a cell that had the highlight colour beforehand would
                // prove nothing about the selection.
                if (after.pixel(corner) != highlight || before.pixel(corner) == highlight)
                    unmarked << c;
                // Inside the cell, away from its borders: the text.
                for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                    for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
                        strongest = std::max(strongest, contrast(after.pixel(x, y), highlight));
            }
            EXPECT_EQ(unmarked, QList<int>()) << "cells of the selected row without the highlight";
            EXPECT_GE(strongest, 3.0) << "the selected row's text on the highlight";

            // Every other row looks as it did.
            for (int r = 0; r < lb->ListCount(); ++r) {
                if (r == row)
                    continue;
                // The band spans the whole viewport width, so a change beside the last column is
                // noticed too.
                const QRect band(0, lb->cellRect(r, 4).top(), lb->viewport()->width(), lb->cellRect(r, 4).height());
                EXPECT_EQ(after.copy(band), before.copy(band)) << "row " << r;
            }
            w->close();
            // No event loop runs here, so the deletion posted on closing is carried out by hand
            // before the next window opens.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}
