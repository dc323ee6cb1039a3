#pragma once
// The yearly report window: one accounting year on one of two pages, the
// yearly table (page 0) or the yearly budget list (page 1); a window keeps
// its page for its whole life. Controls, frame, sizing, colours and
// lifecycle live in NenkeiWindowLayout.cpp, the table with its painting and
// drill-downs in NenkeiTable.cpp, the year steps, arrows and graph commands
// in NenkeiNav.cpp, the CSV export in NenkeiExport.cpp, the budget page in
// NenkeiYosan.cpp.
#include <QMainWindow>
#include <array>

#include "ui/kit/LabelButton.h"
#include "storage/MainModuleGlobals.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/SettingsNotes.h"

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QStackedWidget;

class NenkeiWindow : public QMainWindow, public Kit::NotesSettings {
    Q_OBJECT
public:
    NenkeiWindow();
    ~NenkeiWindow() override;

    // The openers: a new window on the table or the budget page of
    // accounting year `year`, shown and listed in the Window menu.
    static NenkeiWindow *OpenNenkei(qint64 year);
    static NenkeiWindow *OpenYosan(qint64 year);

    // ---- controls ----
    QWidget *content_ = nullptr;
    QStackedWidget *PPanelNenkei = nullptr;
    Kit::ListBox *NYosanLB = nullptr;
    Kit::ListBox *NListBox = nullptr;
    QPushButton *PBDelYosan = nullptr;
    QLabel *infoSt2 = nullptr;
    Kit::LabelButton *infoSt1 = nullptr;
    QLabel *infoSt3 = nullptr;
    Kit::LabelButton *graphBtn = nullptr;
    std::array<Kit::LabelButton *, 3> ArrowBtn{};
    QLabel *HelpStaticText = nullptr;

    // ---- state ----
    qint64 NowYear = 0;
    qint64 CLRow = -1, CLColumn = -1;
    std::array<qint64, 18> KeiSyunyu{}, KeiShisyutsu{}, KeiShisyutsuMinus{};
    // What the yearly table said when it was built without its sums; empty
    // when it read them. Its graphs say it again instead of drawing.
    QString SumsFailure;

    int page() const;
    // The height of the content area (the window without its menu bar).
    int contentHeight() const;
    // Whether NowYear is the accounting year that contains today.
    bool showsThisYear() const;
    // The accounting year that contains today.
    static qint64 thisYear();

    // ---- operations ----
    void CreateYearList(qint64 year);
    void CreateYosanList(qint64 year);
    void SetWindowSize();
    void SetColors();
    // 0 the year before, 2 the year after, 1 this year, -1 the year shown
    // read again.
    void Idou(int direction);
    void BouGraphItem(qint64 row);
    void BouGraphTuki(qint64 year, qint64 month, qint64 column);

    // ---- handlers ----
    void Event_Open();
    void Event_Activate();
    void Event_EnableMenuItems();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    bool _MPrev_Action();
    bool _MNext_Action();
    bool _MNow_Action();
    bool _MFSaveSyukei_Action();
    bool _MZandakaEnUtiwake_Action();
    bool _MZandakaSuiiGraph_Action(int unit);

    bool NListBox_CellBackgroundPaint(Kit::CellPaint &p);
    bool NListBox_CellTextPaint(Kit::CellPaint &p);
    bool NListBox_CellClick(int row, int column);
    bool NListBox_MouseDown();
    bool NListBox_KeyDown(const QString &key);
    bool NYosanLB_CellBackgroundPaint(Kit::CellPaint &p);
    bool NYosanLB_CellTextPaint(Kit::CellPaint &p);
    bool NYosanLB_CellClick(int row, int column);
    bool NYosanLB_MouseDown();
    bool NYosanLB_KeyDown(const QString &key);
    void PBDelYosan_Action();
    bool infoSt1_ConstructContextualMenu(QMenu &menu);
    bool infoSt1_ContextualMenuAction(QAction *item);
    void ArrowBtn_MouseEnter(int index);
    void ArrowBtn_MouseExit(int index);
    bool ArrowBtn_MouseDown(int index);
    void graphBtn_MouseEnter();
    void graphBtn_MouseExit();

    // Whether the page last built could not be read (said by its build): a
    // window opened on it is not left open without it.
    bool PageUnread = false;
    // The text size SetWindowSize gave the list last (tests).
    int listTextSize() const { return textSize_; }

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void createControls();
    void bindMenus();
    void takeTitle(const QString &title);
    // Rebuilds the page shown for NowYear.
    void rebuild();
    // The arrow keys over the selected cell of list lb.
    void moveSelection(Kit::ListBox *lb, const QString &key);
    int menuBarHeight() const;
    // Shows the budget list of year from its rows.
    void showYosanList(qint64 year, const QList<QStringList> &rows);
    // One layout of SetWindowSize at the window's size as it is.
    void layoutPass();
    bool closed_ = false;
    bool sizing_ = false;
    // Why the item counts the table is sized by could not be read at the
    // opening (empty when they were): such a window is not offered.
    QString countFailure_;
    // Says the opening failed and closes the window; true when it did.
    bool failedToOpen();
    int textSize_ = 0;
};
