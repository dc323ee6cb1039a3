#pragma once
// A label-button whose one-line caption ends in "…" where it would run past
// its width; text() keeps the whole caption for everyone who reads it.
#include "ui/kit/LabelButton.h"

class ElidingLabelButton : public Kit::LabelButton {
public:
    using Kit::LabelButton::LabelButton;

    // The caption as drawn: the whole text when it fits, else as much of it as
    // fits followed by "…".
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *e) override;
};
