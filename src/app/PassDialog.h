#pragma once
#include <QDialog>

#include "ui/common/CommonText.h"
#include "ui/common/GeneralDialog.h"

class QLineEdit;
class QPushButton;

// Asks the password of the book named by App.UserName (or the one AskFor
// gives) and checks it itself.
// Four tries; the outcome is left in PasswordModule::IntOkPassWord (1 accepted,
// 2 the fourth wrong try closed it, 3 cancelled with Esc). The caller may set
// the text of STInputPass and the title before showModal().
class PassDialog : public Common::GeneralDialog<PassDialog> {
    Q_OBJECT
    friend class Common::ImplicitInstance<PassDialog>;

public:
    ~PassDialog() override;

    Common::MultiLineLabel *STInputPass;
    QPushButton *ButtonCancel; // outside the visible area: only Esc reaches it
    QPushButton *ButtonOK;
    QLineEdit *PassField;
    // State markers; they draw nothing and lie outside the visible area.
    QWidget *CanvasRedKey;
    QWidget *CanvasBlackKey;
    QWidget *CanvasOpenKey;
    QWidget *CanvasKiiroKey;

    void ButtonOK_Action();
    void ButtonCancel_Action();
    void NyuCheck();

    int showModal();
    void reject() override;
    // Whether the last showModal was ended by a close the program gave its
    // windows (its quit, or every window closed), not by the user.
    static bool closedByTheProgram() { return closedByTheProgram_; }
    // The password asked is the book's on the connection of that name (a
    // look at another book on its own connection, kept by its owner), not
    // the book named by App.UserName.
    void AskFor(const QString &connectionName) { bookConnection_ = connectionName; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    PassDialog();
    static inline bool closedByTheProgram_ = false;
    void Event_Open();
    QString bookConnection_;
};
