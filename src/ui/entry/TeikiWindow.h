#pragma once
// The document window "設定：毎月の記帳" listing the book's monthly recurring
// entries (table Teiki): incomes and expenses in the upper list, transfers
// between the user's accounts in the lower one. It deletes them and opens the
// two recurring editors, which read its lists and reload them.
#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QtGlobal>

#include "storage/RowAsRead.h"
#include "ui/common/ImplicitInstance.h"
#include "ui/kit/SettingsNotes.h"

class QLabel;
class QTimer;

namespace Kit {
class LabelButton;
class ListBox;
} // namespace Kit

class TeikiWindow : public QMainWindow, public Common::ImplicitInstance<TeikiWindow>, public Kit::NotesSettings {
    friend class Common::ImplicitInstance<TeikiWindow>;
    Q_OBJECT
public:
    ~TeikiWindow() override;
    static TeikiWindow &instance();
    // Shows the window (opening it when it is not open) and hands it back for
    // the Window menu.
    static QWidget *Open();

    QLabel *sumSelCreditST;
    Kit::LabelButton *OpenInputButton;
    QLabel *HelpStaticText;
    QTimer *clickTimer;
    Kit::ListBox *RegularListBox;
    Kit::ListBox *RegularIdouListBox;
    Kit::LabelButton *DeleteIdouButton;
    Kit::LabelButton *OpenInputIdouButton;
    Kit::LabelButton *DeleteButton;
    QLabel *lblSyusi;
    QLabel *lblIdou;

    // True while an editor opened from this window is open.
    bool BOpeninput = false;
    // True from a first press in a list until the second or the end of the
    // double-click interval.
    bool BClick = false;

    // Loading (the lists' rows and columns). False when the lists could not
    // be read (both left empty): said as the read box, or, given failure,
    // not said and the reason left there.
    bool LoadRegular(QString *failure = nullptr);
    // The lists read again as the book now holds them, the selected rows
    // kept selected (where asShown, only those that show as they showed).
    void ShowAnew(bool asShown = true);
    // The lists read again after an editor stored an entry (stored: the
    // words saying what was stored), the selected row of keepRow (where
    // given) kept. Lists that cannot be read are said in one box that tells
    // the entry was stored.
    void ReloadAfterSave(const QString &stored, Kit::ListBox *keepRow = nullptr);
    void SetColumnWidth();
    // A name that cannot be read leaves its reason in *failure (the first
    // of the load is kept).
    void SetRegularColumn(qint64 row, QString *failure);
    void SetRegularIdouColumn(qint64 row, QString *failure);

    // Display.
    void SetMainFont();
    void SetLBSize();

    // Editors.
    void OpenInputSyusi();
    void OpenInputIdou();
    void SetInPutRegular();
    void SetInPutIdouRegular();
    void CloseInput();

    // Commands.
    void BtnCheck();
    void WClickEmpty();
    void clickTimer_Action();
    // Deletes one recurring entry; false when it could not, said in one box
    // or, given failure, with the reason left there for the caller's box.
    // Only while the row is as the list read it: one another copy of the
    // program changed or deleted since (its new entry may have taken the id)
    // is left, *goneElsewhere set.
    static bool DoDelete(qint64 id, QString *failure = nullptr, bool *goneElsewhere = nullptr);
    // The row as the list read it, for an editor opened on it to keep.
    static RowAsRead::Values ListedRow(qint64 id);
    // The editors' 修正: writes the columns of `wanted` that differ from the
    // row as the editor's list read it (asRead), only while the row is still so.
    static RowAsRead::Result UpdateListed(qint64 id, const RowAsRead::Values &asRead, const RowAsRead::Values &wanted);
    // The words of a recurring entry another copy changed or deleted since
    // the list read it, for the command that left it.
    static QString ChangedElsewhereWords();
    bool DeleteButton_MouseDown();
    bool DeleteIdouButton_MouseDown();
    bool _EditClear_Action();
    void Event_EnableMenuItems();
    void RegularListBox_DoubleClick();
    void RegularIdouListBox_DoubleClick();
    bool OpenInputButton_MouseDown();
    bool OpenInputIdouButton_MouseDown();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // Each listed recurring entry as the list read it, by id.
    static QHash<qint64, RowAsRead::Values> &listedRows();
    TeikiWindow();
    void build();
    void Event_Open();
    void Event_Activate();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    bool listMouseDown(bool contextual);
    void deleteRows(Kit::ListBox *list, qint64 focusCode, const QString &head);
    void hover(Kit::LabelButton *b, const QString &help);
    void leave(Kit::LabelButton *b);

    QDateTime clickStart_;
    // The press that opened an editor through the emulated double click: the
    // list's own double click of the same press opens nothing more.
    bool openedByPress_ = false;
    bool closed_ = false;
};
