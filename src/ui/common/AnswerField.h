#pragma once
// The answer fields of the question and amount dialogs: the focus code they
// leave in App.whfocus, the check that runs at every key pressed in them, and
// the Edit menu's select-all and copy on the answer field in use.
#include <QtGlobal>
#include <functional>

class QEvent;
class QLineEdit;
class QWidget;

namespace Common {

// App.whfocus while an answer field has the keyboard focus.
inline constexpr qint64 kAnswerFieldFocus = 42;

// One event of an answer field: gaining the focus leaves the focus code,
// losing it -1, and a key press runs check before the key changes the text.
void answerFieldEvent(const QEvent *e, const std::function<void()> &check);

// Binds the Edit menu while dialog is in front: `enable` runs before a menu
// opens, "コピー" runs copy and "すべてを選択" runs selectAll.
void bindEditMenu(QWidget *dialog, const std::function<void()> &enable, const std::function<bool()> &copy,
                  const std::function<void()> &selectAll);
// Enables select-all while field is the answer field in use, and copy while
// text is selected in it as well; field is nullptr when none is in use.
void enableEditItems(const QLineEdit *field);
// Whether text is selected in field.
bool hasSelection(const QLineEdit *field);
// Puts the selected text of field on the clipboard; false when none is
// selected.
bool copySelection(const QLineEdit *field);
// Selects the whole text of field when there is any.
void selectWhole(QLineEdit *field);

} // namespace Common
