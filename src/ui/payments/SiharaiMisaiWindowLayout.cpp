// The outstanding-payments window's controls at their design places, the
// height-following of the controls anchored to the bottom edge, and the fonts
// and colours that every refresh applies.
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>

#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/RectangleControl.h"
#include "ui/payments/SiharaiMisaiWindow.h"

namespace {

// The page height for which the coordinates given to place() hold. applyAnchors shifts and
// stretches by the difference to it, so a change here must go with the coordinates in
// buildControls.
constexpr int kDesignHeight = 456;

QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// The style is bound to the frame's object name, which keeps it off child widgets and means the
// name has to be set before this is called. The first arg() fills %1 to %3 at once, leaving %4 for
// the radius.
void setRoundedColors(QFrame *f, const QColor &fill, const QColor &border, int radius)
{
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: %4px; }")
                         .arg(f->objectName(), hex(fill), hex(border))
                         .arg(radius));
}

// Hands the widget back in its own type, so that it can be created, named and stored in its member
// in one expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int size)
{
    auto *l = named(new QLabel(text, parent), name);
    Common::setFontSize(l, size);
    Common::setTextColor(l, Common::dialogTextColor());
    return l;
}

// The column count comes from the headings, so adding a heading adds a column; code that addresses
// cells by column number has to follow.
Kit::ListBox *listBox(QWidget *parent, const char *name, const QStringList &headings)
{
    auto *lb = named(new Kit::ListBox(parent), name);
    lb->setColumnCount(int(headings.size()));
    lb->setHeadings(headings);
    lb->setHasHeading(true);
    lb->setColumnsResizable(false);
    lb->setSelectionType(Kit::ListBox::SelectionType::Single);
    Common::setFontSize(lb, 10);
    return lb;
}

} // namespace

// Besides setting the geometry, this keeps the design rectangle from which applyAnchors works out
// each later one. Coordinates are those of the page, so a control inside another control is not
// placed through here. The pointer is kept unowned and has to stay valid as long as the window
// handles resizes.
void SiharaiMisaiWindow::place(QWidget *w, int left, int top, int width, int height, Edge edge)
{
    w->setGeometry(left, top, width, height);
    anchored_.push_back({w, QRect(left, top, width, height), edge});
}

// Creation order matters: Qt puts a later sibling above an earlier one, so the background frames
// come before the lists and labels that stand on them, and the hint and the tip come after the
// detail list they cover.
void SiharaiMisaiWindow::buildControls()
{
    PPanelMisai = named(new QStackedWidget(this), "PPanelMisai");
    // Page 0 holds the visible controls and is the one applyAnchors and eventFilter ask for by
    // index; page 1 is added empty.
    auto *page = new QWidget(PPanelMisai);
    PPanelMisai->addWidget(page);
    PPanelMisai->addWidget(new QWidget(PPanelMisai));
    PPanelMisai->setCurrentIndex(0);
    setCentralWidget(PPanelMisai);
    // The page's own resizes drive applyAnchors. The filter goes in after PPanelMisai is set and
    // holds the page, because eventFilter reads PPanelMisai->widget(0) for whatever event arrives.
    page->installEventFilter(this);

    GroupBox5 = named(new QFrame(page), "GroupBox5");
    setRoundedColors(GroupBox5, QColor(0xE5, 0xE5, 0xE5), QColor(0xD8, 0xD8, 0xD8), 8);
    place(GroupBox5, 20, 36, 220, 400, Edge::TopBottom);
    LBMisaiSummary = listBox(page, "LBMisaiSummary",
                             {QStringLiteral("支払日"), QStringLiteral("負債口座(支払口座)"), QStringLiteral("金額")});
    place(LBMisaiSummary, 30, 47, 200, 199, Edge::TopBottom);
    LBMisaiSyukeiHusai = listBox(page, "LBMisaiSyukeiHusai", {QStringLiteral("負債口座"), QStringLiteral("金額")});
    // Focus by click only keeps the two totals lists out of the Tab order, which is set at the end
    // of this method.
    LBMisaiSyukeiHusai->setFocusPolicy(Qt::ClickFocus);
    place(LBMisaiSyukeiHusai, 30, 258, 200, 80, Edge::Bottom);
    LBMisaiSyukeiSisan = listBox(page, "LBMisaiSyukeiSisan", {QStringLiteral("支払口座"), QStringLiteral("金額")});
    LBMisaiSyukeiSisan->setFocusPolicy(Qt::ClickFocus);
    place(LBMisaiSyukeiSisan, 30, 345, 200, 80, Edge::Bottom);

    GroupBox6 = named(new QFrame(page), "GroupBox6");
    setRoundedColors(GroupBox6, QColor(0xE5, 0xE5, 0xE5), QColor(0xD8, 0xD8, 0xD8), 8);
    place(GroupBox6, 250, 36, 500, 400, Edge::TopBottom);
    Rectangle1 = named(new QFrame(page), "Rectangle1");
    setRoundedColors(Rectangle1, Qt::white, QColor(0xB1, 0xB1, 0xB1), 0);
    place(Rectangle1, 260, 46, 480, 62, Edge::Top);
    Label6 = label(page, "Label6", QStringLiteral("支払日："), 11);
    place(Label6, 271, 82, 246, 20, Edge::Top);
    Label5 = named(new Kit::LabelButton(QString(), page), "Label5");
    Label5->setText(QStringLiteral("  -"));
    Common::setFontSize(Label5, 18);
    {
        QFont f = Label5->font();
        f.setBold(true);
        Label5->setFont(f);
    }
    Label5->setTextColor(Common::dialogTextColor());
    place(Label5, 271, 48, 246, 33, Edge::Top);
    LBMeisaiMidasi = named(new Kit::ListBox(page), "LBMeisaiMidasi");
    LBMeisaiMidasi->setColumnCount(2);
    LBMeisaiMidasi->setColumnWidths(QStringLiteral("30%,"));
    LBMeisaiMidasi->setHasHeading(false);
    LBMeisaiMidasi->setFrameShape(QFrame::NoFrame);
    LBMeisaiMidasi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBMeisaiMidasi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBMeisaiMidasi->setFocusPolicy(Qt::NoFocus);
    // Three rows of 18 fill the height of 54 given below exactly. With the scroll bars off, a
    // taller row or a fourth one would be cut off.
    LBMeisaiMidasi->setDefaultRowHeight(18);
    Common::setFontSize(LBMeisaiMidasi, 11);
    place(LBMeisaiMidasi, 529, 52, 208, 54, Edge::Top);

    LBMisaiMeisai =
        listBox(page, "LBMisaiMeisai",
                {QStringLiteral("✓"), QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"),
                 QStringLiteral("曜日"), QStringLiteral("内容"), QStringLiteral("費目"), QStringLiteral("金額")});
    place(LBMisaiMeisai, 260, 136, 480, 183, Edge::TopBottom);
    Label16 = label(page, "Label16",
                    QStringLiteral("←【支払日／口座選択】から明細表示したい支払日、口座を\n　選択してください。"), 14);
    Common::setTextColor(Label16, AppearanceModule::TxtColorKyoutyou);
    Label16->setWordWrap(true);
    Label16->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The hint lies over the detail list, so presses go through it to what is underneath.
    Label16->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label16->hide();
    place(Label16, 307, 182, 413, 83, Edge::TopBottom);
    PCardJikkou = named(new RectangleControl(page), "PCardJikkou");
    PCardJikkou->BorderWidth = 1;
    PCardJikkou->setFillColor(QColor(0x4C, 0x4C, 0x4C));
    PCardJikkou->setBorderColors(QColor(0x4C, 0x4C, 0x4C), QColor(0xD8, 0xD8, 0xD8));
    PCardJikkou->hide();
    // The box ends at 227 + 83 = 310, 9 above the list's bottom edge at 319. The list grows by the
    // same amount as the box moves, so that gap stays at other heights.
    place(PCardJikkou, 534, 227, 190, 83, Edge::Bottom);
    // The tip's text stands on the box, so a press on it reaches the box.
    Label17 = label(PCardJikkou, "Label17",
                    QStringLiteral("　支払を実行したくない取引については、明細のチェックボックスをはずしてから、支払ボ"
                                   "タンを押してください。"),
                    12);
    Common::setFontName(Label17, QStringLiteral("Hiragino Sans W3"));
    Common::setTextColor(Label17, QColor(0xFF, 0xF8, 0xE5));
    Label17->setWordWrap(true);
    Label17->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label17->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Relative to the box, giving (3, 7). As its child the text moves along with the box and needs
    // no anchor of its own.
    Label17->setGeometry(537 - 534, 234 - 227, 180, 71);
    // Hidden in its own right: Qt does not show an explicitly hidden child together with its
    // parent, so the box and its text each have to be shown.
    Label17->hide();

    GroupBox2 = named(new QGroupBox(QStringLiteral("支払日・支払口座変更"), page), "GroupBox2");
    Common::setFontSize(GroupBox2, 11);
    GroupBox2->setToolTip(QStringLiteral("チェックの付いている取引について、支払日及び支払口座を変更します。"));
    place(GroupBox2, 260, 328, 305, 96, Edge::Bottom);
    PMHenkouSisan = named(new Kit::PopupMenu(page), "PMHenkouSisan");
    PMHenkouSisan->AddRow(QStringLiteral("全て"));
    PMHenkouSisan->setListIndex(0);
    place(PMHenkouSisan, 326, 387, 118, 20, Edge::Bottom);
    PBSiharaibiHenkou = named(new QPushButton(QStringLiteral("変更"), page), "PBSiharaibiHenkou");
    PBSiharaibiHenkou->setAutoDefault(false);
    place(PBSiharaibiHenkou, 467, 388, 80, 20, Edge::Bottom);
    Label14 = label(page, "Label14", QStringLiteral("日"), 11);
    place(Label14, 499, 356, 17, 20, Edge::Bottom);
    Label13 = label(page, "Label13", QStringLiteral("月"), 11);
    place(Label13, 446, 356, 17, 20, Edge::Bottom);
    // Indexed as dateEF_: year, month, day. Each unit label stands just right of its field: the
    // year ends at 326 + 60 = 386 with 年 at 392, the month at 441 with 月 at 446, the day at 494
    // with 日 at 499.
    const int fieldLeft[3] = {326, 411, 464};
    const int fieldWidth[3] = {60, 30, 30};
    // Created day first, year last, each with its index.
    for (int i = 2; i >= 0; --i) {
        dateEF_[i] = new QLineEdit(page);
        dateEF_[i]->setObjectName(QStringLiteral("dateEF%1").arg(i));
        dateEF_[i]->setProperty("index", i);
        Common::setFontSize(dateEF_[i], 11);
        place(dateEF_[i], fieldLeft[i], 354, fieldWidth[i], 22, Edge::Bottom);
        // 年 is made between the month and the year field, which keeps the creation order in which
        // the header lists the controls.
        if (i == 1) {
            Label12 = label(page, "Label12", QStringLiteral("年"), 11);
            place(Label12, 392, 356, 17, 20, Edge::Bottom);
        }
    }
    Label9 = label(page, "Label9", QStringLiteral("支払日："), 11);
    Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label9, 268, 356, 53, 20, Edge::Bottom);
    Label10 = label(page, "Label10", QStringLiteral("支払口座："), 11);
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label10, 268, 387, 53, 20, Edge::Bottom);

    GroupBox3 = named(new QGroupBox(QStringLiteral("処理実行"), page), "GroupBox3");
    Common::setFontSize(GroupBox3, 11);
    GroupBox3->setToolTip(QStringLiteral("チェックの付いている取引について、支払処理または削除処理を行います。"));
    place(GroupBox3, 580, 328, 160, 96, Edge::Bottom);
    PBJikkou = named(new QPushButton(QStringLiteral("支払"), page), "PBJikkou");
    PBJikkou->setAutoDefault(false);
    PBJikkou->setToolTip(QStringLiteral("チェックの付いている取引について、支払処理を実行します。"));
    place(PBJikkou, 619, 355, 85, 20, Edge::Bottom);
    PBSakujo = named(new QPushButton(QStringLiteral("削除"), page), "PBSakujo");
    PBSakujo->setAutoDefault(false);
    PBSakujo->setToolTip(QStringLiteral("チェックの付いている支払未済データについて、支払処理を実行せずに削除します。"
                                        "家計簿上の利用データ（買い物データ）は削除されません。"));
    place(PBSakujo, 619, 387, 85, 20, Edge::Bottom);
    CBCheckAll = named(new QCheckBox(QStringLiteral("全てチェック"), page), "CBCheckAll");
    // The third state lets the box show that only some rows are ticked. In Qt a click on such a
    // box also steps through that state; the filter installed below passes the press to
    // CBCheckAll_MouseDown before the box handles it.
    CBCheckAll->setTristate(true);
    CBCheckAll->setEnabled(false);
    Common::setFontName(CBCheckAll, QStringLiteral("Hiragino Sans W3"));
    Common::setFontSize(CBCheckAll, 9);
    CBCheckAll->installEventFilter(this);
    place(CBCheckAll, 263, 113, 91, 18, Edge::Top);
    Label4 = label(page, "Label4", QStringLiteral("【支払日／口座選択】"), 11);
    place(Label4, 20, 12, 121, 20, Edge::Top);
    Label8 = label(page, "Label8", QStringLiteral("【明細】"), 11);
    place(Label8, 250, 12, 118, 20, Edge::Top);

    // The data-holding controls: never shown.
    const auto hidden = [this](Kit::PopupMenu *p, const char *name, bool all) {
        // With all set, row 0 is 全て and is chosen from the start, so real entries begin at row 1;
        // the two date menus start empty. The parent is the window, not the page, and nothing is
        // anchored, so these stay out of the layout.
        named(p, name);
        if (all) {
            p->AddRow(QStringLiteral("全て"));
            p->setListIndex(0);
        }
        p->hide();
        return p;
    };
    PMKakusiSisan = hidden(new Kit::PopupMenu(this), "PMKakusiSisan", true);
    PMKakusiHusai = hidden(new Kit::PopupMenu(this), "PMKakusiHusai", true);
    PMKakusiHiduke = hidden(new Kit::PopupMenu(this), "PMKakusiHiduke", false);
    PMKakusiHenkouSisan = hidden(new Kit::PopupMenu(this), "PMKakusiHenkouSisan", true);
    PMHusai = hidden(new Kit::PopupMenu(this), "PMHusai", true);
    PMHiduke = hidden(new Kit::PopupMenu(this), "PMHiduke", false);
    PMSisan = hidden(new Kit::PopupMenu(this), "PMSisan", true);
    LBMisaiItiran = named(new Kit::ListBox(this), "LBMisaiItiran");
    LBMisaiItiran->setColumnCount(1);
    LBMisaiItiran->hide();

    // Keyboard order of the visible page.
    setTabOrder(LBMisaiSummary, CBCheckAll);
    // Each call starts from the widget the previous one ended with. Qt builds the chain step by
    // step, so a new control has to be linked in at its place, changing both neighbouring calls.
    setTabOrder(CBCheckAll, LBMisaiMeisai);
    setTabOrder(LBMisaiMeisai, dateEF_[0]);
    setTabOrder(dateEF_[0], dateEF_[1]);
    setTabOrder(dateEF_[1], dateEF_[2]);
    setTabOrder(dateEF_[2], PMHenkouSisan);
    setTabOrder(PMHenkouSisan, PBSiharaibiHenkou);
    setTabOrder(PBSiharaibiHenkou, PBJikkou);
    setTabOrder(PBJikkou, PBSakujo);
}

// Only the height changes: controls anchored top and bottom grow with it,
// those anchored to the bottom alone move with it.
void SiharaiMisaiWindow::applyAnchors()
{
    // Zero at the design height, negative below it. On a page 556 high it is 100: LBMisaiSummary
    // grows from 199 to 299 and LBMisaiSyukeiHusai moves from 258 to 358, so the gap of 12 between
    // them stays.
    const int dh = PPanelMisai->widget(0)->height() - kDesignHeight;
    // Each pass starts from the design rectangle, not the present geometry, so repeated resizes do
    // not add up and a height once cut to 0 comes back.
    for (const Anchored &a : anchored_) {
        QRect r = a.design;
        // The height stops at 0: on a page 200 high the difference is -256, which would take the
        // 199 of LBMisaiSummary to -57.
        if (a.edge == Edge::TopBottom)
            r.setHeight(std::max(0, r.height() + dh));
        else if (a.edge == Edge::Bottom)
            r.moveTop(r.top() + dh);
        a.w->setGeometry(r);
    }
}

// Safe to repeat, as it only sets fonts, colours and row heights and leaves rows, choices and
// geometry alone; the grey frame colours from buildControls last until the first call.
void SiharaiMisaiWindow::SetMainFont()
{
    using namespace AppearanceModule;
    SetSyokiColor(false);
    // Fill comes first, border second. GroupBox6 and the Rectangle1 standing on it take the same
    // two colours the other way round, so the heading box stands out from its panel.
    setRoundedColors(GroupBox6, BackColorMidoriSub, BackColorMidori, 8);
    setRoundedColors(Rectangle1, BackColorMidori, BackColorMidoriSub, 0);
    setRoundedColors(GroupBox5, MainBackSubColor, MainBackColor, 8);
    for (QWidget *w : {static_cast<QWidget *>(PBJikkou), static_cast<QWidget *>(PBSakujo),
                       static_cast<QWidget *>(PBSiharaibiHenkou)})
        Common::setFontName(w, MainFont);
    Common::setFontName(LBMisaiItiran, MainFont);
    // The cast drops any fraction, so a main size of 13.5 gives 11 here.
    Common::setFontSize(LBMisaiItiran, int(MainSize - 2));
    Common::setBackColor(this, MainBackColor);
    for (Kit::PopupMenu *p : {PMHiduke, PMHusai, PMSisan})
        Common::setFontName(p, MainFont);
    for (Kit::PopupMenu *p : {PMHiduke, PMHusai, PMSisan})
        Common::setFontSize(p, int(MainSize - 2));
    // The casts give the braced list one element type, which the loop needs: Label5 is a
    // Kit::LabelButton, the others are QLabel.
    for (QWidget *l :
         {static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label5), static_cast<QWidget *>(Label6),
          static_cast<QWidget *>(Label8), static_cast<QWidget *>(Label12), static_cast<QWidget *>(Label13),
          static_cast<QWidget *>(Label14), static_cast<QWidget *>(Label16), static_cast<QWidget *>(Label17),
          static_cast<QWidget *>(Label9), static_cast<QWidget *>(Label10)})
        Common::setFontName(l, MainFont);
    Common::setFontName(PMHenkouSisan, MainFont);
    for (QLineEdit *f : dateEF_)
        Common::setFontName(f, MainFont);
    Common::setFontName(LBMisaiSyukeiSisan, MainFont);
    Common::setFontName(LBMisaiSyukeiHusai, MainFont);
    Common::setFontName(CBCheckAll, MainFont);
    Common::setFontName(GroupBox2, MainFont);
    Common::setFontName(GroupBox3, MainFont);
    Common::setFontSize(GroupBox2, int(MainSize - 2));
    Common::setFontSize(GroupBox3, int(MainSize - 2));
    Common::setFontName(LBMisaiSummary, MainFont);
    Common::setFontName(LBMisaiMeisai, MainFont);
    // LBMeisaiMidasi is left out on purpose of its fixed place: its rows have to stay 18 high for
    // three of them to fit.
    for (Kit::ListBox *lb : {LBMisaiSummary, LBMisaiMeisai, LBMisaiSyukeiSisan, LBMisaiSyukeiHusai})
        lb->setDefaultRowHeight(int(GetDefaultRowHeight(-1)));
    Common::setFontName(LBMeisaiMidasi, MainFont);
    Common::setTextColor(Label6, Common::dialogTextColor());
    Label5->setTextColor(Common::dialogTextColor());
}

// Looks at events before their widget does and takes none away: the handlers' results are not used
// and the event goes on to the base class. A new branch has to keep to the else-if chain, in which
// one event runs one branch at most.
bool SiharaiMisaiWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == PPanelMisai->widget(0) && e->type() == QEvent::Resize)
        applyAnchors();
    else if (o == CBCheckAll && e->type() == QEvent::MouseButtonPress)
        CBCheckAll_MouseDown();
    else if (e->type() == QEvent::FocusIn) {
        // A field is recognised by its pointer, and the handler gets its index: 0 year, 1 month, 2
        // day.
        for (int i = 0; i < 3; ++i)
            if (o == dateEF_[i])
                dateEF_Event(i);
    } else if (e->type() == QEvent::KeyPress) {
        // Runs before the field has taken the key, so its text is still the one from before the
        // press.
        for (int i = 0; i < 3; ++i)
            if (o == dateEF_[i])
                dateEF_Event(i);
    }
    return QMainWindow::eventFilter(o, e);
}

// The anchors are not applied here but on the page's own resize in eventFilter, since applyAnchors
// reads the page's height, which the window's layout sets.
void SiharaiMisaiWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
}
