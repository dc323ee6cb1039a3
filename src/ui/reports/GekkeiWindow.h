#pragma once
// The monthly report window: one accounting month in three views, each a
// page of TukiPagePanel: the normal page (descriptions and items with the
// divider between them), the comparison page and the budget page. The
// window's frame, controls, lifecycle and divider live in
// GekkeiWindowLayout.cpp, the list layout in GekkeiSizeAnbun.cpp, the month
// and year moves and the view switch in GekkeiWindowNav.cpp, the normal
// page in GekkeiPageOne.cpp, the CSV export in GekkeiExport.cpp. The
// comparison and budget pages are built in files of their own, installed
// through views().
#include <QMainWindow>
#include <array>
#include <functional>

#include "platform/DateValue.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/SettingsNotes.h"

class QAction;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class RectangleControl;

class GekkeiWindow : public QMainWindow, public Kit::NotesSettings {
    Q_OBJECT
public:
    GekkeiWindow();
    ~GekkeiWindow() override;

    // App.OpenTuki: a new window on the accounting month of the main
    // window's page date, kind 1 the comparison view, 2 the budget view,
    // any other the normal view (the normal view as well while the view
    // asked for is not installed).
    static GekkeiWindow *Open(qint64 kind);

    // The builders of the comparison and budget pages. bind runs when a
    // window is created, after its controls exist, to bind the handlers of
    // those pages' controls; hikaku and yosan build their page (title,
    // page switch, layout and App.TukiWinSyurui included). While hikaku or
    // yosan is empty its view button is disabled and the view is skipped.
    struct Views {
        std::function<void(GekkeiWindow &)> bind;
        std::function<void(GekkeiWindow &)> hikaku;
        std::function<void(GekkeiWindow &)> yosan;
        // Runs when PMSelHikakuTaisyo changes outside the opening steps.
        std::function<void(GekkeiWindow &)> selHikakuTaisyoChange;
    };
    static Views &views();

    // ---- controls: the bar above the pages ----
    QWidget *content_ = nullptr;
    std::array<Kit::LabelButton *, 3> MButton{};
    QLabel *NangatuST = nullptr;
    Kit::LabelButton *helpLabel = nullptr;
    QStackedWidget *TukiPagePanel = nullptr;
    std::array<QWidget *, 3> pages{};
    Kit::LabelButton *DateStaticText = nullptr;
    Kit::LabelButton *NenField = nullptr;
    Kit::LabelButton *TukiField = nullptr;
    QToolButton *PBtnHikaku = nullptr;
    QToolButton *PBtnTujo = nullptr;
    QToolButton *PBtnYosan = nullptr;
    // ---- page 1 ----
    QLabel *HimokuStaticText = nullptr;
    RectangleControl *DivLine = nullptr;
    QLabel *NaiyoStaticText = nullptr;
    Kit::ListBox *ItemsListBox = nullptr;
    Kit::ListBox *keiListBox = nullptr;
    QToolButton *PBtnGraphTujo = nullptr;
    Kit::LabelButton *LblJougeirekae = nullptr;
    Kit::ListBox *ContentsListBox = nullptr;
    // ---- page 2 ----
    Kit::ListBox *HikakuListBox = nullptr;
    Kit::PopupMenu *PMSelHikakuTaisyo = nullptr;
    QLabel *HikakuSt = nullptr;
    QLabel *HikakuTukiLBL = nullptr;
    QToolButton *PBtnGraphHikaku = nullptr;
    // ---- page 3 ----
    Kit::ListBox *YosanLB = nullptr;
    QLabel *YosanStaticText = nullptr;
    QPushButton *PBDelYosan = nullptr;
    QToolButton *PBtnGraphYosan = nullptr;

    // ---- state ----
    DateValue NowMonth;
    DateValue HikakuMonth;
    bool BoolSortDirection = false;
    bool GrabDivLine = false;
    qint64 YosanCLRow = -1, YosanCLColumn = -1;
    bool BoolOpenji = false;
    QString strHikakuTaisyoShort, strHikakuTaisyoLong;
    // What each page (0 normal, 1 comparison, 2 budget) said when it was
    // built without the sums of its list; empty when it read them. The
    // page's graph says it again instead of drawing an empty list.
    std::array<QString, 3> SumsFailure;
    // Whether the page last built could not be read (said by its build): a
    // window opened on it is not left open without it.
    bool PageUnread = false;

    // The page shown: 0 normal, 1 comparison, 2 budget.
    int page() const;
    void setPage(int p);
    // The height of the content area (the window without its menu bar).
    int contentHeight() const;

    // ---- operations ----
    void Gekkei();
    void GekkeiHikaku();
    void GekkeiYosan();
    void ZenGetu();
    void YokuGetu();
    void Kongetu();
    void ZenNen();
    void YokuNen();
    void NenKei();
    void PushTujo();
    void PushHikaku();
    void PushYosan();
    void GamennaiOpen();
    // The month and view shown read again (the book's unit or periods
    // changed), the title following.
    void ShowAnew();
    void SizeAnbun(bool b1, bool b2);
    void SetMainFont();
    // Whether the shown month is the accounting month that contains today.
    bool showsThisMonth() const;

    // ---- handlers ----
    void Event_Open();
    void Event_Activate();
    void Event_EnableMenuItems();
    void Event_Resized();
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    bool _MPrev_Action();
    bool _MNext_Action();
    bool _MNow_Action();
    bool _MNen_Action();
    bool _MFSaveSyukei_Action();
    bool _MNiniPrev_Action();
    bool _MNiniNext_Action();
    bool _MZandakaEnUtiwake_Action();
    bool _MZandakaSuiiGraph_Action(int index);

    void MButton_MouseEnter(int index);
    void MButton_MouseExit(int index);
    bool MButton_MouseDown(int index, const Kit::Press &p);
    bool helpLabel_MouseDown();
    bool NenField_ConstructContextualMenu(QMenu &menu);
    bool NenField_ContextualMenuAction(QAction *item);
    bool TukiField_ConstructContextualMenu(QMenu &menu);
    bool TukiField_ContextualMenuAction(QAction *item);
    void PBtnTujo_Action();
    void PBtnHikaku_Action();
    void PBtnYosan_Action();
    void viewButton_MouseEnter(QToolButton *b);
    void graphButton_MouseEnter(QToolButton *b);
    void PBtnGraphTujo_Action();
    void PBtnGraphHikaku_Action();
    void PBtnGraphYosan_Action();
    bool LblJougeirekae_MouseDown();
    void PMSelHikakuTaisyo_Change();

    bool ItemsListBox_CellBackgroundPaint(Kit::CellPaint &p);
    bool ItemsListBox_CellTextPaint(Kit::CellPaint &p);
    bool ItemsListBox_SortColumn(int column);
    void ItemsListBox_DoubleClick();
    bool ContentsListBox_CellBackgroundPaint(Kit::CellPaint &p);
    bool ContentsListBox_CellTextPaint(Kit::CellPaint &p);
    bool ContentsListBox_SortColumn(int column);
    void ContentsListBox_DoubleClick();

    // ---- the comparison page (GekkeiHikakuView.cpp) ----
    void buildHikaku();
    bool HikakuListBox_CellBackgroundPaint(Kit::CellPaint &p);
    bool HikakuListBox_CellTextPaint(Kit::CellPaint &p);
    bool HikakuListBox_MouseDown();
    void HikakuListBox_DoubleClick();
    bool HikakuListBox_SortColumn(int column);
    // What a change of PMSelHikakuTaisyo does once the window is open.
    void selHikakuTaisyo();
    // ---- the budget page (GekkeiYosanView.cpp) ----
    // Builds the page from the book, or from the rows given (read by the
    // caller, as the clear reads them inside its transaction).
    void buildYosan(const QList<QStringList> *built = nullptr);
    bool YosanLB_CellBackgroundPaint(Kit::CellPaint &p);
    bool YosanLB_CellTextPaint(Kit::CellPaint &p);
    bool YosanLB_MouseDown();
    bool YosanLB_CellClick(int row, int column);
    void PBDelYosan_Action();
    // Binds the handlers of both pages' controls.
    void bindViews();
    // Installs both pages in views().
    static void installViews();

    // The CSV files of the normal and the comparison page.
    void SaveSummaryCsv();
    void SaveComparisonCsv();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void createControls();
    void bindMenus();
    void anchor();
    // The Window-menu follow-up of a rebuild that began under oldTitle.
    void followUp(const QString &oldTitle);
    // The title rule of the page builders: another window bearing it
    // closes, this one takes it and its entry is ticked.
    void takeTitle(const QString &title);
    void setViewButtons(int p);
    void setHikakuFromNow();
    int menuBarHeight() const;
    // The period of the shown month as the searches' request.
    void sortBy(Kit::ListBox *lb, int column, bool withTotal);
    bool closed_ = false;
    bool laidOut_ = false;
};
