#pragma once
// The movable-modal editor "毎月の収入・支出" of one recurring income or
// expense: its day of the month, weekend rule, kind, account, description,
// item and amount. The recurring entries window prepares it for adding or
// modifying and shows it; OK stores a Teiki row.
#include <QDialog>
#include <QtGlobal>
#include <array>

#include "storage/RowAsRead.h"
#include "ui/common/ImplicitInstance.h"
#include "ui/kit/SettingsNotes.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Kit {
class PopupMenu;
}

class InputTeikiSyusiWindow : public QDialog,
                              public Common::ImplicitInstance<InputTeikiSyusiWindow>,
                              public Kit::NotesSettings {
    Q_OBJECT
    friend class Common::ImplicitInstance<InputTeikiSyusiWindow>;

public:
    // The editor, created (with its open step) when none is open.
    static InputTeikiSyusiWindow &instance();
    ~InputTeikiSyusiWindow() override;

    std::array<QLabel *, 6> CapSt{}; // 1 to 5
    Kit::PopupMenu *SelDatePopUpMenu;
    QLabel *hiStaticText;
    QLabel *hidukeSt;
    Kit::PopupMenu *SelDoNitiPM;
    Kit::PopupMenu *PMenuKakusiKouza;
    std::array<QRadioButton *, 2> RBtnSyuuSi{};
    Kit::PopupMenu *PMenuKakusiHimoku;
    Kit::PopupMenu *SelBankPopUpMenu;
    QLineEdit *ContentEditField;
    Kit::PopupMenu *PMenuHimoku;
    QLineEdit *KingakuEditField;
    QLabel *SyousuuST;
    QLineEdit *HojoEditField;
    QLabel *TanniST;
    QPushButton *ShuryoButton;
    QPushButton *NyuryokuButton;

    // -1 adding; the TeikiID being modified; 0 until prepared.
    qint64 intSyuseiID = 0;
    // The entry modified, as the list read it when the editor opened on it.
    RowAsRead::Values intSyuseiRow;
    qint64 KarikataKanjo = 0;
    qint64 KarikataKamokuID = 0;
    qint64 KasikataKanjo = 0;
    qint64 KasikataKamokuID = 0;
    // Row of the last asset in the account popup, -1 for none.
    qint64 NumsOfSisan = 0;

    void SetMainFont();
    void kingakuCheck();
    void makeKouzaPupmenu();
    // Fills the item popups with the items of the chosen side. Items that
    // cannot be read: while the editor is being prepared, the popups are left
    // empty and the reason goes to openFailure; once it is open (editing),
    // the popups are left as they were and false is returned with the reason
    // in *failure.
    bool makeKamokuPupmenus(bool BoolSyusei, QString *failure = nullptr);
    void DoSyuseijiSentaku();
    void Nyuryoku();
    void NyuryokuButton_Action();
    void ShuryoButton_Action();
    bool _EditSpecialCopy_Action();
    void Event_EnableMenuItems();

    // Closes the editor (its close step runs) and lets the next use build a
    // new one.
    void closeEditor();
    // The failure of a read the last filling of the popups needed (the
    // database's reason), empty when all were read: the opener then says it
    // once and does not show the editor.
    QString openFailure;
    // True from the moment the prepared editor is offered (shown) to its
    // close: a change made then is the user's and is refused as a whole when
    // a read it needs fails.
    bool editing = false;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    InputTeikiSyusiWindow();
    void build();
    void Event_Open();
    // What the close notes in the settings, noted while the window stays.
    void NoteSettings() override;
    void Event_Close();
    // The change handling of a control: OK rule, then the marks (modify) or
    // the remembered row (add).
    void changed(std::initializer_list<QLabel *> marks, const std::function<void()> &remember = {});
    void RBtnSyuuSi_Action();
    bool closed_ = false;
    // True while a refused switch puts the radio pair back.
    bool revertingSide_ = false;
};
