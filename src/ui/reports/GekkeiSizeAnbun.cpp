// The one layout pass of the monthly report window: the lists of all three
// pages, their captions, the divider's companions and the height limit.
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include "ui/main/RectangleControl.h"
#include "ui/reports/GekkeiWindow.h"

namespace {

// One height stands for all rows, so the sums below hold only while no row is resized on its own.
int rowHeight(const Kit::ListBox *lb)
{
    return lb->verticalHeader()->defaultSectionSize();
}

// Computed heights are applied as computed; a negative one shows nothing.
void setTopHeight(QWidget *w, int top, int height)
{
    // The widget is clamped at 0 but the property keeps the computed value. For -14 the list is 0
    // high and layoutHeight gives -14; an empty list then fails the fit test (0 <= -14), where the
    // clamped height would pass it.
    w->setGeometry(w->x(), top, w->width(), std::max(0, height));
    w->setProperty("layoutHeight", height);
}

int layoutHeight(const QWidget *w)
{
    // Before the first layout pass the property is not set, and the widget's real height is used.
    const QVariant v = w->property("layoutHeight");
    return v.isValid() ? v.toInt() : w->height();
}

} // namespace

// Each step reads positions left by the steps before it, so their order matters. The lists must
// already be filled, as heights follow from row counts. The first argument is not used.
void GekkeiWindow::SizeAnbun(bool, bool b2)
{
    const int H = contentHeight();
    const int D = DivLine->y();
    Kit::ListBox *upper = b2 ? ContentsListBox : ItemsListBox;
    Kit::ListBox *lower = b2 ? ItemsListBox : ContentsListBox;
    QLabel *upperCaption = b2 ? NaiyoStaticText : HimokuStaticText;
    QLabel *lowerCaption = b2 ? HimokuStaticText : NaiyoStaticText;

    // 1.
    if (!b2)
        setTopHeight(ItemsListBox, 76, layoutHeight(ItemsListBox));
    int lowerTop;
    // 2. Two lists.
    if (!ContentsListBox->isHidden()) {
        DivLine->show();
        if (b2)
            setTopHeight(ContentsListBox, 76, layoutHeight(ContentsListBox));
        // With the divider at 300 and the list at 76 this gives 214, and the lower list starts at
        // 332, leaving room for its caption at 312.
        int upperHeight = D - upper->y() - 10;
        setTopHeight(upper, upper->y(), upperHeight);
        lowerTop = D + 32;
        upperCaption->move(upperCaption->x(), upper->y() - 20);
        upperCaption->setVisible(upperHeight >= 4);
        lowerCaption->setVisible(layoutHeight(lower) >= 4);
        const int r = rowHeight(upper), n = upper->ListCount();
        // One row more than the count leaves room for the heading. With 5 rows of 20, 120 is below
        // 214, so the list shrinks to 130, half a row spare; the divider stays where it is.
        if (r * (n + 1) < upperHeight) {
            upperHeight = int(r * (n + 1) + r * 0.5);
            setTopHeight(upper, upper->y(), upperHeight);
            upper->scrollToTop();
        }
    } else {
        DivLine->hide();
        NaiyoStaticText->hide();
        HimokuStaticText->show();
        if (b2)
            setTopHeight(ItemsListBox, ContentsListBox->y(), layoutHeight(ItemsListBox));
        else
            setTopHeight(ContentsListBox, 76, layoutHeight(ContentsListBox));
        lower = b2 ? ItemsListBox : ContentsListBox;
        lowerCaption = b2 ? HimokuStaticText : NaiyoStaticText;
        // Without the divider the list starts where it was just placed.
        lowerTop = lower->y();
    }
    // 3. Lower list.
    {
        int h = H - lowerTop - 20;
        setTopHeight(lower, lowerTop, h);
        lowerCaption->move(lowerCaption->x(), lowerTop - 20);
        const int r = rowHeight(lower), n = lower->ListCount();
        if (r * (n + 1) < h) {
            // Shrinks to the exact height, without the half row the upper list gets.
            h = r * (n + 1);
            setTopHeight(lower, lowerTop, h);
            lower->scrollToTop();
        }
    }
    // 4.
    YosanStaticText->move(YosanStaticText->x(), upperCaption->y());
    // 5. Height limit.
    const auto fits = [](Kit::ListBox *lb) { return lb->ListCount() * rowHeight(lb) <= layoutHeight(lb); };
    const bool fit = fits(lower) && (ContentsListBox->isHidden() || fits(upper));
    const int bar = height() - H;
    // When every shown list fits, the window may grow by only 2 pixels: height 620 with content
    // 600 gives 600 + 2 + 20 = 622. Otherwise 32000 leaves it practically free.
    setMaximumHeight(fit ? H + 2 + bar : 32000);
    // 6. Comparison list.
    {
        int h = H - 92;
        const int r = rowHeight(HikakuListBox), n = HikakuListBox->ListCount();
        if (r * (n + 2) < h) {
            // Two spare rows here: 10 rows of 20 give 240.
            h = r * (n + 2);
            HikakuListBox->scrollToTop();
        }
        setTopHeight(HikakuListBox, HikakuListBox->y(), h);
    }
    // 7. Column widths.
    ItemsListBox->setColumnWidths(ItemsListBox->width() > 420 ? QStringLiteral("0,0,0,0,160,,80,50,80,50")
                                                              : QStringLiteral("0,0,0,0,,0,80,50,80,50"));
    // The first four widths are 0 and hide the kind and the sort keys. At 500 or less the example
    // column goes too, leaving its 160 to the description.
    ContentsListBox->setColumnWidths(ContentsListBox->width() > 500 ? QStringLiteral("0,0,0,0,,160,80,50,80,50")
                                                                    : QStringLiteral("0,0,0,0,,0,80,50,80,50"));
    // 8. Budget page.
    YosanLB->setGeometry(HikakuListBox->x(), HikakuListBox->y(), HikakuListBox->width(), std::max(0, H - 120));
    // Set by hand because setTopHeight cannot change x and width, which this list copies from the
    // comparison list; step 6 must therefore come first.
    YosanLB->setProperty("layoutHeight", H - 120);
    HikakuSt->move(HikakuSt->x(), upperCaption->y());
    // 9.
    PBtnGraphTujo->move(PBtnGraphTujo->x(), ItemsListBox->y() - 22);
    // Centres the label on the divider: at 300, with heights 6 and 16, its top is 295.
    LblJougeirekae->move(DivLine->x() + DivLine->width() + 4,
                         int(D + DivLine->height() / 2.0 - LblJougeirekae->height() / 2.0));
    // 10.
    update();
}
