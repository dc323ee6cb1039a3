#pragma once
#include <QDialog>

#include "ui/common/CommonText.h"
#include "ui/common/GeneralDialog.h"

class QLineEdit;
class QPushButton;

// The general amount dialog: a question and one amount, typed in two fields
// (whole units and hundredths) while the book's decimal sub-unit mode is on.
// The caller fills the title, the question, the unit and a preset, shows it
// with showModal() and reads App.TempKingakuBoolAnswer (closed with OK) and
// App.TempKingakuAnswer (the amount in the book's unit).
class AllPurposeKingakuWindow : public Common::GeneralDialog<AllPurposeKingakuWindow> {
    Q_OBJECT
    friend class Common::ImplicitInstance<AllPurposeKingakuWindow>;

public:
    ~AllPurposeKingakuWindow() override;

    Common::MultiLineLabel *QuestionStaticText;
    QLineEdit *GakuEditField;
    QLabel *lblSyosu;
    QLineEdit *HojoEditField;
    QLabel *lblTuka;
    QPushButton *CancelButton;
    QPushButton *OKButton;
    QPushButton *AlternativeButton;

    // OK only while something was typed.
    void BtnCheck();
    void OKAction();
    void CancelAction();
    // The third button has no action of its own.
    void AlternativeAction() {}
    void SetAlterNative(const QString &caption);
    void SetMainFont();

    // Puts amount into the fields (split by the posting core's pair in the
    // sub-unit mode, so that OK answers exactly this amount) and selects the
    // whole-units text.
    void SetKingaku(qint64 amount);
    // Resizes the dialog: the question grows with it, the amount row and the
    // buttons keep their distance from the bottom and right edges.
    void setDialogSize(int w, int h);

    // The Edit menu while the dialog is in front, on the focused field.
    void Event_EnableMenuItems();
    bool canSelectAll() const;
    bool canCopy() const;
    bool _EditSpecialCopy_Action();
    void DoSelAll();

    // Shows the dialog modally; a dialog left in any other way than by its
    // buttons counts as cancelled.
    int showModal();

    // The usual caller's sequence in one call: title, question, the unit
    // App.TukaTanni, the preset and OK as default button; returns
    // App.TempKingakuBoolAnswer.
    static bool Ask(const QString &title, const QString &question, qint64 preset);

    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    AllPurposeKingakuWindow();
    void Event_Open();
    QLineEdit *focusedField() const;
};
