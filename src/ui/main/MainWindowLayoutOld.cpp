// The earlier pane layout, kept beside SizeAnbun: it predates the heading
// styles, the check-box balance list and the choice of the balance column's
// side. Nothing calls it.
#include <QLabel>
#include <QPlainTextEdit>

#include "storage/App.h"
#include "ui/main/BankModuleCounts.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RectangleControl.h"

namespace {
// Negative sizes become 0, while left and top are applied as given.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(left, top, std::max(0, width), std::max(0, height));
}
} // namespace

// Settles the row count first, since it decides where the diary goes, then the panes, and last the
// buttons and labels that hang on the panes' final positions.
void MainWindow::SizeAnbun_bk()
{
    const int H = content_->height();
    const int L = BrauzHyojiListBox->x();
    const int BW = BrauzHyojiListBox->width();
    const int half = int(BW / 2.0);
    // With no count, a page already laid out stays untouched, because nothing has been moved yet.
    // The first layout gets 0 instead and goes on.
    const std::optional<qint64> accounts = layoutAccounts();
    if (!accounts)
        return;
    // 3 accounts give 5 rows; 20 accounts stop at 14.
    const int rows = int(std::min<qint64>(*accounts + 2, 14));
    // 5 accounts make 7 rows, so the diary stands beside the lists unless intNikkiHyoji is 2,
    // which hides it at any count.
    const bool below = rows <= 6 || App.intNikkiHyoji == 2;
    const bool diaryHidden = below && App.intNikkiHyoji == 2;
    const bool diaryBelow = below && !diaryHidden;
    const int h = ZanListBox->DefaultRowHeight();
    const int Tb = BrauzHyojiListBox->y();
    const int D = DivLine->y();

    DivLine->setVisible(diaryBelow);
    NikkiField->setVisible(!diaryHidden);
    if (!below)
        LblNikki->setVisible(true);
    else if (diaryBelow)
        LblNikki->setVisible(!(D < 0 || D > H - 40));
    else
        LblNikki->setVisible(false);

    int Hz, Tz, Hb;
    if (!below) {
        // Worked upward from the window bottom: with H 600, h 20, 8 rows and Tb 63, Hz is 160, Tz
        // 418 and Hb 319, leaving 36 above the lower panes and 22 under them.
        Hz = h * rows;
        Tz = H - Hz - 22;
        Hb = Tz - Tb - 36;
    } else {
        Hz = h * rows + 5;
        // Worked upward from the divider, or from 20 above the bottom when the diary is hidden.
        // With D 500, Tb 63, h 20 and 5 rows, Hb is 289 and Tz 384. Tz uses Hb before it is cut to
        // 0, so the lower panes keep their distance from the divider even when the upper list has
        // no room.
        Hb = diaryBelow ? D - Tb - h * rows - 48 : H - 20 - Tb - h * rows - 48;
        Tz = Tb + Hb + 32;
    }
    BrauzHyojiListBox->resize(BrauzHyojiListBox->width(), std::max(0, Hb));
    place(ZanListBox, L, Tz, half, Hz);
    if (!below) {
        place(IdouListBox, L + half + 16, Tz, BW - half - 16, int(Hz / 2.0 - 18));
        // Read back after placing, so the diary gets the height really applied and ends level with
        // ZanListBox.
        const int nh = IdouListBox->height();
        place(NikkiField, IdouListBox->x(), Tz + Hz - nh, IdouListBox->width(), nh);
    } else {
        place(IdouListBox, L + half + 10, Tz, BW - half - 10, Hz);
        if (diaryBelow)
            DivLine->move(20, D);
        // A hidden diary keeps its old top.
        const int top = diaryBelow ? D + 42 : NikkiField->y();
        place(NikkiField, L, top, BW, H - top - 28);
    }
    IdouListBox->setVisible(true);
    // Placed from the list's new right edge and top, so this must follow the placing above.
    OpenYobaraiButton->move(IdouListBox->x() + IdouListBox->width() - OpenYobaraiButton->width(),
                            IdouListBox->y() - OpenYobaraiButton->height());
    DeleteYobaraiButton->move(OpenYobaraiButton->x() - DeleteYobaraiButton->width() - 4, OpenYobaraiButton->y());
    for (QWidget *w : {static_cast<QWidget *>(OpenButtons[0]), static_cast<QWidget *>(OpenButtons[1]),
                       static_cast<QWidget *>(OpenButtons[2]), static_cast<QWidget *>(DeleteButton),
                       static_cast<QWidget *>(OpenInputButton), static_cast<QWidget *>(LeftArrowBtn),
                       static_cast<QWidget *>(CenterBtn), static_cast<QWidget *>(RightArrowBtn)})
        w->setVisible(true);

    LblSyusi->move(L, Tb - LblSyusi->height() - 4);
    LblZandaka->move(ZanListBox->x(), ZanListBox->y() - LblZandaka->height() - 4);
    Lblidou->move(IdouListBox->x(), IdouListBox->y() - Lblidou->height() - 4);
    LblNikki->move(NikkiField->x(), NikkiField->y() - LblNikki->height() - 4);

    update();
    NikkiField->update();
}
