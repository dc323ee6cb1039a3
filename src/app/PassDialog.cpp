#include "app/PassDialog.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>

#include "app/PasswordModule.h"
#include "storage/App.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ModalAnswers.h"

PassDialog::PassDialog()
{
    setObjectName(QStringLiteral("PassDialog"));
    setWindowTitle(QStringLiteral("パスワード"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setFixedSize(386, 188);
    setAttribute(Qt::WA_DeleteOnClose);

    STInputPass = new Common::MultiLineLabel(this);
    STInputPass->setObjectName(QStringLiteral("STInputPass"));
    STInputPass->setGeometry(35, 36, 310, 38);
    STInputPass->setText(QStringLiteral("パスワードが設定されています。"));
    STInputPass->setTextInteractionFlags(Qt::NoTextInteraction);
    Common::setFontName(STInputPass, QStringLiteral("Hiragino Sans W3"));
    Common::setFontSize(STInputPass, 11);
    Common::setTextColor(STInputPass, Common::dialogTextColor());

    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(-100, 15, 80, 20);
    ButtonCancel->setAutoDefault(false);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setGeometry(245, 134, 100, 24);
    ButtonOK->setDefault(true);
    Common::setFontName(ButtonOK, QStringLiteral("Hiragino Sans W3"));
    Common::setFontSize(ButtonOK, 11);

    PassField = new QLineEdit(this);
    PassField->setObjectName(QStringLiteral("PassField"));
    PassField->setGeometry(35, 86, 310, 24);
    PassField->setEchoMode(QLineEdit::Password);
    PassField->setPlaceholderText(QStringLiteral("パスワードを入力してください"));
    Common::setFontName(PassField, QStringLiteral("Hiragino Sans W3"));
    Common::setFontSize(PassField, 12);
    QFont f = PassField->font();
    f.setBold(true);
    PassField->setFont(f);

    auto marker = [this](const char *name, int left, int top, bool visible) {
        auto *w = new QWidget(this);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(left, top, 48, 48);
        w->setFocusPolicy(Qt::NoFocus);
        w->setVisible(visible);
        return w;
    };
    CanvasRedKey = marker("CanvasRedKey", -130, 122, false);
    CanvasBlackKey = marker("CanvasBlackKey", -130, 182, true);
    CanvasOpenKey = marker("CanvasOpenKey", 318, 330, false);
    CanvasKiiroKey = marker("CanvasKiiroKey", 216, 330, false);

    setTabOrder(ButtonCancel, ButtonOK);
    setTabOrder(ButtonOK, PassField);

    connect(ButtonOK, &QPushButton::clicked, this, &PassDialog::ButtonOK_Action);
    connect(ButtonCancel, &QPushButton::clicked, this, &PassDialog::ButtonCancel_Action);
    connect(PassField, &QLineEdit::textChanged, this, &PassDialog::NyuCheck);

    Event_Open();
}

PassDialog::~PassDialog()
{
    detach(this);
}

void PassDialog::Event_Open()
{
    Common::setTextColor(PassField, Common::mainFontColor());
    Common::setBackColor(PassField, Common::mainBackColor());
    Common::setPlaceholderColor(PassField, Common::placeholderColor());
    PassField->setFocus();
    PasswordModule::IntPassMiss = 0;
    NyuCheck();
}

void PassDialog::NyuCheck()
{
    ButtonOK->setEnabled(!PassField->text().isEmpty());
}

void PassDialog::ButtonOK_Action()
{
    if (closed() || (bookConnection_.isEmpty() && App.UserName.isEmpty()))
        return;
    const bool accepted =
        bookConnection_.isEmpty()
            ? PasswordModule::CheckPassWord(PassField->text())
            : PasswordModule::CheckPassWordOn(QSqlDatabase::database(bookConnection_, false), PassField->text());
    if (accepted) {
        CanvasBlackKey->setVisible(false);
        CanvasKiiroKey->setVisible(true);
        done(Accepted);
        return;
    }
    // A password that could not be checked is no wrong try: the dialog
    // ends, its caller goes on as for a book that can't be read.
    if (PasswordModule::IntOkPassWord == PasswordModule::kPassNotChecked) {
        done(Rejected);
        return;
    }
    CanvasBlackKey->setVisible(false);
    CanvasRedKey->setVisible(true);
    ++PasswordModule::IntPassMiss;
    STInputPass->setText(QStringLiteral("パスワードが違います") + QChar(10) +
                         QString::number(PasswordModule::IntPassMiss));
    if (PasswordModule::IntPassMiss > 3)
        done(Rejected);
}

void PassDialog::ButtonCancel_Action()
{
    if (closed())
        return;
    PasswordModule::IntOkPassWord = 3;
    done(Rejected);
}

// Esc, and a close by the window system, go the way of the hidden cancel
// button.
void PassDialog::reject()
{
    ButtonCancel_Action();
}

// The user's close through the window system is the cancel; a close the
// program gives its windows (its quit, every window closed) is the cancel
// too, and noted for the caller, whose step may have to end the program.
void PassDialog::closeEvent(QCloseEvent *e)
{
    if (!e->spontaneous() && isVisible() && !closed())
        closedByTheProgram_ = true;
    QDialog::closeEvent(e);
}

int PassDialog::showModal()
{
    // Every way out writes the outcome: OK and the fourth miss through the
    // check, Esc as cancelled; a dialog closed from outside counts as
    // cancelled too.
    PasswordModule::IntOkPassWord = 3;
    closedByTheProgram_ = false;
    return runModal([this] { ButtonCancel_Action(); });
}
