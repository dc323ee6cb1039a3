// The controls of the preferences window: the toolbar, the page panel with
// its six pages, and the few controls that lie outside every page. Controls
// are placed in window coordinates; those inside a group box are its
// children, moved by the box's own position.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ToggleButton.h"
#include "ui/settings/SettingWindow.h"

namespace {

const QString kFont = QStringLiteral("Hiragino Sans W3");

// Turns window coordinates into the parent's own. For a control in a group box the box's position
// is taken off: a label at 40, 43 in a box at 20, 20 lands at 20, 23 inside it. The box must
// therefore have its geometry before its children are placed, and changing the box's numbers alone
// leaves the children where they were in the window. Under a parent that is not a group box the
// numbers are used as given.
template <class W> W *place(W *w, int left, int top, int width, int height)
{
    QWidget *p = w->parentWidget();
    int dx = 0, dy = 0;
    if (auto *box = qobject_cast<QGroupBox *>(p)) {
        dx = box->x();
        dy = box->y();
    }
    w->setGeometry(left - dx, top - dy, width, height);
    return w;
}

QGroupBox *group(QWidget *page, const QString &title, int left, int top, int width, int height)
{
    return place(new QGroupBox(title, page), left, top, width, height);
}

QLabel *label(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *l = place(new QLabel(text, parent), left, top, width, height);
    // Plain text keeps QLabel from guessing: a text that looks like markup, now or set later, is
    // shown as written.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QCheckBox *check(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    return place(new QCheckBox(text, parent), left, top, width, height);
}

QPushButton *button(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    return place(new QPushButton(text, parent), left, top, width, height);
}

// Rows and the starting row are set while onChange is still empty, so no handler of this window
// runs. A selected of -1 leaves no row chosen.
Kit::PopupMenu *popup(QWidget *parent, const QStringList &rows, int left, int top, int width, int height, int selected)
{
    auto *p = place(new Kit::PopupMenu(parent), left, top, width, height);
    p->AddRows(rows);
    p->setListIndex(selected);
    return p;
}

// The toolbar's pictures, drawn for this program: a simple sign per page,
// its lines in the look's icon colour.
QPixmap toolPicture(int page, const QColor &ink)
{
    // Drawn at 32 × 32 and scaled down by the toolbar, whose icon size is 24 × 24. The coordinates
    // in the cases below are those of the larger square.
    QPixmap pm(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn; what is not
    // painted lets the toolbar show through.
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(ink, 2));
    // A case's number is the page's number in PPSetting. Page 6, and any number without a case,
    // gets the backup picture.
    switch (page) {
    case 1: // set_ippan: a sheet with lines
        g.drawRoundedRect(7, 4, 18, 24, 2, 2);
        for (int y = 10; y <= 22; y += 4)
            g.drawLine(11, y, 21, y);
        break;
    case 2: // set_appear: a palette
        g.setBrush(QColor(240, 220, 170));
        g.drawEllipse(4, 6, 24, 20);
        g.setBrush(Qt::red);
        g.drawEllipse(9, 10, 4, 4);
        g.setBrush(Qt::blue);
        g.drawEllipse(16, 9, 4, 4);
        g.setBrush(Qt::darkGreen);
        g.drawEllipse(20, 15, 4, 4);
        break;
    case 3: // set_hibi: a day page
        g.drawRect(5, 6, 22, 21);
        g.fillRect(5, 6, 22, 6, ink);
        g.drawText(QRect(5, 12, 22, 15), Qt::AlignCenter, QStringLiteral("1"));
        break;
    case 4: // set_syukei2: a table of sums
        g.drawRect(5, 5, 22, 22);
        g.drawLine(5, 12, 27, 12);
        g.drawLine(5, 19, 27, 19);
        g.drawLine(14, 5, 14, 27);
        break;
    case 5: // set_graph: bars
        g.setBrush(QColor(120, 160, 210));
        g.drawRect(6, 16, 5, 11);
        g.drawRect(13, 9, 5, 18);
        g.drawRect(20, 13, 5, 14);
        break;
    default: // set_backup: a box with an arrow
        g.drawRect(6, 14, 20, 13);
        g.drawLine(16, 3, 16, 18);
        g.drawLine(11, 13, 16, 18);
        g.drawLine(21, 13, 16, 18);
        break;
    }
    return pm;
}

// A page's picture, in a pale ink of its own on the pressed-in page.
QIcon toolIcon(int page)
{
    QIcon icon;
    // The icon holds both states, and Qt takes the On picture while the action is checked, so a
    // page switch needs no new icon.
    icon.addPixmap(toolPicture(page, AppearanceModule::IconColorSetting), QIcon::Normal, QIcon::Off);
    icon.addPixmap(toolPicture(page, AppearanceModule::IconColorSettingOn), QIcon::Normal, QIcon::On);
    return icon;
}

// "graph11": the square layout of the breakdown graph, fitted into size.
QPixmap graph11(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    // The figure's 56 × 40 frame with a little room around it, kept in its
    // proportions and centred.
    const QRect figure(18, 26, 64, 48);
    // For a size of 84 × 42 the 64 × 48 figure is scaled to 56 × 42, and the viewport starts at
    // (84 − 56) / 2 = 14 from the left and 0 from the top. setWindow then maps the figure's own
    // coordinates onto that area, so the drawing below does not depend on the size.
    const QSize fitted = figure.size().scaled(size, Qt::KeepAspectRatio);
    g.setViewport(QRect(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted));
    g.setWindow(figure);
    g.setPen(QColor(90, 90, 90));
    // The left block is the full 40 high; the right column is split into 26 and 14, which add up
    // to the same 40. The 4 units from 48 to 52 stay empty between the columns.
    g.fillRect(22, 30, 26, 40, QColor(120, 170, 220));
    g.fillRect(52, 30, 26, 26, QColor(230, 150, 140));
    g.fillRect(52, 56, 26, 14, QColor(160, 200, 140));
    g.drawRect(22, 30, 56, 40);
    return pm;
}

} // namespace

void SettingWindow::createControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    Common::setFontName(this, kFont);
    Common::setFontSize(this, 11);

    // Outside every page: they stand far beyond the window's fixed size.
    GroupBox14 = place(new QGroupBox(QStringLiteral("グラフ"), central), 483, 492, 200, 52);
    CBGraphZeroMimanSita = check(GroupBox14, QStringLiteral("ゼロ未満は棒グラフを下向きに"), 490, 516, 173, 20);
    CBGraphZeroMimanSita->setObjectName(QStringLiteral("CBGraphZeroMimanSita"));
    CBGraphZeroMimanSita->setEnabled(false);
    PMOpenZanSuii =
        popup(central, {QStringLiteral("日次"), QStringLiteral("週次"), QStringLiteral("月次"), QStringLiteral("年次")},
              523, 609, 82, 18, 0);
    PMOpenZanSuii->setObjectName(QStringLiteral("PMOpenZanSuii"));
    PMOpenZanSuii->setVisible(false);
    PMOpenZanSuii->setToolTip(
        QStringLiteral("「vavir」ウインドウで残高推移グラフボタンを押したときに開くグラフの種類を選びます。"));

    PPSetting = new QStackedWidget(central);
    PPSetting->setObjectName(QStringLiteral("PPSetting"));
    PPSetting->setGeometry(0, 0, 380, 390);
    PPSetting->setFocusPolicy(Qt::NoFocus);
    // Seven widgets for six pages: index 0 stays empty, so a page's number is also its index in
    // the stack. A new stack shows the first widget added, so the window begins on the empty page
    // until Event_Open picks one.
    std::array<QWidget *, 7> pages{};
    for (int i = 0; i < 7; ++i) {
        pages[i] = new QWidget(PPSetting);
        PPSetting->addWidget(pages[i]);
    }
    // The pages already have their index from the loop above, so the order of these calls does not
    // change the page numbers. It does decide the order in which the controls are created, which
    // Qt uses as the default Tab order.
    createAppearancePage(pages[2]);
    createBasicPage(pages[1]);
    createSummaryPage(pages[4]);
    createGraphPage(pages[5]);
    createDayPage(pages[3]);
    createBackupPage(pages[6]);

    // A negative top puts the label, like the button after it, above the visible area: a child is
    // clipped to its parent, so neither shows although neither is hidden.
    lblBackUpSettei = label(central, QStringLiteral("自動バックアップ："), 255, -66, 200, 18);
    lblBackUpSettei->setObjectName(QStringLiteral("lblBackUpSettei"));
    PBBackUpSettei = button(central, QStringLiteral("変更"), 255, -90, 80, 18);
    PBBackUpSettei->setObjectName(QStringLiteral("PBBackUpSettei"));
    createFrame();
}

void SettingWindow::createFrame()
{
    SettingWinToolbar1 = new QToolBar(this);
    SettingWinToolbar1->setObjectName(QStringLiteral("SettingWinToolbar1"));
    SettingWinToolbar1->setMovable(false);
    SettingWinToolbar1->setFloatable(false);
    SettingWinToolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SettingWinToolbar1->setIconSize(QSize(24, 24));
    static const char *const captions[] = {"基本", "外観 ", "vavir", "集計", "グラフ", "バックアップ"};
    // Pushing one button releases the others.
    auto *exclusive = new QActionGroup(SettingWinToolbar1);
    // The array counts from 0 while pictures, object names and pages count from 1: ToolItems[0] is
    // ToolItem1, the button of page 1.
    for (int i = 0; i < 6; ++i) {
        QAction *a = SettingWinToolbar1->addAction(toolIcon(i + 1), QString::fromUtf8(captions[i]));
        a->setObjectName(QStringLiteral("ToolItem%1").arg(i + 1));
        a->setCheckable(true);
        // addAction has made the tool button by now, and widgetForAction finds it; before the
        // action is in the toolbar there would be no button to hand over.
        Kit::makeToggle(qobject_cast<QAbstractButton *>(SettingWinToolbar1->widgetForAction(a)));
        // Pressing the checked button again does not release it: the exclusive group keeps one
        // action checked once one has been chosen.
        exclusive->addAction(a);
        ToolItems[i] = a;
    }
    addToolBar(Qt::TopToolBarArea, SettingWinToolbar1);
}

void SettingWindow::setToolIcons()
{
    for (int i = 0; i < 6; ++i)
        ToolItems[i]->setIcon(toolIcon(i + 1));
}

void SettingWindow::createBasicPage(QWidget *page)
{
    GroupBox13 = group(page, QStringLiteral("基本設定"), 20, 20, 340, 80);
    GroupBox13->setObjectName(QStringLiteral("GroupBox13"));
    lblKakeiboMei = label(GroupBox13, QStringLiteral("家計簿名称："), 40, 43, 200, 18);
    lblKakeiboMei->setObjectName(QStringLiteral("lblKakeiboMei"));
    PBNamaeHenkou = button(GroupBox13, QStringLiteral("変更"), 254, 43, 80, 18);
    PBNamaeHenkou->setObjectName(QStringLiteral("PBNamaeHenkou"));
    lblPWSettei = label(GroupBox13, QStringLiteral("パスワード設定："), 40, 68, 200, 18);
    lblPWSettei->setObjectName(QStringLiteral("lblPWSettei"));
    PBPWSettei = button(GroupBox13, QStringLiteral("変更"), 254, 68, 80, 18);
    PBPWSettei->setObjectName(QStringLiteral("PBPWSettei"));

    GroupBox2 = group(page, QStringLiteral("通貨"), 20, 112, 340, 53);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    lblTuka = label(GroupBox2, QStringLiteral("単位："), 40, 136, 72, 16);
    lblTuka->setObjectName(QStringLiteral("lblTuka"));
    // Disabled labels take the palette's Disabled text colour, which SetMainFont sets; as the
    // label takes no input, this affects the look alone.
    lblTuka->setEnabled(false);
    PBTukaHenkou = button(GroupBox2, QStringLiteral("変更"), 119, 135, 60, 18);
    PBTukaHenkou->setObjectName(QStringLiteral("PBTukaHenkou"));
    PBSyousuuHenkou = button(GroupBox2, QStringLiteral("切替"), 280, 135, 60, 18);
    PBSyousuuHenkou->setObjectName(QStringLiteral("PBSyousuuHenkou"));
    PBSyousuuHenkou->setToolTip(QStringLiteral("補助単位（小数）を使用するかどうかを変更します。「有」にすると、"
                                               "小数点以下第二位まで入力可能になります。"));
    lblSyosuu = label(GroupBox2, QStringLiteral("補助単位：有"), 201, 136, 72, 16);
    lblSyosuu->setObjectName(QStringLiteral("lblSyosuu"));
    lblSyosuu->setEnabled(false);

    GroupBox16 = group(page, QStringLiteral("起動時に開くウインドウ"), 20, 177, 340, 90);
    GroupBox16->setObjectName(QStringLiteral("GroupBox16"));
    Common::setFontName(GroupBox16, QStringLiteral("Hiragino"));
    CheckBox1 = check(GroupBox16, QStringLiteral("vavir"), 40, 200, 85, 20);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox1->setEnabled(false);
    CBOpenMemo = check(GroupBox16, QStringLiteral("メモ"), 40, 227, 65, 20);
    CBOpenMemo->setObjectName(QStringLiteral("CBOpenMemo"));
    // The row number is what App.KidoujiOpenDate holds, as the constructor sets the row straight
    // from it: 0 the same day, 1 the day before, 2 the date of the last exit. Putting the rows in
    // another order would change the meaning of stored settings.
    PMOpenDate = popup(GroupBox16, {QStringLiteral("当日"), QStringLiteral("前日"), QStringLiteral("前回終了時")}, 137,
                       200, 101, 18, 0);
    PMOpenDate->setObjectName(QStringLiteral("PMOpenDate"));
}

void SettingWindow::createAppearancePage(QWidget *page)
{
    GBoxColor = group(page, QStringLiteral("色設定（ライトモードのみ）"), 20, 20, 340, 52);
    GBoxColor->setObjectName(QStringLiteral("GBoxColor"));
    mojiT = label(GBoxColor, QStringLiteral("■日付"), 254, 43, 48, 18);
    mojiT->setObjectName(QStringLiteral("mojiT"));
    mojiT->setToolTip(QStringLiteral("「日付」や「ボタン」等の色を設定します。クリックでカラーパレットが開きます。"));
    haikeiST = label(GBoxColor, QStringLiteral("■背景"), 299, 43, 48, 18);
    haikeiST->setObjectName(QStringLiteral("haikeiST"));
    haikeiST->setToolTip(QStringLiteral("背景の色を設定します。クリックでカラーパレットが開きます。"));
    ZanStaticText = label(GBoxColor, QStringLiteral("■残高"), 208, 43, 48, 18);
    ZanStaticText->setObjectName(QStringLiteral("ZanStaticText"));
    ZanStaticText->setToolTip(
        QStringLiteral("「残高」に関する文字の色を設定します。クリックでカラーパレットが開きます。"));
    deStaticText = label(GBoxColor, QStringLiteral("■支出"), 162, 43, 48, 18);
    deStaticText->setObjectName(QStringLiteral("deStaticText"));
    deStaticText->setToolTip(
        QStringLiteral("「支出」に関する文字の色を設定します。クリックでカラーパレットが開きます。"));
    iriStaticText = label(GBoxColor, QStringLiteral("■収入"), 116, 43, 48, 18);
    iriStaticText->setObjectName(QStringLiteral("iriStaticText"));
    iriStaticText->setToolTip(
        QStringLiteral("「収入」に関する文字の色を設定します。クリックでカラーパレットが開きます。"));
    // A QLabel has no click signal, so the window watches the marks itself; eventFilter compares
    // the pointers and turns a press into ColorMark_MouseDown. A mark left out of this list would
    // not react.
    for (QLabel *l : {iriStaticText, deStaticText, ZanStaticText, mojiT, haikeiST})
        l->installEventFilter(this);
    CBColor = check(GBoxColor, QStringLiteral("設定する"), 30, 41, 76, 20);
    CBColor->setObjectName(QStringLiteral("CBColor"));

    GroupBox12 = group(page, QStringLiteral("フォント"), 20, 84, 340, 58);
    GroupBox12->setObjectName(QStringLiteral("GroupBox12"));
    CmbBxSelSize =
        popup(GroupBox12, {QStringLiteral("小"), QStringLiteral("中"), QStringLiteral("大")}, 209, 109, 42, 18, 0);
    CmbBxSelSize->setObjectName(QStringLiteral("CmbBxSelSize"));
    PMSelFont = place(new Kit::PopupMenu(GroupBox12), 40, 109, 157, 18);
    PMSelFont->setObjectName(QStringLiteral("PMSelFont"));
    // The filter sees a press before the popup handles it, so PMSelFont_MouseDown runs ahead of
    // the popup's own reaction.
    PMSelFont->installEventFilter(this);
}

void SettingWindow::createDayPage(QWidget *page)
{
    // Six full-width blanks hold a gap open in the title of GroupBox8, where helpCheckBox is laid
    // over it; the same string starts off the brackets of lblKakko.
    const QString blanks6 = QString(6, QChar(0x3000));
    GroupBox8 = group(page, QStringLiteral("ボタン") + blanks6 + QStringLiteral("."), 20, 288, 340, 84);
    GroupBox8->setObjectName(QStringLiteral("GroupBox8"));
    // Index 0 is the rightmost column and 2 the leftmost: 252, 148, 44. A field and its popup
    // share an index, and connectHandlers passes that index to their handlers.
    static const int lefts[3] = {252, 148, 44};
    for (int i : {1, 2})
        openBtnPopupMenu[i] = place(new Kit::PopupMenu(GroupBox8), lefts[i], 337, 96, 18);
    // Creation order gives the default Tab order, so the fields follow each other as 1, 0, 2 and
    // not by index.
    for (int i : {1, 0, 2}) {
        auto *f = place(new QLineEdit(GroupBox8), lefts[i], 312, 20, 20);
        Common::setFontSize(f, 12);
        f->installEventFilter(this);
        openBtnTextField[i] = f;
        // The three fields share one object name, so a search by name cannot tell them apart; the
        // code goes by the array index.
        f->setObjectName(QStringLiteral("openBtnTextField"));
    }
    // It stands on the group's title line, so it is the page's child.
    helpCheckBox = check(page, QStringLiteral("説明表示"), 70, 284, 65, 18);
    helpCheckBox->setObjectName(QStringLiteral("helpCheckBox"));
    helpCheckBox->setToolTip(QStringLiteral("■▲●等のボタンにマウスカーソルが当たった時に、画面上部にヘルプを表示"
                                            "するかどうかの設定です。"));
    // The last popup has to exist before the loop below, which goes through the whole array
    // without testing for null.
    openBtnPopupMenu[0] = place(new Kit::PopupMenu(GroupBox8), lefts[0], 337, 96, 18);
    for (Kit::PopupMenu *p : openBtnPopupMenu) {
        p->setObjectName(QStringLiteral("openBtnPopupMenu"));
        // The function rows, in their fixed order (codes in OpenBtnCode).
        static const char *const rows[] = {"週間集計", "月間集計", "年間集計",   nullptr,        "費目ごと明細",
                                           "月間一覧", "日記一覧", nullptr,      "いつもの記帳", "支払未済管理",
                                           "メモ",     nullptr,    "家計簿検索", "日記検索",     "カレンダー"};
        // A null entry becomes a separator, and separators take a row number too: rows 0 to 2 are
        // the three sums, 3 is a separator and 費目ごと明細 is row 4. OpenBtnCode and OpenBtnRow work
        // with these numbers, so a row added or moved here has to be matched there.
        for (const char *r : rows) {
            if (r)
                p->AddRow(QString::fromUtf8(r));
            else
                p->AddSeparator();
        }
    }

    GroupBox18 = group(page, QStringLiteral("表示"), 20, 20, 340, 144);
    GroupBox18->setObjectName(QStringLiteral("GroupBox18"));
    Common::setFontName(GroupBox18, QStringLiteral("Hiragino"));
    CBGenzaidakaHyoji = check(GroupBox18, QStringLiteral("常に今日現在の口座残高を表示"), 40, 111, 185, 20);
    CBGenzaidakaHyoji->setObjectName(QStringLiteral("CBGenzaidakaHyoji"));
    PMKanso = popup(GroupBox18, {QStringLiteral("標準"), QStringLiteral("簡素"), QStringLiteral("より簡素")}, 98, 46,
                    86, 18, 0);
    PMKanso->setObjectName(QStringLiteral("PMKanso"));
    Label3 = label(GroupBox18, QStringLiteral("見出し等："), 40, 45, 57, 20);
    Label3->setObjectName(QStringLiteral("Label3"));
    // The two arrows act as one control. The plain widget takes the focus and the buttons refuse
    // it, so keys go to the widget, whose releases eventFilter passes to UpDwnArwHiduke_KeyUp,
    // while clicks come from the buttons.
    UpDwnArwHiduke = place(new QWidget(GroupBox18), 328, 45, 16, 23);
    UpDwnArwHiduke->setObjectName(QStringLiteral("UpDwnArwHiduke"));
    UpDwnArwHiduke->setFocusPolicy(Qt::StrongFocus);
    UpDwnArwHiduke->installEventFilter(this);
    UpDwnArwHidukeUp = new QToolButton(UpDwnArwHiduke);
    UpDwnArwHidukeUp->setObjectName(QStringLiteral("UpDwnArwHidukeUp"));
    UpDwnArwHidukeUp->setArrowType(Qt::UpArrow);
    UpDwnArwHidukeUp->setGeometry(0, 0, 16, 11);
    UpDwnArwHidukeUp->setFocusPolicy(Qt::NoFocus);
    UpDwnArwHidukeDown = new QToolButton(UpDwnArwHiduke);
    UpDwnArwHidukeDown->setObjectName(QStringLiteral("UpDwnArwHidukeDown"));
    UpDwnArwHidukeDown->setArrowType(Qt::DownArrow);
    UpDwnArwHidukeDown->setGeometry(0, 12, 16, 11);
    UpDwnArwHidukeDown->setFocusPolicy(Qt::NoFocus);
    lblHidukeIti = label(GroupBox18, QStringLiteral("月日調整："), 216, 47, 108, 20);
    lblHidukeIti->setObjectName(QStringLiteral("lblHidukeIti"));
    lblHidukeIti->setEnabled(false);
    lblHidukeIti->installEventFilter(this);
    CBZanHidari = check(GroupBox18, QStringLiteral("口座残高欄を左側に表示"), 40, 89, 164, 20);
    CBZanHidari->setObjectName(QStringLiteral("CBZanHidari"));
    CBNikki = check(GroupBox18, QStringLiteral("日記欄表示"), 40, 69, 79, 20);
    CBNikki->setObjectName(QStringLiteral("CBNikki"));
    lblKakko = label(GroupBox18, QStringLiteral("（") + blanks6 + QStringLiteral(" ）"), 114, 68, 100, 20);
    lblKakko->setObjectName(QStringLiteral("lblKakko"));
    CBNikkiSita = check(GroupBox18, QStringLiteral("下部に表示"), 127, 69, 82, 20);
    CBNikkiSita->setObjectName(QStringLiteral("CBNikkiSita"));
    {
        // The brackets enclose the whole box: the box keeps its caption unclipped,
        // and the closing bracket moves past it by as many blanks as this font needs.
        CBNikkiSita->resize(std::max(CBNikkiSita->width(), CBNikkiSita->sizeHint().width()), CBNikkiSita->height());
        const QFontMetrics fm(lblKakko->font());
        // The distance from the label's left edge to just past the box. right() is the last pixel
        // inside, hence the + 1. With the box at its laid-out width of 82 this is 107 + 82 − 94 =
        // 95; both positions are counted within GroupBox18.
        const int clear = CBNikkiSita->geometry().right() + 1 - lblKakko->x();
        QString inner = blanks6;
        // Counts the opening bracket, the blanks and the narrow blank before the closing one. If a
        // full-width character took 11 pixels and the narrow blank 3, six blanks would give 80,
        // seven 91 and eight 102, so for a distance of 95 the loop would stop at eight.
        while (fm.horizontalAdvance(QStringLiteral("（") + inner + u' ') < clear)
            inner += QChar(0x3000);
        lblKakko->setText(QStringLiteral("（") + inner + QStringLiteral(" ）"));
        lblKakko->resize(std::max(lblKakko->width(), lblKakko->sizeHint().width()), lblKakko->height());
    }
    CBZandakaRadioBtn = check(GroupBox18, QStringLiteral("口座残高欄にラジオボタン表示"), 40, 132, 185, 20);
    CBZandakaRadioBtn->setObjectName(QStringLiteral("CBZandakaRadioBtn"));

    GroupBox20 = group(page, QStringLiteral("入力"), 20, 171, 340, 46);
    GroupBox20->setObjectName(QStringLiteral("GroupBox20"));
    Common::setFontName(GroupBox20, QStringLiteral("Hiragino"));
    CBNyuryokujun = check(GroupBox20, QStringLiteral("収支入力順をウインドウと同一にする"), 40, 190, 227, 20);
    CBNyuryokujun->setObjectName(QStringLiteral("CBNyuryokujun"));
    CBNyuryokujun->setToolTip(QStringLiteral("入力ウインドウの項目順をvavirウインドウの表示順と同じにします。"));

    GroupBox21 = group(page, QStringLiteral("移動"), 20, 229, 340, 47);
    GroupBox21->setObjectName(QStringLiteral("GroupBox21"));
    Common::setFontName(GroupBox21, QStringLiteral("Hiragino"));
    PMShiftYajirusi = place(new Kit::PopupMenu(GroupBox21), 120, 250, 88, 18);
    PMShiftYajirusi->setObjectName(QStringLiteral("PMShiftYajirusi"));
    PMShiftYajirusi->AddRow(QStringLiteral("記帳ページ"));
    // The separator takes row 1, so the week, month and year rows are 2, 3 and 4.
    PMShiftYajirusi->AddSeparator();
    PMShiftYajirusi->AddRows({QStringLiteral("週単位"), QStringLiteral("月単位"), QStringLiteral("年単位")});
    PMShiftYajirusi->setListIndex(0);
    PMShiftYajirusi->setToolTip(
        QStringLiteral("「vavir」ウインドウでシフトキーを押しながら矢印ボタンをクリックしたときのページ移動について"
                       "設定します。「vavir」ウインドウの「日付」のあたりをシフトキーを押しながらクリックしても、同様の"
                       "設定が可能です。"));
    Label4 = label(GroupBox21, QStringLiteral("shift + ←→："), 42, 249, 73, 20);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAttribute(Qt::WA_TranslucentBackground);
}

void SettingWindow::createSummaryPage(QWidget *page)
{
    GroupBox1 = group(page, QStringLiteral("週間集計"), 20, 20, 340, 52);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // CaptionST is not filled in order: this page sets 5 to 9 and 14, and createGraphPage sets 10
    // to 13.
    CaptionST[14] = label(GroupBox1, QStringLiteral("締め曜日："), 40, 44, 54, 20);
    PMKaisiYoubi = popup(GroupBox1,
                         {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
                          QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")},
                         98, 45, 58, 18, 0);
    PMKaisiYoubi->setObjectName(QStringLiteral("PMKaisiYoubi"));
    CaptionST[9] = label(GroupBox1, QStringLiteral("曜日"), 166, 44, 37, 20);

    GroupBox3 = group(page, QStringLiteral("月間・年間集計"), 20, 84, 340, 142);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    CaptionST[8] = label(GroupBox3, QStringLiteral("締め月："), 40, 111, 50, 20);
    QStringList months, days;
    for (int i = 1; i <= 12; ++i)
        months << QString::number(i);
    // The numbered days stop at 28, which every month has, and the row added after them stands for
    // the month's end. Day d is row d − 1, so day 28 is row 27 and 末 is row 28; 29 and 30 cannot
    // be chosen.
    for (int i = 1; i <= 28; ++i)
        days << QString::number(i);
    days << QStringLiteral("末");
    shimeTukiPopupMenu = popup(GroupBox3, months, 87, 112, 56, 18, -1);
    shimeTukiPopupMenu->setObjectName(QStringLiteral("shimeTukiPopupMenu"));
    CaptionST[5] = label(GroupBox3, QStringLiteral("月"), 150, 111, 24, 20);
    CaptionST[6] = label(GroupBox3, QStringLiteral("締め日："), 186, 112, 50, 20);
    shimebiPopupMenu = popup(GroupBox3, days, 233, 113, 56, 18, -1);
    shimebiPopupMenu->setObjectName(QStringLiteral("shimebiPopupMenu"));
    CaptionST[7] = label(GroupBox3, QStringLiteral("日"), 296, 112, 24, 20);
    KaisiBiSt = label(GroupBox3, QStringLiteral("開始日\n　月計：28日\n　年計：12月28日"), 53, 140, 160, 36);
    KaisiBiSt->setObjectName(QStringLiteral("KaisiBiSt"));
    Common::setFontSize(KaisiBiSt, 8);
    Label1 = label(GroupBox3, QStringLiteral("締め日等が休日の時："), 40, 190, 104, 20);
    Label1->setObjectName(QStringLiteral("Label1"));
    PMSelDoniti = popup(GroupBox3,
                        {QStringLiteral("設定しない"), QStringLiteral("締め日前倒し"), QStringLiteral("締め日後倒し"),
                         QStringLiteral("開始日前倒し"), QStringLiteral("開始日後倒し")},
                        150, 190, 100, 18, 0);
    PMSelDoniti->setObjectName(QStringLiteral("PMSelDoniti"));
}

void SettingWindow::createGraphPage(QWidget *page)
{
    GroupBox15 = group(page, QStringLiteral("残高推移グラフ"), 20, 20, 340, 142);
    GroupBox15->setObjectName(QStringLiteral("GroupBox15"));
    lblHidukeIti3 = label(GroupBox15, QStringLiteral("残高を取得する間隔と回数："), 40, 44, 176, 20);
    lblHidukeIti3->setObjectName(QStringLiteral("lblHidukeIti3"));
    lblHidukeIti3->setEnabled(false);
    // Entry 0 is empty so that i runs from 1 to 4 as in RBZanSuii and PMZandakaKaisuu, whose
    // member 0 stays null.
    static const char *const units[] = {"", "日次", "週次", "月次", "年次"};
    static const char *const captions[] = {"", "日分", "週分", "月分", "年分"};
    const QString t1 = QStringLiteral("指定のない場合に表示する残高推移グラフの表示間隔を選択します。");
    const QString t2 = QStringLiteral("残高推移グラフで残高を表示する回数を選択します。");
    QStringList counts;
    // From SaiteiKaisuu to 50. With its initial value 4 that makes 47 rows, and row r stands for
    // the count r + 4: row 0 is 4, row 46 is 50.
    for (qint64 n = SaiteiKaisuu; n <= 50; ++n)
        counts << QString::number(n);
    for (int i = 1; i <= 4; ++i) {
        // A grid of two by two: odd members stand at 44 and even ones at 199, members 1 and 2 at
        // 68 and members 3 and 4 at 100. Popup and caption are placed relative to their button.
        const int left = (i % 2 == 1) ? 44 : 199;
        const int top = i <= 2 ? 68 : 100;
        RBZanSuii[i] = place(new QRadioButton(QString::fromUtf8(units[i]), GroupBox15), left, top, 44, 20);
        RBZanSuii[i]->setObjectName(QStringLiteral("RBZanSuii"));
        // Exclusive among the radio buttons of the same parent, so the four have to stay direct
        // children of GroupBox15.
        RBZanSuii[i]->setAutoExclusive(true);
        RBZanSuii[i]->setToolTip(t1);
        PMZandakaKaisuu[i] = place(new Kit::PopupMenu(GroupBox15), left + 50, top + 1, 54, 18);
        PMZandakaKaisuu[i]->setObjectName(QStringLiteral("PMZandakaKaisuu"));
        // The rows of the counts replace the laid-out row at once; filling
        // rows stores nothing and leaves no row chosen.
        PMZandakaKaisuu[i]->AddRows(counts);
        PMZandakaKaisuu[i]->setToolTip(t2);
        CaptionST[9 + i] = label(GroupBox15, QString::fromUtf8(captions[i]), left + 114, top, 33, 20);
    }
    CBGraphHusaiPlus = check(GroupBox15, QStringLiteral("負債口座の残高をプラスで表示する"), 40, 131, 210, 20);
    CBGraphHusaiPlus->setObjectName(QStringLiteral("CBGraphHusaiPlus"));

    GroupBox22 = group(page, QStringLiteral("残高内訳グラフ"), 20, 174, 340, 58);
    GroupBox22->setObjectName(QStringLiteral("GroupBox22"));
    lblHidukeIti2 = label(GroupBox22, QStringLiteral("表示形式："), 40, 201, 64, 20);
    lblHidukeIti2->setObjectName(QStringLiteral("lblHidukeIti2"));
    lblHidukeIti2->setEnabled(false);
    PMOpenZanEn = place(new Kit::PopupMenu(GroupBox22), 101, 202, 151, 18);
    PMOpenZanEn->setObjectName(QStringLiteral("PMOpenZanEn"));
    // Layout n is row n − 1. The names are copied into the rows here, which is why the constructor
    // fills the table before the controls are made.
    for (int n = 1; n <= 9; ++n)
        PMOpenZanEn->AddRow(GraphColorModule::ZandakaEnRayoutMoji[n]);
    PMOpenZanEn->setToolTip(
        QStringLiteral("「vavir」ウインドウで残高推移グラフボタンを押したときに開くグラフの種類を選びます。"));
    // The chosen layout's marks, or the square layout's picture, stand on the
    // right of the group inside its frame.
    const QRect inside = GroupBox22->contentsRect().translated(GroupBox22->pos());
    // inside was moved by the box's position because place takes that off again. 256 + 84 ends at
    // 340, which is 20 short of the box's right edge at 360.
    lblEngraphRayout = label(GroupBox22, QStringLiteral("未設定"), 256, inside.top(), 84, inside.height());
    lblEngraphRayout->setObjectName(QStringLiteral("lblEngraphRayout"));
    lblEngraphRayout->setAlignment(Qt::AlignCenter);
    lblEngraphRayout->setEnabled(false);
    CanvasTaisyaku = label(GroupBox22, QString(), 256, inside.top(), 84, inside.height());
    CanvasTaisyaku->setObjectName(QStringLiteral("CanvasTaisyaku"));
    // The picture is drawn for the label's size, so this comes after place has set the geometry.
    CanvasTaisyaku->setPixmap(graph11(CanvasTaisyaku->size()));
    // It lies over lblEngraphRayout on the same rectangle; letting the mouse through leaves the
    // events to what is below.
    CanvasTaisyaku->setAttribute(Qt::WA_TransparentForMouseEvents);
    CanvasTaisyaku->setAttribute(Qt::WA_TranslucentBackground);

    GroupBox17 = group(page, QStringLiteral("残高履歴"), 20, 244, 340, 58);
    GroupBox17->setObjectName(QStringLiteral("GroupBox17"));
    lblHidukeIti4 = label(GroupBox17, QStringLiteral("履歴上限："), 40, 270, 58, 20);
    lblHidukeIti4->setObjectName(QStringLiteral("lblHidukeIti4"));
    lblHidukeIti4->setEnabled(false);
    // No validator is set, so the field takes text that is no number in range; RirekiJougen makes
    // a cap from 100 to 9999 of it.
    TFRirekiJougen = place(new QLineEdit(GroupBox17), 95, 269, 48, 22);
    TFRirekiJougen->setObjectName(QStringLiteral("TFRirekiJougen"));
    TFRirekiJougen->setAlignment(Qt::AlignRight);
    TFRirekiJougen->setToolTip(
        QStringLiteral("残高増減履歴の上限件数を設定します。通常は任意の時点から家計簿開始時点まで遡りますが、上限件数"
                       "に達した場合はそこで遡りを打ち切ります。"));
    lblHidukeIti5 = label(GroupBox17, QStringLiteral("件 (100-9999)"), 148, 270, 82, 20);
    lblHidukeIti5->setObjectName(QStringLiteral("lblHidukeIti5"));
    lblHidukeIti5->setEnabled(false);
}

void SettingWindow::createBackupPage(QWidget *page)
{
    GroupBox23 = group(page, QStringLiteral("自動バックアップ"), 20, 20, 340, 205);
    GroupBox23->setObjectName(QStringLiteral("GroupBox23"));
    CBAoutBackup = check(GroupBox23, QStringLiteral("家計簿終了時、自動的にバックアップを行う"), 40, 45, 240, 20);
    CBAoutBackup->setObjectName(QStringLiteral("CBAoutBackup"));
    Common::setFontSize(CBAoutBackup, 10);
    CBAutoDelete = check(GroupBox23, QStringLiteral("自動作成後30日以上経過したファイルを自動削除"), 58, 77, 246, 20);
    CBAutoDelete->setObjectName(QStringLiteral("CBAutoDelete"));
    Common::setFontSize(CBAutoDelete, 10);
    LblBU1 = label(GroupBox23, QStringLiteral("保存先："), 49, 124, 46, 17);
    LblBU1->setObjectName(QStringLiteral("LblBU1"));
    LblBUFolder = label(GroupBox23, QStringLiteral("未設定"), 92, 124, 253, 34);
    LblBUFolder->setObjectName(QStringLiteral("LblBUFolder"));
    LblBUFolder->setWordWrap(true);
    // The label's top and height plus a gap of 22 give 180; the label's numbers are written out
    // again, so both places have to change together.
    const int buttonsTop = 124 + 34 + 22;
    BtnOpenBUFolder = button(GroupBox23, QStringLiteral("フォルダ開く"), 49, buttonsTop, 80, 20);
    BtnOpenBUFolder->setObjectName(QStringLiteral("BtnOpenBUFolder"));
    BtnBackupFolder = button(GroupBox23, QStringLiteral("フォルダ変更"), 141, buttonsTop, 80, 20);
    BtnBackupFolder->setObjectName(QStringLiteral("BtnBackupFolder"));
    for (QWidget *w : std::initializer_list<QWidget *>{LblBU1, LblBUFolder, BtnOpenBUFolder, BtnBackupFolder})
        Common::setFontSize(w, 9);
    for (QWidget *w : std::initializer_list<QWidget *>{LblBU1, BtnOpenBUFolder, BtnBackupFolder}) {
        // The font is copied from the control, so the size set just above is kept and only the
        // weight changes; LblBUFolder is left out and keeps its weight.
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
    BtnDoBackup = button(GroupBox23, QStringLiteral("今すぐバックアップ"), 141, buttonsTop + 30, 120, 20);
    BtnDoBackup->setObjectName(QStringLiteral("BtnDoBackup"));
    BtnDoBackup->setVisible(false);
    BtnDoBackup->setEnabled(false);
}
