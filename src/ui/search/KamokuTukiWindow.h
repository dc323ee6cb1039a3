#pragma once
// The per-item detail window: the entries of one income or expense item over
// one accounting month (KTTuki 1..12) or accounting year (KTTuki 13) with the
// item's budget, stepping by period and item; or the balance history of one
// account (KTKanjo 1 or 2) or of all accounts (KTKanjo 0). A new window is
// made for every opening.
//
// The search engine fills LBMeisai (appending; it never clears it):
//   detail mode 17 columns "0,0,0,0,0,0,0,0,0,46,23,23,36,*,*,60,60", for an
//   expense item (KTKanjo 4) 18 with a last "60"; balance mode 17 columns
//   "0,0,0,0,0,0,0,0,0,46,23,23,36,*,*,80,90".
//   0 VededDataID, 1 "8000000nn_h" (row key and holiday code of the date),
//   2..5 debit class, debit ID, credit class, credit ID, 6 yyyymmdd,
//   7 amount key (800000000 + amount), 8 total key (800000000 + total),
//   9..11 year month day, 12 weekday, 13 description, 14 item / account,
//   15 amount, 16 total (balance mode: change, balance), 17 budget less
//   total (expense items).
#include <QMainWindow>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"

class QLabel;
class QFrame;

class KamokuTukiWindow : public QMainWindow {
    Q_OBJECT

public:
    KamokuTukiWindow();
    ~KamokuTukiWindow() override;

    // ---- the openers' properties ----
    qint64 KTTuki = 0;      // 1..12 the month, 13 the whole accounting year
    qint64 KTNen = 0;       // calendar year of the month / the accounting year
    qint64 KTKamoku = 0;    // item ID (balance mode: the account's ID)
    qint64 KTKanjo = 0;     // 3 income, 4 expenses; balance mode 1, 2 or 0
    qint64 KTKaisigaku = 0; // balance mode: the balance before the first row
    bool KTBoolKouzaZandakaSuii = false;

    // ---- controls, in the order they are created ----
    Kit::ListBox *LBMeisai;
    Kit::LabelButton *lblNen;
    Kit::LabelButton *lblHimoku;
    Kit::LabelButton *LblYosan;
    QFrame *Line3;
    Kit::LabelButton *lblTuki;
    Kit::ListBox *LBKakusiKoumoku; // never shown: 0 item ID, 1 item name
    std::array<Kit::LabelButton *, 2> lblPrevOrNextKamoku;
    QFrame *Line1;
    std::array<Kit::LabelButton *, 2> lblPrevOrNextNengetu;
    QFrame *Line2;
    QLabel *lblGatu;
    QLabel *HelpStaticText;
    QLabel *LblSitaHelp;

    QWidget *content() const { return content_; }
    // Sizes the window so that its content area is w x h (the menu bar
    // comes on top).
    void setContentSize(int w, int h);

    // ---- builders ----
    // Month or year detail of (KTKanjo, KTKamoku) for KTNen / KTTuki.
    void SakuseiNentuki();
    // Balance history set up by the balance-history opener.
    void SakuseiKikansiteiKouza();

    void SetMainFont();
    void SetLabelIti();
    // The items of class kanjo (3 or 4) in display order into LBKakusiKoumoku.
    void MakeKakusiKoumoku(qint64 kanjo, bool includeHidden);
    void IdouNengetu(qint64 direction); // 0 back, 1 forward
    void IdouHimoku(qint64 direction);  // 0 previous, 1 next

    // ---- list ----
    bool LBMeisai_CellBackgroundPaint(Kit::CellPaint &p);
    bool LBMeisai_CellTextPaint(Kit::CellPaint &p);
    void LBMeisai_Change();
    void LBMeisai_DoubleClick();
    bool LBMeisai_SortColumn(int column);

    // ---- menu commands ----
    void AddMenuHandlers();
    bool _MPrev_Action();
    bool _MNext_Action();
    bool _MNiniPrev_Action();
    bool _MNiniNext_Action();
    bool _MNow_Action();

    // The budget of an expense item for a period (month 13: the year). Points
    // at the budget store once it is in; until then 0.
    static std::function<qint64(qint64 kamokuID, qint64 nen, qint64 tuki)> GetHiyoYosanHook;
    static qint64 GetHiyoYosan(qint64 kamokuID, qint64 nen, qint64 tuki);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void CreateControls();
    void Event_Open();
    void Event_Resized();
    void Event_Close();
    void Event_Activate();
    void Event_EnableMenuItems();

    QWidget *content_ = nullptr;
    bool closed_ = false;
};
