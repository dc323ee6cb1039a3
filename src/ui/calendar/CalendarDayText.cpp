// A calendar day's text, its holiday name kept clear of the day number.
#include "ui/calendar/CalendarDayText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {
// Between the day number and the end of the name that would touch it.
constexpr int kGap = 4;
} // namespace

CalendarDayText::CalendarDayText(QLabel *number, QWidget *parent) : Kit::LabelButton(QStringLiteral(" "), parent)
{
    number_ = number;
}

int CalendarDayText::firstLineRoom() const
{
    if (!number_ || number_->text().isEmpty())
        return width();
    // Where the number's text is drawn, in this label's coordinates.
    const QRect drawn = number_->style()->itemTextRect(QFontMetrics(number_->font()), number_->contentsRect(),
                                                       int(number_->alignment()), true, number_->text());
    const QPoint at = mapFromGlobal(number_->mapToGlobal(drawn.topLeft()));
    return width() - (at.x() + drawn.width() + kGap);
}

QString CalendarDayText::shownFirstLine() const
{
    const QString t = text();
    const QString first = t.left(t.indexOf(QChar('\n')));
    // The name ends in a blank, which takes no room at a right edge.
    const QString name = first.trimmed();
    const int room = firstLineRoom();
    const QFontMetrics fm(font());
    if (name.isEmpty() || fm.horizontalAdvance(name) <= room)
        return first;
    return fm.elidedText(name, Qt::ElideRight, qMax(room, 0));
}

void CalendarDayText::paintEvent(QPaintEvent *e)
{
    const QString t = text();
    const qsizetype br = t.indexOf(QChar('\n'));
    const QString first = t.left(br);
    const QString shown = shownFirstLine();
    if (shown == first) {
        Kit::LabelButton::paintEvent(e);
        return;
    }
    // The label's own plain-text drawing, with the cut name.
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), br < 0 ? shown : shown + t.mid(br), foregroundRole());
}
