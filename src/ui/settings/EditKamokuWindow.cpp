// The item editor: its form, the checks of OK and the saving of an income or
// expense item.
#include "ui/settings/EditKamokuWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVariant>

#include "core/KanjoKamokuModule.h"
#include "core/TypedKingaku.h"
#include "platform/Clipboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/ShownAfterDone.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"

namespace {
// Serves as placeholder and as a value BoolHissu compares with, so a name typed exactly like this
// text counts as not entered.
const QString kCue = QStringLiteral("必ず入力してください");

void msg(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}
} // namespace

EditKamokuWindow &EditKamokuWindow::instance()
{
    return ImplicitInstance::instance([](EditKamokuWindow &w) { w.SetMainFont(); });
}

EditKamokuWindow::EditKamokuWindow() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    build();
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });
    Kit::bindMenu(this, QStringLiteral("EditSelAll"), [this](int) { return _EditSelAll_Action(); });
    // This callback only switches items on. Select All needs one of the two coded fields to have
    // the focus; Copy needs selected text in it as well.
    Kit::setMenuEnabler(this, [this] {
        if (!canSelectAll())
            return;
        if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("EditSelAll")))
            item->setEnabled(true);
        if (canCopy())
            if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("EditSpecialCopy")))
                item->setEnabled(true);
    });
}

// App.whfocus is shared and outlives the window, so a code of this window must not stay behind. It
// is reset only if it is one of the two set here; a code set by another window is kept.
EditKamokuWindow::~EditKamokuWindow()
{
    detach(this);
    if (App.whfocus == kNameFocus || App.whfocus == kBudgetFocus)
        App.whfocus = -1;
}

void EditKamokuWindow::build()
{
    setWindowTitle(QStringLiteral("費目追加"));
    // At this size Label3 and RectGraphColor (x 304 and 314) lie beyond the right edge, and Label2
    // and PMGroup (y -98) above the top. Showing them is not enough to make them visible: the
    // window must grow or they must be moved.
    setFixedSize(260, 300);
    const QString hiragino = QStringLiteral("Hiragino Sans W3");
    const auto label = [&](const QString &text, int l, int t, int w, int h) {
        auto *lb = new QLabel(text, this);
        lb->setGeometry(l, t, w, h);
        Common::setFontName(lb, hiragino);
        Common::setFontSize(lb, 11);
        return lb;
    };
    TFKouzamei = new QLineEdit(this);
    TFKouzamei->setObjectName(QStringLiteral("TFKouzamei"));
    TFKouzamei->setGeometry(74, 47, 142, 22);
    TFKouzamei->setPlaceholderText(kCue);
    TFKouzamei->installEventFilter(this);
    Label1 = label(QStringLiteral("口座名："), 19, 48, 47, 20);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = label(QStringLiteral("グループ："), 78, -98, 71, 20);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    PMGroup = new Kit::PopupMenu(this);
    PMGroup->setObjectName(QStringLiteral("PMGroup"));
    PMGroup->setGeometry(153, -98, 122, 20);
    PMGroup->setFocusPolicy(Qt::NoFocus);
    PMGroup->hide();
    Label3 =
        label(QStringLiteral("　グラフ色の設定は費目リストから直接行います。各費目のグラフの色が表示されているあたりを"
                             "ダブルクリックしてください。"),
              304, 168, 189, 68);
    Label3->setWordWrap(true);
    Label3->hide();
    PBOK = new QPushButton(QStringLiteral("OK"), this);
    PBOK->setObjectName(QStringLiteral("PBOK"));
    PBOK->setGeometry(152, 248, 80, 20);
    // Matches the empty name the form starts with; from then on SetOKBtnEnable decides on every
    // change of the name.
    PBOK->setEnabled(false);
    PBOK->setDefault(true);
    PBCancel = new QPushButton(QStringLiteral("Cancel"), this);
    PBCancel->setObjectName(QStringLiteral("PBCancel"));
    PBCancel->setGeometry(60, 248, 80, 20);
    RectGraphColor = new Kit::LabelButton(QString(), this);
    RectGraphColor->setObjectName(QStringLiteral("RectGraphColor"));
    RectGraphColor->setGeometry(314, 132, 122, 20);
    RectGraphColor->setFrameShape(QFrame::Box);
    RectGraphColor->setAutoFillBackground(true);
    Common::setBackColor(RectGraphColor, QColor(255, 255, 255));
    CBHyoji = new QCheckBox(QStringLiteral("入力、集計ウインドウ等に表示する"), this);
    CBHyoji->setObjectName(QStringLiteral("CBHyoji"));
    CBHyoji->setGeometry(20, 81, 204, 20);
    CBHyoji->setChecked(true);
    // Ticked and locked is the state for a new item, whose saving does not read this box. A caller
    // that opens the form to modify an item has to unlock it if the flag may change.
    CBHyoji->setEnabled(false);
    Common::setFontName(CBHyoji, hiragino);
    Common::setFontSize(CBHyoji, 11);
    TFYosan = new QLineEdit(this);
    TFYosan->setObjectName(QStringLiteral("TFYosan"));
    TFYosan->setGeometry(94, 113, 76, 22);
    TFYosan->setPlaceholderText(QStringLiteral("0"));
    TFYosan->setAlignment(Qt::AlignRight);
    TFYosan->setToolTip(QStringLiteral(
        "毎月の予算の額を設定します。個別の予算設定がない月については、この金額がその月の予算になります。"));
    TFYosan->installEventFilter(this);
    Label4 = label(QStringLiteral("基準予算額："), 20, 114, 62, 20);
    Label4->setObjectName(QStringLiteral("Label4"));
    lblTuka = label(QStringLiteral("円"), 222, 115, 32, 20);
    lblTuka->setObjectName(QStringLiteral("lblTuka"));
    TFYosanHojo = new QLineEdit(this);
    TFYosanHojo->setObjectName(QStringLiteral("TFYosanHojo"));
    TFYosanHojo->setGeometry(182, 113, 34, 22);
    TFYosanHojo->setPlaceholderText(QStringLiteral("00"));
    Common::setFontSize(TFYosanHojo, 12);
    TFYosanHojo->installEventFilter(this);
    SyousuuST = new QLabel(QStringLiteral("."), this);
    SyousuuST->setGeometry(172, 115, 10, 24);
    SyousuuST->setAlignment(Qt::AlignCenter);
    Common::setFontSize(SyousuuST, 12);

    setTabOrder(TFKouzamei, CBHyoji);
    setTabOrder(CBHyoji, TFYosan);
    setTabOrder(TFYosan, TFYosanHojo);
    setTabOrder(TFYosanHojo, PBCancel);
    setTabOrder(PBCancel, PBOK);

    connect(TFKouzamei, &QLineEdit::textChanged, this, [this] { SetOKBtnEnable(); });
    connect(TFYosan, &QLineEdit::textChanged, this, [this] { SetOKBtnEnable(); });
    connect(PBOK, &QPushButton::clicked, this, [this] { PBOK_Action(); });
    connect(PBCancel, &QPushButton::clicked, this, [this] { PBCancel_Action(); });
    RectGraphColor->onMouseDown = [this](const Kit::Press &) { return RectGraphColor_MouseDown(); };
}

// Replaces the fonts set in build, so it has to run after the widgets exist.
void EditKamokuWindow::SetMainFont()
{
    const QString font = AppearanceModule::MainFont;
    for (QWidget *w : std::initializer_list<QWidget *>{CBHyoji, Label1, Label2, Label3, Label4, lblTuka, PBCancel, PBOK,
                                                       PMGroup, SyousuuST, TFKouzamei, TFYosan, TFYosanHojo})
        Common::setFontName(w, font);
}

// Reads the groups of intKanjo, so that must be set first. Two groups give the rows 設定しない, a
// separator and the two names; with no group the separator is left out and the menu disabled. A
// book that is not open also leaves it disabled, but the dialog may still be shown.
void EditKamokuWindow::SetGroupMenu()
{
    // Cleared on each call, so the block from an earlier failed read ends once the groups can be
    // read.
    unreadable_ = false;
    PMGroup->DeleteAllRows();
    PMGroup->AddRow(QStringLiteral("設定しない"));
    PMGroup->setListIndex(0);
    if (!operationDB::VededDB.isOpen()) {
        PMGroup->setEnabled(false);
        return;
    }
    QSqlQuery q(operationDB::VededDB);
    const bool prepared = q.prepare(QStringLiteral("SELECT GroupName FROM KamokuGroup WHERE Kanjo = ?"));
    q.addBindValue(intKanjo);
    bool any = false;
    // After a failed prepare nothing is executed, so q still holds the error of the prepare for
    // the message below.
    bool read = prepared && q.exec();
    if (read) {
        while (q.next()) {
            if (!any)
                PMGroup->AddSeparator();
            any = true;
            PMGroup->AddRow(q.value(0).toString());
        }
        // next() also returns false when reading breaks off midway; without this check a partial
        // list of groups would pass for the whole.
        read = !operationDB::ReadBrokeOff(q);
    }
    if (!read) {
        // Groups that could not be read are neither offered as none nor as
        // part of them: the dialog says it once, offers nothing for saving
        // and does not open.
        PMGroup->DeleteAllRows();
        PMGroup->AddRow(QStringLiteral("設定しない"));
        PMGroup->setListIndex(0);
        any = false;
        unreadable_ = true;
        PBOK->setEnabled(false);
        const QString reason = operationDB::ErrorText(q.lastError());
        HanyoMessageModule::CommandFailed(windowTitle() + QStringLiteral("の画面を開けませんでした。"), reason);
    }
    PMGroup->setEnabled(any);
}

// The fields are hidden but not cleared: PBOK_Action still reads and checks a budget left in them.
void EditKamokuWindow::hideBudgetAndColour()
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{Label3, RectGraphColor, Label4, TFYosan, lblTuka, SyousuuST, TFYosanHojo})
        w->hide();
}

// Puts the unit label 4 pixels after the last field in use: at x 182 + 34 + 4 = 220 with the
// decimal field, at 94 + 76 + 4 = 174 without it.
void EditKamokuWindow::placeBudgetRow()
{
    TFYosanHojo->setVisible(App.Gaika);
    SyousuuST->setVisible(App.Gaika);
    const QLineEdit *last = App.Gaika ? TFYosanHojo : TFYosan;
    lblTuka->move(last->x() + last->width() + 4, lblTuka->y());
}

void EditKamokuWindow::setColourSample(int row)
{
    // Only rows 0 to 21 have a sample. The test must come before the palette is indexed, because a
    // negative row cast to size_t would become a huge index.
    if (row > 21 || row < 0) {
        Label3->hide();
        RectGraphColor->hide();
        return;
    }
    Label3->show();
    RectGraphColor->show();
    Common::setBackColor(RectGraphColor, GraphColorModule::BarColor[size_t(row)]);
}

// Call SetGroupMenu before this: if it failed, the user has already been told, and the dialog ends
// as Rejected without being shown.
int EditKamokuWindow::showModal()
{
    if (unreadable_) {
        finish(Rejected);
        return Rejected;
    }
    const int r = Kit::execModal(*this);
    // Covers a modal loop that ended without going through finish, so the window is still detached
    // and marked closed.
    if (!closed_)
        finish(Rejected);
    return r;
}

// The one way out for OK, Cancel and a dialog that never opened. closed_ is set before done(), so
// a reject or a second finish arriving meanwhile does nothing.
void EditKamokuWindow::finish(int r)
{
    if (closed_)
        return;
    closed_ = true;
    detach(this);
    done(r);
}

// Qt calls this for the Escape key. Going through the Cancel button keeps a single path for
// leaving, and a window already closed is left alone.
void EditKamokuWindow::reject()
{
    if (!closed_)
        PBCancel->click();
}

void EditKamokuWindow::PBCancel_Action()
{
    finish(Rejected);
}

bool EditKamokuWindow::RectGraphColor_MouseDown()
{
    msg(QStringLiteral("グラフ色の設定は費目リストから直接行います。各費目のグラフの色が表示されているあたりを"
                       "ダブルクリックしてください。"));
    return false;
}

// ---- checks and saving ----

bool EditKamokuWindow::BoolHissu() const
{
    return !TFKouzamei->text().isEmpty() && TFKouzamei->text() != kCue;
}

// unreadable_ has to be part of the condition; otherwise typing a name would enable OK again after
// the groups failed to load.
void EditKamokuWindow::SetOKBtnEnable()
{
    PBOK->setEnabled(!unreadable_ && BoolHissu());
}

// All the input is checked before anything is written, and a refusal leaves the dialog open with
// its text. Then a positive intKouzaID modifies that item and closes, while any other value adds a
// new item and normally keeps the form open for the next.
void EditKamokuWindow::PBOK_Action()
{
    if (unreadable_)
        return;
    qint64 budget = 0;
    // Empty budget fields mean 0. The decimal field counts only in Gaika mode, so text left in it
    // while hidden is ignored; in that mode decimals alone are enough to have the budget read.
    if (!TFYosan->text().isEmpty() || (App.Gaika && !TFYosanHojo->text().isEmpty())) {
        // A budget the mode cannot hold as typed is refused, never cut.
        const TypedKingaku::Read typed =
            TypedKingaku::ReadKingaku(TFYosan->text(), App.Gaika ? TFYosanHojo->text() : QString(), App.Gaika);
        if (!typed.amount) {
            msg(typed.refusal);
            TFYosan->setFocus();
            return;
        }
        budget = *typed.amount;
    }
    // Tested before the range, so that a negative budget gets its own message.
    if (budget < 0) {
        msg(QStringLiteral("マイナスの予算は設定できません。"));
        TFYosan->setFocus();
        return;
    }
    if (!TomekariApp::KingakuHaniNai(budget)) {
        msg(App.KingakuHanigaiMessage());
        TFYosan->setFocus();
        return;
    }
    const QString name = TFKouzamei->text();
    // Only the first apostrophe is selected, ready to be typed over: in "A'B" that is the one
    // character at index 1. A name with several is refused again until the last one is gone.
    const int apostrophe = int(name.indexOf(QLatin1Char('\'')));
    if (apostrophe >= 0) {
        msg(QStringLiteral("「'」は使用できません。「'」を削除して再度お試しください。"));
        TFKouzamei->setFocus();
        TFKouzamei->setSelection(apostrophe, 1);
        return;
    }
    if (!BoolHissu()) {
        msg(QStringLiteral("入力されていない必須項目があります。"));
        return;
    }
    // The box says "show" while the stored flag says "hidden", so the value is reversed: ticked
    // gives 0.
    const qint64 sakujo = CBHyoji->isChecked() ? 0 : 1;
    const QString subject = intKanjo == 3 ? QStringLiteral("収入費目を") : QStringLiteral("支出費目を");
    const bool modifying = intKouzaID > 0;
    // Whether the list the item went into could be read again; one that
    // could not takes no further item from here. The item is in the book:
    // that failure is said as the save done and the list not shown.
    const auto reload = [this, &subject, modifying] {
        // With no item list open there is nothing to reload, and the result is true, so adding can
        // go on.
        if (SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current()) {
            Common::ShowAgainAfterDone(
                subject + (modifying ? QStringLiteral("修正しました。") : QStringLiteral("追加しました。")),
                QStringLiteral("費目の一覧"), [this, w] {
                    if (intKanjo == 3)
                        w->LoadSyuekiKamoku();
                    else
                        w->LoadHiyoKamoku();
                });
            return w->ListWhole(intKanjo);
        }
        return true;
    };
    // A save that failed (not a name already taken, not a row that is gone:
    // those are said by the save as answers) is said once, as the failure of
    // the command given here.
    QString failure;
    const auto saveFailed = [&] {
        if (failure.isEmpty())
            return;
        HanyoMessageModule::CommandFailed(
            subject + (modifying ? QStringLiteral("修正できませんでした。") : QStringLiteral("追加できませんでした。")),
            failure);
    };
    if (modifying) {
        // Each listed value goes along with the new one, so the save can be made against the item
        // as the user saw it. The budget joins only for class 4, just as only the expense call
        // takes a budget when an item is added.
        QList<KanjoKamokuModule::Edited> fields{{QStringLiteral("Kamoku"), listedName, name, true},
                                                KanjoKamokuModule::HiddenFlagEdited(listedSakujo, sakujo, heldSakujo)};
        if (intKanjo == 4)
            fields.append({QStringLiteral("Yosan"), listedBudget, budget, true, heldBudget});
        bool gone = false;
        // After an ordinary failure the dialog stays open so the input can be corrected. If the
        // row is gone there is nothing left to save into, so the list is reloaded and the dialog
        // closes as Rejected.
        if (!KanjoKamokuModule::SyuseiKamokuAsListed(intKanjo, intKouzaID, listedName, fields, &failure, &gone)) {
            saveFailed();
            // Said: the list shows the items as they stand.
            if (gone) {
                if (SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current())
                    intKanjo == 3 ? w->LoadSyuekiKamoku() : w->LoadHiyoKamoku();
                finish(Rejected);
            }
            return;
        }
        // The result is not needed here, since a modification closes the dialog whether or not the
        // list could be shown again.
        reload();
        finish(Accepted);
        return;
    }
    // A new item takes the colour of its slot, as every item does: nothing is
    // written into the palette here.
    const qint64 id = intKanjo == 3 ? KanjoKamokuModule::TuikaSyuekiKamoku(name, 0, &failure)
                                    : KanjoKamokuModule::TuikaHiyoKamoku(name, 0, budget, &failure);
    if (id <= 0) {
        saveFailed();
        return;
    }
    // The item is saved even though the list could not be read again, so the dialog closes as
    // Accepted.
    if (!reload()) {
        finish(Accepted);
        return;
    }
    // Clearing the name also disables OK through textChanged. The budget is not cleared and
    // carries over to the next item unless the user changes it.
    TFKouzamei->clear();
    TFKouzamei->setFocus();
}

// ---- focus codes and the Edit menu ----

bool EditKamokuWindow::eventFilter(QObject *o, QEvent *e)
{
    // Keeps App.whfocus in step with the focused field, for the Edit menu. Qt sends FocusOut to
    // the old field before FocusIn to the new one, so moving from name to budget goes through -1
    // and ends at kBudgetFocus. The event is then passed on, as the fields need it themselves.
    if (e->type() == QEvent::FocusIn) {
        if (o == TFKouzamei)
            App.whfocus = kNameFocus;
        else if (o == TFYosan)
            App.whfocus = kBudgetFocus;
    } else if (e->type() == QEvent::FocusOut) {
        if (o == TFKouzamei || o == TFYosan || o == TFYosanHojo)
            App.whfocus = -1;
    }
    return QDialog::eventFilter(o, e);
}

namespace {
// Turns the shared focus code back into a field of this window. The result is null for -1 and for
// codes of other windows, so callers must test it.
QLineEdit *focusField(const EditKamokuWindow *w)
{
    if (App.whfocus == EditKamokuWindow::kNameFocus)
        return w->TFKouzamei;
    if (App.whfocus == EditKamokuWindow::kBudgetFocus)
        return w->TFYosan;
    return nullptr;
}
} // namespace

bool EditKamokuWindow::canSelectAll() const
{
    return focusField(this) != nullptr;
}

// An empty selection counts as nothing to copy, so the clipboard is not overwritten with empty
// text.
bool EditKamokuWindow::canCopy() const
{
    const QLineEdit *f = focusField(this);
    return f && !f->selectedText().isEmpty();
}

bool EditKamokuWindow::_EditSpecialCopy_Action()
{
    // canCopy also proves that focusField is not null, which makes the direct use of its result
    // possible. The test is needed here too because the action may arrive after the focus or the
    // selection has changed.
    if (canCopy())
        Platform::setClipboardText(focusField(this)->selectedText());
    return true;
}

bool EditKamokuWindow::_EditSelAll_Action()
{
    if (QLineEdit *f = focusField(this))
        f->selectAll();
    return true;
}
