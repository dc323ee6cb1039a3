/*
 * Runs a modal dialog that takes a new password in two masked fields and passes it to
 * PasswordModule. Each edit of either field goes through NyuCheck, which sets both the state of OK
 * and the label above each field. OK, Cancel and Esc end in done() behind a closed() check, so a
 * late second action does nothing.
 */
#include "app/PassSetDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/PasswordModule.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ModalAnswers.h"

namespace {
const QString kText1 = QStringLiteral("パスワードを入力してください。");
const QString kText2 = QStringLiteral("もう一度入力してください。");
// Counted in Unicode code points, as NyuCheck measures them, not in bytes or QString units.
constexpr qsizetype kLongest = 96;
} // namespace

PassSetDialog::PassSetDialog()
{
    setObjectName(QStringLiteral("PassSetDialog"));
    setWindowTitle(QStringLiteral("パスワード設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setFixedSize(388, 282);
    setAttribute(Qt::WA_DeleteOnClose);

    auto label = [this](const char *name, const QString &text, int top) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(34, top, 251, 16);
        Common::setFontName(l, QStringLiteral("Hiragino Sans W3"));
        Common::setFontSize(l, 11);
        Common::setTextColor(l, Common::dialogTextColor());
        return l;
    };
    auto field = [this](const char *name, int top) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(34, top, 320, 24);
        e->setEchoMode(QLineEdit::Password);
        Common::setFontSize(e, 14);
        Common::setBackColor(e, Qt::white);
        Common::setTextColor(e, QColor(0x3F, 0x15, 0x00));
        return e;
    };
    StaticText1 = label("StaticText1", kText1, 45);
    Pass1 = field("Pass1", 73);
    StaticText2 = label("StaticText2", kText2, 126);
    Pass2 = field("Pass2", 154);

    ButtonCaucel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCaucel->setObjectName(QStringLiteral("ButtonCaucel"));
    ButtonCaucel->setGeometry(190, 221, 80, 20);
    // As an auto-default button, Cancel would become the default on gaining focus, and Enter would
    // then cancel instead of pressing OK.
    ButtonCaucel->setAutoDefault(false);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setGeometry(274, 221, 80, 20);
    ButtonOK->setDefault(true);

    connect(Pass1, &QLineEdit::textChanged, this, &PassSetDialog::NyuCheck);
    connect(Pass2, &QLineEdit::textChanged, this, &PassSetDialog::NyuCheck);
    connect(ButtonOK, &QPushButton::clicked, this, &PassSetDialog::ButtonOK_Action);
    connect(ButtonCaucel, &QPushButton::clicked, this, &PassSetDialog::ButtonCaucel_Action);

    Event_Open();
}

PassSetDialog::~PassSetDialog()
{
    detach(this);
}

void PassSetDialog::Event_Open()
{
    AppearanceModule::SetSyokiColor(false);
    // Replaces the fixed white and brown the constructor gave the fields with the current main
    // colours.
    for (QLineEdit *e : {Pass1, Pass2}) {
        Common::setBackColor(e, AppearanceModule::MainBackColor);
        Common::setTextColor(e, AppearanceModule::MainFontColor);
    }
    NyuCheck();
    Pass1->setFocus();
}

QString PassSetDialog::LengthLabel(qsizetype length, const QString &ownText)
{
    if (length <= kLongest)
        return ownText;
    const qsizetype excess = length - kLongest;
    // Integer division after adding 9 rounds up: 97 characters are 1 too many and give 10, 106
    // still give 10, and 107 give 20.
    const qsizetype tens = (excess + 9) / 10 * 10;
    return QStringLiteral("長すぎます。あと") + QString::number(tens) + QStringLiteral("文字くらい削ってください。");
}

void PassSetDialog::NyuCheck()
{
    // Passwords are compared exactly, letter case included.
    const QString a = Pass1->text();
    // Length plays no part here; the labels only advise.
    ButtonOK->setEnabled(!a.isEmpty() && a == Pass2->text());
    // Lengths in characters: an emoji or a rare kanji is one, not two.
    StaticText1->setText(LengthLabel(a.toUcs4().size(), kText1));
    StaticText2->setText(LengthLabel(Pass2->text().toUcs4().size(), kText2));
}

void PassSetDialog::ButtonOK_Action()
{
    if (closed())
        return;
    const QString a = Pass1->text();
    // Tested again because this method is public and can run without the button; on a mismatch the
    // dialog stays open after the message.
    if (!a.isEmpty() && a == Pass2->text()) {
        // Accepted only once the password is stored: a store that failed is
        // said once, as this command's, and the book keeps no password.
        bool stored = false;
        {
            // Holds back the messages of the store so that SayNotDone can join the first of them
            // to this command's own words. It must therefore run while held lives, and the block
            // ends the hold before done() closes the dialog.
            HanyoMessageModule::HeldMessages held;
            stored = PasswordModule::SetPassWord(a);
            if (!stored)
                PasswordModule::SayNotDone(held, QStringLiteral("パスワードを設定できませんでした。"));
        }
        done(stored ? Accepted : Rejected);
        return;
    }
    HanyoMessageModule::MsgHanyoBox(QStringLiteral("違うものが入力されています。"), QString(), QString(), 440, 204);
}

void PassSetDialog::ButtonCaucel_Action()
{
    if (!closed())
        done(Rejected);
}

void PassSetDialog::reject()
{
    // Esc reaches QDialog through reject(). Cancel finishes with done(), not reject(), so this
    // does not call itself again.
    ButtonCaucel_Action();
}

int PassSetDialog::showModal()
{
    return runModal([this] { ButtonCaucel_Action(); });
}
