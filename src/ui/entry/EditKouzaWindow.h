#pragma once
// The movable-modal dialog in which the user adds or modifies one asset
// account or one liability account, with the payment rule of a liability.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <QVariantMap>

#include "ui/common/ImplicitInstance.h"
#include "ui/entry/EntryCommon.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Kit {
class PopupMenu;
}

class EditKouzaWindow : public QDialog, public Common::ImplicitInstance<EditKouzaWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<EditKouzaWindow>;

public:
    static EditKouzaWindow &instance();
    ~EditKouzaWindow() override;

    static constexpr int kMinWidth = 260;
    static constexpr int kMaxWidth = 600;

    QGroupBox *GroupBox1;
    QLabel *Label9, *Label8;
    Kit::PopupMenu *PMDonitiKessai, *PMDonitiSime, *PMKessaibi;
    QLabel *Label7;
    Kit::PopupMenu *PMSimebi;
    QLabel *Label6;
    QCheckBox *CBSimebiTukiOkure;
    QPushButton *PBHelpSimebi;
    QLabel *Label10, *Label11;
    Kit::PopupMenu *PMSiharaiKouza;
    QLabel *Label5;
    QLineEdit *TFKouzamei;
    QLabel *Label1, *Label2;
    Kit::PopupMenu *PMGroup;
    QLabel *Label3;
    Kit::PopupMenu *PMTuka;
    QLineEdit *TFKaisiZandaka;
    QLabel *Label4;
    QPushButton *PBOK;
    QPushButton *PBCancel;
    Kit::PopupMenu *PMKakusiKouza;
    QCheckBox *CBSiharaiKouza;
    QLabel *SyousuuST;
    QLineEdit *HojoEditField;
    QCheckBox *CBHyoji;
    QDateEdit *DTPKaisibi;
    QCheckBox *CBKaisibi;

    // 1 asset, 2 liability.
    qint64 intKanjo = 0;
    // -1 add mode; the account's ID in modify mode.
    qint64 intKouzaID = 0;

    // The refresh of the account settings window's list of the class after a
    // save; installed by that window.
    static std::function<void(qint64 kanjo)> ReloadKouzaList;

    // The openers' filling: add mode of class 1 or 2, and modify mode of one
    // account given its name, hidden flag and opening balance as the account
    // list shows it (a debt as a positive amount). They leave the dialog
    // ready to show, or, when a read it needs failed, say so once and leave
    // it unreadable(). `held` gives the account's Sakujo and KaisiZandaka as
    // the book held them where the list read them (a NULL opening balance
    // shows as 0): the store asks the row for those; a column it lacks is
    // taken as shown.
    static EditKouzaWindow &PrepareTuika(qint64 kanjo);
    static EditKouzaWindow &PrepareSyusei(qint64 kanjo, qint64 id, const QString &name, bool hidden,
                                          qint64 shownBalance, bool focusBalance, const QVariantMap &held = {});
    // Shows the dialog modally through the modal seam.
    int showModal();

    // The popups' fillings; each gives the failure of a read it needs (empty
    // when all were read) and shows nothing: the opener says it.
    QString SetGroupMenu();
    QString SetTukaMenu();
    QString SetHusaiSet();
    // Whether the last opening could not read what the dialog edits: it was
    // said once, the dialog offers nothing for saving and does not show.
    bool unreadable() const { return unreadable_; }
    void SetMainFont();
    void CBSiharaiKouza_Action();
    void PBHelpSimebi_Action();
    // The five rule values of a liability, in column order (all -1 when the
    // rule is off).
    std::array<qint64, 5> collectRule() const;
    bool BoolHissu() const;
    void SetOKBtnEnable();
    void CBKaisibi_Action();
    void PBOK_Action();
    void PBCancel_Action();

    void Event_EnableMenuItems(EntryWindows::MenuStates &m) const;
    bool _EditSpecialCopy_Action();

    void reject() override;
    // The openers' width: 260 for an asset, 600 for a liability; OK and
    // Cancel follow the right edge.
    void setWindowWidth(int w);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    EditKouzaWindow();
    void build();
    void finish(int r);
    // Modify mode: the account as the list showed it (name, hidden flag,
    // stored opening balance) and the form as it opened, so that only what
    // the user changes is written, and only to that account.
    struct Opened {
        QString name;
        qint64 hidden = 0, balance = 0;
        QString start, tuka;
        std::array<qint64, 5> rule{};
        // The hidden flag and balance as the book held them (see
        // PrepareSyusei).
        std::optional<QVariant> heldHidden, heldBalance;
    } opened_;
    // The opening date as the form holds it ("00000000" for none).
    QString formStart() const;
    // The filling both openers share: the one dialog, titled and sized for
    // the class, its buttons captioned, its popups filled.
    static EditKouzaWindow &prepare(qint64 kanjo, qint64 id, const QString &asset, const QString &liability,
                                    const QString &ok, const QString &cancel);
    void placeButtons();
    bool closed_ = false;
    bool unreadable_ = false;
};
