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
//   7 amount key (800000000 + amount; a refund's amount - 800000000 in
//   detail mode), 8 total key (800000000 + total),
//   9..11 year month day, 12 weekday, 13 description, 14 item / account,
//   15 amount, 16 total (balance mode: change, balance), 17 budget less
//   total (expense items).
#include <QMainWindow>
#include <QString>
#include <QtGlobal>
#include <array>
#include <QList>
#include <functional>

#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/SettingsNotes.h"

namespace KanjoKamokuModule {
struct Lookup;
}

class QAction;
class QLabel;
class QFrame;
class QMenu;

class KamokuTukiWindow : public QMainWindow, public Kit::NotesSettings {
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
    qint64 KTYosan = 0;     // expense items: the period's budget, read by SakuseiNentuki
    bool KTBoolKouzaZandakaSuii = false;
    // Balance mode: the opener's end date (yyyymmdd) and row limit, by which
    // the history is summed again in the book's new unit of amounts.
    QString KTRirekiEnd;
    qint64 KTRirekiJougen = 0;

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
    // False when its search failed: the failure has been shown and the
    // window closed, since an empty list would read as a period without
    // entries. An opener then shows no window.
    bool SakuseiNentuki();
    // Balance history set up by the balance-history opener; false and the
    // window closed when its search failed, as above.
    bool SakuseiKikansiteiKouza();
    // The balance history of KTKanjo / KTKamoku up to KTRirekiEnd, summed
    // and listed as the book now holds it; false, said and the window
    // closed, where it cannot be.
    bool SakuseiZandakaRireki();

    void SetMainFont();
    void SetLabelIti();
    // The items of class kanjo (3 or 4) in display order into LBKakusiKoumoku;
    // false, said and the list left empty, when they cannot be read.
    bool MakeKakusiKoumoku(qint64 kanjo, bool includeHidden);
    void IdouNengetu(qint64 direction); // 0 back, 1 forward
    void IdouHimoku(qint64 direction);  // 0 previous, 1 next

    // ---- list ----
    bool LBMeisai_CellBackgroundPaint(Kit::CellPaint &p);
    bool LBMeisai_CellTextPaint(Kit::CellPaint &p);
    void LBMeisai_Change();
    void LBMeisai_DoubleClick();
    bool LBMeisai_SortColumn(int column);

    // ---- header labels ----
    bool lblNen_ConstructContextualMenu(QMenu &menu);
    bool lblNen_ContextualMenuAction(QAction *item);
    bool lblTuki_MouseDown();
    bool lblTuki_ConstructContextualMenu(QMenu &menu);
    bool lblTuki_ContextualMenuAction(QAction *item);
    void lblTuki_MouseExit();
    bool lblHimoku_MouseDown();
    bool lblHimoku_ConstructContextualMenu(QMenu &menu);
    bool lblHimoku_ContextualMenuAction(QAction *item);
    void lblHimoku_MouseExit();
    bool LblYosan_MouseDown();
    void LblYosan_MouseEnter();
    void LblYosan_MouseExit();
    bool lblPrevOrNextKamoku_MouseDown(int index);
    void lblPrevOrNextKamoku_MouseEnter(int index);
    void lblPrevOrNextKamoku_MouseExit(int index);
    bool lblPrevOrNextNengetu_MouseDown(int index);
    void lblPrevOrNextNengetu_MouseEnter(int index);
    void lblPrevOrNextNengetu_MouseExit(int index);

    // One entry of a label's menu: its caption (marker + value) and what
    // choosing it sets; the shown one is marked and choosing it does nothing.
    struct MenuEntry {
        QString text;
        bool current = false;
        bool separator = false;
        qint64 nen = 0, tuki = 0, id = 0;
    };
    // Years nen-3 .. nen+3.
    static QList<MenuEntry> yearMenu(qint64 nen);
    // Fourteen months from the closing month simeTuki of the accounting year
    // before the one holding (nen, tuki), separators after the first and the
    // thirteenth.
    static QList<MenuEntry> monthMenu(qint64 nen, qint64 tuki, qint64 simeTuki);
    // The shown items of the window's class in display order.
    QList<MenuEntry> itemMenu() const;

    // ---- menu commands ----
    void AddMenuHandlers();
    bool _MPrev_Action();
    bool _MNext_Action();
    bool _MNiniPrev_Action();
    bool _MNiniNext_Action();
    bool _MNow_Action();

    // The budget of an expense item for a period (month 13: the year), as
    // the budget store gives it (a month's own budget, else the item's
    // standard one), in number; Failed when it cannot be read.
    static KanjoKamokuModule::Lookup LookupHiyoYosan(qint64 kamokuID, qint64 nen, qint64 tuki);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void CreateControls();
    void bindHandlers();
    void Event_Open();
    void Event_Resized();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    void Event_Activate();
    void Event_EnableMenuItems();

    void fillMenu(QMenu &menu, const QList<MenuEntry> &entries);
    static const MenuEntry *chosen(QAction *item, QList<MenuEntry> &store);
    void setLine(QFrame *line, double x1, double x2);
    // Says that the item or account the window shows has no readable name
    // and closes the window.
    void nameFailed(const KanjoKamokuModule::Lookup &lookup);

    QWidget *content_ = nullptr;
    bool closed_ = false;
    bool opened_ = false;
    QList<MenuEntry> menuEntries_;
};
