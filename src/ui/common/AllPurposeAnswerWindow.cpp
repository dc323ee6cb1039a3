/*
 * Asks for one line of text in a modal dialog and hands the answer back through the shared App
 * object, because the dialog is set to delete itself on closing. The constructor builds the
 * controls, then Event_Open applies the main font and colours and empties the stored answer.
 * Changes in the field run BtnCheck, which decides whether the answer can be given. Each button
 * action first stores its result in App and then ends the dialog with done(). Esc and other ways
 * of leaving are led to CancelAction.
 */
#include "ui/common/AllPurposeAnswerWindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "storage/App.h"
#include "ui/common/AnswerField.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

// Event_Open comes last because it styles the controls and runs BtnCheck, so all of them must
// exist by then.
AllPurposeAnswerWindow::AllPurposeAnswerWindow()
{
    setObjectName(QStringLiteral("AllPurposeAnswerWindow"));
    // CustomizeWindowHint turns off the default title bar buttons and only the title is asked for,
    // so there is no close box to press.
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

    // Auto-default is off so that a focused button does not take over the Enter key; Ask makes OK
    // the default button instead.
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

    // The casts give the braced list a single element type, which the loop needs to deduce it.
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
    Common::bindEditMenu(
        this, [this] { Event_EnableMenuItems(); }, [this] { return _EditSpecialCopy_Action(); },
        [this] { DoSelAll(); });
    Event_Open();
}

void AllPurposeAnswerWindow::Event_EnableMenuItems()
{
    Common::enableEditItems(fieldInUse());
}

// The focus code lives in App and outlasts the dialog. It goes back to -1 only while it still
// names the answer field, so a code set by another control is kept.
AllPurposeAnswerWindow::~AllPurposeAnswerWindow()
{
    detach(this);
    if (App.whfocus == Common::kAnswerFieldFocus)
        App.whfocus = -1;
}

void AllPurposeAnswerWindow::Event_Open()
{
    SetMainFont();
    // Without this, the answer to an earlier question could be read as the answer to this one.
    App.TemporaryAnswer.clear();
    BtnCheck();
}

void AllPurposeAnswerWindow::SetMainFont()
{
    const QString font = Common::mainFontName();
    if (!font.isEmpty()) {
        // A main size above 12 gives 12 and any other gives 11: 14 becomes 12, while 12 and 9 both
        // become 11. With no main font name the sizes set in the constructor stay, but the colours
        // below are applied all the same.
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

// Only an empty text counts as unanswered; a single space is enough to enable OK.
void AllPurposeAnswerWindow::BtnCheck()
{
    const bool filled = !AnswerEditField->text().isEmpty();
    OKButton->setEnabled(filled);
    // isHidden() is true only for a button hidden explicitly. isVisible() would also be false
    // while the dialog itself is not yet shown, which is the case when Event_Open runs this check.
    if (!AlternativeButton->isHidden())
        AlternativeButton->setEnabled(filled);
}

void AllPurposeAnswerWindow::OKAction()
{
    // The text is taken before done(), since closing may delete the field along with the dialog.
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
    // The code 3 keeps this way out apart from Accepted (1) and Rejected (0).
    done(3);
}

// Esc (and a close by the window system) goes the way of the Cancel button,
// and only while that button can be pressed.
void AllPurposeAnswerWindow::reject()
{
    // Going through click() runs CancelAction, which ends with done() and not with reject(), so
    // there is no recursion. The closed() test keeps a late call from emptying an answer that was
    // already stored.
    if (!closed() && !CancelButton->isHidden() && CancelButton->isEnabled())
        CancelButton->click();
}

int AllPurposeAnswerWindow::showModal()
{
    return runModal([this] { CancelAction(); });
}

bool AllPurposeAnswerWindow::eventFilter(QObject *o, QEvent *e)
{
    // The helper sees the event first, then the base class result decides whether it goes on to
    // the field, so typing is not swallowed here.
    if (o == AnswerEditField)
        Common::answerFieldEvent(e, [this] { BtnCheck(); });
    return QDialog::eventFilter(o, e);
}

// The answer field while it has the focus code, else none.
QLineEdit *AllPurposeAnswerWindow::fieldInUse() const
{
    // Null means that the Edit menu has nothing to act on; the menu helpers below are handed that
    // null as it is.
    return App.whfocus == Common::kAnswerFieldFocus ? AnswerEditField : nullptr;
}

bool AllPurposeAnswerWindow::canSelectAll() const
{
    return fieldInUse() != nullptr;
}

bool AllPurposeAnswerWindow::canCopy() const
{
    return Common::hasSelection(fieldInUse());
}

bool AllPurposeAnswerWindow::_EditSpecialCopy_Action()
{
    Common::copySelection(fieldInUse());
    return true;
}

void AllPurposeAnswerWindow::DoSelAll()
{
    Common::selectWhole(fieldInUse());
}

// Captions left empty keep the button texts given in the constructor, "OK" and "Cancel".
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
    // Setting the text triggers BtnCheck, so OK is enabled from the start when there is a preset.
    // Selecting it whole lets the first key typed replace it; a preset of 5 characters is selected
    // from 0 for 5.
    if (!preset.isEmpty()) {
        w.AnswerEditField->setText(preset);
        w.AnswerEditField->setSelection(0, int(preset.size()));
    }
    w.showModal();
    // Read from App and not from w, which may no longer exist once the modal run is over.
    return App.TemporaryAnswer;
}
