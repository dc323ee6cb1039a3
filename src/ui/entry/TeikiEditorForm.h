#pragma once
// The form pieces and the save reading the two recurring editors (income and
// expense, transfer) share: their labels and fields, the day and weekend-rule
// popups, the sub-unit field of decimal mode, the mark of a changed control,
// the reading of day, rule and amount at OK and the first month a save
// stores.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <initializer_list>
#include <optional>

#include "storage/RowAsRead.h"
#include "ui/entry/TeikiRules.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace Kit {
class PopupMenu;
}

namespace TeikiEditorForm {

// A label of the form at (l, t, w, h), vertically centred with alignment a;
// size 0 keeps the default font size.
QLabel *label(QWidget *form, const QString &text, int l, int t, int w, int h, Qt::Alignment a, int size);
// Widens each label whose text does not fit it with its font, by no more than
// the text needs, on the side its alignment leaves free: a right-aligned
// caption grows to the left and keeps its right edge beside its control
// (never past the form's left edge); others grow to the right.
void fitCaptions(std::initializer_list<QLabel *> labels);
// A popup of the form; a hidden one (the ID twin of a visible popup) takes
// no focus, a visible one has the 12-point font.
Kit::PopupMenu *popup(QWidget *form, int l, int t, int w, int h, bool hidden);
// A text field of the form, whose events the form filters.
QLineEdit *field(QWidget *form, int l, int t, int w, int h);
// Fills the day popup (1 to 28, then "末") and the weekend-rule popup, both on
// their first row; the rule popup stays hidden.
void fillSchedulePopups(Kit::PopupMenu *day, Kit::PopupMenu *rule);
// Decimal mode shows the decimal point and the sub-unit field beside a whole
// field gaikaWidth wide; whole-unit mode hides them and widens the field.
void showHojo(bool gaika, QLineEdit *whole, QWidget *point, QLineEdit *hojo, int gaikaWidth, int plainWidth);
// An editor left open across a switch of the sub-unit mode (this copy's or
// another's): its amount takes the new form with what was typed in it, laid
// out by showHojo with the widths given, and the row it modifies, as read
// (*asRead, where any), is the row as the switch rewrote it.
void followSwitch(QWidget *editor, QLineEdit *whole, QWidget *point, QLineEdit *hojo, int gaikaWidth, int plainWidth,
                  RowAsRead::Values *asRead);
// A recurring entry's row as read, its amounts as the switch to the mode
// now in force rewrote them (NULL as 0, as the switch writes it).
RowAsRead::Values switchedRow(const RowAsRead::Values &row, bool switchedOn);
// After a control changed: a modified entry marks the control's labels, a new
// one remembers the choice.
void markChanged(qint64 intSyuseiID, std::initializer_list<QLabel *> marks, const std::function<void()> &remember);

// Day (1 to 28, 32 for the month's end), weekend rule and amount of a save.
struct Schedule {
    qint64 day = 0;
    qint64 rule = 0;
    qint64 amount = 0;
};
// Reads the save's day, rule and amount, setting the faults in f. Whole-unit
// mode: an empty field, or a text read as 0 that is not exactly "0", is a
// fault; an accepted amount is written back as plain digits. Decimal mode:
// two empty fields, or 0 while the whole part is not exactly "0", is a fault.
Schedule readSchedule(TeikiRules::Faults &f, const Kit::PopupMenu *day, const Kit::PopupMenu *rule, QLineEdit *whole,
                      QLineEdit *hojo);

// The first month to post of a save of the schedule s, from today's date.
// When the holiday rules could not be read the save stores nothing: the box
// says so, naming the save (`data`, as "定期収入・支出", with modify for an
// update), and nothing is given.
std::optional<qint64> firstMonthOrSay(const Schedule &s, const QString &data, bool modify);

// The account's currency of a save (class 1 or 2): the TukaID, -1 for no such
// shown account, or nothing when the read failed. Then the save stores
// nothing and the one box says so, naming the save as firstMonthOrSay does,
// with the read's failure as the reason.
std::optional<qint64> accountCurrencyOrSay(qint64 kanjo, qint64 id, const QString &data, bool modify);

} // namespace TeikiEditorForm
