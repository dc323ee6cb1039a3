// The proportional pane layout of the day page and the divider between the
// lists and the diary.
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include "storage/App.h"
#include "ui/main/BankModuleCounts.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RectangleControl.h"

namespace {

// Computed sizes are applied as computed, except that no pane is given a
// negative height: a pane with no room has none.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void setTop(QWidget *w, int top)
{
    w->move(w->x(), top);
}
void setHeight(QWidget *w, int h)
{
    w->resize(w->width(), std::max(0, h));
}

int truncHalf(double v)
{
    return int(v);
} // toward zero

} // namespace

std::optional<qint64> MainWindow::layoutAccounts()
{
    const std::optional<qint64> counted = BankModule::ShownAccountsForLayout();
    if (!counted && laidOut_)
        return std::nullopt;
    laidOut_ = true;
    return counted.value_or(0);
}

void MainWindow::SizeAnbun()
{
    // Nothing of the layout changes on accounts that cannot be counted.
    const std::optional<qint64> accounts = layoutAccounts();
    if (!accounts)
        return;
    const bool radio = App.BoolMainZandakaRadioBtn;
    const qint64 style = App.intMidasiKakusu;
    const int H = content_->height();
    const int L = BrauzHyojiListBox->x();
    const int BW = BrauzHyojiListBox->width();
    const int half = truncHalf(BW / 2.0);

    // 1. Balance list variant.
    ZanListBox->setVisible(!radio);
    ZanRBListBox->setVisible(radio);

    // 2. Heading style: the simple styles take the headings and the
    // label-buttons away by giving them no height.
    const std::initializer_list<QWidget *> headings{LblSyusi, LblNikki, Lblidou, LblZandaka};
    const std::initializer_list<QWidget *> buttons{
        OpenYobaraiButton, DeleteYobaraiButton, OpenInputButton, DeleteButton, OpenButtons[0],
        OpenButtons[1],    OpenButtons[2],      LeftArrowBtn,    CenterBtn,    RightArrowBtn};
    const std::initializer_list<QWidget *> graphButtons{PBtnEnGraphZandaka, PBtnZandakaRireki, PBtnZandakaSuiiGraph};
    if (style >= 0 && style <= 2) {
        for (QWidget *w : headings)
            setHeight(w, style == 0 ? 20 : 0);
        for (QWidget *w : buttons)
            setHeight(w, style == 0 ? 24 : 0);
        for (Kit::ListBox *lb : {BrauzHyojiListBox, IdouListBox, ZanListBox})
            lb->setHasHeading(style != 2);
        for (QWidget *w : graphButtons)
            w->setVisible(style == 0);
    }

    // 3, 4. Rows of the balance list and the threshold for the diary beside.
    const bool standardish = style == 0 || style == 1;
    qint64 n = *accounts + (standardish ? 2 : 1);
    if (radio)
        n += 2;
    n = std::min<qint64>(n, 14);
    const qint64 T = standardish ? 6 : 5;

    // 5. Diary placement.
    App.BoolJidoutekiNikkiSita = false;
    const bool below = n <= T || App.intNikkiHyoji == 0 || App.intNikkiHyoji == 2;
    if (below && n <= T)
        App.BoolJidoutekiNikkiSita = true;
    const bool diaryHidden = below && App.intNikkiHyoji == 2;
    const bool diaryBelow = below && !diaryHidden;

    // 6. The income and expense list's top.
    const int hS = LblSyusi->height(), hZ = LblZandaka->height(), hI = Lblidou->height(), hN = LblNikki->height();
    const int Tb = hS + 43;
    setTop(BrauzHyojiListBox, Tb);

    // 7. Panes.
    const int firstL = L, firstW = half;
    const int secondL = L + half + 16, secondW = BW - half - 16;
    const bool balanceFirst = App.intMainRayout == 1;
    const int zanL = balanceFirst ? firstL : secondL, zanW = balanceFirst ? firstW : secondW;
    const int idouL = balanceFirst ? secondL : firstL, idouW = balanceFirst ? secondW : firstW;
    const int h = ZanListBox->DefaultRowHeight(), h2 = ZanRBListBox->DefaultRowHeight();
    const int D = DivLine->y();
    const int rows = int(n);

    DivLine->setVisible(diaryBelow);
    NikkiField->setVisible(!diaryHidden);
    if (!below)
        LblNikki->setVisible(true);
    else if (diaryBelow)
        LblNikki->setVisible(D >= 0 && D <= H);
    else
        LblNikki->setVisible(false);
    if (diaryBelow)
        DivLine->move(L, D);

    const int Hb = diaryBelow ? D - 8 - Tb - h * rows - hS - 16 : H - hS - Tb - h * rows - 36;
    setHeight(BrauzHyojiListBox, Hb);
    const int Tz = Tb + Hb + hZ + 12;
    const int Hz = h * rows + 7;
    place(ZanListBox, zanL, Tz, zanW, Hz);
    setHeight(ZanRBListBox, h2 * rows + 7);

    const int idouH = below ? Hz : truncHalf(Hz / 2.0 - hN / 2.0 - 6);
    place(IdouListBox, idouL, Tz, idouW, idouH);
    IdouListBox->setVisible(true);
    OpenYobaraiButton->move(IdouListBox->x() + IdouListBox->width() - OpenYobaraiButton->width(),
                            IdouListBox->y() - OpenYobaraiButton->height());
    DeleteYobaraiButton->move(OpenYobaraiButton->x() - DeleteYobaraiButton->width() - 4, OpenYobaraiButton->y());

    if (!below) {
        const int nh = IdouListBox->height();
        place(NikkiField, idouL, Tz + Hz - nh, idouW, nh);
    } else {
        const int top = diaryBelow ? D + hN + 14 : NikkiField->y();
        place(NikkiField, L, top, BW, H - top - 19);
    }
    for (QWidget *w : buttons)
        if (w != OpenYobaraiButton && w != DeleteYobaraiButton)
            w->setVisible(true);

    // 8. Headings and graph buttons.
    LblSyusi->move(L, Tb - hS - 4);
    LblZandaka->move(ZanListBox->x(), Tz - hZ - 4);
    const int gTop = LblZandaka->y();
    PBtnEnGraphZandaka->move(ZanListBox->x() + ZanListBox->width() - PBtnEnGraphZandaka->width(), gTop);
    PBtnZandakaSuiiGraph->move(PBtnEnGraphZandaka->x() - PBtnZandakaSuiiGraph->width() - 4, gTop);
    PBtnZandakaRireki->move(PBtnZandakaSuiiGraph->x() - PBtnZandakaRireki->width() - 4, gTop);
    // The heading ends 4 before the graph buttons (or with its list when they
    // are hidden), so no button ever covers its text.
    const int zanRight =
        PBtnZandakaRireki->isVisibleTo(content_) ? PBtnZandakaRireki->x() - 4 : ZanListBox->x() + ZanListBox->width();
    LblZandaka->resize(std::max(0, zanRight - LblZandaka->x()), LblZandaka->height());
    Lblidou->move(IdouListBox->x(), IdouListBox->y() - hI - 4);
    LblNikki->move(NikkiField->x(), NikkiField->y() - hN - 4);
    // A diary folded below the divider (a new book's divider sits 20 above
    // the bottom) has no room for its heading over it: the heading stands
    // beside the handle instead, so that the handle says what it opens.
    if (diaryBelow && D > H - 40)
        LblNikki->move(DivLine->x() + DivLine->width() + 8, D + DivLine->height() / 2 - hN / 2);
    ZanRBListBox->setGeometry(ZanListBox->x(), ZanListBox->y(), ZanListBox->width(), ZanRBListBox->height());

    // 9.
    update();
    NikkiField->update();
}

// ---- the divider ----

void MainWindow::DivLine_MouseEnter()
{
    GrabDivLine = true;
}
void MainWindow::DivLine_MouseMove(int, int)
{
    GrabDivLine = true;
}
void MainWindow::DivLine_MouseExit()
{
    GrabDivLine = false;
}

// The divider follows the pointer 4 pixels above it, kept between the
// balance list's height + 96 and 20 above the window bottom.
void MainWindow::Event_MouseDrag(int, int y)
{
    const int H = content_->height();
    const int Hz = ZanListBox->height();
    int D;
    if (Hz + 100 <= y && y <= H - 20)
        D = y - 4;
    else if (y > H - 20)
        D = H - 20;
    else
        D = Hz + 96;
    DivLine->move(DivLine->x(), D);
    divPulledFrom_ = divPulledTo_ = -1;
    App.TumamiH = H - D;
    SizeAnbun();
}

void MainWindow::Event_MouseUp(int, int)
{
    SizeAnbun();
}

// A resize keeps the divider where it is (so the diary below it grows and
// shrinks with the window), pulling it up only to stay 20 above the bottom.
// The pull lasts only while the window is too short: a divider still where a
// pull left it goes back toward its own place, so a size the window returns
// to shows the panes it had there.
void MainWindow::Event_Resized()
{
    applyAnchors();
    const int H = content_->height();
    int D = DivLine->y();
    if (divPulledTo_ >= 0 && D == divPulledTo_)
        D = divPulledFrom_;
    divPulledFrom_ = divPulledTo_ = -1;
    if (D > H - 20) {
        divPulledFrom_ = D;
        D = H - 20;
        divPulledTo_ = D;
    }
    DivLine->move(BrauzHyojiListBox->x(), D);
    SizeAnbun();
}
