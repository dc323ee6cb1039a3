#pragma once
// The preferences window "設定：一般設定": a toolbar of six toggle buttons over
// six pages of the open book's settings. Every control applies its setting
// at once (to App or a module's globals) and redraws the main window where
// the setting shows there; the settings reach the book at logout. Handlers
// run for changes made by code too, as long as the value really changes,
// which is how the loaders store back what they just read.
#include <QMainWindow>
#include <array>
#include <functional>

#include "ui/kit/PopupMenu.h"
#include "ui/common/ImplicitInstance.h"
#include "ui/kit/SettingsNotes.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolBar;
class QToolButton;

class SettingWindow : public QMainWindow, public Common::ImplicitInstance<SettingWindow>, public Kit::NotesSettings {
    friend class Common::ImplicitInstance<SettingWindow>;
    Q_OBJECT

public:
    ~SettingWindow() override;

    // instance() (created when not open) and current() (nullptr when
    // closed) come from ImplicitInstance.

    // The menu command: fills every page from the current settings, shows
    // the window, lists it in the Window menu, then lets the backup page
    // store. Returns the window. The book's password state is read first:
    // when it cannot be read the command says so once and no window is made
    // (one already open stays as it was and is returned).
    static SettingWindow *Open();

    // ---- test seams of the platform ----
    // The colour picker: prompt and start colour in, chosen colour out;
    // false when cancelled.
    static std::function<bool(const QString &prompt, const QColor &start, QColor &chosen)> pickColor;
    // The installed font names in the system's order.
    static std::function<QStringList()> installedFonts;

    // ---- frame ----
    QStackedWidget *PPSetting;
    QToolBar *SettingWinToolbar1;
    std::array<QAction *, 6> ToolItems{}; // ToolItem1 .. ToolItem6
    bool BLoadABUSettei = true;
    // Whether the open book has a password, as read when the window opened
    // or as the password button's command left it.
    bool PassSet = false;
    qint64 SaiteiKaisuu = 4;

    QGroupBox *GroupBox14;
    QCheckBox *CBGraphZeroMimanSita;
    Kit::PopupMenu *PMOpenZanSuii;
    QLabel *lblBackUpSettei;
    QPushButton *PBBackUpSettei;

    // ---- page 1 基本 ----
    QGroupBox *GroupBox13;
    QLabel *lblKakeiboMei;
    QPushButton *PBNamaeHenkou;
    QLabel *lblPWSettei;
    QPushButton *PBPWSettei;
    QGroupBox *GroupBox2;
    QLabel *lblTuka;
    QPushButton *PBTukaHenkou;
    QLabel *lblSyosuu;
    QPushButton *PBSyousuuHenkou;
    QGroupBox *GroupBox16;
    QCheckBox *CheckBox1;
    QCheckBox *CBOpenMemo;
    Kit::PopupMenu *PMOpenDate;

    // ---- page 2 外観 ----
    QGroupBox *GBoxColor;
    QCheckBox *CBColor;
    QLabel *iriStaticText;
    QLabel *deStaticText;
    QLabel *ZanStaticText;
    QLabel *mojiT;
    QLabel *haikeiST;
    QGroupBox *GroupBox12;
    Kit::PopupMenu *PMSelFont;
    Kit::PopupMenu *CmbBxSelSize;

    // ---- page 3 vavir ----
    QGroupBox *GroupBox18;
    QLabel *Label3;
    Kit::PopupMenu *PMKanso;
    QLabel *lblHidukeIti;
    QToolButton *UpDwnArwHidukeUp;   // the upper arrow of UpDwnArwHiduke
    QToolButton *UpDwnArwHidukeDown; // the lower arrow
    QWidget *UpDwnArwHiduke;
    QCheckBox *CBNikki;
    QLabel *lblKakko;
    QCheckBox *CBNikkiSita;
    QCheckBox *CBZanHidari;
    QCheckBox *CBGenzaidakaHyoji;
    QCheckBox *CBZandakaRadioBtn;
    QGroupBox *GroupBox20;
    QCheckBox *CBNyuryokujun;
    QGroupBox *GroupBox21;
    QLabel *Label4;
    Kit::PopupMenu *PMShiftYajirusi;
    QGroupBox *GroupBox8;
    QCheckBox *helpCheckBox;
    std::array<QLineEdit *, 3> openBtnTextField{};
    std::array<Kit::PopupMenu *, 3> openBtnPopupMenu{};

    // ---- page 4 集計 ----
    QGroupBox *GroupBox1;
    Kit::PopupMenu *PMKaisiYoubi;
    QGroupBox *GroupBox3;
    Kit::PopupMenu *shimeTukiPopupMenu;
    Kit::PopupMenu *shimebiPopupMenu;
    QLabel *KaisiBiSt;
    QLabel *Label1;
    Kit::PopupMenu *PMSelDoniti;
    // Members 5 to 14; the others are null.
    std::array<QLabel *, 15> CaptionST{};

    // ---- page 5 グラフ ----
    QGroupBox *GroupBox15;
    QLabel *lblHidukeIti3;
    std::array<QRadioButton *, 5> RBZanSuii{};         // members 1 to 4
    std::array<Kit::PopupMenu *, 5> PMZandakaKaisuu{}; // members 1 to 4
    QCheckBox *CBGraphHusaiPlus;
    QGroupBox *GroupBox22;
    QLabel *lblHidukeIti2;
    Kit::PopupMenu *PMOpenZanEn;
    QLabel *lblEngraphRayout;
    QLabel *CanvasTaisyaku;
    QGroupBox *GroupBox17;
    QLabel *lblHidukeIti4;
    QLineEdit *TFRirekiJougen;
    QLabel *lblHidukeIti5;

    // ---- page 6 バックアップ ----
    QGroupBox *GroupBox23;
    QCheckBox *CBAoutBackup;
    QCheckBox *CBAutoDelete;
    QLabel *LblBU1;
    QLabel *LblBUFolder;
    QPushButton *BtnOpenBUFolder;
    QPushButton *BtnBackupFolder;
    QPushButton *BtnDoBackup;

    // ---- frame methods ----
    void ChoseiWindowSize();
    // The height of the content area below the toolbar for the page shown.
    static int PageHeight(int page);
    int contentHeight() const;
    void SettingWinToolbar1_Action(int item); // 1 .. 6
    void SetMainFont();

    // ---- loaders ----
    void loadColorFont();
    void loadSimebi();
    void loadBtnSettei();
    // The basic page from App and PassSet (the password state is not read
    // again here).
    void loadKihonSettei();
    void loadTuka();
    void loadGraph();

    // ---- period page ----
    void saveSimebi();
    void SimetukiChange();
    // The preview text for the current App settings and today.
    static QString PeriodPreview();
    void PMKaisiYoubi_Change();
    void TFRirekiJougen_TextChange();
    // The history cap a text gives: 100 to 9999.
    static qint64 RirekiJougen(const QString &text);

    // ---- basic page ----
    void PBNamaeHenkou_Action();
    void PBPWSettei_Action();
    void PBTukaHenkou_Action();
    void PBSyousuuHenkou_Action();
    void CBOpenMemo_Action();
    void PMOpenDate_Change();
    void helpCheckBox_Action();

    // ---- backup page ----
    void SaveAutoBackUp();
    void CheckHozonBasyo();
    void CBAoutBackup_Action();
    void BtnBackupFolder_Action();
    void BtnOpenBUFolder_Action();

    // ---- appearance page ----
    void CBColor_Action();
    // index 0 収入, 1 支出, 2 残高, 3 日付, 4 背景.
    void ColorMark_MouseDown(int index);
    void PMSelFont_MouseDown();
    void PMSelFont_Change();
    void CmbBxSelSize_Change();

    // ---- day page ----
    void HyojiHidukeIti();
    void SetNikkiToMainWin();
    void PMKanso_Change();
    void UpDwnArwHiduke_Up();   // the upper arrow: the date moves up
    void UpDwnArwHiduke_Down(); // the lower arrow: the date moves down
    void UpDwnArwHiduke_KeyUp(int key);
    void lblHidukeIti_MouseDown();
    void CBZanHidari_Action();
    void CBGenzaidakaHyoji_Action();
    void CBZandakaRadioBtn_Action();
    void CBNyuryokujun_Action();
    void PMShiftYajirusi_Change();
    void openBtnPopupMenu_Change(int index);
    void openBtnTextField_Store(int index);
    void openBtnTextField_LostFocus(int index);
    // Function code of a custom-button popup row (-1 for separators), and
    // the row of a code (-1 for none).
    static qint64 OpenBtnCode(int row);
    static int OpenBtnRow(qint64 code);

    // ---- graph page ----
    void PMZandakaKaisuu_Change(int index);
    void RBZanSuii_Action(int index);
    void CBGraphHusaiPlus_Action();
    void PMOpenZanEn_Change();
    void PMOpenZanSuii_Change();
    void CBGraphZeroMimanSita_Action();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    SettingWindow();
    void createControls();
    void createFrame();
    // The toolbar's pictures, drawn in the look's colour.
    void setToolIcons();
    void createBasicPage(QWidget *page);
    void createAppearancePage(QWidget *page);
    void createDayPage(QWidget *page);
    void createSummaryPage(QWidget *page);
    void createGraphPage(QWidget *page);
    void createBackupPage(QWidget *page);
    void connectHandlers();
    void Event_Open();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    void Event_EnableMenuItems();
    // Sets a popup's row from code; the change handler runs only when the
    // row really changes.
    static void setRow(Kit::PopupMenu *p, int row);
    void setCustomButtonsEnabled(bool on);
    void refreshMain(bool calkZandaka, bool setMainFont, bool sizeAnbun);
    // Runs a period popup's store; a period it changes is told to every
    // window that lists the book by the periods (not while the popups are
    // only being set to what the book holds).
    void choosePeriods(void (SettingWindow::*store)());
    // The popups are set from the settings: what they store is no choice.
    void loadPeriods();

    bool closed_ = false;
    bool loadingPeriods_ = false;
};
