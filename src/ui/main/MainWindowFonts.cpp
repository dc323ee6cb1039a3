// Fonts and colours of the day page, re-applied at every activation.
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include "platform/Appearance.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/main/MainPictures.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RectangleControl.h"

namespace AM = AppearanceModule;

namespace {

// A size of zero or less changes the font name only and leaves the widget's present size.
void applyFont(QWidget *w, const QString &name, qint64 size)
{
    Common::setFontName(w, name);
    if (size > 0)
        Common::setFontSize(w, int(size));
}

void setWindowBackground(QWidget *w, const QColor &c)
{
    // The palette is copied, changed and set back, so its other colours survive. Without
    // auto-fill, Qt would not paint a plain child widget's background from it.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// Runs on opening, on every activation and at the entry windows' request, so it sets fixed values
// and never adjusts the present ones.
void MainWindow::SetMainFont()
{
    AM::SetSyokiColor(false);
    SetSelInterval(App.SelInterval);

    const std::initializer_list<Kit::LabelButton *> labelButtons{
        OpenButtons[0],    OpenButtons[1], DeleteButton,  DeleteYobaraiButton, OpenInputButton,
        OpenYobaraiButton, LeftArrowBtn,   RightArrowBtn, CenterBtn,           OpenButtons[2]};
    for (Kit::LabelButton *b : labelButtons)
        b->setTextColor(AM::MainFontColor);
    Common::setTextColor(HelpStaticText, AM::MainFontColor);

    // Either modify flag is enough for the modifying colour. Event_Activate clears both flags
    // before it calls this method, which is what brings the normal background back.
    setWindowBackground(content_, (BoolSyuseiIdou || BoolSyuseiSyusi) ? AM::MainBackSyuseiColor : AM::MainBackColor);

    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (QLabel *l : {LblSyusi, static_cast<QLabel *>(LblZandaka), Lblidou, LblNikki})
        Common::setTextColor(l, AM::MainFontColor);

    Common::setTextColor(NikkiField, AM::MainFontColor);
    Common::setBackColor(NikkiField, AM::MainBackSubColor);

    // SizeAnbun multiplies the lists' row height by the row count to size the lower panes, so a
    // changed height reaches the pane sizes only when the layout runs again.
    const int rowHeight = int(AM::GetDefaultRowHeight(-1));
    for (Kit::ListBox *lb : {BrauzListBox, BrauzHyojiListBox}) {
        applyFont(lb, AM::MainFont, AM::MainSize);
        lb->setDefaultRowHeight(rowHeight);
    }
    applyFont(NikkiField, AM::MainFont, AM::MainSize);
    for (Kit::ListBox *lb : {ZanListBox, ZanRBListBox, IdouListBox}) {
        applyFont(lb, AM::MainFont, AM::MainSize);
        lb->setDefaultRowHeight(rowHeight);
    }

    // The buttons keep size 12 whatever AM::MainSize is, and the labels below take only the font
    // name.
    for (Kit::LabelButton *b : labelButtons)
        Common::setFontSize(b, 12);
    for (QLabel *l : {HelpStaticText, LblSyusi, static_cast<QLabel *>(LblZandaka), Lblidou, LblNikki})
        Common::setFontName(l, AM::MainFont);

    // The handle takes the palette's colour, which shows in either look; the
    // user's own colours draw it in theirs.
    DivLine->setBorderColors(AM::MainBackSubColor, AM::MainBackSubColor);
    // Both conditions must hold for the user's colours. In a dark look, or with BoolSetColor off,
    // the borders set just above stay and only the fill changes.
    if (!Platform::isDarkAppearance() && App.BoolSetColor) {
        DivLine->setFillColor(AM::MainBackSubColor);
        DivLine->setBorderColors(AM::MainBackColor, AM::MainBackColor);
    } else {
        DivLine->setFillColor(AM::DivLineColor);
    }

    for (int i = 0; i < 3; ++i) {
        OpenButtons[i]->setText(App.strOpenBtn[i]);
        Common::setFontName(OpenButtons[i], AM::MainFont);
    }

    // The pictures of the look now in use.
    PBtnEnGraphZandaka->setIcon(
        MainPicture(App.ZandakaEnGraphRayout == 9 ? QStringLiteral("graph10") : QStringLiteral("graph7")));
    PBtnZandakaSuiiGraph->setIcon(MainPicture(QStringLiteral("graph9")));
    PBtnZandakaRireki->setIcon(MainPicture(QStringLiteral("rireki")));

    // The top moves down as the height shrinks, so the bottom edge stays at 40: an offset of 10
    // gives top 18 and height 22. Past 32 the height stops at 0 and only the top goes on.
    DateFieldTuki->setGeometry(DateFieldTuki->x(), int(AM::HidukeJouge + 8), DateFieldTuki->width(),
                               int(std::max<qint64>(0, 32 - AM::HidukeJouge)));
    // Reads the top and height just given to DateFieldTuki, so it has to come second.
    DateFieldNiti->setGeometry(DateFieldNiti->x(), DateFieldTuki->y(), DateFieldNiti->width(), DateFieldTuki->height());
}
