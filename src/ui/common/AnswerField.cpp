/*
 * Turns an answer field's events into the shared focus code and a call of the check, and links the
 * Edit menu to copying and selecting in a line edit. Copying and the enabling of its menu item
 * both rest on hasSelection, which also takes a null field as having no selection.
 */
#include "ui/common/AnswerField.h"

#include <QEvent>
#include <QLineEdit>

#include "platform/Clipboard.h"
#include "storage/App.h"
#include "ui/kit/Menus.h"

namespace Common {

void answerFieldEvent(const QEvent *e, const std::function<void()> &check)
{
    switch (e->type()) {
    case QEvent::FocusIn:
        App.whfocus = kAnswerFieldFocus;
        break;
    case QEvent::FocusOut:
        App.whfocus = -1;
        break;
    case QEvent::KeyPress:
        check();
        break;
    default:
        break;
    }
}

void bindEditMenu(QWidget *dialog, const std::function<void()> &enable, const std::function<bool()> &copy,
                  const std::function<void()> &selectAll)
{
    Kit::setMenuEnabler(dialog, enable);
    // The callbacks are captured by value, so they stay valid after the caller's own objects are
    // gone.
    Kit::bindMenu(dialog, QStringLiteral("EditSpecialCopy"), [copy](int) { return copy(); });
    Kit::bindMenu(dialog, QStringLiteral("EditSelAll"), [selectAll](int) {
        selectAll();
        return true;
    });
}

void enableEditItems(const QLineEdit *field)
{
    // Items are switched on here but not off: without a field, both keep the state they had.
    if (!field)
        return;
    if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("EditSelAll")))
        item->setEnabled(true);
    if (hasSelection(field))
        if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("EditSpecialCopy")))
            item->setEnabled(true);
}

bool hasSelection(const QLineEdit *field)
{
    return field && !field->selectedText().isEmpty();
}

bool copySelection(const QLineEdit *field)
{
    if (!hasSelection(field))
        return false;
    Platform::setClipboardText(field->selectedText());
    return true;
}

void selectWhole(QLineEdit *field)
{
    if (field && !field->text().isEmpty())
        field->setSelection(0, int(field->text().size()));
}

} // namespace Common
