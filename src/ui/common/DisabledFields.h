#pragma once

class QLineEdit;

namespace Common {

// Text fields look disabled while they are: a background dimmed towards the
// text colour and greyed text. The windows give their fields one background
// and text colour for every state, so the disabled look is derived from the
// field's own enabled colours whenever they change; enabled fields are left
// as they are.
void installDisabledFieldLook();
void removeDisabledFieldLook();

// Derives the disabled colours of one field from its enabled ones.
void greyWhenDisabled(QLineEdit *field);

} // namespace Common
