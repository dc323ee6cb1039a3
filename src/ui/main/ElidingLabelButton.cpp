// Drawing of a label-button's caption cut to its width.
#include "ui/main/ElidingLabelButton.h"

#include <QPainter>
#include <QStyle>

QString ElidingLabelButton::shownText() const
{
    // Measured afresh on each call, so a new width, font or text needs no update step.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidingLabelButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // visualAlignment swaps left and right in right-to-left layouts.
    style()->drawItemText(&p, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
