#pragma once
// The result window of transaction searches, diary searches and the monthly
// all-entries view: income and expense hits (FRSyusiLB), transfer hits
// (FRidouLB), diary hits (NikkiListBox) and the condition header (MidasiLB),
// laid out by their hit counts, sorted by hidden key columns, paged by month
// in the monthly view, and bulk-replaced through the two replace dialogs.
//
// The search engine and the diary search create the window, fill its lists
// and set its properties; nothing they set does anything until SetSizeOfLBox
// runs. Column contracts (written by the engine, read and rewritten here):
//
// FRSyusiLB, 19 columns "0,0,0,0,0,0,0,0,0,46,23,23,36,,,84,84,,72", headings
// "年" "月" "日" "曜日" "内容" "費目" "収入" "支出" "口座" "備考" on 9..18:
//   0 VededDataID ("-1" the total row), 1 description key ("!" when empty;
//   after a replace the result code "1".."4"), 2 item key (class digit +
//   Junban as 3 digits), 3 debit ID, 4 account key (class digit + Junban),
//   5 credit ID, 6 yyyymmdd, 7 income amount key, 8 expense amount key
//   (amount ± 800000000), 9..11 year month day, 12 weekday, 13 description,
//   14 item, 15 income, 16 expense, 17 account, 18 remarks / result text.
//   The engine appends the total row (column 0 "-1", totals in 15 and 16)
//   after the hits and calls SaisyugyoTyosei(true).
// FRidouLB, 18 columns "0,0,0,0,0,0,0,0,0,46,23,23,36,0,", headings "年" "月"
// "日" "曜日" "内容" "出金元" "入金先" "金額" "備考" on 9..17:
//   0 VededDataID, 1 empty (result code after a replace), 2 receiving-account
//   key (class digit + Junban), 3 debit ID, 4 paying-account key, 5 credit ID,
//   6 yyyymmdd, 7 and 8 amount + 800000000, 9..11 year month day, 12 weekday,
//   13 description, 14 paying account, 15 receiving account, 16 amount text,
//   17 empty (result text after a replace).
// NikkiListBox (diary search): 0 yyyymmdd, 1..3 year month day, 4 weekday,
//   5 diary text.
// MidasiLB: two columns, the condition lines two to a row.
#include <QMainWindow>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/DateValue.h"
#include "core/FindQuery.h"
#include "ui/search/FindResultRequest.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/SettingsNotes.h"

class QLabel;
class QPushButton;

class FindResultWindow : public QMainWindow, public Kit::NotesSettings {
    Q_OBJECT

public:
    FindResultWindow();
    ~FindResultWindow() override;

    // ---- own properties (set by the creators; setting does nothing) ----
    // The search that filled the lists (statement with its bound values);
    // the export of the hits runs exactly it.
    FindModule::Query VededSQL;
    bool BoolTikanBtnHyoji = false;
    bool BoolGekkanWindow = false;
    qint64 GekkanSyurui = 0; // 0 all, 1 income and expenses, 2 transfers
    qint64 GekkanNen = 0;
    qint64 GekkanTuki = 0;

    // What filled the window, run again where the book's unit of amounts
    // or its currency unit changed under it (the monthly view is filled
    // again from its month, also where the periods changed): a search with
    // its request and the words of its title, or a diary search with its
    // word.
    struct Run {
        enum class Kind { None, Search, Diary };
        Kind kind = Kind::None;
        FindResultRequest::Request request;
        QString title;
        bool showCount = false, showTime = false, showReplace = false;
        QString word;
        bool combine = false;
        // When the search ran, as its title says.
        DateValue at;
        // A report's drill-down: its dates are the report's period.
        bool reportPeriod = false;
    };
    Run KeptRun;

    // ---- controls, in the order they are created ----
    // Positions are in the coordinates of content(), the area below the
    // menu bar.
    Kit::ListBox *FRSyusiLB;
    Kit::LabelButton *CenterBtn;
    Kit::LabelButton *RightArrowBtn;
    Kit::LabelButton *LeftArrowBtn;
    QLabel *HelpStaticText;
    Kit::ListBox *FRidouLB;
    Kit::ListBox *NikkiListBox;
    QLabel *LabelSyusi;
    QLabel *Labelidou;
    QLabel *LabelJouken;
    Kit::ListBox *MidasiLB;
    QLabel *LabelNikki;
    QPushButton *PBTikanSyusi;
    QPushButton *PBTikanIdou;
    QLabel *LblTuki;
    QLabel *LblNen;
    QLabel *LblNoData;

    // The area below the menu bar that holds the controls.
    QWidget *content() const { return content_; }
    // Sizes the window so that its content area is w x h (the menu bar
    // comes on top).
    void setContentSize(int w, int h);

    // ---- layout by hit counts ----
    void SetSizeOfLBox();

    // ---- income and expense list ----
    void FRSyusiLB_Change();
    bool FRSyusiLB_CellBackgroundPaint(Kit::CellPaint &p);
    bool FRSyusiLB_CellTextPaint(Kit::CellPaint &p);
    void FRSyusiLB_DoubleClick();
    bool FRSyusiLB_SortColumn(int column);
    // Writes the total row's key cells so it stays last in either direction
    // (the row whose column 0 is "-1").
    void SaisyugyoTyosei(bool ascending);

    // ---- month buttons ----
    void CenterBtn_MouseExit();
    void CenterBtn_MouseEnter();
    bool CenterBtn_MouseDown(const Kit::Press &p);
    void RightArrowBtn_MouseExit();
    void RightArrowBtn_MouseEnter();
    bool RightArrowBtn_MouseDown(const Kit::Press &p);
    void LeftArrowBtn_MouseEnter();
    void LeftArrowBtn_MouseExit();
    bool LeftArrowBtn_MouseDown(const Kit::Press &p);

    // ---- transfer list ----
    void FRidouLB_Change();
    bool FRidouLB_CellBackgroundPaint(Kit::CellPaint &p);
    bool FRidouLB_CellTextPaint(Kit::CellPaint &p);
    void FRidouLB_DoubleClick();
    bool FRidouLB_SortColumn(int column);

    // ---- diary list and condition header ----
    bool NikkiListBox_CellBackgroundPaint(Kit::CellPaint &p);
    void NikkiListBox_DoubleClick();
    void NikkiListBox_Change();
    void NikkiListBox_Open();
    bool NikkiListBox_SortColumn(int column);
    bool NikkiListBox_CellTextPaint(Kit::CellPaint &p);
    bool MidasiLB_CellBackgroundPaint(Kit::CellPaint &p);

    // ---- bulk replace ----
    void PBTikanSyusi_Action();
    void PBTikanIdou_Action();
    // Replace every income and expense / transfer hit by the replace request
    // of FindModule (ReplaceRequest.h); called by the replace dialogs.
    void DoTikanSyusi();
    void DoTikanIdou();

    // ---- lifecycle and menus ----
    void AddMenuHandlers();
    bool _EditSpecialCopy_Action();
    bool _EditSelAll_Action();
    bool _MFSaveKensaku_Action();
    bool _MPrev_Action();
    bool _MNext_Action();
    bool _MNow_Action();
    void SetMainFont();

    // ---- monthly view ----
    void Zengetu();
    void Yokugetu();
    void Kongetu();
    // Refills this window with the month GekkanNen / GekkanTuki of kind
    // GekkanSyurui (the search library's monthly view installs it).
    static std::function<void(FindResultWindow &, qint64 kind)> DoGekkanHyojiHook;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void Layout();
    void CreateControls();
    void Event_Open();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    void Event_Resized();
    void Event_Activate();
    void Event_Deactivate();
    void Event_EnableMenuItems();
    void rebuildMonth();
    // The book's unit of amounts, its periods or its currency unit changed:
    // the window shows the book as it now is, or closes and says why.
    void followChange(bool amounts, bool periods, bool unit);
    void closeForUnit(const QString &why);
    void sayConditionAgain();
    void retitleAfterReplace(const QString &newTitle);
    void monthButtonEnter(Kit::LabelButton *b, int button);
    void monthButtonExit(Kit::LabelButton *b);

    QWidget *content_ = nullptr;
    bool opened_ = false;
    bool closed_ = false;
    // The rows are a replacement's outcome, not a search's hits.
    bool replaced_ = false;
};
