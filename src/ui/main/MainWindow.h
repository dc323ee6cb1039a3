#pragma once
#include <optional>
// The day page: the main window of the open book. It shows the page date
// DateModule::NowPagedate with its income and expense entries, transfers,
// account balances and diary. Login creates its one instance and logout
// closes it; every part of the program reaches it and its controls through
// MainWindow::instance() (or current(), which never creates it).
//
// The code is split by responsibility: controls (MainWindowControls.cpp),
// lifecycle (MainWindowLifecycle.cpp), pane layout (MainWindowLayout*.cpp),
// fonts and colours (MainWindowFonts.cpp), menus (MainWindowMenus.cpp),
// shortcut buttons (MainWindowShortcuts.cpp), the day page (DayPage*.cpp),
// the diary (DayPageDiary.cpp), navigation and commands
// (MainWindowNavigation.cpp) and the balance panel (MainWindowBalance.cpp).
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <array>
#include <vector>

#include "platform/DateValue.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class RectangleControl;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The one window: the first use creates it (and so opens it); after it
    // has closed, the next use creates a new one.
    static MainWindow &instance();
    // The open window, or nullptr; never creates one.
    static MainWindow *current();
    // The page the next opening shows in place of the start's day (a book
    // opened again in place keeps the page the user was on); taken by that
    // opening, none to forget it.
    static void OpenNextOn(const std::optional<DateValue> &day);
    ~MainWindow() override;

    // ---- controls, in the order they are created ----
    // Positions are in the coordinates of content(), the window's area below
    // its menu bar.
    Kit::LabelButton *DateFieldNen;
    // The day's income and expense data behind BrauzHyojiListBox, never
    // shown: 0 ID ("-1" the total row), 1 arrival number, 2 and 3 the debit
    // and credit classes, 4 description, 5 item, 6 income text, 7 expense
    // text, 8 account, 9 item key, 10 account key, 11 income amount key,
    // 12 expense amount key, 13 kind "3" or "4". The commands act on its
    // selection, which follows the visible list row for row.
    Kit::ListBox *BrauzListBox;
    Kit::ListBox *ZanListBox;
    QPlainTextEdit *NikkiField;
    Kit::LabelButton *CenterBtn;
    Kit::LabelButton *RightArrowBtn;
    Kit::LabelButton *LeftArrowBtn;
    Kit::LabelButton *DeleteButton;
    Kit::LabelButton *OpenInputButton;
    Kit::LabelButton *DateFieldTuki;
    Kit::LabelButton *DateFieldNiti;
    Kit::LabelButton *DateFieldYoubi;
    Kit::LabelButton *lblNiti;
    Kit::LabelButton *lblGatu;
    QLabel *HelpStaticText;
    QTimer *clickTimer;
    QTimer *migiClickTimer;
    RectangleControl *DivLine;
    // The day's transfers: 0 ID, 1 arrival number, 2 and 3 the debit and
    // credit classes, 4 description (hidden), 5 paying account, 6 receiving
    // account, 7 amount.
    Kit::ListBox *IdouListBox;
    QLabel *LblSyusi;
    Kit::LabelButton *DeleteYobaraiButton;
    Kit::LabelButton *OpenYobaraiButton;
    Kit::LabelButton *LblOpenCalendar;
    // The visible day list: hidden columns 4 to 8 of BrauzListBox, row for
    // row, under "内容", "費目", "収入", "支出", "口座".
    Kit::ListBox *BrauzHyojiListBox;
    Kit::LabelButton *LblZandaka;
    QLabel *Lblidou;
    QLabel *LblNikki;
    QPushButton *PushButton1;
    QToolButton *PBtnEnGraphZandaka;
    QToolButton *PBtnZandakaSuiiGraph;
    QPushButton *PushButton2;
    QToolButton *PBtnZandakaRireki;
    Kit::ListBox *ZanRBListBox;
    // The three shortcut label-buttons; element 0 is the rightmost.
    Kit::LabelButton *OpenButton(int index) const { return OpenButtons.at(index); }
    std::array<Kit::LabelButton *, 3> OpenButtons{};

    // The area the controls are placed in; its size is the window's size as
    // the settings keep it.
    QWidget *content() const { return content_; }

    // ---- window state ----
    // An entry window is open on an existing entry or transfer (modify mode).
    bool BoolSyuseiSyusi = false;
    bool BoolSyuseiIdou = false;
    // The pointer is over the divider: a press on it starts a drag.
    bool GrabDivLine = false;
    // A first plain press on a day list is waiting for its second.
    bool Bclick = false;
    // A header press happened; the next plain press on the day list is not
    // counted as a click.
    bool BoolDblClickHeader = false;
    // The user's sort of the day list: the hidden column of the first level
    // (-1 none), its direction (true ascending) and the second level on the
    // kind column (3 ascending, 4 descending, -1 none).
    qint64 dai1sortColumn = -1;
    qint64 dai2sortColumn = -1;
    bool dai1sortDireciton = false;
    // The diary text as last loaded.
    QString inhon;
    // The text this page's diary last stored, and its day (-1 for none since
    // the page was loaded).
    qint64 storedDay_ = -1;
    QString storedText_;
    // The balance panel's state: a click hit the balance column, and the
    // chosen balance items (class code and account ID; -4 and -1 for none).
    bool BoolZanChange = false;
    qint64 selKanjo1 = -4, selKamoku1 = -1, selKanjo2 = -4, selKamoku2 = -1;

    // ---- lifecycle (MainWindowLifecycle.cpp) ----
    void Event_Open();
    void Event_Close();
    // What the close keeps of the window among the book's settings (its
    // frame, the list's column widths), noted into them as the close does.
    void noteSettings();
    void Event_Activate();
    void Event_Deactivate();
    bool Event_KeyDown(const QString &key);
    // True (keeping the press for the divider drag) only while GrabDivLine.
    bool Event_MouseDown(int x, int y);

    // ---- pane layout (MainWindowLayout.cpp, MainWindowLayoutOld.cpp) ----
    void SizeAnbun();
    // The earlier layout, kept beside SizeAnbun; nothing calls it.
    void SizeAnbun_bk();
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_Resized();
    void DivLine_MouseEnter();
    void DivLine_MouseMove(int x, int y);
    void DivLine_MouseExit();
    // Places the window at left, top with a content area of width x height.
    void setFrame(qint64 left, qint64 top, qint64 width, qint64 height);
    QRect frameValues() const;

    // ---- fonts and colours (MainWindowFonts.cpp) ----
    void SetMainFont();

    // ---- menus (MainWindowMenus.cpp) ----
    void Event_EnableMenuItems();
    // Binds the window's own menu handlers and its enabling rules.
    void AddMenuHandlers();
    void ResetColumnWidth();
    bool _MResetColumnWidth_Action();

    // ---- shortcut buttons (MainWindowShortcuts.cpp) ----
    void OpenButton_MouseEnter(Kit::LabelButton *member);
    void OpenButton_MouseExit(Kit::LabelButton *member);
    bool OpenButton_MouseDown(Kit::LabelButton *member, int x, int y);
    // Help text of a shortcut function code.
    static QString OpenButtonHelp(qint64 code);
    // Whether the window behind a shortcut's function code is there (an
    // unset code counts as there: its press says the button is not set).
    static bool OpenButtonAvailable(qint64 code);
    // Gives every control that opens a later window the state of its opener
    // slot: disabled, with no hover text, until the window is installed.
    // Runs when the window opens (the slots are filled before that); call it
    // again after filling a slot or changing a shortcut's code.
    void RefreshOpenerControls();
    void PushButton1_Action();

    // ---- day page (DayPageLoad.cpp, DayPageSort.cpp) ----
    // Shows the day DateModule::NowPagedate; true when it does. A day that
    // cannot be read (said once) leaves the page on the day it showed, the
    // page date put back; with no page of the book shown yet, the page shows
    // in place of its rows that the day could not be read.
    bool LoadDayFile();
    // The next load shows no page kept from before (a book opened anew).
    void forgetShownPage();
    void OpenBrauz();
    void sortBrauzLB();
    void SaisyugyoTyosei(bool ascending);
    void LoadBrauzToBrauzHyoji();

    // ---- diary (DayPageDiary.cpp) ----
    // Shows the diary read for the page date, or the text of that day kept
    // since its store failed, in the field open for writing.
    void ShowDiary(const QString &text);
    // Blanks the diary field and locks it: the page's diary was not read.
    void LockDiary();
    // Stores the diary when it was edited; false when it could not be stored
    // (said once for that text, which stays in the field).
    bool SaveDiary();
    // Stores the diary before a command that leaves or reloads the page and
    // writes nothing of its own (a page move, a window opened). Where the
    // book takes no writes (another running copy holds it, its file may only
    // be read, or the program alone holds it) the text is kept with its day,
    // said once for the book's opening, and the command goes on (true). False when it could not be
    // stored otherwise: as diaryStoredFor.
    bool diaryKeptFor(const QString &words);
    // The same before a command that writes the book (a cut, a paste, a
    // delete). False when the diary could not be stored: one box says the
    // command (words, "…できませんでした。") did not happen and why, the typed
    // text stays in the field, and the caller does not go on.
    bool diaryStoredFor(const QString &words);
    // The two above: movesOn, whether the command goes on from a text kept.
    bool diaryStoredBefore(const QString &words, bool movesOn);
    // The store both use: true when nothing failed (see DayPageDiary.cpp).
    bool storeTypedDiary(QString *key, QString *reason);
    // Before the quit, the switch and the logout: stores the page's typed
    // text and every other day's text kept since its store failed. False
    // when one of them could not be stored (nothing said: the caller asks);
    // *reason says why, and the texts stay kept.
    bool storeEveryTypedDiary(QString *reason);
    // The days whose typed text could not be stored and is kept, in order.
    QList<qint64> unsavedDiaryDays() const;
    // Gives up every typed text of the open book not stored: the field shows
    // the stored diary again. The user chose to discard them.
    void discardTypedDiaries();
    // The typed texts of the open book not stored, by day: what a discard
    // gives up.
    QMap<qint64, QString> typedDiaries() const;
    // The diaries on screen that the book does not hold as shown, by day:
    // the page's field where it was typed into since its load or its last
    // store, and every other day's text kept since its store failed.
    QMap<qint64, QString> diariesNotStored() const;
    // Takes back texts given up for a step that did not happen, as typed and
    // not stored: kept as a failed store keeps them, the page's own shown in
    // the field, stored at the next chance or asked about again.
    // bases are the texts this copy read before they were typed, by day:
    // their stores compare with those (a day without one writes unasked).
    void keepTypedDiaries(const QMap<qint64, QString> &texts, const QMap<qint64, QString> &bases = {});
    // What this copy read or stored last of each of days, where it did.
    QMap<qint64, QString> diaryBases(const QList<qint64> &days) const;
    // Reloads the page after a command that was kept, with the page's boxes
    // held back: the first of them (the page could not be shown) is given
    // back for the command's own box, empty when the page was shown.
    QString reloadKeptPage();

    // ---- day lists painting (DayPagePaint.cpp) ----
    bool BrauzHyojiListBox_CellBackgroundPaint(Kit::CellPaint &c);
    bool BrauzHyojiListBox_CellTextPaint(Kit::CellPaint &c);
    bool IdouListBox_CellBackgroundPaint(Kit::CellPaint &c);
    bool IdouListBox_CellTextPaint(Kit::CellPaint &c);
    void BrauzHyojiListBox_Open();

    // ---- day lists mouse, selection and focus (DayPageInput.cpp) ----
    bool BrauzHyojiListBox_MouseDown(const Kit::Press &p);
    bool IdouListBox_MouseDown(const Kit::Press &p);
    void clickTimer_Action();
    void migiClickTimer_Action();
    void BrauzHyojiListBox_DoubleClick();
    void IdouListBox_DoubleClick();
    bool BrauzHyojiListBox_HeaderPressed(int column);
    void BrauzHyojiListBox_Change();
    void BrauzListBox_Change();
    void IdouListBox_Change();
    void BrauzHyojiListBox_GotFocus();
    void BrauzHyojiListBox_LostFocus();
    void IdouListBox_GotFocus();
    void IdouListBox_LostFocus();
    bool IdouListBox_KeyDown(const QString &key);
    void NikkiField_GotFocus();
    void NikkiField_LostFocus();
    // The empty-space double click (list 1 the day list, 2 the transfers).
    void DblClickEmpty(qint64 list);
    // Selects the row of a transaction of the page, in the day list or else
    // in the transfer list.
    void SelSyusiVededID(qint64 vededDataID);

    // ---- navigation and commands (MainWindowNavigation.cpp) ----
    void BtnCheck();
    void DisplayDate(const DateValue &d);
    void SetSelInterval(qint64 unit);
    void OpenInput(qint64 p1, qint64 p2, qint64 p3, qint64 p4, qint64 p5, bool closeAfterOne);
    void OpenYobarai();
    void OpenCalendar();

    // ---- balance panel (MainWindowBalance.cpp) ----
    void CalkZandaka();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    MainWindow();
    static MainWindow *&slot();
    // The shown accounts the panes are laid out for: the count, or none when
    // it cannot be read and the window has a layout to keep; a window not laid
    // out yet takes its places for no account, so that a book whose chart
    // cannot be read shows its panes empty rather than heaped in a corner.
    std::optional<qint64> layoutAccounts();
    bool laidOut_ = false;
    void detach();
    // Stores the texts of days other than the page's kept since their
    // stores failed; false when one still fails (*reason, if given, says
    // why).
    bool storeKeptDays(QString *reason);
    void createControls();
    void attachDayPageHandlers();
    // The hidden day list takes the visible list's selection row for row.
    void mirrorDaySelection();
    void attachShellHandlers();
    // Controls anchored to the right edge keep their distance to it (right
    // only) or stretch with the width (left and right) when the content
    // area's width changes.
    enum class Anchor { Right, LeftRight };
    void anchor(QWidget *w, Anchor a);
    void applyAnchors();
    std::vector<std::pair<QWidget *, Anchor>> anchored_;
    // Each open and close of the window runs its events once.
    bool closed_ = false;
    bool savingDiary_ = false;
    // The page's diary could not be read: the field is locked and nothing of
    // it is stored over the day's diary.
    bool diaryUnread_ = false;
    // The day the page shows, and of which book: a day that cannot be read
    // leaves it there.
    std::optional<DateValue> shownPage_;
    QString shownBook_;
    // Shown over the day list in place of a day's rows that could not be read.
    QLabel *unreadNote_ = nullptr;
    void showUnreadNote(bool shown);
    QWidget *content_ = nullptr;
    int anchorWidth_ = 0;
    // A window too short for the divider pulls it up to 20 above the bottom;
    // these keep where it stood before (-1: not pulled), so that growing the
    // window again puts it back. Any other move of the divider forgets it.
    int divPulledFrom_ = -1;
    int divPulledTo_ = -1;

public:
    // ---- navigation, commands, balance panel, reconciliation ----
    // Page moves (NavPage.cpp): every move stores the diary, changes the page
    // date, reloads the page and sorts its list. A diary that cannot be
    // stored is kept with its day where the book takes no writes, else keeps
    // the page and the text typed, said once (diaryKeptFor).
    void GoPrevNext(qint64 step, bool backward);
    void GoToday();
    void DoInDate();
    bool _MPrev_Action();
    bool _MNext_Action();
    bool _MNiniPrev_Action();
    bool _MNiniNext_Action();
    bool _MNow_Action();
    bool _MinDate_Action();
    // The arrows and today label-buttons (forward: RightArrowBtn).
    void ArrowBtn_MouseEnter(Kit::LabelButton *arrow);
    void ArrowBtn_MouseExit(Kit::LabelButton *arrow);
    bool ArrowBtn_MouseDown(Kit::LabelButton *arrow, const Kit::Press &p);
    bool ArrowBtn_ConstructContextualMenu(Kit::LabelButton *arrow, QMenu &menu);
    bool ArrowBtn_ContextualMenuAction(Kit::LabelButton *arrow, QAction *item);
    void CenterBtn_MouseEnter();
    void CenterBtn_MouseExit();
    bool CenterBtn_MouseDown(const Kit::Press &p);
    // The six labels of the date header (the four date labels, "月" and
    // "日"): Shift-press chooses the step, a press opens the mini calendar,
    // the four date labels offer their menus of dates.
    bool DateField_MouseDown(Kit::LabelButton *label, const Kit::Press &p);
    void DateField_MouseEnter();
    void DateField_MouseExit();
    bool DateField_ConstructContextualMenu(Kit::LabelButton *label, QMenu &menu);
    bool DateField_ContextualMenuAction(QAction *item);
    // The calendar (NavPage.cpp).
    void ShowMiniCalendar(qint64 left, qint64 top);
    bool LblOpenCalendar_MouseDown(const Kit::Press &p);

    // Entry commands (NavEntryCommands.cpp).
    void PushInput(const Kit::Press &p);
    bool _MSyusei_Action();
    bool _MKouzaIdouSyusei_Action();
    void DoDelete(qint64 vededDataID);
    void DeleteButton_MouseEnter(Kit::LabelButton *button);
    void DeleteButton_MouseExit(Kit::LabelButton *button);
    bool DeleteButton_MouseDown(Kit::LabelButton *button, const Kit::Press &p);
    void OpenInputButton_MouseEnter(Kit::LabelButton *button);
    void OpenInputButton_MouseExit(Kit::LabelButton *button);
    bool OpenInputButton_MouseDown(const Kit::Press &p);
    bool OpenYobaraiButton_MouseDown(const Kit::Press &p);
    bool _EditCut_Action();
    bool _EditClear_Action();
    bool _EditPaste_Action();
    bool _EditSpecialCopy_Action();
    bool _MTourokuYokuaru_Action();

    // The balance panel (BalanceHandlers.cpp).
    void CalkZandakaTujo();
    void CalkZandakaBtn();
    // The earlier builder of the check-box list, kept beside the live one;
    // nothing calls it.
    void CalkZandakaBtn_bk();
    qint64 getZanListSelKouza();
    void CheckZanListButton();
    void CheckZanRBLB();
    bool ZanListBox_CellBackgroundPaint(Kit::CellPaint &c);
    bool ZanListBox_CellTextPaint(Kit::CellPaint &c);
    bool ZanRBListBox_CellBackgroundPaint(Kit::CellPaint &c);
    bool ZanRBListBox_CellTextPaint(Kit::CellPaint &c);
    bool ZanListBox_CellClick(int row, int column);
    void ZanListBox_LostFocus();
    void ZanListBox_Change();
    void ZanRBListBox_Change();
    void ZanRBListBox_CellAction();
    bool LblZandaka_MouseDown();
    void PBtnEnGraphZandaka_Action();
    void PBtnEnGraphZandaka_MouseEnter();
    void PBtnEnGraphZandaka_MouseExit();
    bool _MZandakaEnUtiwake_Action();
    void PBtnZandakaSuiiGraph_Action();
    void PBtnZandakaSuiiGraph_MouseEnter();
    void PBtnZandakaSuiiGraph_MouseExit();
    void PBtnZandakaRireki_Action();
    void PBtnZandakaRireki_MouseEnter();
    void PBtnZandakaRireki_MouseExit();
    bool _MZandakaSuiiGraph_Action(int index);

    // Reconciliation of a balance (ReconcileHandlers.cpp).
    void ZanListBox_DoubleClick();
    void ZanRBListBox_DoubleClick();

    // Wiring of the above (NavWiring.cpp): control handlers, menu handlers
    // and the menu rules of these commands.
    void attachNavHandlers();
    void AddNavMenuHandlers();
    void NavEnableMenuItems();

private:
    void balanceDoubleClick(Kit::ListBox *list);
    void openBalanceSettings(bool accountsOnly);
    bool deleteSelected(qint64 focusCode, Kit::ListBox *list, const QString &question);
    // Asks the question; on yes deletes the list's selected entries and
    // reloads the day page. True when they were deleted.
    bool askAndDelete(Kit::ListBox *list, const QString &question);
    Kit::ListBox *focusedDayList() const;
    bool graphsAvailable() const;
};
