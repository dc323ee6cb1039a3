#pragma once
// The one window every graph is drawn in. A caller creates a new GraphWindow
// (its templates are created and its open event has run), calls exactly one
// builder on it, and may place and show it. Builders draw by cloning the
// templates of the scene (clone("BarRectangle") …), placing and colouring the
// clones, and filling the properties below; the hover and click handlers of
// the item graphs live here too (GraphHandlers*.cpp).
//
// What a builder uses of the frame:
//   RegisterTitle(t)        names the window (closes an older one of that title)
//   hyojiNodata(...)        the no-data display instead of a graph
//   KiriAgeSage, TyouseiZeroLine   axis rounding and the zero line
//   makeColorModel(budget)  the legend; sets RNOfDe (window copy and global)
//   SetMiniHelp(n)          the mini-help popups, as the last creating step
//   HenkanHelp, WidthOfMiniHelp, MouseMove1OnBar, HideMiniHelp, txtDefaultHelp
//   GraphicsExtension (GraphicsExtension.h)  ring slices on canvases
//   setContentSize(w, h)    the window's size in scene pixels
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

#include "platform/DateValue.h"
#include "ui/kit/Scene.h"
#include "ui/kit/SceneView.h"

class QPainter;

class GraphWindow : public QMainWindow {
    Q_OBJECT
public:
    GraphWindow();
    ~GraphWindow() override;

    // ---- scene access ----
    Kit::Scene &scene() { return scene_; }
    Kit::SceneView *view() const { return view_; }
    // Member `index` of a control array, or the single control; nullptr when
    // absent.
    Kit::Element *el(const QString &name, int index = 0) const { return scene_.get(name, index); }
    // A new member of an array from the template's design values.
    Kit::Element *clone(const QString &name) { return scene_.clone(name); }
    // The content size in scene pixels (the design is 510 x 417).
    int Width() const;
    int Height() const;
    void setContentSize(int width, int height);
    // The mouse position in content coordinates (the last the view saw).
    QPoint mousePos() const;

    // ---- properties shared by the builders and the handlers ----
    std::array<qint64, 299> BarPercent{}; // ring * 23 + slice; +22 the start offset
    qint64 mEnter = -1;
    qint64 GraphKamoku = -1; // 64-bit: account IDs above 127 must not wrap
    qint64 mtEnter = -1;
    qint64 wNen = 0;
    std::array<qint64, 299> RealPercent{};
    bool BHikaku = false;
    qint64 wTuki = 0;
    QString taihiCenterCaption;
    bool BYosan = false;
    QString sonotaList; // ",a,b," or ",a,b,,c,": read with sonotaIDs()
    qint64 GraphYear = 0;
    qint64 GraphMonth = 0; // 1-12 one accounting month; 0 and 13 the whole year
    qint64 GraphKanjo = 0;
    std::array<QString, 22> KariSisyutuKoumoku;
    std::array<QString, 299> strHelpBarRect;
    QString strHelpOval;
    qint64 ZeroIti = 0;
    double HenkanHeight = 1.0;
    std::array<bool, 14> BoolOvalZeroHyoji{};
    std::array<QString, 31> strHelpYosanRect;
    std::array<bool, 31> BoolYosanOver{};
    // Position i's spending bar is drawn in the over colour: at or above its
    // budget, where the legend box turns only above it. A hover gives each
    // its own colour back.
    std::array<bool, 31> BoolJitugakuBarOver{};
    bool BoolEnterJitugaku = false;
    DateValue GraphKaisibi;
    qint64 GraphKaisuu = 0;
    qint64 GraphSyurui = 0;
    qint64 GraphKankaku = 0;
    DateValue GraphTousyoKaisibi;
    qint64 ZandakaKeiPlus = 0;
    qint64 ZandakaKeiMinus = 0;
    // ZandakaKeiPlus + ZandakaKeiMinus, formed once by the single ring's
    // build (KeisanHuno when it could not be): its painting only reads it.
    qint64 ZandakaKeiRyouhou = 0;
    qint64 MouseKakudoZandaka = -1;
    qint64 mZanHimokuEnter = -1;
    qint64 mZanSisanHusaiEnter = -1;
    qint64 MouseKakudoSisanHusaiZandaka = -1;
    qint64 mZanHimokuKyouseiEnter = -1;
    qint64 SousaTaisyoEnZandaka = -1;
    qint64 KyoutyouZandakaSisanKakudo = -1;
    qint64 KyoutyouZandakaHusaiKakudo = -1;
    qint64 GraphKanjo2 = 0;
    qint64 GraphKamoku2 = -1;
    QColor ColorBar1{0, 0, 0};
    QColor ColorBar2{0, 0, 0};
    QColor ColorBarKyoutyou{0xFF, 0, 0};
    qint64 SumTaisyakuPlus = 0;
    qint64 SumTaisyakuMinus = 0;
    bool BoolTaisyakuHighlightMode = false;
    qint64 HighlightColor1 = -1;
    qint64 HighlightColor2 = -1;
    qint64 HighlightNot = -1;
    qint64 TaisyakuIrokazu = 0;
    qint64 Oresen1Kanjo = -1;
    qint64 Oresen1Kamoku = -1;
    qint64 Oresen2Kanjo = -1;
    qint64 Oresen2Kamoku = -1;
    qint64 zanteiMax = 0;
    bool BoolAllKaisimaeSisan = true;
    bool BoolAllKaisimaeHusai = true;
    // The item count of this window's own build: the last item position
    // (items - 1, at most 21; -1 none). makeColorModel sets it; a builder
    // that sets MainModule::RNOfDe itself sets this copy too. The handlers
    // read only this copy.
    qint64 RNOfDe = 0;

    QTimer Timer1; // single shot, 1 ms, started at creation
    QTimer Timer2; // off, 5000 ms at design

    // ---- frame (lifecycle and registration) ----
    void SetColors();
    // Closes another window of that title, takes the title and joins the
    // Window menu with its item ticked.
    void RegisterTitle(const QString &title);
    void hyojiNodata(const QString &message, const QString &title, qint64 width, qint64 height);
    bool _MZandakaSuiiGraph_Action(int index);

    // ---- axis ----
    // value rounded to a round figure (up, or down); a rounding up that would
    // leave the 64-bit range keeps value itself.
    static qint64 KiriAgeSage(qint64 value, bool up);
    void TyouseiZeroLine(qint64 positiveMax, qint64 negativeMax);
    // The left-axis captions 0..10 that TyouseiZeroLine writes for these
    // extents (negativeMax above 0).
    static QStringList ZeroLineCaptions(qint64 positiveMax, qint64 negativeMax);

    // ---- mini-help ----
    void SetMiniHelp(qint64 n);
    static QString HenkanHelp(const QString &key);
    static qint64 WidthOfMiniHelp(const QString &text);
    // An amount on an axis: blank for 0 in whole units, as the axes always
    // drew it; otherwise with its whole part ("0.05", "0.00"), never ".05".
    static QString axisAmount(qint64 amount);
    void MouseMove1OnBar(bool leftOfPoint, qint64 intX, qint64 intY);
    void HideMiniHelp(qint64 which);
    QString txtDefaultHelp() const;

    // ---- legends ----
    // The legend of the shown expense items; false, said once and nothing
    // drawn, when their count cannot be read.
    bool makeColorModel(bool budget);
    bool makeColorModel_bk();
    // The number of shown rows of the class (4 the expense items); nothing,
    // said once as the graph's failure, when it cannot be read.
    static std::optional<qint64> itemCount(qint64 kanjo);
    // The caption beside legend box i (hidden with its box when item i has no
    // name) and the box's colour.
    void legendCaption(Kit::Element &box, qint64 i);

    // ---- item-graph interaction ----
    void pushEnBtn(bool rings);
    void MouseExitPaint(qint64 index);
    void ClickKensaku(const QString &key);
    // The as-of day of a balance-trend key: year and month from fields 1-2,
    // the day from the leading digits of field 3.
    static DateValue DateOfHelpKey(const QString &key);
    // The item IDs of sonotaList, empty fields ignored.
    QList<qint64> sonotaIDs() const;
    // Colour of palette position i, clamped to 0..30.
    static QColor barColor(qint64 i);
    // The tip's box takes the label's place and size; its shade (if any) sits
    // 4 points lower right.
    static void fitTipFrame(const Kit::Element &label, Kit::Element &box, Kit::Element *shade);

    void GraphCanvas_Paint(Kit::Element &c, QPainter &g);
    void GraphCanvas_MouseEnter(Kit::Element &c);
    void GraphCanvas_MouseMove(Kit::Element &c, int x, int y);
    void GraphCanvas_MouseExit(Kit::Element &c);
    bool GraphCanvas_MouseDown(Kit::Element &c, int x, int y);
    // The slice of ring c under the point (x, y) of the canvas.
    qint64 SliceAt(const Kit::Element &c, int x, int y) const;

    void enBtn_Action(Kit::Element &b);
    void PercentRectangle_MouseEnter(Kit::Element &r);
    void PercentRectangle_MouseExit(Kit::Element &r);
    void PercentRectangle_MouseMove(Kit::Element &r, int x, int y);
    bool PercentRectangle_MouseDown(Kit::Element &r, int x, int y);
    void Timer1_Action();

    void BarRectangle_MouseEnter(Kit::Element &b);
    void BarRectangle_MouseExit(Kit::Element &b);
    void BarRectangle_MouseMove(Kit::Element &b, int x, int y);
    bool BarRectangle_MouseDown(Kit::Element &b, int x, int y);
    void XaLine_MouseEnter(Kit::Element &) {}

    void ModelRectangle_MouseEnter(Kit::Element &b);
    void ModelRectangle_MouseExit(Kit::Element &b);
    bool ModelRectangle_MouseDown(Kit::Element &b, int x, int y);

    void YosanBar_MouseEnter(Kit::Element &b);
    void YosanBar_MouseExit(Kit::Element &b);
    void YosanBar_MouseMove(Kit::Element &b, int x, int y);
    bool YosanBar_MouseDown(Kit::Element &b, int x, int y);
    // The colour the budget graph drew position i's spending bar in.
    QColor jitugakuBarColor(int position) const;
    void YosanJitugakuBar_MouseEnter(Kit::Element &b);
    void YosanJitugakuBar_MouseExit(Kit::Element &b);
    void YosanJitugakuBar_MouseMove(Kit::Element &b, int x, int y);
    bool YosanJitugakuBar_MouseDown(Kit::Element &b, int x, int y);
    void ModelYosanRectangle_MouseEnter(Kit::Element &b);
    void ModelYosanRectangle_MouseExit(Kit::Element &b);
    void ModelYosanJitugakuRectangle_MouseEnter(Kit::Element &b);
    void ModelYosanJitugakuRectangle_MouseExit(Kit::Element &b);
    bool ModelYosanJitugakuRectangle_MouseDown(Kit::Element &b, int x, int y);
    void HikakuBarRectangle_MouseEnter(Kit::Element &b);
    void HikakuBarRectangle_MouseExit(Kit::Element &b);
    void HikakuBarRectangle_MouseMove(Kit::Element &b, int x, int y);
    bool HikakuBarRectangle_MouseDown(Kit::Element &b, int x, int y);
    bool overLabel_MouseDown(Kit::Element &, int, int) { return false; }

    // Handlers of the balance graphs (trend, rings, balance sheet), bound by
    // array name when their library installs them; a template without a
    // filled hook stays inert. Each receives the window and the element.
    struct ElementHooks {
        std::function<void(GraphWindow &, Kit::Element &, QPainter &)> paint;
        std::function<void(GraphWindow &, Kit::Element &)> enter;
        std::function<void(GraphWindow &, Kit::Element &)> exit;
        std::function<void(GraphWindow &, Kit::Element &, int, int)> move;
        std::function<bool(GraphWindow &, Kit::Element &, int, int)> down;
    };
    static QHash<QString, ElementHooks> &elementHooks();
    // Timer2's action and the balance-trend menu items, likewise.
    static std::function<void(GraphWindow &)> &timer2Hook();
    static std::function<bool(GraphWindow &, int)> &zandakaSuiiHook();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void _CreateControls3();
    // Binds the handlers of an array to a design before it is created.
    void bindHandlers(Kit::Element &design);
    Kit::Element *make(const Kit::Element &design);
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void Event_Open();
    void Event_Activate();
    void Event_Close();
    bool frontmost() const;
    void repaintRings();
    void setHelpText(const QString &key);
    void placeRingHelp(const Kit::Element &canvas, int x, int y, bool singleItem);
    qint64 itemOfIndex(qint64 i) const; // (i - 1) mod (RNOfDe + 1)

    Kit::Scene scene_;
    Kit::SceneView *view_ = nullptr;
    bool closed_ = false;
};

// Where the graph window reaches windows of later libraries; the search and
// per-item detail windows fill these at start-up.
namespace GraphHooks {
// A new per-item detail window for class kanjo, item kamoku, year nen and
// month tuki (1-12, or 13 the whole accounting year).
extern std::function<void(qint64 kanjo, qint64 kamoku, qint64 nen, qint64 tuki)> openKamokuTuki;
// Turns the main window's day page to a day (a balance-trend bar's click):
// saves the diary, sets the page date, reloads and shows the page. Filled by
// GraphsInstall::install() with the main window's own steps.
extern std::function<void(const DateValue &day)> jumpToDay;
} // namespace GraphHooks
