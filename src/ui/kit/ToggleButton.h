#pragma once
// Toggle buttons (the report windows' view buttons, the preferences' page
// buttons, the chart's sticky buttons): a pressed-in button shows it plainly
// in every look.
class QAbstractButton;

namespace Kit {

// Makes b a toggle button whose pressed-in face stands out from the others'.
// On a light face the style's own darker face does; on a dark one that step
// is hardly seen, so the face takes the palette's highlight in part, and its
// caption the palette's text that reads best on it.
void makeToggle(QAbstractButton *b);

} // namespace Kit
