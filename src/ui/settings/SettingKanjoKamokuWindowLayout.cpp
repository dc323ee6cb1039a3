// The chart-of-accounts window's shell: its controls in their places, the
// bindings of their events, the single instance with its openers, the tab
// memory, position, fonts and colours.
#include <QCloseEvent>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>

#include "core/GaikaSwitch.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/HanyoMessage.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/ToggleButton.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"

// Builds a fixed-size window whose controls all sit directly on one central widget, and keeps at
// most one such window registered as current. The constructor creates the controls first and binds
// their events after, and a tab change then shows one group of controls and hides the other. Open
// is the full way in: it closes the current window, obtains a fresh one, fills the lists, picks
// tab and row, and enters the window in the window menu. Position and last tab live in App, so
// they outlast the window, which is deleted when it closes.
std::function<int(int, int)> SettingKanjoKamokuWindow::RandomInt = [](int lo, int hi) {
    // Both ends are included: bounded() leaves out its upper limit, hence the + 1, so RandomInt(0,
    // 21) can return 0, 21 and whatever lies between. The + 1 would overflow if hi were the
    // largest int. Since this is a std::function, the source of the numbers can be replaced.
    return int(QRandomGenerator::global()->bounded(lo, hi + 1));
};

// Hands Event_Open over as the opening step, which restores the position and applies fonts and
// colours. It loads no list; that is left to Open or another caller.
SettingKanjoKamokuWindow &SettingKanjoKamokuWindow::instance()
{
    return ImplicitInstance::instance([](SettingKanjoKamokuWindow &w) { w.Event_Open(); });
}

// A window closed in the normal way has already been detached by closeEvent, so this second call
// must stay harmless. It matters for a window destroyed without a close event, which would
// otherwise remain registered as the current one.
SettingKanjoKamokuWindow::~SettingKanjoKamokuWindow()
{
    detach(this);
}

SettingKanjoKamokuWindow::SettingKanjoKamokuWindow()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SettingKanjoKamokuWindow"));
    setWindowTitle(QStringLiteral("設定：口座・費目"));
    // Qt deletes the object after an accepted close, so a reference from instance() or Open must
    // not be kept past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    Kit::menus().createMenuBar(this);
    // This copy's switch of the sub-unit mode rewrites every amount: the
    // lists show them, and their rows are what the editors store over, so
    // they are read again in the new unit before the next command.
    GaikaSwitch::OnSwitched(this, [this] {
        LoadSisanKouza();
        LoadHusaiKouza();
        LoadSyuekiKamoku();
        LoadHiyoKamoku();
    });
    auto *area = new QWidget(this);
    area->setFixedSize(923, 520);
    setCentralWidget(area);
    Common::setBackColor(area, QColor(255, 255, 255));
    // The controls must exist before bindHandlers, which dereferences their pointers. The order
    // also means that the currentChanged signal sent when the first tab is added reaches no
    // handler, so building the window does not touch the tab stored in App.
    CreateControls();
    bindHandlers();
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    // The menu bar takes its height from the window and not from the central widget, so it is
    // added on top of the 520: a bar 24 high gives a window of 923 by 544. The bar therefore has
    // to be created before this line.
    const int bar = menuBar() ? menuBar()->sizeHint().height() : 0;
    setFixedSize(923, 520 + bar);
}

// Every control becomes a direct child of the central widget, the tab panel included, and the two
// tab pages themselves stay empty. showTab depends on this when it raises controls above the
// panel, and so does SetMainFont when it searches for direct child buttons.
void SettingKanjoKamokuWindow::CreateControls()
{
    QWidget *area = centralWidget();
    // setParent comes first because it moves a widget to (0, 0) in its new parent; a geometry set
    // earlier would lose its position.
    const auto place = [area](QWidget *w, const char *name, int l, int t, int wd, int h) {
        w->setParent(area);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(l, t, wd, h);
    };
    const auto button = [&](const char *name, int l, int t, int wd, int h, const QString &caption, bool enabled,
                            int size, const QString &tip = QString()) {
        auto *b = new QPushButton(caption);
        place(b, name, l, t, wd, h);
        b->setEnabled(enabled);
        Common::setFontSize(b, size);
        b->setToolTip(tip);
        // Clicking such a button does not take the keyboard focus away from the list being worked
        // on. The few exceptions are given their focus policy further down.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    const auto heading = [&](const char *name, int l, int t, const QString &text, const QColor &c) {
        auto *label = new QLabel(text);
        place(label, name, l, t, 100, 20);
        Common::setFontSize(label, 11);
        Common::setTextColor(label, c);
        return label;
    };
    const auto list = [&](const char *name, int l, int t, int wd, int h) {
        auto *lb = new Kit::ListBox();
        place(lb, name, l, t, wd, h);
        Common::setFontSize(lb, 10);
        lb->setHasHeading(true);
        lb->setColumnsResizable(false);
        lb->setHeaderSorts(false);
        return lb;
    };
    // The swatches share one row and one size, so only the left edge varies. The blue fill is just
    // a starting colour.
    const auto swatch = [&](const char *name, int l) {
        auto *f = new QFrame();
        place(f, name, l, 448, 32, 19);
        f->setFrameShape(QFrame::Box);
        f->setLineWidth(1);
        f->setAutoFillBackground(true);
        Common::setBackColor(f, QColor(0x5D, 0x87, 0xC2));
        return f;
    };
    // A caption lies on top of its swatch and is narrower: Label5 spans 793 to 819 inside a swatch
    // spanning 789 to 821. The caption, not the frame, receives the mouse press, as bindHandlers
    // attaches the handlers to the labels.
    const auto swatchCaption = [&](const char *name, int l, const QString &text) {
        auto *label = new Kit::LabelButton(text);
        place(label, name, l, 447, 26, 19);
        label->setAlignment(Qt::AlignCenter);
        Common::setFontSize(label, 9);
        label->setTextColor(QColor(0xFF, 0xF9, 0xEA));
        return label;
    };
    const QColor blue(0x5E, 0x76, 0xFF), red(0xFF, 0x30, 0x02);
    const QString sisanOrder = QStringLiteral("選択中の口座の表示順を入れ替えます。");

    TabPanel1 = new QTabWidget();
    place(TabPanel1, "TabPanel1", 20, 20, 883, 482);
    TabPanel1->addTab(new QWidget(), QStringLiteral("口座"));
    TabPanel1->addTab(new QWidget(), QStringLiteral("費目"));

    // ---- accounts tab ----
    BtnSisanDown = button("BtnSisanDown", 106, 471, 32, 19, QStringLiteral("↓"), false, 8, sisanOrder);
    BtnSisanUp = button("BtnSisanUp", 106, 448, 32, 19, QStringLiteral("↑"), false, 8, sisanOrder);
    BtnSisanTuika = button("BtnSisanTuika", 38, 448, 64, 19, QStringLiteral("追加"), true, 9,
                           QStringLiteral("資産口座を追加します。"));
    Label3 = heading("Label3", 38, 58, QStringLiteral("資産"), blue);
    BtnHusaiUp = button("BtnHusaiUp", 451, 448, 32, 19, QStringLiteral("↑"), false, 8);
    BtnHusaiDown = button("BtnHusaiDown", 451, 471, 32, 19, QStringLiteral("↓"), false, 8);
    BtnSiharaiMisaiIkkatu =
        button("BtnSiharaiMisaiIkkatu", 744, 448, 143, 19, QStringLiteral("支払未済データ一括更新"), true, 10);
    BtnHusaiTuika = button("BtnHusaiTuika", 383, 448, 64, 19, QStringLiteral("追加"), true, 9,
                           QStringLiteral("負債口座を追加します。"));
    Label4 = heading("Label4", 383, 58, QStringLiteral("負債"), red);
    LBHusai = list("LBHusai", 383, 81, 504, 362);
    LBHusai->setColumnCount(7);
    // Columns of width 0 are not visible but still hold row data, which the code reads by column
    // index; Open, for one, finds a row by its column 0. Inserting or moving a column therefore
    // means checking the Cell() calls as well.
    LBHusai->setColumnWidths(QStringLiteral("0,0,100,0,0,80,*"));
    LBHusai->setHeadings({QString(), QString(), QStringLiteral("負債口座名"), QStringLiteral("グループ"),
                          QStringLiteral("通貨"), QStringLiteral("開始時残高"), QStringLiteral("支払日等")});
    LBSisan = list("LBSisan", 38, 81, 322, 362);
    LBSisan->setColumnCount(9);
    LBSisan->setColumnWidths(QStringLiteral("0,0,0,0,0,0,25%,32%"));
    LBSisan->setHeadings({QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("表示"),
                          QStringLiteral("資産口座名"), QStringLiteral("開始残高")});
    BtnSisanSyusei = button("BtnSisanSyusei", 38, 471, 64, 19, QStringLiteral("修正"), false, 9,
                            QStringLiteral("選択中の口座を修正します。"));
    BtnHusaiSyusei = button("BtnHusaiSyusei", 383, 471, 64, 19, QStringLiteral("修正"), false, 9);
    // Membership here is what ties a control to the accounts tab. A control left out of both
    // groups is never hidden or raised by showTab and would stay as it is on either tab.
    accountsTab_ = {BtnSisanDown,          BtnSisanUp,    BtnSisanTuika, Label3,  BtnHusaiUp, BtnHusaiDown,
                    BtnSiharaiMisaiIkkatu, BtnHusaiTuika, Label4,        LBHusai, LBSisan,    BtnSisanSyusei,
                    BtnHusaiSyusei};

    // ---- items tab ----
    const QString itemOrder = QStringLiteral("選択中の費目の表示順を入れ替えます。");
    const QString hiyoOrder =
        QStringLiteral("選択中の費目及びグラフ色の順番を入れ替えます。シフトキーを押しながらクリックすると、"
                       "グラフ色の順番は入れ替えず、費目の順番のみ入れ替えます。");
    const QString nomi = QStringLiteral("選択中の費目のグラフ色を入れ替えます。");
    BtnSyuekiTuika = button("BtnSyuekiTuika", 38, 448, 64, 19, QStringLiteral("追加"), true, 9,
                            QStringLiteral("収入の費目を追加します。"));
    BtnSyuekiDown = button("BtnSyuekiDown", 106, 471, 32, 19, QStringLiteral("↓"), false, 9, itemOrder);
    BtnSyuekiUp = button("BtnSyuekiUp", 106, 448, 32, 19, QStringLiteral("↑"), false, 9, itemOrder);
    Label1 = heading("Label1", 38, 58, QStringLiteral("収入"), blue);
    LBSyueki = list("LBSyueki", 38, 81, 322, 361);
    LBSyueki->setColumnCount(4);
    LBSyueki->setColumnWidths(QStringLiteral("0,0,*,0"));
    LBSyueki->setHeadings({QString(), QString(), QStringLiteral("収入費目名"), QStringLiteral("グループ")});
    BtnHiyoTuika = button("BtnHiyoTuika", 383, 448, 64, 19, QStringLiteral("追加"), true, 9,
                          QStringLiteral("支出の費目を追加します。"));
    BtnHiyoDown = button("BtnHiyoDown", 451, 471, 32, 19, QStringLiteral("↓"), false, 8, hiyoOrder);
    BtnHiyoUp = button("BtnHiyoUp", 451, 448, 32, 19, QStringLiteral("↑"), false, 8, hiyoOrder);
    Label2 = heading("Label2", 383, 58, QStringLiteral("支出"), red);
    LBHiyo = list("LBHiyo", 383, 81, 504, 361);
    LBHiyo->setColumnCount(5);
    LBHiyo->setColumnWidths(QStringLiteral("0,0,180,0,*"));
    LBHiyo->setHeadings(
        {QString(), QString(), QStringLiteral("支出費目名"), QStringLiteral("グループ"), QStringLiteral("グラフの色")});
    BtnGColorUp = button("BtnGColorUp", 743, 448, 44, 19, QStringLiteral("色全体↑"), true, 9,
                         QStringLiteral("グラフの色設定全体を一つずつ上にずらします。"));
    BtnGColorDown = button("BtnGColorDown", 743, 471, 44, 19, QStringLiteral("色全体↓"), true, 9,
                           QStringLiteral("グラフの色設定全体を一つずつ下にずらします。"));
    RectKyoutyouColor = swatch("RectKyoutyouColor", 789);
    Label5 = swatchCaption("Label5", 793, QStringLiteral("強調"));
    RectNodataColor = swatch("RectNodataColor", 822);
    Label6 = swatchCaption("Label6", 825, QStringLiteral("円帯"));
    BtnSetGraphSyokiColor = button("BtnSetGraphSyokiColor", 789, 470, 98, 19, QStringLiteral("色をリセット"), true, 9,
                                   QStringLiteral("グラフの色の設定をリセットします。「変更前に戻す」を選ぶと、"
                                                  "費目設定ウインドウを開く前の状態に戻します。"));
    SyokiColorMenu = new QMenu(this);
    // With a menu attached, pressing the button opens the menu, so the choice arrives through the
    // menu's triggered signal and the button needs no click handler.
    BtnSetGraphSyokiColor->setMenu(SyokiColorMenu);
    BtnGColorNomiUp = button("BtnGColorNomiUp", 697, 448, 44, 19, QStringLiteral("色のみ↑"), false, 9, nomi);
    BtnGColorNomiDown = button("BtnGColorNomiDown", 697, 471, 44, 19, QStringLiteral("色のみ↓"), false, 9, nomi);
    BtnGColorHenkou = button("BtnGColorHenkou", 651, 448, 44, 19, QStringLiteral("色変更"), false, 9,
                             QStringLiteral("選択中の費目のグラフ色を変更します。"));
    BtnGColorShuffle = button("BtnGColorShuffle", 651, 471, 44, 19, QStringLiteral("シャッフル"), true, 8,
                              QStringLiteral("色の設定を無作為に並び替えます。"));
    RectYosanColor = swatch("RectYosanColor", 855);
    Label7 = swatchCaption("Label7", 859, QStringLiteral("予算"));
    BtnSyuekiSyusei = button("BtnSyuekiSyusei", 38, 471, 64, 19, QStringLiteral("修正"), false, 9,
                             QStringLiteral("選択中の費目を修正します。"));
    BtnHiyoSyusei = button("BtnHiyoSyusei", 383, 471, 64, 19, QStringLiteral("修正"), false, 9,
                           QStringLiteral("選択中の費目を修正します。"));
    // The order counts, because showTab raises the controls one after another and the last raised
    // lies on top. Each swatch must stand before its caption; the other way round, the frame would
    // cover the text and take its mouse presses.
    itemsTab_ = {BtnSyuekiTuika,
                 BtnSyuekiDown,
                 BtnSyuekiUp,
                 Label1,
                 LBSyueki,
                 BtnHiyoTuika,
                 BtnHiyoDown,
                 BtnHiyoUp,
                 Label2,
                 LBHiyo,
                 BtnGColorUp,
                 BtnGColorDown,
                 RectKyoutyouColor,
                 Label5,
                 RectNodataColor,
                 Label6,
                 BtnSetGraphSyokiColor,
                 BtnGColorNomiUp,
                 BtnGColorNomiDown,
                 BtnGColorHenkou,
                 BtnGColorShuffle,
                 RectYosanColor,
                 Label7,
                 BtnSyuekiSyusei,
                 BtnHiyoSyusei};

    // The four "追加" buttons are the only buttons that take the focus.
    for (QPushButton *b : {BtnSisanTuika, BtnHusaiTuika, BtnSyuekiTuika, BtnHiyoTuika})
        b->setFocusPolicy(Qt::StrongFocus);
    // Each call places the second widget right after the first, so the calls of a chain have to
    // run from front to back. There is one chain for each tab, going from list to add button to
    // the next list.
    QWidget::setTabOrder(LBSisan, BtnSisanTuika);
    QWidget::setTabOrder(BtnSisanTuika, LBHusai);
    QWidget::setTabOrder(LBHusai, BtnHusaiTuika);
    QWidget::setTabOrder(LBSyueki, BtnSyuekiTuika);
    QWidget::setTabOrder(BtnSyuekiTuika, LBHiyo);
    QWidget::setTabOrder(LBHiyo, BtnHiyoTuika);

    // ---- window-level and hidden controls ----
    BtnSentakuHusaiSeiri =
        button("BtnSentakuHusaiSeiri", 415, 527, 156, 19, QStringLiteral("負債口座使用チェック"), true, 10);
    // This button starts at y 527, below the central area's height of 520, so it would be out of
    // sight even if it were shown.
    BtnSentakuHusaiSeiri->hide();
    BtnSeiriKouza = button("BtnSeiriKouza", 787, 10, 116, 19, QStringLiteral("不使用口座費目整理"), true, 10,
                           QStringLiteral("口座及び費目設定について、非表示かつ不使用のものを削除します。"));
    // Unlike the other controls of this block, this one lies inside the visible area, and Open
    // shows it when the request sets purgeButton.
    BtnSeiriKouza->hide();
    TestField = new QLineEdit();
    // With its left edge at -82 and a width of 80, the field ends just outside the left border of
    // the area.
    place(TestField, "TestField", -82, 41, 80, 22);
    TestField->hide();
    // These toggle buttons start disabled and hidden, and they belong to neither tab group, so
    // switching tabs does not bring them up.
    const auto sticky = [&](const char *name, int l, int t, const QString &caption, const QString &tip) {
        QPushButton *b = button(name, l, t, 64, 19, caption, false, 9, tip);
        Kit::makeToggle(b);
        b->hide();
        return b;
    };
    BtnSisanHihyouji = sticky("BtnSisanHihyouji", 106, 550, QStringLiteral("非表示"),
                              QStringLiteral("選択中の資産口座を非表示にします。"));
    BtnSisanHyouji = sticky("BtnSisanHyouji", 106, 527, QStringLiteral("表示"),
                            QStringLiteral("選択中の資産口座を表示するようにします。"));
    BtnHusaiHyouji = sticky("BtnHusaiHyouji", 454, 558, QStringLiteral("表示"),
                            QStringLiteral("選択中の負債口座を表示させるようにします。"));
    BtnHusaiHihyouji = sticky("BtnHusaiHihyouji", 454, 581, QStringLiteral("非表示"),
                              QStringLiteral("選択中の負債口座を非表示にします。"));
    BtnSyuekiHyouji = sticky("BtnSyuekiHyouji", 106, 581, QStringLiteral("表示"),
                             QStringLiteral("選択中の収入費目を表示するようにします。"));
    BtnSyuekiHihyouji = sticky("BtnSyuekiHihyouji", 106, 604, QStringLiteral("非表示"),
                               QStringLiteral("選択中の収入費目を非表示にします。"));
    BtnHiyoHihyouji = sticky("BtnHiyoHihyouji", 454, 635, QStringLiteral("非表示"),
                             QStringLiteral("選択中の支出費目を非表示にします。"));
    BtnHiyoHyouji = sticky("BtnHiyoHyouji", 454, 612, QStringLiteral("表示"),
                           QStringLiteral("選択中の支出費目を表示するようにします。"));
    BtnSeiriKouza->raise();
    // Called directly because the tab signal is not bound yet; without it the controls of both
    // tabs would lie over each other at first.
    showTab(0);
    BtnSetGraphSyokiColor_Open();
}

void SettingKanjoKamokuWindow::bindHandlers()
{
    // The lambda drops the checked flag that clicked carries, so handlers without parameters can
    // be bound through one helper.
    const auto click = [this](QPushButton *b, void (SettingKanjoKamokuWindow::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { (this->*h)(); });
    };
    // Qt sends this signal only when the index really changes. A new window stands on tab 0, so
    // asking for tab 0 runs neither call and leaves App.HimokuKouzaDotti alone, while asking for
    // tab 1 shows the items and then stores 1.
    connect(TabPanel1, &QTabWidget::currentChanged, this, [this](int tab) {
        showTab(tab);
        TabPanel1_Change();
    });
    click(BtnSisanUp, &SettingKanjoKamokuWindow::BtnSisanUp_Action);
    click(BtnSisanDown, &SettingKanjoKamokuWindow::BtnSisanDown_Action);
    click(BtnHusaiUp, &SettingKanjoKamokuWindow::BtnHusaiUp_Action);
    click(BtnHusaiDown, &SettingKanjoKamokuWindow::BtnHusaiDown_Action);
    click(BtnSisanTuika, &SettingKanjoKamokuWindow::DoTuikaSisan);
    click(BtnHusaiTuika, &SettingKanjoKamokuWindow::DoTuikaHusai);
    // The edit handlers take a flag of their own, so they are bound by hand with a fixed false;
    // connecting them straight to clicked would pass the button's checked state instead. Open
    // passes true when the request sets editBalance.
    connect(BtnSisanSyusei, &QPushButton::clicked, this, [this] { DoSyuseiSisan(false); });
    connect(BtnHusaiSyusei, &QPushButton::clicked, this, [this] { DoSyuseiHusai(false); });
    click(BtnSiharaiMisaiIkkatu, &SettingKanjoKamokuWindow::BtnSiharaiMisaiIkkatu_Action);
    // QPushButton has no signal for the pointer entering or leaving, so eventFilter picks up those
    // events for this button.
    BtnSiharaiMisaiIkkatu->installEventFilter(this);
    click(BtnSeiriKouza, &SettingKanjoKamokuWindow::BtnSeiriKouza_Action);
    click(BtnSentakuHusaiSeiri, &SettingKanjoKamokuWindow::BtnSentakuHusaiSeiri_Action);
    click(BtnSisanHyouji, &SettingKanjoKamokuWindow::BtnSisanHyouji_Action);
    click(BtnSisanHihyouji, &SettingKanjoKamokuWindow::BtnSisanHihyouji_Action);
    click(BtnHusaiHyouji, &SettingKanjoKamokuWindow::BtnHusaiHyouji_Action);
    click(BtnHusaiHihyouji, &SettingKanjoKamokuWindow::BtnHusaiHihyouji_Action);
    click(BtnSyuekiTuika, &SettingKanjoKamokuWindow::DoTuikaSyueki);
    click(BtnHiyoTuika, &SettingKanjoKamokuWindow::DoTuikaHiyo);
    click(BtnSyuekiSyusei, &SettingKanjoKamokuWindow::DoSyuseiSyueki);
    click(BtnHiyoSyusei, &SettingKanjoKamokuWindow::DoSyuseiHiyo);
    click(BtnSyuekiUp, &SettingKanjoKamokuWindow::BtnSyuekiUp_Action);
    click(BtnSyuekiDown, &SettingKanjoKamokuWindow::BtnSyuekiDown_Action);
    click(BtnHiyoUp, &SettingKanjoKamokuWindow::BtnHiyoUp_Action);
    click(BtnHiyoDown, &SettingKanjoKamokuWindow::BtnHiyoDown_Action);
    click(BtnSyuekiHyouji, &SettingKanjoKamokuWindow::BtnSyuekiHyouji_Action);
    click(BtnSyuekiHihyouji, &SettingKanjoKamokuWindow::BtnSyuekiHihyouji_Action);
    click(BtnHiyoHyouji, &SettingKanjoKamokuWindow::BtnHiyoHyouji_Action);
    click(BtnHiyoHihyouji, &SettingKanjoKamokuWindow::BtnHiyoHihyouji_Action);
    click(BtnGColorUp, &SettingKanjoKamokuWindow::BtnGColorUp_Action);
    click(BtnGColorDown, &SettingKanjoKamokuWindow::BtnGColorDown_Action);
    click(BtnGColorNomiUp, &SettingKanjoKamokuWindow::BtnGColorNomiUp_Action);
    click(BtnGColorNomiDown, &SettingKanjoKamokuWindow::BtnGColorNomiDown_Action);
    click(BtnGColorHenkou, &SettingKanjoKamokuWindow::BtnGColorHenkou_Action);
    click(BtnGColorShuffle, &SettingKanjoKamokuWindow::BtnGColorShuffle_Action);
    // Only the text of the chosen entry is passed on, so the menu captions act as keys: rewording
    // one means changing the comparison in the handler too.
    connect(SyokiColorMenu, &QMenu::triggered, this,
            [this](QAction *a) { BtnSetGraphSyokiColor_MenuSelected(a->text()); });
    Label5->onMouseDown = [this](const Kit::Press &) {
        Label5_MouseDown();
        return true;
    };
    Label6->onMouseDown = [this](const Kit::Press &) {
        Label6_MouseDown();
        return true;
    };
    Label7->onMouseDown = [this](const Kit::Press &) {
        Label7_MouseDown();
        return true;
    };

    LBSisan->onChange = [this] { LBSisan_Change(); };
    LBHusai->onChange = [this] { LBHusai_Change(); };
    LBSyueki->onChange = [this] { LBSyueki_Change(); };
    LBHiyo->onChange = [this] { LBHiyo_Change(); };
    LBSisan->onDoubleClick = [this] { LBSisan_DoubleClick(); };
    LBHusai->onDoubleClick = [this] { LBHusai_DoubleClick(); };
    LBSyueki->onDoubleClick = [this] { LBSyueki_DoubleClick(); };
    LBHiyo->onDoubleClick = [this] { LBHiyo_DoubleClick(); };
    LBSisan->onCellAction = [this](int r, int c) { LBSisan_CellAction(r, c); };
    LBHusai->onCellAction = [this](int r, int c) { LBHusai_CellAction(r, c); };
    LBSyueki->onCellAction = [this](int r, int c) { LBSyueki_CellAction(r, c); };
    LBHiyo->onCellAction = [this](int r, int c) { LBHiyo_CellAction(r, c); };
    LBHiyo->onCellClick = [this](int r, int c, int, int) { return LBHiyo_CellClick(r, c); };

    // A heading click never re-sorts: the rows keep the display order they
    // were loaded in (column 1 compares as a number, so 105 follows 12).
    for (Kit::ListBox *lb : {LBSisan, LBHusai, LBSyueki, LBHiyo})
        lb->onSortColumn = [](int) { return true; };

    // Paint: row tints, the text colour, pale hidden rows, expense swatches.
    // The account rows have their own tints, so their pale text too.
    const auto paint = [](Kit::ListBox *lb, std::function<QColor()> even, std::function<QColor()> odd,
                          std::function<QColor()> text, bool swatches, std::function<QColor()> pale) {
        // The colours come in as functions and are called at each paint, so a changed appearance
        // setting shows at the next repaint without binding again. They are captured by copy
        // because the parameters of paint are gone by the time the list draws.
        lb->onCellBackgroundPaint = [lb, even, odd, swatches](Kit::CellPaint &p) {
            // Rows count from 0, so rows 0, 2 and 4 take the even colour and rows 1, 3 and 5 the
            // odd one.
            QColor c = p.row % 2 == 0 ? even() : odd();
            if (swatches && p.column == 10 && p.row < lb->ListCount()) {
                const qint64 slot = lb->Cell(p.row, 9).toLongLong();
                // The check keeps the index inside slots 0 to 21: a slot of -1 or 22 falls back to
                // the row tint. Text that is not a number converts to 0 and so counts as the first
                // slot.
                if (slot > -1 && slot < 22)
                    c = GraphColorModule::BarColor[size_t(slot)];
            }
            p.fill(c);
            return false;
        };
        lb->onCellTextPaint = [lb, text, swatches, pale](Kit::CellPaint &p) {
            QColor c = text();
            // Cells are read only for rows that exist; a row past the end keeps the plain text
            // colour.
            if (p.row < lb->ListCount()) {
                if (lb->Cell(p.row, 3) == QLatin1String("1"))
                    c = pale();
                if (swatches && p.column == 10) {
                    // The swatch is drawn here, so that a selected expense
                    // keeps its graph colour on the highlight.
                    const qint64 slot = lb->Cell(p.row, 9).toLongLong();
                    if (slot > -1 && slot < 22) {
                        p.g.setPen(GraphColorModule::BarColor[size_t(slot)]);
                        p.g.drawText(p.x, p.y, lb->Cell(p.row, 10));
                        return true;
                    }
                }
            }
            // Here only the pen is set, and false leaves the drawing of the text to the list. The
            // branch above returns true because it has drawn the text itself.
            p.g.setPen(c);
            return false;
        };
    };
    const auto paleOnKouza = [] { return AppearanceModule::TxtColorUsuiOnKouza; };
    const auto paleOnMain = [] { return AppearanceModule::TxtColorUsui; };
    paint(
        LBSisan, [] { return AppearanceModule::BackColorSisan; }, [] { return AppearanceModule::BackColorSisanSub; },
        [] { return AppearanceModule::NenIriMojiColor; }, false, paleOnKouza);
    paint(
        LBHusai, [] { return AppearanceModule::BackColorHusai; }, [] { return AppearanceModule::BackColorHusaiSub; },
        [] { return AppearanceModule::NenDeMojiColor; }, false, paleOnKouza);
    paint(
        LBSyueki, [] { return AppearanceModule::MainBackColor; }, [] { return AppearanceModule::MainBackSubColor; },
        [] { return AppearanceModule::NenIriMojiColor; }, false, paleOnMain);
    paint(
        LBHiyo, [] { return AppearanceModule::MainBackColor; }, [] { return AppearanceModule::MainBackSubColor; },
        [] { return AppearanceModule::NenDeMojiColor; }, true, paleOnMain);
}

// The tab panel shows only the controls of its selected tab; the controls
// stand in window coordinates over it.
void SettingKanjoKamokuWindow::showTab(int tab)
{
    // Visibility is set for both groups on each call, so the result does not depend on the tab
    // shown before; an index other than 0 or 1 hides both. Raising is needed because the controls
    // are siblings of the tab panel and could otherwise end up behind it.
    for (QWidget *w : accountsTab_) {
        w->setVisible(tab == 0);
        if (tab == 0)
            w->raise();
    }
    for (QWidget *w : itemsTab_) {
        w->setVisible(tab == 1);
        if (tab == 1)
            w->raise();
    }
    // The button spans y 10 to 29 while the tab panel starts at y 20, so it has to stay above the
    // panel. Raising does not make it visible if it is hidden.
    BtnSeiriKouza->raise();
}

void SettingKanjoKamokuWindow::TabPanel1_Change()
{
    App.HimokuKouzaDotti = TabPanel1->currentIndex();
}

void SettingKanjoKamokuWindow::Event_Open()
{
    // For a top-level window, move() and the x() and y() read in NoteSettings both refer to the
    // outer frame, so the window does not drift by the height of its title bar each time it is
    // opened again.
    move(int(App.SettingWinLeft), int(App.SettingWinTop));
    DoColorTaihi();
    SetMainFont();
}

void SettingKanjoKamokuWindow::SetMainFont()
{
    // Runs first, before the appearance values below are read.
    AppearanceModule::SetSyokiColor(false);
    Common::setBackColor(centralWidget(), AppearanceModule::MainBackColor);
    const QString font = AppearanceModule::MainFont;
    QList<QWidget *> named = {TabPanel1, LBSisan, LBHusai, LBSyueki, LBHiyo, Label1,       Label2,
                              Label3,    Label4,  Label5,  Label6,   Label7, BtnSeiriKouza};
    // The search stops at direct children, so buttons inside the lists or the tab panel are not
    // touched. BtnSentakuHusaiSeiri is left out and keeps the font it was created with.
    // BtnSeiriKouza appears twice in the collection, which only sets the same font again.
    for (QPushButton *b : centralWidget()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (b != BtnSentakuHusaiSeiri)
            named << b;
    for (QWidget *w : named)
        Common::setFontName(w, font);
    // This replaces the blue and red that CreateControls gave the four headings.
    for (QLabel *l : {Label1, Label2, Label3, Label4})
        Common::setTextColor(l, AppearanceModule::MainFontColor);
}

// Registered in the constructor as the window's menu enabler. It only switches items on and never
// off, and a name that the menus do not know is skipped by the null check.
void SettingKanjoKamokuWindow::Event_EnableMenuItems()
{
    const auto enable = [](const char *name) {
        if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
            item->setEnabled(true);
    };
    if (App.whfocus > 0)
        enable("EditSelAll");
    enable("MClose");
}

void SettingKanjoKamokuWindow::Event_Activate()
{
    // The window menu is addressed by title here, in Event_Close and in Open, so the title must
    // not change while the window is open, or the calls would no longer mean the same entry.
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

void SettingKanjoKamokuWindow::NoteSettings()
{
    App.SettingWinLeft = x();
    App.SettingWinTop = y();
}

// Runs once for a window, from closeEvent, while the position can still be read.
void SettingKanjoKamokuWindow::Event_Close()
{
    NoteSettings();
    WindowModule::DelWinMenu(windowTitle());
}

bool SettingKanjoKamokuWindow::event(QEvent *e)
{
    // Deletion is deferred after a close, so an activation can still arrive in between. Without
    // the closed_ check it would try to tick a menu entry that Event_Close has already removed.
    if (e->type() == QEvent::WindowActivate && !closed_)
        Event_Activate();
    return QMainWindow::event(e);
}

void SettingKanjoKamokuWindow::closeEvent(QCloseEvent *e)
{
    // A second close event skips the clean-up and is just accepted. The flag is set before
    // anything else is closed, since closing another window may activate this one, and event()
    // must then ignore it.
    if (!closed_) {
        closed_ = true;
        HanyoSetumeiWindow::closeCurrent();
        Event_Close();
        // Detaching now, and not only in the destructor, lets Open create a new window straight
        // away while this object still waits to be deleted.
        detach(this);
    }
    e->accept();
}

bool SettingKanjoKamokuWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == BtnSiharaiMisaiIkkatu) {
        if (e->type() == QEvent::Enter)
            BtnSiharaiMisaiIkkatu_MouseEnter();
        else if (e->type() == QEvent::Leave)
            BtnSiharaiMisaiIkkatu_MouseExit();
    }
    // The events are only observed: the result of the base class is returned, so the button still
    // handles them itself.
    return QMainWindow::eventFilter(o, e);
}

// Returns an invalid colour when the dialog is cancelled, so the caller must test isValid() before
// storing the result.
QColor SettingKanjoKamokuWindow::PickColour(const QColor &start, const QString &prompt)
{
    QColorDialog dlg(start);
    dlg.setWindowTitle(prompt);
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    if (Kit::execModal(dlg) != QDialog::Accepted)
        return QColor();
    // Falls back to the colour currently shown in the dialog if it was accepted without a selected
    // colour being recorded.
    return dlg.selectedColor().isValid() ? dlg.selectedColor() : dlg.currentColor();
}

// Each call starts from a new window, so no selection or toggle from the previous one carries
// over. The position does: closing the old window stores it in App, and Event_Open reads it for
// the new one. The returned reference is valid only until the window is closed and deleted.
SettingKanjoKamokuWindow &SettingKanjoKamokuWindow::Open(const OpenRequest &r)
{
    if (SettingKanjoKamokuWindow *old = current())
        old->close();
    SettingKanjoKamokuWindow &w = instance();
    // Set before the loads, so that they already run under the value of this request.
    w.SakujoAri = r.showHidden;
    if (r.purgeButton)
        w.BtnSeiriKouza->show();
    w.LoadSisanKouza();
    w.LoadHusaiKouza();
    // With accountsOnly the two item lists are not filled here, although their tab can still be
    // selected.
    if (!r.accountsOnly) {
        w.LoadSyuekiKamoku();
        w.LoadHiyoKamoku();
    }
    w.TabPanel1->setCurrentIndex(r.tab == 1 ? 1 : 0);
    // This has to follow the loads, since it searches loaded rows. With selectKanjo 2 and selectID
    // 7, the liabilities list is searched for the first row whose column 0 reads 7. If none
    // matches, the selection is left alone, but the list still gets the focus and editBalance
    // still starts the editor. Any other selectKanjo skips the whole block.
    if (r.selectKanjo == 1 || r.selectKanjo == 2) {
        Kit::ListBox *list = r.selectKanjo == 1 ? w.LBSisan : w.LBHusai;
        for (int row = 0; row < list->ListCount(); ++row) {
            if (list->Cell(row, 0).toLongLong() == r.selectID) {
                list->setListIndex(row);
                break;
            }
        }
        list->setFocus();
        if (r.editBalance) {
            if (r.selectKanjo == 1)
                w.DoSyuseiSisan(true);
            else
                w.DoSyuseiHusai(true);
        }
    }
    Kit::windows().bringToFront(&w);
    WindowModule::RemakeWinMenu(&w);
    // The tick comes after the menu has been rebuilt, so that it is set on the entries now in
    // place.
    WindowModule::TukeruCheckWinMenu(w.windowTitle());
    return w;
}
