#pragma once
// The floating window in which the user books one income or one expense on
// the main window's page date, or modifies one income or expense entry.
#include <QWidget>
#include <array>
#include <optional>

#include "platform/DateValue.h"
#include "ui/common/ImplicitInstance.h"
#include "ui/entry/EntryCommon.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace Kit {
class PopupMenu;
}

class InputWindow : public QWidget, public Common::ImplicitInstance<InputWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<InputWindow>;

public:
    // The one window, built (and opened) by the first use; the next use after
    // a close builds a fresh one.
    static InputWindow &instance();
    ~InputWindow() override;

    Kit::PopupMenu *PMenuHimokuSyueki;
    QLineEdit *KingakuEditField;
    QLabel *TanniST;
    QPushButton *NyuryokuButton;
    Kit::PopupMenu *PMenuKouza;
    std::array<QLabel *, 4> capST{};
    QPlainTextEdit *ContentEditField;
    QPushButton *CloseBtn;
    std::array<QRadioButton *, 2> RBtnSyuuSi{};
    Kit::PopupMenu *PMenuKakusiKouza;
    Kit::PopupMenu *PMenuKakusiHimokuSyueki;
    Kit::PopupMenu *PMenuHimokuHiyo;
    Kit::PopupMenu *PMenuKakusiHimokuHiyo;
    QLineEdit *HojoEditField;
    QLabel *SyousuuST;

    qint64 NumsOfSisan = 0;
    // VededDataID of the entry being modified; -1 for a new entry.
    qint64 IWSyuseiID = -1;
    std::optional<DateValue> IWHiduke;
    bool BoolNyuryokugoClose = false;
    // What a modification carries over unchanged from the stored entry.
    QString IWMemo1, IWMemo2;
    qint64 IWJunban = 0;
    // The stored row as the form read it (PostingDb::rowText): a modification
    // writes only over that row.
    QString IWStoredRow;

    void SetMainFont();
    // The account and item popups filled; false, said once, where the book
    // could not give them whole (they then offer nothing).
    bool makeKouzaPupmenu();
    bool makeShishutuKomokuPM();
    void PMenuKouza_Change();
    void PMenuHimokuSyueki_Change();
    void PMenuHimokuHiyo_Change();
    void RBtnSyuuSi_Action(int index);
    // Selects the radio button from code; its action runs even when it was
    // selected already.
    void selectRadio(int index);
    void kingakuCheck();
    void NyuryokuButton_Action();
    void Nyuryoku();
    // Checks and books a new entry; true when it was written.
    bool postNew();
    void Syusei();
    void ResetGamen();
    void CheckSettei();
    void CloseBtn_Action();

    // Menus while the window is in front.
    void Event_EnableMenuItems(EntryWindows::MenuStates &m) const;
    bool _MNext_Action();
    bool _MPrev_Action();
    bool _MNow_Action();
    bool _EditSpecialCopy_Action();

    // Presets of the main window's opener: chooses the account row of class
    // 1 or 2 and ID through the twin (no row when it isn't listed).
    void selectKouza(qint64 kanjo, qint64 id);
    bool isLocked() const { return locked_; }
    // The opening found the stored entry's amount stored as no whole number
    // (said once): the opener closes the window again instead of showing it.
    bool openRefused() const { return openRefused_; }

    // Closes the window (safe from inside its own handlers).
    void closeWindow();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    InputWindow();
    void build();
    void AddMenuHandlers();
    void Event_Open();
    void openSteps();
    void loadEntry(bool &hiddenAccount);
    void markLabel(int index);
    void lockForm();
    QColor kindColor() const;
    bool modify() const { return IWSyuseiID > 0; }
    bool locked_ = false;
    bool openRefused_ = false;
    bool radioFromCode_ = false;
};
