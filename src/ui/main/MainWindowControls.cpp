// The main window's frame and the controls it is created with: kind, name,
// place, size, initial text and look. The pane layout, the fonts and the
// page fill them and move them at run time.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/ElidingLabelButton.h"
#include "ui/main/MainPictures.h"
#include "ui/main/MainWindowEntryLink.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RectangleControl.h"

namespace {

const QString kSans = QStringLiteral("Hiragino Sans W3");
const QString kKakuGoPro = QStringLiteral("ヒラギノ角ゴ Pro W3");
const QString kKakuGo = QStringLiteral("ヒラギノ角ゴ");

// Takes a packed 0xRRGGBB value: 0x4C4C4C shifts and masks to (76, 76, 76). Bits above the low 24
// are dropped, so an alpha put there is lost and the colour is opaque.
QColor rgb(unsigned v)
{
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// The call sites fill this by position in braces, so the order of the fields is part of the
// contract. align holds the horizontal part only; makeLabel adds the top alignment itself.
struct LabelLook {
    QString font;
    int size;
    bool bold;
    unsigned color;
    Qt::Alignment align;
};

// L needs QLabel's setters and a constructor taking a text and a parent, which is why plain labels
// and label-buttons can share this one builder. The parent owns the result, so callers keep the
// pointer but never delete it.
template <class L>
L *makeLabel(QWidget *parent, const char *name, QRect geo, const QString &text, const LabelLook &look)
{
    auto *l = new L(QString(), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geo);
    l->setText(text);
    // Without this QLabel guesses the format, and a text that looks like markup would be rendered
    // as rich text instead of shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(false);
    l->setAlignment(look.align | Qt::AlignTop);
    Common::setFontName(l, look.font);
    Common::setFontSize(l, look.size);
    // Bold is set on a copy of the font read after the name and size calls, so that setFont
    // changes the weight alone. A copy taken before them would carry the older font back.
    QFont f = l->font();
    f.setBold(look.bold);
    l->setFont(f);
    Common::setTextColor(l, rgb(look.color));
    return l;
}

template <class B = Kit::LabelButton>
B *makeLabelButton(QWidget *parent, const char *name, QRect geo, const QString &text, const LabelLook &look)
{
    B *b = makeLabel<B>(parent, name, geo, text, look);
    // The colour is handed over twice: makeLabel sets it the way that works for any label, and
    // this gives it to the button class through its own setter, which a plain QLabel lacks.
    b->setTextColor(rgb(look.color));
    return b;
}

// vScroll false means no vertical bar even when rows overflow, not merely a bar that hides when
// unneeded. There is no horizontal bar in either case, so the columns have to fit the width of the
// list.
Kit::ListBox *makeList(QWidget *parent, const char *name, QRect geo, bool visible, int columns, bool vScroll,
                       bool resizable, int size)
{
    auto *lb = new Kit::ListBox(parent);
    lb->setObjectName(QString::fromLatin1(name));
    lb->setGeometry(geo);
    lb->setColumnCount(columns);
    lb->setHasHeading(true);
    lb->setSelectionType(Kit::ListBox::SelectionType::Multiple);
    lb->setVerticalScrollBarPolicy(vScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    lb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb->setColumnsResizable(resizable);
    // A header press never sorts by itself: the day page sorts its own way.
    lb->setHeaderSorts(false);
    Common::setFontName(lb, kSans);
    Common::setFontSize(lb, size);
    // Said explicitly for both values: a child hidden this way stays hidden when its window is
    // shown, whereas one left alone would appear along with it.
    lb->setVisible(visible);
    return lb;
}

// The button, its icon size and the picture that MainPicture draws are all 18 x 18, so the picture
// is not scaled. The icon is fetched once, in the colours in force at this call; a later change of
// look needs another setIcon. An unknown picture name leaves a button without an icon.
QToolButton *makeGraphButton(QWidget *parent, const char *name, int left, int top, const QString &picture)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, top, 18, 18);
    b->setAutoRaise(true);
    // A click must not take the keyboard focus away from the list or the diary the user is working
    // in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCheckable(false);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(18, 18));
    b->setIcon(MainPicture(picture));
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    return b;
}

QPushButton *makeTestButton(QWidget *parent, const char *name, int left, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With top -60 and height 20 the button ends at -40, above the content area, so it would stay
    // out of sight even if it were made visible.
    b->setGeometry(left, -60, 80, 20);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setVisible(false);
    b->setEnabled(false);
    return b;
}

} // namespace

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("MainWindow"));
    // The window deletes itself once its close is accepted, so it must be created with new, as
    // instance() does, and nobody else may delete it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // A document window with minimise and zoom but no close button: only the
    // program closes it, at logout.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    setWindowTitle(QStringLiteral("Main"));
    // Reachable from the start, also by what its opening calls.
    slot() = this;
    EntryWindows::setMainLink(std::make_unique<MainWindowEntryLink>());

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("MainContent"));
    content_->setMinimumSize(450, 450);
    content_->setMaximumSize(32000, 32000);
    content_->resize(450, 468);
    setCentralWidget(content_);
    // The width the places in createControls are written for. applyAnchors measures every change
    // from this value, so it has to match them: a first width of 600 gives a change of 150 and
    // moves CenterBtn from 392 to 542.
    anchorWidth_ = 450;
    // The control pointers have no initial value in the class, except for the OpenButtons array,
    // so this comes before the menus, the event filter and the handlers that may use them.
    createControls();
    Kit::menus().createMenuBar(this);
    AddMenuHandlers();
    content_->installEventFilter(this);
    attachShellHandlers();
    attachDayPageHandlers();
    attachNavHandlers();
    move(0, 0);
    resize(450, 468);
    // The opening runs inside the constructor, after all the wiring, so instance() returns a
    // window that has already been through it.
    Event_Open();
    RefreshOpenerControls();
}

// The slot can hold this window, nothing when detach ran earlier, or a newer window. In the first
// two cases the entry link is removed; in the third both the slot and the link are left to the
// newer window.
MainWindow::~MainWindow()
{
    // A window closed by a book switch is deleted after the next book's main
    // window has installed its own link: that link stays.
    const bool linked = slot() == this || slot() == nullptr;
    detach();
    if (linked)
        EntryWindows::setMainLink(nullptr);
}

// Returns a reference to the pointer itself, so that the constructor and detach can assign through
// it. It starts as null.
MainWindow *&MainWindow::slot()
{
    static MainWindow *w = nullptr;
    return w;
}

// The result of new is not needed because the constructor puts itself in the slot first. A call to
// instance() made during the opening therefore gets the window being built, not a second one.
MainWindow &MainWindow::instance()
{
    if (!slot())
        new MainWindow();
    return *slot();
}

MainWindow *MainWindow::current()
{
    return slot();
}

// Clears the slot only when it holds this window, so a repeated call does nothing and an old
// window cannot unregister its successor.
void MainWindow::detach()
{
    if (slot() == this)
        slot() = nullptr;
}

// No distance is stored, only the kind of anchor, and duplicates are not checked: a control
// registered twice would be moved or stretched twice for each change of width.
void MainWindow::anchor(QWidget *w, Anchor a)
{
    anchored_.emplace_back(w, a);
}

// The framework's anchors: a change of width moves right-anchored controls
// by the change and stretches controls anchored on both sides. Controls the
// layout moves keep the distance it gave them until it moves them again.
void MainWindow::applyAnchors()
{
    const int dw = content_->width() - anchorWidth_;
    // Updated even when nothing moves; otherwise the next call would apply the same difference
    // again.
    anchorWidth_ = content_->width();
    if (dw == 0)
        return;
    // From 450 to 500 the change is 50: CenterBtn goes from 392 to 442 and keeps its gap of 42 to
    // the right edge, while a list 410 wide becomes 460. The floor of 0 keeps a strong shrink from
    // asking for a negative width.
    for (auto &[w, a] : anchored_) {
        if (a == Anchor::Right)
            w->move(w->x() + dw, w->y());
        else
            w->resize(std::max(0, w->width() + dw), w->height());
    }
}

// All controls are children of content_, which owns them. The order of creation is also the
// stacking order: where two overlap, the later one lies on top.
void MainWindow::createControls()
{
    QWidget *c = content_;
    const LabelLook button12{kSans, 12, false, 0x4C4C4C, Qt::AlignHCenter};
    const LabelLook button12Bold{kSans, 12, true, 0x4C4C4C, Qt::AlignHCenter};
    const LabelLook heading{kSans, 12, false, 0x000000, Qt::AlignLeft};

    DateFieldNen = makeLabelButton(c, "DateFieldNen", QRect(146, 12, 59, 32), QStringLiteral("（2020年）"),
                                   {kSans, 10, false, 0x333333, Qt::AlignLeft});

    BrauzListBox = makeList(c, "BrauzListBox", QRect(407, 106, 410, 278), false, 15, true, true, 10);
    anchor(BrauzListBox, Anchor::LeftRight);
    ZanListBox = makeList(c, "ZanListBox", QRect(20, 353, 197, 57), false, 4, false, false, 11);

    NikkiField = new QPlainTextEdit(c);
    NikkiField->setObjectName(QStringLiteral("NikkiField"));
    NikkiField->setGeometry(20, 412, 411, 34);
    NikkiField->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    NikkiField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NikkiField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of typing a tab into the diary, which the keyboard
    // order set at the end relies on.
    NikkiField->setTabChangesFocus(true);
    Common::setFontName(NikkiField, kSans);
    Common::setFontSize(NikkiField, 12);
    Common::setTextColor(NikkiField, rgb(0x000000));
    Common::setBackColor(NikkiField, rgb(0xFFFFFF));

    CenterBtn = makeLabelButton(c, "CenterBtn", QRect(392, 17, 16, 24), QStringLiteral("●"), button12);
    RightArrowBtn = makeLabelButton(c, "RightArrowBtn", QRect(415, 17, 16, 24), QStringLiteral("→"), button12);
    LeftArrowBtn = makeLabelButton(c, "LeftArrowBtn", QRect(369, 17, 16, 24), QStringLiteral("←"), button12);
    OpenButtons[0] = makeLabelButton(c, "OpenButton", QRect(294, 17, 16, 24), QStringLiteral("■"),
                                     {kSans, 12, true, 0x2B2B2B, Qt::AlignHCenter});
    // The three shortcut buttons share one object name, so this property, equal to the place in
    // OpenButtons, is what tells them apart. Their lefts of 294, 271 and 248 make element 0 the
    // rightmost.
    OpenButtons[0]->setProperty("Index", 0);
    DeleteButton = makeLabelButton(c, "DeleteButton", QRect(324, 17, 16, 24), QStringLiteral("×"), button12Bold);
    OpenInputButton = makeLabelButton(c, "OpenInputButton", QRect(344, 17, 16, 24), QStringLiteral("▲"), button12);
    for (QWidget *w : {static_cast<QWidget *>(CenterBtn), static_cast<QWidget *>(RightArrowBtn),
                       static_cast<QWidget *>(LeftArrowBtn), static_cast<QWidget *>(OpenButtons[0]),
                       static_cast<QWidget *>(DeleteButton), static_cast<QWidget *>(OpenInputButton)})
        anchor(w, Anchor::Right);

    DateFieldTuki = makeLabelButton(c, "DateFieldTuki", QRect(18, 8, 30, 32), QStringLiteral("12"),
                                    {kSans, 20, false, 0x333333, Qt::AlignHCenter});
    DateFieldNiti = makeLabelButton(c, "DateFieldNiti", QRect(65, 8, 30, 32), QStringLiteral("30"),
                                    {kSans, 20, false, 0x333333, Qt::AlignHCenter});
    DateFieldYoubi = makeLabelButton(c, "DateFieldYoubi", QRect(105, 11, 36, 32), QStringLiteral("金曜日"),
                                     {kKakuGo, 10, false, 0x333333, Qt::AlignRight});
    lblNiti = makeLabelButton(c, "lblNiti", QRect(93, 11, 16, 32), QStringLiteral("日"),
                              {kKakuGo, 10, false, 0x4C4C4C, Qt::AlignHCenter});
    lblGatu = makeLabelButton(c, "lblGatu", QRect(48, 11, 16, 32), QStringLiteral("月"),
                              {kKakuGo, 10, false, 0x333333, Qt::AlignHCenter});
    // Stretched on both sides and aligned right, so the help text keeps ending 15 from the right
    // edge (20 + 415 = 435 of 450) at any width.
    HelpStaticText = makeLabel<QLabel>(c, "HelpStaticText", QRect(20, 0, 415, 14), QString(),
                                       {kKakuGoPro, 10, false, 0x333333, Qt::AlignRight});
    anchor(HelpStaticText, Anchor::LeftRight);

    // Single shot: one start gives at most one firing, and starting it again while it runs begins
    // the 300 ms anew. Neither timer is started here.
    clickTimer = new QTimer(this);
    clickTimer->setObjectName(QStringLiteral("clickTimer"));
    clickTimer->setSingleShot(true);
    clickTimer->setInterval(300);
    migiClickTimer = new QTimer(this);
    migiClickTimer->setObjectName(QStringLiteral("migiClickTimer"));
    migiClickTimer->setSingleShot(true);
    migiClickTimer->setInterval(50);

    DivLine = new RectangleControl(c);
    DivLine->setObjectName(QStringLiteral("DivLine"));
    DivLine->setGeometry(20, 360, 30, 10);
    DivLine->setToolTip(QStringLiteral("つまんで上下に動かしてみてください。"));

    OpenButtons[1] = makeLabelButton(c, "OpenButton", QRect(271, 17, 16, 24), QStringLiteral("⇄"), button12Bold);
    OpenButtons[1]->setProperty("Index", 1);
    OpenButtons[2] = makeLabelButton(c, "OpenButton", QRect(248, 17, 16, 24), QStringLiteral("⇄"), button12Bold);
    OpenButtons[2]->setProperty("Index", 2);
    anchor(OpenButtons[1], Anchor::Right);
    anchor(OpenButtons[2], Anchor::Right);

    IdouListBox = makeList(c, "IdouListBox", QRect(248, 353, 187, 57), true, 4, true, false, 11);
    LblSyusi = makeLabel<QLabel>(c, "LblSyusi", QRect(20, 40, 96, 18), QStringLiteral("収入・支出"), heading);
    DeleteYobaraiButton =
        makeLabelButton(c, "DeleteYobaraiButton", QRect(332, 37, 16, 24), QStringLiteral("×"), button12Bold);
    OpenYobaraiButton = makeLabelButton(c, "OpenYobaraiButton", QRect(352, 37, 16, 24), QStringLiteral("▲"), button12);
    anchor(DeleteYobaraiButton, Anchor::Right);
    anchor(OpenYobaraiButton, Anchor::Right);
    LblOpenCalendar = makeLabelButton(c, "LblOpenCalendar", QRect(0, 14, 20, 20), QString(),
                                      {kSans, 11, false, 0x000000, Qt::AlignLeft});

    // Visible column n shows hidden column n + 4 of BrauzListBox, so columns 2 and 3, kept whole
    // below, are the income and expense texts 6 and 7.
    BrauzHyojiListBox = makeList(c, "BrauzHyojiListBox", QRect(20, 63, 410, 278), true, 5, true, true, 10);
    // Income and expense show whole; the texts beside them give up the room.
    BrauzHyojiListBox->setColumnKeptWhole(2, true);
    BrauzHyojiListBox->setColumnKeptWhole(3, true);
    anchor(BrauzHyojiListBox, Anchor::LeftRight);
    // The balance heading carries the date and shares its row with the graph
    // buttons: where the column is too narrow it ends in "…".
    LblZandaka = makeLabelButton<ElidingLabelButton>(c, "LblZandaka", QRect(12, 258, 193, 18),
                                                     QStringLiteral("口座残高"), heading);
    Lblidou = makeLabel<QLabel>(c, "Lblidou", QRect(12, 281, 96, 18), QStringLiteral("口座入出金"), heading);
    LblNikki = makeLabel<QLabel>(c, "LblNikki", QRect(12, 313, 96, 18), QStringLiteral("日記"), heading);

    PushButton1 = makeTestButton(c, "PushButton1", 32, QStringLiteral("汎用リストテスト"));
    // The three graph buttons start outside the content area (this one ends at -89 + 18 = -71), so
    // they cannot be seen until they are moved into place.
    PBtnEnGraphZandaka = makeGraphButton(c, "PBtnEnGraphZandaka", -89, 477, QStringLiteral("graph10"));
    PBtnZandakaSuiiGraph = makeGraphButton(c, "PBtnZandakaSuiiGraph", -69, 497, QStringLiteral("graph9"));
    PushButton2 = makeTestButton(c, "PushButton2", -60, QStringLiteral("Button"));
    PBtnZandakaRireki = makeGraphButton(c, "PBtnZandakaRireki", -49, 517, QStringLiteral("rireki"));
    anchor(PBtnEnGraphZandaka, Anchor::Right);
    anchor(PBtnZandakaSuiiGraph, Anchor::Right);
    anchor(PBtnZandakaRireki, Anchor::Right);

    // This list starts shown and ZanListBox hidden, but only until CalkZandaka runs, which shows
    // exactly one of the two by App.BoolMainZandakaRadioBtn.
    ZanRBListBox = makeList(c, "ZanRBListBox", QRect(-69, 343, 197, 57), true, 4, false, false, 11);

    // Keyboard order of the controls that take the focus.
    setTabOrder(ZanListBox, IdouListBox);
    // Each call links one pair, so the second control of a call must be the first of the next or
    // the chain breaks. Tab skips hidden controls, so only the balance list on show takes part.
    setTabOrder(IdouListBox, NikkiField);
    setTabOrder(NikkiField, BrauzHyojiListBox);
    setTabOrder(BrauzHyojiListBox, ZanRBListBox);
    // The hidden data list gets its selection from the visible one and must never hold the
    // keyboard focus itself.
    BrauzListBox->setFocusPolicy(Qt::NoFocus);
}
