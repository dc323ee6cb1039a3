/*
 * Builds the controls the recurring entry editors share and reads them back at a save. The
 * builders give each control a fixed place and make the form its parent, so Qt deletes it with the
 * form. At a save, readSchedule turns the popups and amount fields into a Schedule and collects
 * faults, and firstMonthOrSay works from that Schedule. It and accountCurrencyOrSay show their own
 * message on failure and return nothing, which tells the caller to stop. An editor left open
 * follows App.Gaika through followSwitch.
 */
#include "ui/entry/TeikiEditorForm.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/GaikaSwitch.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/entry/EntryCommon.h"
#include "ui/kit/PopupMenu.h"

namespace TeikiEditorForm {

QLabel *label(QWidget *form, const QString &text, int l, int t, int w, int h, Qt::Alignment a, int size)
{
    auto *lb = new QLabel(text, form);
    lb->setGeometry(l, t, w, h);
    lb->setAlignment(a | Qt::AlignVCenter);
    if (size > 0)
        Common::setFontSize(lb, size);
    return lb;
}

void fitCaptions(std::initializer_list<QLabel *> labels)
{
    for (QLabel *l : labels) {
        const QMargins m = l->contentsMargins();
        // The width needed is the text plus the contents margins and the label's own margin, which
        // counts on both sides.
        const int needed = l->fontMetrics().horizontalAdvance(l->text()) + m.left() + m.right() + 2 * l->margin();
        if (needed <= l->width())
            continue;
        QRect g = l->geometry();
        // QRect::right() is left + width - 1, hence the + 1. A label at 100, 50 wide, that needs
        // 70 moves to 80 and still ends at 149. Stopped at 0, it may stay narrower than its text.
        if (l->alignment() & Qt::AlignRight)
            g.setLeft(std::max(0, g.right() + 1 - needed));
        else
            g.setWidth(needed);
        l->setGeometry(g);
    }
}

Kit::PopupMenu *popup(QWidget *form, int l, int t, int w, int h, bool hidden)
{
    auto *p = new Kit::PopupMenu(form);
    p->setGeometry(l, t, w, h);
    if (hidden) {
        p->hide();
        p->setFocusPolicy(Qt::NoFocus);
    } else {
        Common::setFontSize(p, 12);
    }
    return p;
}

QLineEdit *field(QWidget *form, int l, int t, int w, int h)
{
    auto *f = new QLineEdit(form);
    f->setGeometry(l, t, w, h);
    f->installEventFilter(form);
    Common::setFontSize(f, 12);
    return f;
}

void fillSchedulePopups(Kit::PopupMenu *day, Kit::PopupMenu *rule)
{
    // Days stop at 28 because every month has them. Row 28 is the month's end, and readSchedule
    // relies on this order of rows.
    for (int d = 1; d <= 28; ++d)
        day->AddRow(QString::number(d));
    day->AddRow(QStringLiteral("末"));
    day->setListIndex(0);
    // The row index is itself the stored rule, so the order matters: 0 no change, 1 earlier, 2
    // later, as dayText marks them.
    rule->AddRows({QStringLiteral("変更なし"), QStringLiteral("前倒し"), QStringLiteral("後倒し")});
    rule->setListIndex(0);
    rule->hide();
}

void showHojo(bool gaika, QLineEdit *whole, QWidget *point, QLineEdit *hojo, int gaikaWidth, int plainWidth)
{
    whole->resize(gaika ? gaikaWidth : plainWidth, whole->height());
    point->setVisible(gaika);
    hojo->setVisible(gaika);
}

void followSwitch(QWidget *editor, QLineEdit *whole, QWidget *point, QLineEdit *hojo, int gaikaWidth, int plainWidth,
                  RowAsRead::Values *asRead)
{
    // The callback runs after this function has returned, so it copies the pointers. What asRead
    // points to must live as long as the callback can run.
    EntryWindows::FollowGaikaSwitch(editor, whole, hojo, [=] {
        // App.Gaika is read when the callback runs, so the layout and the row both follow the mode
        // then in force.
        showHojo(App.Gaika, whole, point, hojo, gaikaWidth, plainWidth);
        if (asRead && !asRead->isEmpty())
            *asRead = switchedRow(*asRead, App.Gaika);
    });
}

RowAsRead::Values switchedRow(const RowAsRead::Values &row, bool switchedOn)
{
    RowAsRead::Values out = row;
    for (auto &[column, value] : out)
        if (column == QLatin1String("KarikataKingaku") || column == QLatin1String("KasikataKingaku")) {
            bool ok = false;
            // ok stays false for a NULL, which is why isNull is tested again below. A NULL is
            // converted as 0, and a value that does not read as an integer becomes 0.
            const qint64 v = value.isNull() ? 0 : value.toLongLong(&ok);
            value = QVariant(qint64(value.isNull() || ok ? GaikaSwitch::Convert(v, switchedOn) : 0));
        }
    return out;
}

void markChanged(qint64 intSyuseiID, std::initializer_list<QLabel *> marks, const std::function<void()> &remember)
{
    // Modifying an entry never calls remember, so the choices kept for new entries do not change.
    // For a new entry an empty remember is allowed.
    if (intSyuseiID > 0) {
        for (QLabel *l : marks)
            Common::setTextColor(l, AppearanceModule::NenDeMojiColor);
        return;
    }
    if (remember)
        remember();
}

Schedule readSchedule(TeikiRules::Faults &f, const Kit::PopupMenu *day, const Kit::PopupMenu *rule, QLineEdit *whole,
                      QLineEdit *hojo)
{
    Schedule s;
    // Row 0 gives day 1, row 27 day 28, and row 28 first 29 and then 32, the code for the month's
    // end. No selection is -1, which gives 0 and the date fault.
    s.day = day->ListIndex() + 1;
    if (s.day > 28)
        s.day = 32;
    if (s.day < 1)
        f.date = true;
    s.rule = rule->ListIndex();
    if (s.rule < 0 || s.rule > 2)
        f.rule = true;
    const auto typed = EntryWindows::AmountRule(whole, hojo, App.Gaika, &f.range, &f.amountRefusal);
    // An amount out of range has its own fault, so the general one is left off. The 0 stored for a
    // missing amount counts only together with one of these faults.
    f.amount = !typed.has_value() && !f.range;
    s.amount = typed.value_or(0);
    return s;
}

std::optional<qint64> firstMonthOrSay(const Schedule &s, const QString &data, bool modify)
{
    const std::optional<qint64> month = TeikiRules::firstMonth(s.day, s.rule, Platform::clock().now().date());
    if (!month)
        EntryWindows::EntryMsg(QStringLiteral("休日の設定を読み込めなかったため、最初に記帳する月を決められません。") +
                               data + QStringLiteral("の設定データを") +
                               (modify ? QStringLiteral("修正") : QStringLiteral("登録")) +
                               QStringLiteral("できませんでした。"));
    return month;
}

std::optional<qint64> accountCurrencyOrSay(qint64 kanjo, qint64 id, const QString &data, bool modify)
{
    const KanjoKamokuModule::Lookup t = EntryWindows::KouzaTukaID(kanjo, id);
    if (t.failed()) {
        HanyoMessageModule::CommandFailed(data + QStringLiteral("の設定データを") +
                                              (modify ? QStringLiteral("修正") : QStringLiteral("登録")) +
                                              QStringLiteral("できませんでした。"),
                                          t.failureText());
        return std::nullopt;
    }
    // -1 is an answer, not a failure: the caller goes on with it, and Faults::message has a line
    // for a currency of -1.
    return t.found() ? t.number : -1;
}

} // namespace TeikiEditorForm
