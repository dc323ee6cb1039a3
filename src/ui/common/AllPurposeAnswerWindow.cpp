#include "ui/common/AllPurposeAnswerWindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Clipboard.h"
#include "storage/App.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

namespace {
constexpr qint64 kFocusCode = 42;
}

AllPurposeAnswerWindow::AllPurposeAnswerWindow()
{
    setObjectName(QStringLiteral("AllPurposeAnswerWindow"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    setFixedSize(400, 204);
    setAttribute(Qt::WA_DeleteOnClose);
    Common::setBackColor(this, Qt::white);

    QuestionStaticText = new Common::MultiLineLabel(this);
    QuestionStaticText->setObjectName(QStringLiteral("QuestionStaticText"));
    QuestionStaticText->setGeometry(30, 20, 340, 79);
    QuestionStaticText->setText(QStringLiteral("どうですか。"));
    Common::setTextColor(QuestionStaticText, Qt::black);

    AnswerEditField = new QLineEdit(this);
    AnswerEditField->setObjectName(QStringLiteral("AnswerEditField"));
    AnswerEditField->setGeometry(30, 110, 319, 25);
    Common::setBackColor(AnswerEditField, QColor(0xE5, 0xE5, 0xE5));
    Common::setTextColor(AnswerEditField, Qt::black);
    AnswerEditField->installEventFilter(this);

    TanniStaticText = new QLabel(QStringLiteral("円"), this);
    TanniStaticText->setObjectName(QStringLiteral("TanniStaticText"));
    TanniStaticText->setGeometry(355, 116, 30, 18);
    TanniStaticText->setVisible(false);

    auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 156, 88, 20);
        b->setAutoDefault(false);
        return b;
    };
    CancelButton = button("CancelButton", QStringLiteral("Cancel"), 172);
    OKButton = button("OKButton", QStringLiteral("OK"), 272);
    AlternativeButton = button("AlternativeButton", QStringLiteral("Alternative"), 40);
    AlternativeButton->setVisible(false);

    for (QWidget *w : {static_cast<QWidget *>(QuestionStaticText), static_cast<QWidget *>(AnswerEditField),
                       static_cast<QWidget *>(TanniStaticText), static_cast<QWidget *>(CancelButton),
                       static_cast<QWidget *>(OKButton), static_cast<QWidget *>(AlternativeButton)})
        Common::setFontSize(w, 12);
    setTabOrder(AnswerEditField, CancelButton);
    setTabOrder(CancelButton, OKButton);
    setTabOrder(OKButton, AlternativeButton);

    connect(AnswerEditField, &QLineEdit::textChanged, this, &AllPurposeAnswerWindow::BtnCheck);
    connect(AnswerEditField, &QLineEdit::selectionChanged, this, &AllPurposeAnswerWindow::BtnCheck);
    connect(AnswerEditField, &QLineEdit::cursorPositionChanged, this, &AllPurposeAnswerWindow::BtnCheck);
    connect(CancelButton, &QPushButton::clicked, this, &AllPurposeAnswerWindow::CancelAction);
    connect(OKButton, &QPushButton::clicked, this, &AllPurposeAnswerWindow::OKAction);
    connect(AlternativeButton, &QPushButton::clicked, this, &AllPurposeAnswerWindow::AlternativeAction);

    AnswerEditField->setFocus();
    // The Edit menu while the dialog is in front.
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });
    Kit::bindMenu(this, QStringLiteral("EditSelAll"), [this](int) {
        DoSelAll();
        return true;
    });
    Event_Open();
}

void AllPurposeAnswerWindow::Event_EnableMenuItems()
{
    if (!canSelectAll())
        return;
    if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("EditSelAll")))
        item->setEnabled(true);
    if (canCopy())
        if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("EditSpecialCopy")))
            item->setEnabled(true);
}

AllPurposeAnswerWindow::~AllPurposeAnswerWindow()
{
    detach(this);
    if (App.whfocus == kFocusCode)
        App.whfocus = -1;
}

void AllPurposeAnswerWindow::Event_Open()
{
    SetMainFont();
    App.TemporaryAnswer.clear();
    BtnCheck();
}

void AllPurposeAnswerWindow::SetMainFont()
{
    const QString font = Common::mainFontName();
    if (!font.isEmpty()) {
        const int s = Common::mainSize() > 12 ? 12 : 11;
        for (QWidget *w : {static_cast<QWidget *>(AnswerEditField), static_cast<QWidget *>(CancelButton),
                           static_cast<QWidget *>(OKButton), static_cast<QWidget *>(QuestionStaticText),
                           static_cast<QWidget *>(TanniStaticText), static_cast<QWidget *>(AlternativeButton)})
            Common::setFontName(w, font);
        for (QWidget *w : {static_cast<QWidget *>(AnswerEditField), static_cast<QWidget *>(QuestionStaticText),
                           static_cast<QWidget *>(TanniStaticText)})
            Common::setFontSize(w, s);
        Common::setFontSize(CancelButton, 11);
        Common::setFontSize(OKButton, 11);
    }
    for (QWidget *w : {static_cast<QWidget *>(AnswerEditField), static_cast<QWidget *>(QuestionStaticText),
                       static_cast<QWidget *>(TanniStaticText)})
        Common::setTextColor(w, Common::mainFontColor());
    Common::setBackColor(this, Common::mainBackColor());
    Common::setBackColor(AnswerEditField, Common::mainBackColor());
}

void AllPurposeAnswerWindow::SetAlterNative(const QString &caption)
{
    AlternativeButton->setText(caption);
    AlternativeButton->setVisible(true);
    CancelButton->move(40, 156);
    AlternativeButton->move(208, 156);
}

void AllPurposeAnswerWindow::BtnCheck()
{
    const bool filled = !AnswerEditField->text().isEmpty();
    OKButton->setEnabled(filled);
    if (!AlternativeButton->isHidden())
        AlternativeButton->setEnabled(filled);
}

void AllPurposeAnswerWindow::OKAction()
{
    App.TemporaryAnswer = AnswerEditField->text();
    App.TemporaryBoolAlternative = false;
    done(Accepted);
}

void AllPurposeAnswerWindow::CancelAction()
{
    App.TemporaryAnswer.clear();
    App.TemporaryBoolAlternative = false;
    done(Rejected);
}

void AllPurposeAnswerWindow::AlternativeAction()
{
    App.TemporaryAnswer = AnswerEditField->text();
    App.TemporaryBoolAlternative = true;
    done(3);
}

// Esc (and a close by the window system) goes the way of the Cancel button,
// and only while that button can be pressed.
void AllPurposeAnswerWindow::reject()
{
    if (!closed_ && !CancelButton->isHidden() && CancelButton->isEnabled())
        CancelButton->click();
}

void AllPurposeAnswerWindow::done(int r)
{
    if (closed_)
        return;
    closed_ = true;
    detach(this);
    QDialog::done(r);
}

int AllPurposeAnswerWindow::showModal()
{
    const int r = Kit::execModal(*this);
    if (!closed_)
        CancelAction();
    return r;
}

bool AllPurposeAnswerWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == AnswerEditField) {
        switch (e->type()) {
        case QEvent::FocusIn:
            App.whfocus = kFocusCode;
            break;
        case QEvent::FocusOut:
            App.whfocus = -1;
            break;
        case QEvent::KeyPress:
            BtnCheck();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool AllPurposeAnswerWindow::canSelectAll() const
{
    return App.whfocus == kFocusCode;
}

bool AllPurposeAnswerWindow::canCopy() const
{
    return App.whfocus == kFocusCode && !AnswerEditField->selectedText().isEmpty();
}

bool AllPurposeAnswerWindow::_EditSpecialCopy_Action()
{
    if (canCopy())
        Platform::setClipboardText(AnswerEditField->selectedText());
    return true;
}

void AllPurposeAnswerWindow::DoSelAll()
{
    if (App.whfocus == kFocusCode && !AnswerEditField->text().isEmpty())
        AnswerEditField->setSelection(0, int(AnswerEditField->text().size()));
}

QString AllPurposeAnswerWindow::Ask(const QString &title, const QString &question, const QString &preset,
                                    const QString &okCaption, const QString &cancelCaption)
{
    AllPurposeAnswerWindow &w = instance();
    w.setWindowTitle(title);
    w.QuestionStaticText->setText(question);
    w.OKButton->setDefault(true);
    w.OKButton->setVisible(true);
    w.CancelButton->setVisible(true);
    if (!okCaption.isEmpty())
        w.OKButton->setText(okCaption);
    if (!cancelCaption.isEmpty())
        w.CancelButton->setText(cancelCaption);
    if (!preset.isEmpty()) {
        w.AnswerEditField->setText(preset);
        w.AnswerEditField->setSelection(0, int(preset.size()));
    }
    w.showModal();
    return App.TemporaryAnswer;
}
