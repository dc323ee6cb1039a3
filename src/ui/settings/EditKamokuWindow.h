#pragma once
// The movable-modal dialog in which the user adds or modifies one income item
// (class 3) or expense item (class 4) with its base monthly budget. Opened
// only by the chart-of-accounts window, which fills it for its mode.
#include <QDialog>

#include "ui/common/ImplicitInstance.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Kit {
class LabelButton;
class PopupMenu;
} // namespace Kit

class EditKamokuWindow : public QDialog, public Common::ImplicitInstance<EditKamokuWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<EditKamokuWindow>;

public:
    static EditKamokuWindow &instance();
    ~EditKamokuWindow() override;

    // Focus codes of the name and budget fields.
    static constexpr qint64 kNameFocus = 80;
    static constexpr qint64 kBudgetFocus = 81;

    QLineEdit *TFKouzamei;
    QLabel *Label1, *Label2;
    Kit::PopupMenu *PMGroup;
    QLabel *Label3;
    QPushButton *PBOK, *PBCancel;
    Kit::LabelButton *RectGraphColor;
    QCheckBox *CBHyoji;
    QLineEdit *TFYosan;
    QLabel *Label4, *lblTuka;
    QLineEdit *TFYosanHojo;
    QLabel *SyousuuST;

    // 3 income item, 4 expense item.
    qint64 intKanjo = 0;
    // The item's ID in modify mode; 0 or below adds a new item.
    qint64 intKouzaID = 0;
    // Modify mode: the item as the list showed it, so that only what the
    // user changes is written, and only to that item.
    QString listedName;
    qint64 listedBudget = 0;
    qint64 listedSakujo = 0;
    // The same as the book held them (a NULL budget of a carried or upgraded
    // book shows as 0): what the row must still hold for the store.
    QVariant heldBudget, heldSakujo;

    void SetMainFont();
    // Fills the group popup; groups that cannot be read are said once (the
    // dialog's title names the command) and leave the dialog unreadable().
    void SetGroupMenu();
    // Whether the last filling could not read what the dialog offers: it
    // offers nothing for saving and does not show.
    bool unreadable() const { return unreadable_; }
    bool BoolHissu() const;
    void SetOKBtnEnable();
    void PBOK_Action();
    void PBCancel_Action();
    bool RectGraphColor_MouseDown();
    bool canSelectAll() const;
    bool canCopy() const;
    bool _EditSpecialCopy_Action();
    bool _EditSelAll_Action();

    // The openers' steps: an income item shows no budget and no colour; the
    // budget row of an expense item is laid out for the sub-unit mode; the
    // colour sample of row n (hidden from 22 on).
    void hideBudgetAndColour();
    void placeBudgetRow();
    void setColourSample(int row);
    // Shows the dialog modally through the modal seam.
    int showModal();

    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    EditKamokuWindow();
    void build();
    void finish(int r);
    bool closed_ = false;
    bool unreadable_ = false;
};
