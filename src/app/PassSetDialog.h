#pragma once
#include <QDialog>

#include "ui/common/GeneralDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Gives the open book a password: typed twice; OK stores it
// (PasswordModule::SetPassWord) and closes, accepted only when it was stored
// (a failed store is said once). Cancel closes without a change.
class PassSetDialog : public Common::GeneralDialog<PassSetDialog> {
    Q_OBJECT
    friend class Common::ImplicitInstance<PassSetDialog>;

public:
    ~PassSetDialog() override;

    QLabel *StaticText1;
    QLineEdit *Pass1;
    QLabel *StaticText2;
    QLineEdit *Pass2;
    QPushButton *ButtonCaucel;
    QPushButton *ButtonOK;

    void ButtonOK_Action();
    void ButtonCaucel_Action();
    void NyuCheck();

    // The label text of a field of `length` characters: the field's own text
    // up to 96 characters, else the request to shorten it by the excess
    // rounded up to tens.
    static QString LengthLabel(qsizetype length, const QString &ownText);

    int showModal();
    void reject() override;

private:
    PassSetDialog();
    void Event_Open();
};
