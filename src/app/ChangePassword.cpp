// Setting or removing the open book's password (the settings window's
// password button).
#include "app/PassDialog.h"
#include "app/PassSetDialog.h"
#include "app/PasswordModule.h"
#include "platform/Messages.h"
#include "storage/App.h"

namespace {
void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}
} // namespace

void TomekariApp::DoChangePassword()
{
    const PasswordModule::PassState state = PasswordModule::GetPassState(false);
    // Settings that can't be read were said so; nothing is asked or changed.
    if (state == PasswordModule::PassState::Unreadable)
        return;
    if (state == PasswordModule::PassState::Protected) {
        PassDialog &d = PassDialog::instance();
        d.STInputPass->setText(QStringLiteral("パスワードを解除します。") + QChar(13) +
                               QStringLiteral("現在設定されているパスワードを入力してください。"));
        d.showModal();
        if (PasswordModule::IntOkPassWord == 1) {
            // The hash goes with the flag, so the old password can't return;
            // a removal that could not be stored was said, and the book
            // keeps its password.
            if (PasswordModule::RemovePassWord())
                message(QStringLiteral("パスワードを解除しました。"));
        } else if (PasswordModule::IntOkPassWord != PasswordModule::kPassNotChecked) {
            message(QStringLiteral("パスワードが違います。パスワード解除は解除されません。"));
        }
        return;
    }
    PassSetDialog::instance().showModal();
    if (PasswordModule::GetPassAriNasi(false) == 1)
        message(QStringLiteral("パスワードを設定しました。"));
}
