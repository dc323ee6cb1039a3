/*
 * Runs modal dialogs and contextual menus, and lets a script answer them in place of a user. For
 * each request execModal and execContextMenu decide whether to turn it down, take the next
 * scripted answer or really show it. The script lives in one shared state: begin() empties and
 * activates it, steps and menu choices are queued, each request takes the oldest entry of its
 * kind, and end() reports what is left over. A scripted step is a function that works the dialog's
 * own widgets and returns the result execModal hands to its caller.
 */
#include "ui/kit/ModalAnswers.h"

#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/TestMode.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

namespace Kit {
namespace {
// Dialog steps and menu choices are separate queues, so their order relative to each other is not
// kept. The unexpected and shown lists outlive end() and are emptied by the next begin().
struct ScriptState {
    bool active = false;
    QList<ModalStep> steps;
    QStringList menuChoices;
    QStringList unexpected;
    QStringList shown;
};

ScriptState &state()
{
    static ScriptState s;
    return s;
}

QString nameOf(const QDialog &dlg)
{
    return dlg.windowTitle().isEmpty() ? dlg.objectName() : dlg.windowTitle();
}

// "&File" → "File", "A&&B" → "A&B".
QString plainText(const QString &t)
{
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'&') {
            // Skipping the second "&" keeps it from starting another pair: "A&&&B" gives "A&B". A
            // lone "&" at the end is dropped.
            if (i + 1 < t.size() && t[i + 1] == u'&') {
                out.append(u'&');
                ++i;
            }
            continue;
        }
        out.append(t[i]);
    }
    return out;
}

// Searches depth first in menu order and returns the first match. A submenu's own caption is
// compared before its contents, and disabled items are found too.
QAction *findAction(const QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions()) {
        if (a->isSeparator())
            continue;
        if (plainText(a->text()) == text)
            return a;
        if (a->menu())
            if (QAction *inner = findAction(*a->menu(), text))
                return inner;
    }
    return nullptr;
}

// The dialogs execModal shows, the innermost last.
QList<QPointer<QDialog>> &shownDialogs()
{
    // The pointers are guarded because a dialog can be destroyed while listed; its entry then
    // turns null.
    static QList<QPointer<QDialog>> list;
    return list;
}

// For as long as execModal shows a dialog: it is the front modal, and the
// boxes its presses say are said while it is up (see DialogUp), each press's
// once its handler has returned. The handlers were connected as the dialog
// was built, so the slot connected here runs after them.
class DialogShown {
public:
    explicit DialogShown(QDialog &dlg) : dlg_(&dlg), up_([this] { return dlg_ && !finished_; })
    {
        shownDialogs().append(dlg_);
        QObject::connect(&dlg, &QDialog::finished, &context_, [this] { finished_ = true; });
        for (QAbstractButton *b : dlg.findChildren<QAbstractButton *>())
            QObject::connect(b, &QAbstractButton::clicked, &context_, [this] { up_.pressDone(); });
    }
    ~DialogShown()
    {
        // frontModal() may have dropped the entry already. For a destroyed dialog dlg_ is null and
        // matches the last null entry.
        const qsizetype at = shownDialogs().lastIndexOf(dlg_);
        if (at >= 0)
            shownDialogs().removeAt(at);
    }
    DialogShown(const DialogShown &) = delete;
    DialogShown &operator=(const DialogShown &) = delete;

private:
    // The order of the members matters: up_'s callback reads dlg_ and finished_, so both are made
    // before it and outlive it. Destroying context_ cuts the connections that capture this.
    QPointer<QDialog> dlg_;
    bool finished_ = false;
    QObject context_;
    HanyoMessageModule::DialogUp up_;
};

// Counts from 0 over visible widgets: with three fields, the second hidden, n = 1 gives the third.
// isVisibleTo works even though a scripted dialog may never be shown.
template <class T> T *nth(QDialog &dlg, int n)
{
    int i = 0;
    for (T *w : dlg.findChildren<T *>())
        if (w->isVisibleTo(&dlg) && i++ == n)
            return w;
    return nullptr;
}
} // namespace

int execModal(QDialog &dlg, bool sheet)
{
    if (Platform::unattended()) {
        // An end nobody answers shows no window: a plain alert's words go
        // where the boxes of that end go, and every dialog is turned down.
        if (const auto *box = qobject_cast<const QMessageBox *>(&dlg)) {
            Platform::MessageRecord m;
            m.message = box->text();
            m.explanation = box->informativeText();
            Platform::messages().okBox(m);
        }
        dlg.reject();
        return QDialog::Rejected;
    }
    auto &s = state();
    if (s.active) {
        // Noted before the queue is looked at, so a dialog without a step appears in both lists.
        s.shown.append(nameOf(dlg));
        if (s.steps.isEmpty()) {
            s.unexpected.append(nameOf(dlg));
            dlg.reject();
            return QDialog::Rejected;
        }
        // The step leaves the queue before it runs, so a dialog opened by one of its presses takes
        // the following step.
        ModalStep step = s.steps.takeFirst();
        // The dialog is in front for as long as it would be shown.
        if (!dlg.property("kitWindowKind").isValid())
            setWindowKind(&dlg, sheet ? WindowKind::Sheet : WindowKind::Modal);
        // A step may destroy the dialog; the guard then keeps the code below from touching it.
        QPointer<QDialog> guard(&dlg);
        windows().add(&dlg);
        const DialogShown shownNow(dlg);
        const int r = step(dlg);
        if (guard) {
            windows().remove(&dlg);
            if (dlg.isVisible())
                dlg.hide();
        }
        return r;
    }
    if (Platform::isTestMode()) {
        // Nobody could answer a real dialog under test: waiting would hang
        // the whole run, so the question is turned down and noted.
        qWarning().noquote() << "modal dialog under test without a script:" << nameOf(dlg);
        s.unexpected.append(nameOf(dlg));
        dlg.reject();
        return QDialog::Rejected;
    }
    // Without a parent there is no window to block, so exec() makes the dialog application modal.
    if (sheet && dlg.parentWidget())
        dlg.setWindowModality(Qt::WindowModal);
    const DialogShown shownNow(dlg);
    return dlg.exec();
}

QDialog *frontModal()
{
    // Drops destroyed dialogs from the end only; null entries further down stay until they become
    // last.
    QList<QPointer<QDialog>> &list = shownDialogs();
    while (!list.isEmpty() && !list.last())
        list.removeLast();
    return list.isEmpty() ? nullptr : list.last().data();
}

QAction *execContextMenu(QMenu &menu, const QPoint &globalPos)
{
    auto &s = state();
    if (s.active) {
        if (s.menuChoices.isEmpty()) {
            s.unexpected.append(QStringLiteral("menu"));
            return nullptr;
        }
        const QString choice = s.menuChoices.takeFirst();
        // An empty choice stands for closing the menu without choosing, and is not noted as
        // unexpected.
        if (choice.isEmpty())
            return nullptr;
        QAction *a = findAction(menu, choice);
        if (!a)
            s.unexpected.append(QStringLiteral("menu item ") + choice);
        // A disabled item counts as no choice. The action is returned without being triggered
        // here.
        return a && a->isEnabled() ? a : nullptr;
    }
    if (Platform::isTestMode()) {
        // Nobody could answer a real menu under test.
        qWarning() << "contextual menu under test without a script";
        return nullptr;
    }
    return menu.exec(globalPos);
}

namespace Script {
void begin()
{
    auto &s = state();
    s.active = true;
    s.steps.clear();
    s.menuChoices.clear();
    s.unexpected.clear();
    s.shown.clear();
    // Dialogs run through the platform's modal runner then draw on the same queue of steps.
    Platform::setModalRunner([](QDialog &d) { return execModal(d); });
}

int end()
{
    auto &s = state();
    // Counted before the queues are emptied: two unused steps and one unused menu choice give 3.
    const int left = int(s.steps.size() + s.menuChoices.size());
    s.active = false;
    s.steps.clear();
    s.menuChoices.clear();
    Platform::setModalRunner(nullptr);
    return left;
}

bool active()
{
    return state().active;
}
void push(ModalStep step)
{
    state().steps.append(std::move(step));
}
QStringList unexpected()
{
    return state().unexpected;
}
QStringList shown()
{
    return state().shown;
}
void pushMenuChoice(const QString &itemText)
{
    state().menuChoices.append(itemText);
}

// Presses the first visible, enabled button whose plain text or object name matches. click() runs
// the connected handlers before it returns, so the dialog may be finished by then.
bool pressButton(QDialog &dlg, const QString &textOrName)
{
    for (QAbstractButton *b : dlg.findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(&dlg) || !b->isEnabled())
            continue;
        if (plainText(b->text()) == textOrName || b->objectName() == textOrName) {
            b->click();
            return true;
        }
    }
    qWarning().noquote() << "no button" << textOrName << "in" << nameOf(dlg);
    return false;
}

// Sends key events instead of calling setText, so the field reacts as to a user's typing,
// textEdited included. With "abc" in the field, "x" gives "abcx" when appending and "x" otherwise.
bool typeText(QDialog &dlg, int n, const QString &text, bool append)
{
    QLineEdit *e = nth<QLineEdit>(dlg, n);
    if (!e)
        return false;
    if (append)
        e->end(false);
    else
        e->selectAll();
    // A key event without text would insert nothing, so the selected content is removed with
    // Delete; appending nothing leaves the field alone.
    if (text.isEmpty()) {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        if (!append && !e->text().isEmpty())
            QCoreApplication::sendEvent(e, &del);
        return true;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(e, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(e, &release);
    return true;
}

// Unlike typeText's count of fields, n here includes hidden list boxes. True means the list box
// exists; the row is passed on unchecked.
bool chooseRow(QDialog &dlg, int row, int n)
{
    int i = 0;
    for (ListBox *l : dlg.findChildren<ListBox *>())
        if (i++ == n) {
            l->setListIndex(row);
            return true;
        }
    return false;
}

bool choosePopupRow(QDialog &dlg, int row, int n)
{
    int i = 0;
    for (PopupMenu *p : dlg.findChildren<PopupMenu *>())
        if (i++ == n) {
            p->setListIndex(row);
            return true;
        }
    return false;
}

bool chooseFile(QDialog &dlg, const QString &path)
{
    auto *f = qobject_cast<QFileDialog *>(&dlg);
    if (!f)
        return false;
    // Set before done(), so that handlers of the dialog's end can already read the path.
    f->setProperty(Platform::scriptedFileProperty(), path);
    // QFileDialog makes done() protected; the cast reaches it through QDialog, and the virtual
    // call still runs the file dialog's own version.
    static_cast<QDialog *>(f)->done(QDialog::Accepted);
    return true;
}

// Returns the dialog's own result, which stays Rejected (0) on a new dialog if the button is
// missing or does not close it.
ModalStep press(const QString &textOrName)
{
    return [textOrName](QDialog &d) {
        pressButton(d, textOrName);
        return d.result();
    };
}

ModalStep typeAndPress(const QString &text, const QString &button, int field)
{
    return [=](QDialog &d) {
        // Typing comes first because pressButton passes over disabled buttons, and the text may be
        // what enables this one.
        typeText(d, field, text);
        pressButton(d, button);
        return d.result();
    };
}

ModalStep chooseRowAndPress(int row, const QString &button)
{
    return [=](QDialog &d) {
        chooseRow(d, row);
        pressButton(d, button);
        return d.result();
    };
}

// Ends the dialog without pressing a button, so no click handler runs.
ModalStep done(int result)
{
    return [result](QDialog &d) {
        d.done(result);
        return result;
    };
}

ModalStep file(const QString &path)
{
    return [path](QDialog &d) {
        if (path.isEmpty()) {
            d.reject();
            // The cast gives both returns the type int, which the lambda's deduced return type
            // needs.
            return int(QDialog::Rejected);
        }
        chooseFile(d, path);
        return d.result();
    };
}
} // namespace Script

} // namespace Kit
