#pragma once
// The weekly summary window: seven days from Kaisibi under a heading of
// year, week number, day, month and weekday labels, with incomes and
// expenses per item and the running balance. Layout, lifecycle and colours
// in SyuKeiWindowLayout.cpp, the table in SyuKeiWindowJunbi.cpp, the moves
// and menus in SyuKeiWindowNav.cpp, the table's painting, clicks, keys and
// the balance graphs in SyuKeiWindowTable.cpp.
#include <QMainWindow>
#include <array>

#include "platform/DateValue.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/reports/ReportColumnFit.h"
#include "ui/kit/SettingsNotes.h"

class QAction;
class QMenu;

class SyuKeiWindow : public QMainWindow, public Kit::NotesSettings {
    Q_OBJECT
public:
    SyuKeiWindow();
    ~SyuKeiWindow() override;

    // App.OpenSyu: a new window on the week of the main window's page date.
    static SyuKeiWindow *Open();

    // ---- controls ----
    QWidget *content_ = nullptr;
    Kit::LabelButton *lblNen1 = nullptr;
    Kit::LabelButton *CenterBtn = nullptr;
    Kit::LabelButton *LeftArrowBtn = nullptr;
    Kit::LabelButton *RightArrowBtn = nullptr;
    QLabel *HelpStaticText = nullptr;
    std::array<Kit::LabelButton *, 9> lblHiniti{};
    std::array<QLabel *, 8> lblTuki{};
    std::array<Kit::LabelButton *, 8> lblYoubi{};
    QLabel *lblNen2 = nullptr;
    Kit::ListBox *LBNikkei = nullptr;

    // ---- state ----
    DateValue Kaisibi;
    qint64 ClickColumn = -1;
    qint64 ClickRow = -1;

    // ---- operations ----
    static DateValue GetKaisibi(const DateValue &d);
    static bool BoolKonsyu(const DateValue &d);
    void Junbi();
    void SetWindowSize();
    void SentakuHiduke();
    void SetColors();
    void Idou(int code);

    // ---- handlers ----
    void Event_Open();
    void Event_Activate();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    void Event_EnableMenuItems();
    bool _MPrev_Action();
    bool _MNext_Action();
    bool _MNow_Action();
    bool _MNiniPrev_Action();
    bool _MNiniNext_Action();
    bool _MZandakaEnUtiwake_Action();
    bool _MZandakaSuiiGraph_Action(int index);

    bool lblNen1_ConstructContextualMenu(QMenu &menu);
    bool lblNen1_ContextualMenuAction(QAction *item);
    void CenterBtn_MouseEnter();
    void CenterBtn_MouseExit();
    bool CenterBtn_MouseDown(const Kit::Press &p);
    void LeftArrowBtn_MouseEnter();
    void LeftArrowBtn_MouseExit();
    bool LeftArrowBtn_MouseDown(const Kit::Press &p);
    void RightArrowBtn_MouseEnter();
    void RightArrowBtn_MouseExit();
    bool RightArrowBtn_MouseDown(const Kit::Press &p);
    // One handler set for the day labels and the weekday labels of the same
    // index.
    bool lblHiniti_MouseDown(int index, const Kit::Press &p);
    bool lblHiniti_ConstructContextualMenu(int index, QMenu &menu);
    bool lblHiniti_ContextualMenuAction(int index, QAction *item);

    bool LBNikkei_CellBackgroundPaint(Kit::CellPaint &p);
    bool LBNikkei_CellTextPaint(Kit::CellPaint &p);
    bool LBNikkei_CellClick(int row, int column);
    bool LBNikkei_KeyDown(const QString &key);

    // Whether the balance graph commands can open a graph window.
    static bool graphsAvailable();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void createControls();
    void bindMenus();
    // The main window's page to the day, as a click on a day does; false
    // when the page's typed diary could not be stored (said once), which
    // keeps the page.
    static bool openDay(const DateValue &day);
    // Moves the main window's page by days from its current date; false as
    // openDay.
    static bool movePage(qint64 days);
    void hover(Kit::LabelButton *b, bool in, const QString &help);
    int menuBarHeight() const;
    // The widths of the heading's texts in their labels' fonts.
    struct HeadingTexts {
        std::array<int, 9> hiniti{};
        std::array<int, 8> tuki{};
        std::array<int, 8> youbi{};
    };
    HeadingTexts headingTexts() const;
    // The left edges of the heading labels over a table tableWidth wide
    // whose visible columns are fit, and whether every shown month label
    // stays clear of the text on its left.
    struct HeadingPlaces {
        std::array<int, 9> hiniti{};
        std::array<int, 8> tuki{};
        std::array<int, 8> youbi{};
        bool fits = true;
    };
    HeadingPlaces headingPlaces(int tableWidth, const ReportColumnFit::ColumnFit &fit, const HeadingTexts &texts) const;
    // The table's columns and the heading over them in a window width wide,
    // for the texts of the table (needs, as ReportColumnFit::TextNeeds gives
    // them) and of the heading; frame is the table's two borders.
    struct Layout {
        ReportColumnFit::ColumnFit fit;
        HeadingPlaces places;
        bool fits = false;
    };
    Layout layoutAt(int width, const QList<int> &needs, int frame, const HeadingTexts &texts) const;
    // The least window width at which the table's figures and the heading
    // fit, never below the design minimum of 640.
    int leastWidth(const QList<int> &needs, int frame, const HeadingTexts &texts) const;
    bool closed_ = false;
    bool sizing_ = false;
};
