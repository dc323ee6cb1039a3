#pragma once
// The text of one calendar day: its holiday name on the first line, the
// totals and the diary beginning below, right-aligned. The name shares its
// line with the day number, so a name wider than the room right of the
// number is cut at its right end rather than run over the number.
#include <QPointer>

#include "ui/kit/LabelButton.h"

class CalendarDayText : public Kit::LabelButton {
public:
    // `number` is the day number of the same cell.
    CalendarDayText(QLabel *number, QWidget *parent);

    // The first line as drawn at the label's present size and fonts.
    QString shownFirstLine() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    // The width left of the label's right edge for the first line.
    int firstLineRoom() const;

    QPointer<QLabel> number_;
};
