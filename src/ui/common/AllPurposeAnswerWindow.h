#pragma once
#include <QDialog>

#include "ui/common/CommonText.h"
#include "ui/common/GeneralDialog.h"

class QLineEdit;
class QPushButton;

// The general question dialog: a question and one line of text as the answer,
// with OK, Cancel and an optional third button. The caller fills the controls,
// shows it with showModal() and reads App.TemporaryAnswer (empty: cancelled)
// and App.TemporaryBoolAlternative.
class AllPurposeAnswerWindow : public Common::GeneralDialog<AllPurposeAnswerWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<AllPurposeAnswerWindow>;

public:
    ~AllPurposeAnswerWindow() override;

    Common::MultiLineLabel *QuestionStaticText;
    QLineEdit *AnswerEditField;
    QLabel *TanniStaticText;
    QPushButton *CancelButton;
    QPushButton *OKButton;
    QPushButton *AlternativeButton;

    // Shows the third button with caption, left of OK.
    void SetAlterNative(const QString &caption);
    // OK (and the third button) only while the answer is not empty.
    void BtnCheck();
    void OKAction();
    void CancelAction();
    void AlternativeAction();
    void SetMainFont();

    // The Edit menu while the dialog is in front: select-all with the answer
    // field focused, copy with text selected in it.
    void Event_EnableMenuItems();
    bool canSelectAll() const;
    bool canCopy() const;
    bool _EditSpecialCopy_Action();
    void DoSelAll();

    // Shows the dialog modally; a dialog left in any other way than by its
    // buttons counts as cancelled.
    int showModal();

    // The usual caller's sequence in one call: title and question, OK as the
    // default button, an optional preset answer selected whole and optional
    // captions; returns App.TemporaryAnswer.
    static QString Ask(const QString &title, const QString &question, const QString &preset = QString(),
                       const QString &okCaption = QString(), const QString &cancelCaption = QString());

    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    AllPurposeAnswerWindow();
    void Event_Open();
    QLineEdit *fieldInUse() const;
};
