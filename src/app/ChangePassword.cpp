// Setting or removing the open book's password (the settings window's
// password button).
#include <QDialog>

#include "app/PassDialog.h"
#include "app/PassSetDialog.h"
#include "app/PasswordModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"

namespace {
void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}
} // namespace

std::optional<bool> PasswordModule::ChangePassword()
{
    // A book another running copy writes keeps its password as that copy
    // sets it: refused before any password is asked.
    if (BookWriterLock::RefusesWrite(QStringLiteral("パスワードの設定を変更できませんでした。")))
        return std::nullopt;
    // The book open now is read where it is: closing it to read it anew could
    // leave no book open when the reopen fails.
    PassState state;
    {
        HanyoMessageModule::HeldMessages held;
        state = OpenBookPassState();
        if (state == PassState::Unreadable) {
            SayNotDone(held, QStringLiteral("パスワードの設定を変更できませんでした。"));
            return std::nullopt;
        }
    }
    if (state == PassState::Protected) {
        PassDialog &d = PassDialog::instance();
        d.STInputPass->setText(QStringLiteral("パスワードを解除します。") + QChar(13) +
                               QStringLiteral("現在設定されているパスワードを入力してください。"));
        {
            HanyoMessageModule::HeldMessages held;
            d.showModal();
            // A password that could not be checked is no wrong password.
            if (IntOkPassWord == kPassNotChecked) {
                SayNotDone(held, QStringLiteral("パスワードを解除できませんでした。"));
                return true;
            }
            // The hash goes with the flag, so the old password can't return;
            // a removal that could not be stored leaves the book its password.
            if (IntOkPassWord == 1 && !RemovePassWord()) {
                SayNotDone(held, QStringLiteral("パスワードを解除できませんでした。"));
                return true;
            }
        }
        if (IntOkPassWord == 1) {
            message(QStringLiteral("パスワードを解除しました。"));
            return false;
        }
        message(QStringLiteral("パスワードが違います。パスワード解除は解除されません。"));
        return true;
    }
    // The dialog is accepted only once the password is stored; a store that
    // failed was said by it.
    if (PassSetDialog::instance().showModal() != QDialog::Accepted)
        return false;
    message(QStringLiteral("パスワードを設定しました。"));
    return true;
}

void TomekariApp::DoChangePassword()
{
    PasswordModule::ChangePassword();
}
