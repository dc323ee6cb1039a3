// The search window's controls at their design places, the two modes'
// looks and the user's font and colours.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/search/FindInputWindow.h"

namespace {

// Members of a group box are placed by their window coordinates.
QPoint in(QWidget *parent, int x, int y)
{
    // A child's geometry is relative to its parent, so the group's own position is subtracted:
    // ItemCB, given as (40, 115) in GBVeded at (20, 21), lands at (20, 94) inside the group. The
    // parent's position is read at this moment, so a group must have its geometry before its
    // members are placed. For any other parent, such as content_, the coordinates pass through
    // unchanged.
    return qobject_cast<QGroupBox *>(parent) ? QPoint(x, y) - parent->pos() : QPoint(x, y);
}

// Names, positions and sizes a new control and hands the same pointer back, so creation and
// placing fit in one expression. Ownership stays with the Qt parent given to the control's
// constructor.
template <class W> W *place(W *w, QWidget *parent, const char *name, int x, int y, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(QRect(in(parent, x, y), QSize(width, height)));
    // Every placed control starts at size 10; a caller that wants another size has to set it after
    // this returns, as the 12 of FindBtn and Label1 is.
    Common::setFontSize(w, 10);
    return w;
}

QCheckBox *check(QWidget *p, const char *name, const QString &text, int x, int y, int w)
{
    return place(new QCheckBox(text, p), p, name, x, y, w, 20);
}

QLineEdit *field(QWidget *p, const char *name, int x, int y, int w)
{
    auto *e = place(new QLineEdit(p), p, name, x, y, w, 20);
    e->setFrame(true);
    return e;
}

QLabel *label(QWidget *p, const char *name, const QString &text, int x, int y, int w,
              Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = place(new QLabel(text, p), p, name, x, y, w, 20);
    l->setAlignment(a);
    return l;
}

Kit::PopupMenu *popup(QWidget *p, const char *name, int x, int y, int w)
{
    return place(new Kit::PopupMenu(p), p, name, x, y, w, 20);
}

} // namespace

void FindInputWindow::setContentSize(int w, int h)
{
    // The w and h given are those of the content area alone. The menu bar's height is added on top
    // so that it takes nothing from the controls, and counts as 0 while no menu bar is set.
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    // A fixed size keeps the user from resizing the window; the controls have absolute places and
    // no layout would move them along.
    setFixedSize(w, h + bar);
    content_->resize(w, h);
}

void FindInputWindow::CreateControls()
{
    QWidget *c = content_;
    GBVeded = new QGroupBox(QStringLiteral("家計検索"), c);
    GBVeded->setObjectName(QStringLiteral("GBVeded"));
    // Must come before the members below are created, since their places are worked out from this
    // position.
    GBVeded->setGeometry(20, 21, 283, 286);
    Common::setFontSize(GBVeded, 12);
    QWidget *g = GBVeded;
    ItemCB = check(g, "ItemCB", QStringLiteral("費目"), 40, 115, 46);
    ItemPopupMenu = popup(g, "ItemPopupMenu", 97, 114, 136);
    GakuCheckBox = check(g, "GakuCheckBox", QStringLiteral("金額"), 40, 153, 46);
    Gaku1EditField = field(g, "Gaku1EditField", 97, 152, 47);
    AllSameCB = check(g, "AllSameCB", QStringLiteral("完全に一致"), 56, 86, 83);
    TanniST1 = label(g, "TanniST1", QStringLiteral("円"), 173, 153, 24);
    ContentCB = check(g, "ContentCB", QStringLiteral("内容"), 40, 57, 46);
    Gaku2EditField = field(g, "Gaku2EditField", 204, 152, 47);
    kouzaCheckBox = check(g, "kouzaCheckBox", QStringLiteral("口座"), 40, 193, 46);
    KouzaPopupMenu = popup(g, "KouzaPopupMenu", 97, 192, 138);
    owariniti = field(g, "owariniti", 218, 268, 24);
    hajimeniti = field(g, "hajimeniti", 218, 236, 24);
    // TanniST3 is indexed by meaning, not by creation order: 0 and 1 are the year and month of the
    // start row (y 236), 2 and 3 those of the end row (y 268), 4 and 5 the day labels of start and
    // end. All six share one object name, so a lookup by name cannot tell them apart.
    TanniST3[3] = label(g, "TanniST3", QStringLiteral("月"), 199, 268, 20);
    TanniST3[2] = label(g, "TanniST3", QStringLiteral("年"), 151, 268, 21);
    TanniST3[1] = label(g, "TanniST3", QStringLiteral("月"), 199, 236, 20);
    TanniST3[0] = label(g, "TanniST3", QStringLiteral("年"), 151, 236, 21);
    owariTuki = field(g, "owariTuki", 171, 268, 24);
    hajimeTuki = field(g, "hajimeTuki", 171, 236, 24);
    owariNen = field(g, "owariNen", 97, 268, 48);
    hajimeNen = field(g, "hajimeNen", 97, 236, 48);
    FromToCheckBox = check(g, "FromToCheckBox", QStringLiteral("期間"), 40, 236, 46);
    TanniST3[4] = label(g, "TanniST3", QStringLiteral("日　〜"), 248, 236, 40);
    TanniST3[5] = label(g, "TanniST3", QStringLiteral("日 "), 248, 268, 40);
    TanniST2 = label(g, "TanniST2", QStringLiteral("円"), 280, 153, 19);
    StaticText4 = label(g, "StaticText4", QStringLiteral("〜"), 182, 153, 18, Qt::AlignCenter);
    ContentEditField = field(g, "ContentEditField", 97, 57, 187);
    Hojo1EditField = field(g, "Hojo1EditField", 149, 152, 24);
    // A placeholder is only displayed; text() of an untouched field is still empty, not "00".
    Hojo1EditField->setPlaceholderText(QStringLiteral("00"));
    Hojo2EditField = field(g, "Hojo2EditField", 256, 152, 24);
    Hojo2EditField->setPlaceholderText(QStringLiteral("00"));
    Syousuu1ST = label(g, "Syousuu1ST", QStringLiteral("."), 144, 152, 5, Qt::AlignCenter);
    Common::setFontSize(Syousuu1ST, 12);
    Syousuu2ST = label(g, "Syousuu2ST", QStringLiteral("."), 252, 152, 5, Qt::AlignCenter);
    Common::setFontSize(Syousuu2ST, 12);

    FindBtn = place(new QPushButton(QStringLiteral("検索"), c), c, "FindBtn", 220, 440, 82, 20);
    Common::setFontSize(FindBtn, 12);
    FindBtn->setDefault(true);
    // At x -114 with width 80 the popup ends at -34, left of the visible area, and it is hidden as
    // well.
    PMenuKakusiKouza = popup(c, "PMenuKakusiKouza", -114, 191, 80);
    PMenuKakusiKouza->hide();
    PMenuKakusiHimoku = popup(c, "PMenuKakusiHimoku", -114, 108, 80);
    PMenuKakusiHimoku->hide();
    GBNikki = new QGroupBox(QStringLiteral("日記検索"), c);
    GBNikki->setObjectName(QStringLiteral("GBNikki"));
    GBNikki->setGeometry(20, 329, 283, 86);
    Common::setFontSize(GBNikki, 12);
    // Given in the coordinates of the group's first place: (93, 365) less (20, 329) is (73, 36)
    // inside the group, which it keeps when setMode moves the group.
    TFNikkiKensaku = field(GBNikki, "TFNikkiKensaku", 93, 365, 190);
    Label1 = label(GBNikki, "Label1", QStringLiteral("検索語："), 30, 365, 61, Qt::AlignCenter);
    Common::setFontSize(Label1, 12);
    RBNikki = place(new QRadioButton(QStringLiteral("日記検索"), c), c, "RBNikki", 48, -97, 79, 20);
    RBNikki->hide();
    RBVeded = place(new QRadioButton(QStringLiteral("家計検索"), c), c, "RBVeded", 193, -97, 124, 20);
    // The two radio buttons share the parent c, so Qt makes them exclusive: checking one unchecks
    // the other. Though never visible here, they hold the window's mode, with household search as
    // the initial one.
    RBVeded->setChecked(true);
    RBVeded->hide();
    CBKumiawasu = check(c, "CBKumiawasu", QStringLiteral("家計検索と組み合わせる"), 55, 437, 180);
    CBBikouNissu = check(c, "CBBikouNissu", QStringLiteral("備考テスト"), 247, 0, 82);
    CBBikouNissu->hide();

    // Keyboard order inside the household group, as the form reads.
    QWidget *order[] = {ContentCB,      ContentEditField, AllSameCB,      ItemCB,         ItemPopupMenu, GakuCheckBox,
                        Gaku1EditField, Hojo1EditField,   Gaku2EditField, Hojo2EditField, kouzaCheckBox, KouzaPopupMenu,
                        FromToCheckBox, hajimeNen,        hajimeTuki,     hajimeniti,     owariNen,      owariTuki,
                        owariniti,      TFNikkiKensaku,   CBKumiawasu,    FindBtn};
    // Each call links one pair, so the loop starts at 1 and the pairs must be set from front to
    // back. The chain runs on past the household group to the diary field, CBKumiawasu and the
    // button; hidden controls are skipped when tabbing.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FindInputWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(false);
    const QString font = AppearanceModule::MainFont;
    // Syousuu1ST and Syousuu2ST are in neither this list nor the size list: the decimal points, in
    // labels 5 pixels wide, keep the size 12 from CreateControls and take only the text colour.
    QList<QWidget *> named{ContentCB,   AllSameCB,     ItemCB,         GakuCheckBox, kouzaCheckBox, FromToCheckBox,
                           CBKumiawasu, ItemPopupMenu, KouzaPopupMenu, GBVeded,      GBNikki,       FindBtn,
                           TanniST1,    TanniST2,      StaticText4,    Label1};
    const QList<QLineEdit *> fields{ContentEditField, Gaku1EditField, Hojo1EditField, Gaku2EditField,
                                    Hojo2EditField,   hajimeNen,      hajimeTuki,     hajimeniti,
                                    owariNen,         owariTuki,      owariniti,      TFNikkiKensaku};
    for (QLineEdit *f : fields)
        named << f;
    for (QLabel *l : TanniST3)
        named << l;
    for (QWidget *w : named)
        Common::setFontName(w, font);

    for (QLineEdit *f : fields)
        Common::setBackColor(f, AppearanceModule::MainBackColor);
    Common::setBackColor(content_, AppearanceModule::MainBackColor);

    QList<QWidget *> texts{Syousuu1ST, Syousuu2ST, TanniST1, TanniST2, StaticText4, Label1};
    for (QLineEdit *f : fields)
        texts << f;
    for (QLabel *l : TanniST3)
        texts << l;
    for (QWidget *w : texts)
        Common::setTextColor(w, AppearanceModule::MainFontColor);

    // The user's size is capped at 12 because the controls keep their fixed 20-pixel height: 14
    // becomes 12, while 9 stays 9.
    const int s = int(AppearanceModule::MainSize <= 12 ? AppearanceModule::MainSize : 12);
    // The six period fields are left out and stay at size 10, although the labels between them
    // follow the user's size.
    QList<QWidget *> sized{ContentCB,      AllSameCB,      ItemCB,           GakuCheckBox,   kouzaCheckBox,
                           FromToCheckBox, CBKumiawasu,    ContentEditField, Gaku1EditField, Hojo1EditField,
                           Gaku2EditField, Hojo2EditField, TFNikkiKensaku,   ItemPopupMenu,  KouzaPopupMenu,
                           GBVeded,        GBNikki,        FindBtn,          TanniST1,       TanniST2,
                           StaticText4,    Label1};
    for (QLabel *l : TanniST3)
        sized << l;
    for (QWidget *w : sized)
        Common::setFontSize(w, s);

    // Replaces the 円 given at creation with the currency unit in force.
    TanniST1->setText(App.TukaTanni);
    TanniST2->setText(App.TukaTanni);
}

// Expects newly created controls: the household branch does not put back the group positions and
// the title that the diary branch changes.
void FindInputWindow::setMode(Mode m)
{
    if (m == Mode::Veded) {
        RBVeded->setChecked(true);
        RBNikki->hide();
        GBNikki->hide();
        CBKumiawasu->hide();
        // With the diary group hidden, the button moves up from y 440 to just under the household
        // group, which ends at 21 + 286 = 307.
        FindBtn->move(220, 319);
        setContentSize(325, 355);
        setWindowTitle(QStringLiteral("家計検索：条件入力"));
    } else {
        RBNikki->setChecked(true);
        RBVeded->hide();
        // The groups swap order, diary on top; their members move with them. The household group
        // now ends at 130 + 286 = 416, which leaves FindBtn free at its created place, y 440.
        GBVeded->move(20, 130);
        GBNikki->move(20, 21);
        CBKumiawasu->move(21, 129);
        // The checkbox lies over the top edge of GBVeded, where the group's title would be, so it
        // has to be above the group in the stacking order. The title is blanked below for the same
        // reason.
        CBKumiawasu->raise();
        setWindowTitle(QStringLiteral("日記検索：条件入力"));
        setContentSize(325, 480);
        TFNikkiKensaku->setFocus();
        GBVeded->setTitle(QStringLiteral(" "));
    }
    // Runs last, once the radio buttons already hold the new mode.
    CBCheck();
}
