#pragma once
// The floating window in which the user books one transfer between two of
// the book's own accounts, or modifies one, with the balances of the accounts
// it touches before and after it.
#include <QWidget>
#include <optional>

#include "platform/DateValue.h"
#include "ui/common/ImplicitInstance.h"
#include "ui/entry/EntryCommon.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace Kit {
class ListBox;
class PopupMenu;
} // namespace Kit

class InPutYobaraiWindow : public QWidget, public Common::ImplicitInstance<InPutYobaraiWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<InPutYobaraiWindow>;

public:
    static InPutYobaraiWindow &instance();
    ~InPutYobaraiWindow() override;

    static constexpr int kMinHeight = 248;
    static constexpr int kMaxHeight = 400;
    // Height kMinHeight (the balance list hidden) or kMaxHeight.
    void setWindowHeight(int h);

    QLabel *YajiSt;
    QLabel *TanniSt;
    QLineEdit *GakuEditField;
    QPushButton *OKBtn;
    Kit::PopupMenu *MotoPopupMenu;
    Kit::PopupMenu *SakiPopupMenu;
    QLabel *YajiSt1;
    QLabel *YajiSt2;
    QPushButton *CloseBtn;
    QLabel *lblFrom;
    QLabel *lblTo;
    Kit::PopupMenu *KakusiPmenu;
    QLabel *PBtnIrekae;
    QLineEdit *HojoEditField;
    QLabel *SyousuuST;
    Kit::ListBox *LBJikkougo;
    QLabel *lblJikkou;

    qint64 NumsOfSisan = 0;
    // VededDataID of the transfer being modified; -1 for a new one.
    qint64 IYWSyuseiID = 0;
    std::optional<DateValue> IYWHiduke;
    // The stored transfer before the modification.
    qint64 maeKariKnj = -1;
    qint64 maeKasiKnj = -1;
    qint64 maeKariKmk = 0;
    qint64 maeKasiKmk = 0;
    qint64 maeGaku = 0;
    // What a modification carries over unchanged.
    QString maeNaiyo, maeMemo1, maeMemo2;
    qint64 maeJunban = 0;
    // The stored row as the form read it (PostingDb::rowText): a modification
    // writes only over that row.
    QString maeStoredRow;

    void SetMainFont();
    // The account popups filled; false, said once, where the book could not
    // give them whole (they then offer nothing).
    bool makeKouzaPopupMenu();
    void MotoPopupMenu_Change();
    void SakiPopupMenu_Change();
    void PBtnIrekae_Swap();
    void CalcKariZan();
    void OKBtn_Action();
    void Nyuryoku();
    void Syusei();
    void ResetGamen();
    void DoKinouTeisi();
    void CloseBtn_Action();

    void Event_EnableMenuItems(EntryWindows::MenuStates &m) const;
    bool _MNext_Action();
    bool _MPrev_Action();
    bool _MNow_Action();
    bool _EditSpecialCopy_Action();

    void closeWindow();
    bool isLocked() const { return locked_; }
    // The opening found the stored entry's amount stored as no whole number
    // (said once): the opener closes the window again instead of showing it.
    bool openRefused() const { return openRefused_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    InPutYobaraiWindow();
    void build();
    void AddMenuHandlers();
    void Event_Open();
    bool modify() const { return IYWSyuseiID > 0; }
    void amountChanged();
    // Class (1/2) and ID of a popup's chosen row; class -1 without a choice.
    std::pair<qint64, qint64> accountAt(int row) const;
    bool postNew();
    bool locked_ = false;
    bool openRefused_ = false;
};
