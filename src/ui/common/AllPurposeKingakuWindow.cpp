/*
 * Asks for an amount of money in a modal dialog and leaves the result in App as a number and a
 * flag that tells whether it was confirmed. App.Gaika decides the form: when it is on, a second
 * field for the hundredths is shown and read, otherwise the first field alone counts. SetKingaku
 * fills the fields from a number and OKAction reads them back, storing the amount only after the
 * typed text and the range have both passed. All positions come from setDialogSize, which runs
 * again when the third button appears. Leaving without a button ends in CancelAction.
 */
#include "ui/common/AllPurposeKingakuWindow.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/TypedKingaku.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/common/AnswerField.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

namespace {
// The size for which the coordinates in setDialogSize are written; at 400 by 204 its offsets are
// both zero.
constexpr int kDesignWidth = 400;
constexpr int kDesignHeight = 204;
} // namespace

AllPurposeKingakuWindow::AllPurposeKingakuWindow()
{
    setObjectName(QStringLiteral("AllPurposeKingakuWindow"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    setAttribute(Qt::WA_DeleteOnClose);

    QuestionStaticText = new Common::MultiLineLabel(this);
    QuestionStaticText->setObjectName(QStringLiteral("QuestionStaticText"));
    QuestionStaticText->setText(QStringLiteral("どうですか。"));

    GakuEditField = new QLineEdit(this);
    GakuEditField->setObjectName(QStringLiteral("GakuEditField"));
    lblSyosu = new QLabel(QStringLiteral("."), this);
    lblSyosu->setObjectName(QStringLiteral("lblSyosu"));
    HojoEditField = new QLineEdit(this);
    HojoEditField->setObjectName(QStringLiteral("HojoEditField"));
    // A placeholder is not text, so BtnCheck still sees this field as empty while "00" is showing.
    HojoEditField->setPlaceholderText(QStringLiteral("00"));
    lblTuka = new QLabel(QStringLiteral("..."), this);
    lblTuka->setObjectName(QStringLiteral("lblTuka"));

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        Common::setFontSize(b, 12);
        return b;
    };
    CancelButton = button("CancelButton", QStringLiteral("Cancel"));
    OKButton = button("OKButton", QStringLiteral("OK"));
    AlternativeButton = button("AlternativeButton", QStringLiteral("Alternative"));
    // Hidden before setDialogSize runs below, because that method places Cancel according to
    // whether this button is hidden.
    AlternativeButton->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(QuestionStaticText), static_cast<QWidget *>(GakuEditField),
                       static_cast<QWidget *>(HojoEditField)})
        Common::setFontSize(w, 12);

    setDialogSize(kDesignWidth, kDesignHeight);
    setTabOrder(GakuEditField, HojoEditField);
    setTabOrder(HojoEditField, CancelButton);
    setTabOrder(CancelButton, OKButton);

    for (QLineEdit *f : {GakuEditField, HojoEditField}) {
        f->installEventFilter(this);
        connect(f, &QLineEdit::textChanged, this, &AllPurposeKingakuWindow::BtnCheck);
        connect(f, &QLineEdit::selectionChanged, this, &AllPurposeKingakuWindow::BtnCheck);
    }
    connect(CancelButton, &QPushButton::clicked, this, &AllPurposeKingakuWindow::CancelAction);
    connect(OKButton, &QPushButton::clicked, this, &AllPurposeKingakuWindow::OKAction);
    connect(AlternativeButton, &QPushButton::clicked, this, &AllPurposeKingakuWindow::AlternativeAction);

    GakuEditField->setFocus();
    // The Edit menu while the dialog is in front.
    Common::bindEditMenu(
        this, [this] { Event_EnableMenuItems(); }, [this] { return _EditSpecialCopy_Action(); },
        [this] { DoSelAll(); });
    Event_Open();
}

void AllPurposeKingakuWindow::Event_EnableMenuItems()
{
    Common::enableEditItems(focusedField());
}

AllPurposeKingakuWindow::~AllPurposeKingakuWindow()
{
    detach(this);
    // Both amount fields share this one focus code, so a single test covers them. A code that
    // belongs to something else is left alone.
    if (App.whfocus == Common::kAnswerFieldFocus)
        App.whfocus = -1;
}

// The flag starts as false, so the answer counts as not given until OKAction has accepted an
// amount.
void AllPurposeKingakuWindow::Event_Open()
{
    SetMainFont();
    App.TempKingakuAnswer = 0;
    App.TempKingakuBoolAnswer = false;
    BtnCheck();
}

// Shifts the design positions by the growth over the design size. For 500 by 254, dx is 100 and dy
// is 50: the question becomes 420 by 129 and the amount field moves from (120, 110) to (220, 160).
void AllPurposeKingakuWindow::setDialogSize(int w, int h)
{
    setFixedSize(w, h);
    const int dx = w - kDesignWidth, dy = h - kDesignHeight;
    QuestionStaticText->setGeometry(40, 20, 320 + dx, 79 + dy);
    // Both widths end the amount row at the same place: 120 + 200 is 320 with one field, and with
    // two the hundredths field runs from 272 for 48, also to 320.
    GakuEditField->setGeometry(120 + dx, 110 + dy, App.Gaika ? 140 : 200, 25);
    lblSyosu->setGeometry(260 + dx, 112 + dy, 15, 20);
    HojoEditField->setGeometry(272 + dx, 110 + dy, 48, 25);
    lblTuka->setGeometry(325 + dx, 112 + dy, 35, 20);
    // With the third button shown, Cancel stays at 40 from the left edge whatever the width;
    // otherwise it moves with the right edge.
    CancelButton->setGeometry(AlternativeButton->isHidden() ? 172 + dx : 40, 156 + dy, 88, 20);
    OKButton->setGeometry(272 + dx, 156 + dy, 88, 20);
    AlternativeButton->setGeometry(208 + dx, 156 + dy, 88, 20);
}

void AllPurposeKingakuWindow::SetMainFont()
{
    // Comes before the colours are read further down, so that they are taken from the refreshed
    // palette.
    Common::refreshPalette();
    HojoEditField->setVisible(App.Gaika);
    lblSyosu->setVisible(App.Gaika);
    // Repeats the two widths of setDialogSize so that the field fits the mode; a change to one
    // place must be made in the other.
    GakuEditField->resize(App.Gaika ? 140 : 200, GakuEditField->height());

    const QString font = Common::mainFontName();
    if (!font.isEmpty()) {
        const int s = Common::mainSize() > 12 ? 12 : 11;
        for (QWidget *w : {static_cast<QWidget *>(GakuEditField), static_cast<QWidget *>(HojoEditField),
                           static_cast<QWidget *>(CancelButton), static_cast<QWidget *>(OKButton),
                           static_cast<QWidget *>(QuestionStaticText), static_cast<QWidget *>(lblTuka),
                           static_cast<QWidget *>(AlternativeButton)})
            Common::setFontName(w, font);
        for (QWidget *w : {static_cast<QWidget *>(GakuEditField), static_cast<QWidget *>(HojoEditField),
                           static_cast<QWidget *>(QuestionStaticText), static_cast<QWidget *>(lblTuka)})
            Common::setFontSize(w, s);
        Common::setFontSize(CancelButton, 11);
        Common::setFontSize(OKButton, 11);
    }
    for (QWidget *w : {static_cast<QWidget *>(GakuEditField), static_cast<QWidget *>(HojoEditField),
                       static_cast<QWidget *>(QuestionStaticText), static_cast<QWidget *>(lblTuka)})
        Common::setTextColor(w, Common::mainFontColor());
    Common::setBackColor(this, Common::mainBackColor());
    Common::setBackColor(GakuEditField, Common::mainBackColor());
    Common::setBackColor(HojoEditField, Common::mainBackColor());
}

// The button has to be made visible before the layout runs again, or Cancel would keep the place
// it has in the two-button form. The current size is passed, so the dialog itself does not change.
void AllPurposeKingakuWindow::SetAlterNative(const QString &caption)
{
    AlternativeButton->setText(caption);
    AlternativeButton->setVisible(true);
    setDialogSize(width(), height());
}

void AllPurposeKingakuWindow::BtnCheck()
{
    // The hundredths alone are enough in the two-field mode, so an amount below one unit can be
    // entered with the first field empty. In the other mode that field is hidden and its text is
    // ignored.
    OKButton->setEnabled(!GakuEditField->text().isEmpty() || (App.Gaika && !HojoEditField->text().isEmpty()));
}

// Each setText runs BtnCheck, so OK follows the preset without a further call.
void AllPurposeKingakuWindow::SetKingaku(qint64 amount)
{
    if (App.Gaika) {
        auto [whole, hundredths] = TomekariApp::SplitGakuHojo(amount);
        // A zero whole part of a positive amount stays empty, as typed; "-0"
        // carries the sign of a small negative amount and stays.
        GakuEditField->setText(whole == QStringLiteral("0") ? QString() : whole);
        HojoEditField->setText(hundredths);
    } else {
        GakuEditField->setText(QString::number(amount));
    }
    // For a preset of 1500 in the one-field mode this selects 4 characters, so typing replaces the
    // amount. Where the whole part was left empty, nothing is selected.
    GakuEditField->setSelection(0, int(GakuEditField->text().size()));
}

// Both checks return before anything is stored, so after a refusal App still holds the unconfirmed
// state from Event_Open.
void AllPurposeKingakuWindow::OKAction()
{
    // An amount the mode cannot hold as typed is refused, never cut; the
    // dialog stays for the user to mend it.
    const TypedKingaku::Read typed =
        TypedKingaku::ReadKingaku(GakuEditField->text(), App.Gaika ? HojoEditField->text() : QString(), App.Gaika);
    // This test must come before the amount is dereferenced below; a refused text has no amount,
    // only the message to show.
    if (!typed.amount) {
        HanyoMessageModule::MsgHanyoBox(typed.refusal, QString(), QString(), 440, 204);
        return;
    }
    const qint64 amount = *typed.amount;
    // An amount beyond the range is refused and the dialog stays for the
    // user to mend it.
    if (!TomekariApp::KingakuHaniNai(amount)) {
        // Reached when KingakuHaniNai is false; true means that the amount is accepted, whatever
        // the name may suggest.
        HanyoMessageModule::MsgHanyoBox(App.KingakuHanigaiMessage(), QString(), QString(), 440, 204);
        return;
    }
    App.TempKingakuAnswer = amount;
    App.TempKingakuBoolAnswer = true;
    done(Accepted);
}

// The flag is what marks a cancel; the zero amount alone should not be taken as one.
void AllPurposeKingakuWindow::CancelAction()
{
    App.TempKingakuAnswer = 0;
    App.TempKingakuBoolAnswer = false;
    done(Rejected);
}

// Esc (and a close by the window system) goes the way of the Cancel button,
// and only while that button can be pressed.
void AllPurposeKingakuWindow::reject()
{
    // CancelAction ends with done(), so this does not come back to reject(). Once the dialog is
    // closed a late call must not get through, as it would wipe a confirmed amount.
    if (!closed() && !CancelButton->isHidden() && CancelButton->isEnabled())
        CancelButton->click();
}

int AllPurposeKingakuWindow::showModal()
{
    // The callback resets the amount and the flag together, so a caller that reads either one
    // finds the cancelled state.
    return runModal([this] { CancelAction(); });
}

bool AllPurposeKingakuWindow::eventFilter(QObject *o, QEvent *e)
{
    // Both fields share one handler; the event then goes on to the base class, so the field still
    // receives its input.
    if (o == GakuEditField || o == HojoEditField)
        Common::answerFieldEvent(e, [this] { BtnCheck(); });
    return QDialog::eventFilter(o, e);
}

// The focus code says that an amount field is in use but not which one, so the widget focus
// settles it. The result is null when neither field has the focus, even if the code is still set.
QLineEdit *AllPurposeKingakuWindow::focusedField() const
{
    if (App.whfocus != Common::kAnswerFieldFocus)
        return nullptr;
    if (HojoEditField->hasFocus())
        return HojoEditField;
    return GakuEditField->hasFocus() ? GakuEditField : nullptr;
}

bool AllPurposeKingakuWindow::canSelectAll() const
{
    return focusedField() != nullptr;
}

bool AllPurposeKingakuWindow::canCopy() const
{
    return Common::hasSelection(focusedField());
}

bool AllPurposeKingakuWindow::_EditSpecialCopy_Action()
{
    return Common::copySelection(focusedField());
}

void AllPurposeKingakuWindow::DoSelAll()
{
    Common::selectWhole(focusedField());
}

// The preset is written even when it is 0, which in the one-field mode shows a selected "0" with
// OK enabled. On true the caller takes the amount from App.TempKingakuAnswer; the dialog is not
// touched after the modal run, as it may be gone.
bool AllPurposeKingakuWindow::Ask(const QString &title, const QString &question, qint64 preset)
{
    AllPurposeKingakuWindow &w = instance();
    w.setWindowTitle(title);
    w.QuestionStaticText->setText(question);
    w.lblTuka->setText(App.TukaTanni);
    w.SetKingaku(preset);
    w.OKButton->setDefault(true);
    w.OKButton->setVisible(true);
    w.CancelButton->setVisible(true);
    w.showModal();
    return App.TempKingakuBoolAnswer;
}
