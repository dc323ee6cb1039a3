#pragma once
// The chart-of-accounts window "設定：口座・費目": the asset and liability
// accounts on the tab "口座", the income and expense items with the graph
// colours of the expense items on the tab "費目". One instance at a time;
// every opener closes an open one and prepares a fresh one (Open).
#include <QColor>
#include <QMainWindow>
#include <array>
#include <functional>
#include "ui/common/ImplicitInstance.h"
#include "ui/kit/SettingsNotes.h"
#include "ui/settings/KamokuListData.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace Kit {
class LabelButton;
class ListBox;
} // namespace Kit

class SettingKanjoKamokuWindow : public QMainWindow,
                                 public Common::ImplicitInstance<SettingKanjoKamokuWindow>,
                                 public Kit::NotesSettings {
    friend class Common::ImplicitInstance<SettingKanjoKamokuWindow>;
    Q_OBJECT

public:
    ~SettingKanjoKamokuWindow() override;

    // The open window, created (and opened) when there is none.
    static SettingKanjoKamokuWindow &instance();

    // What an opener asks of the fresh window.
    struct OpenRequest {
        bool showHidden = false;   // SakujoAri
        bool accountsOnly = false; // the item lists stay unloaded
        qint64 tab = 0;            // 0 accounts, 1 items
        bool purgeButton = false;  // BtnSeiriKouza shown
        qint64 selectKanjo = 0;    // 1 asset or 2 liability to select
        qint64 selectID = 0;
        bool editBalance = false; // its editor, focus on the opening balance
    };
    // Closes an open window, prepares a fresh one as asked, shows it and
    // lists it in the Window menu.
    static SettingKanjoKamokuWindow &Open(const OpenRequest &r);

    // The colour picker: start colour and prompt in, the chosen colour out
    // (invalid when cancelled). A QColorDialog through the modal seam.
    static QColor PickColour(const QColor &start, const QString &prompt);
    // A uniform integer in lo..hi for the shuffle; replaceable by tests.
    static std::function<int(int lo, int hi)> RandomInt;
    // What showing or hiding a row did, as its box says it (sakujo 1: hidden).
    static QString FlagDoneWords(qint64 sakujo);

    // ---- properties ----
    bool SakujoAri = false;
    std::array<QColor, 31> TaihiGraphColor{};
    QColor TaihiGraphNodataColor;
    QColor TaihiGraphKyoutyouColor;

    // ---- controls ----
    QTabWidget *TabPanel1;
    QPushButton *BtnSeiriKouza;
    // accounts tab
    QPushButton *BtnSisanDown, *BtnSisanUp, *BtnSisanTuika;
    QLabel *Label3;
    QPushButton *BtnHusaiUp, *BtnHusaiDown, *BtnSiharaiMisaiIkkatu, *BtnHusaiTuika;
    QLabel *Label4;
    Kit::ListBox *LBHusai, *LBSisan;
    QPushButton *BtnSisanSyusei, *BtnHusaiSyusei;
    // items tab
    QPushButton *BtnSyuekiTuika, *BtnSyuekiDown, *BtnSyuekiUp;
    QLabel *Label1;
    Kit::ListBox *LBSyueki;
    QPushButton *BtnHiyoTuika, *BtnHiyoDown, *BtnHiyoUp;
    QLabel *Label2;
    Kit::ListBox *LBHiyo;
    QPushButton *BtnGColorUp, *BtnGColorDown;
    QFrame *RectKyoutyouColor;
    Kit::LabelButton *Label5;
    QFrame *RectNodataColor;
    Kit::LabelButton *Label6;
    QPushButton *BtnSetGraphSyokiColor;
    QMenu *SyokiColorMenu;
    QPushButton *BtnGColorNomiUp, *BtnGColorNomiDown, *BtnGColorHenkou, *BtnGColorShuffle;
    QFrame *RectYosanColor;
    Kit::LabelButton *Label7;
    QPushButton *BtnSyuekiSyusei, *BtnHiyoSyusei;
    // hidden controls
    QPushButton *BtnSentakuHusaiSeiri;
    QLineEdit *TestField;
    QPushButton *BtnSisanHihyouji, *BtnSisanHyouji, *BtnHusaiHyouji, *BtnHusaiHihyouji;
    QPushButton *BtnSyuekiHyouji, *BtnSyuekiHihyouji, *BtnHiyoHihyouji, *BtnHiyoHyouji;

    // ---- shell ----
    void SetMainFont();
    void TabPanel1_Change();
    void Event_EnableMenuItems();

    // ---- accounts ----
    void LoadSisanKouza();
    void LoadHusaiKouza();
    void LBSisan_Change();
    void LBHusai_Change();
    void BtnSisanUp_Action();
    void BtnSisanDown_Action();
    void BtnHusaiUp_Action();
    void BtnHusaiDown_Action();
    void LBSisan_CellAction(int row, int column);
    void LBHusai_CellAction(int row, int column);
    void BtnSisanHyouji_Action();
    void BtnSisanHihyouji_Action();
    void BtnHusaiHyouji_Action();
    void BtnHusaiHihyouji_Action();
    void BtnSentakuHusaiSeiri_Action();
    void BtnSeiriKouza_Action();
    void DoSyuseiSisan(bool BoolZandakaFocus);
    void DoSyuseiHusai(bool BoolZandakaFocus);
    void DoTuikaSisan();
    void DoTuikaHusai();
    void LBSisan_DoubleClick();
    void LBHusai_DoubleClick();
    void BtnSiharaiMisaiIkkatu_MouseEnter();
    void BtnSiharaiMisaiIkkatu_MouseExit();
    void BtnSiharaiMisaiIkkatu_Action();
    // The explanation shown while the pointer is on BtnSiharaiMisaiIkkatu.
    QString SiharaiMisaiIkkatuSetumei() const;

    // Whether the list of class kanjo (1-4) was read whole at its last load.
    // One that was not shows no row and offers nothing to do: the list and
    // its buttons are disabled, and so is the purge, which covers every class.
    bool ListWhole(qint64 kanjo) const;

    // ---- items ----
    void LoadSyuekiKamoku();
    void LoadHiyoKamoku();
    void LBSyueki_Change();
    void LBHiyo_Change();
    void LBSyueki_DoubleClick();
    void LBHiyo_DoubleClick();
    bool LBHiyo_CellClick(int row, int column);
    void LBSyueki_CellAction(int row, int column);
    void LBHiyo_CellAction(int row, int column);
    void BtnSyuekiHyouji_Action();
    void BtnSyuekiHihyouji_Action();
    void BtnHiyoHyouji_Action();
    void BtnHiyoHihyouji_Action();
    void BtnSyuekiUp_Action();
    void BtnSyuekiDown_Action();
    void BtnHiyoUp_Action();
    void BtnHiyoDown_Action();
    void DoTuikaSyueki();
    void DoTuikaHiyo();
    void DoSyuseiSyueki();
    void DoSyuseiHiyo();

    // ---- graph colours ----
    void BtnGColorUp_Action();
    void BtnGColorDown_Action();
    void BtnGColorNomiUp_Action();
    void BtnGColorNomiDown_Action();
    void BtnGColorHenkou_Action();
    void BtnGColorShuffle_Action();
    void Label5_MouseDown();
    void Label6_MouseDown();
    void Label7_MouseDown();
    void BtnSetGraphSyokiColor_Open();
    void BtnSetGraphSyokiColor_MenuSelected(const QString &item);
    void DoColorTaihi();
    void DoColorModosi();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    SettingKanjoKamokuWindow();
    void CreateControls();
    void bindHandlers();
    void showTab(int tab);
    void Event_Open();
    void Event_Activate();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();

    // The shared steps of the twin handlers.
    void accountsChange(Kit::ListBox *list, QPushButton *up, QPushButton *down, QPushButton *modify, QPushButton *show,
                        QPushButton *hide);
    void moveRow(qint64 kanjo, Kit::ListBox *list, int step);
    void flagByCheckBox(qint64 kanjo, Kit::ListBox *list, int checkColumn, int row, int column);
    void flagByButton(qint64 kanjo, Kit::ListBox *list, qint64 newFlag);
    void reloadList(qint64 kanjo);
    // The lists of class kanjo read again after a change kept in the book,
    // a failure said as that change done and the lists not shown.
    void showAgain(qint64 kanjo, const QString &done);
    // After a move: the lists shown again where it was done or refused as
    // changed elsewhere; a failure changed nothing, and its box is the
    // whole answer.
    void reloadAfterMove(qint64 kanjo, KamokuListData::Exchanged moved);
    // Records how the list of class kanjo was read and opens or closes it and
    // its buttons accordingly.
    void setListWhole(qint64 kanjo, bool whole);
    void refreshMain();
    void setSwatch(QFrame *rect, Kit::LabelButton *label, const QColor &c);
    void pickExtraColour(QColor &colour, QFrame *rect, Kit::LabelButton *label, const QString &prompt,
                         qint64 saveIndex);
    void changeColourOfRow(int row);
    // Reloads what a kept deletion changed and then says done in one box,
    // with a list that could not be read again after it.
    void sayDoneAndReload(const QString &done, const std::function<void()> &reload);
    void selectSlot(qint64 slot);

    QList<QWidget *> accountsTab_, itemsTab_;
    std::array<bool, 4> listWhole_{true, true, true, true};
    bool closed_ = false;
};
