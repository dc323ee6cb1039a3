#pragma once
#include <QDialog>
#include <array>

#include "ui/common/GeneralDialog.h"

class QPushButton;
namespace Kit {
class ListBox;
}

// What goes into and comes out of the selection list; kept for the whole run.
namespace HanyoSentakuModule {
// Wanted top-left corner of the list on the screen; below 0 leaves that
// coordinate to the default placement.
extern qint64 HanyoSelWinX;
extern qint64 HanyoSelWinY;
// The row to preselect: class code and ID as decimal text.
extern std::array<QString, 2> HanyoSelWinSelList;
// True when HanyoSelStr holds a chosen row.
extern bool HanyoBoolOK;
// The four cells of the chosen row: class code, ID, class caption, name.
extern std::array<QString, 4> HanyoSelStr;

void ResetHanyoProperties();
} // namespace HanyoSentakuModule

// The selection list of accounts and items: the classes the caller names, one
// group of rows per class in the book's display order. The answer follows the
// selection while the list is open.
class HanyoSentakuWindow : public Common::GeneralDialog<HanyoSentakuWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<HanyoSentakuWindow>;

public:
    ~HanyoSentakuWindow() override;

    Kit::ListBox *LBHanyo;
    QPushButton *PBCancel;
    QPushButton *PBOK;

    // Lists the classes whose codes are the decimal digits of intKanjoList
    // (1 assets, 2 liabilities, 3 income, 4 expenses) in that order, with the
    // caption column when BoolKanjoHyoji and hidden rows when
    // BoolSakujoFukumu; then preselects and places the dialog.
    // False when a class could not be read: the list then offers none of
    // it, and *failure holds why (empty when the read has said it itself).
    bool MakeKamokuList(qint64 intKanjoList, bool BoolKanjoHyoji, bool BoolSakujoFukumu, QString *failure = nullptr);
    // Writes the answer from the selected row (intRow below 0) or from row
    // intRow.
    void SetProperties(qint64 intRow);
    // An earlier list of months, kept empty; nothing calls it.
    void MakeNengetuList_bk(qint64) {}

    // Shows the list modally; a list left in any other way than by choosing
    // answers no row.
    int showModal();

    void PBOK_Action();
    void PBCancel_Action();
    void reject() override;

private:
    HanyoSentakuWindow();
    void LBHanyo_Change();
    bool LBHanyo_KeyDown(const QString &key);
    bool listClass(int code, bool withHidden, QString *failure);
    void placeOnScreen();
};
