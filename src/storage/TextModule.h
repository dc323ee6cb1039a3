#pragma once
// Small text utilities shared by the windows and the settings store.
#include <QString>
#include <QtGlobal>

namespace TextModule {

// Marker in front of the current entry of the date and period pop-up menus;
// an entry that begins with it is the current one.
extern QString AtariMoji;
// Filler in front of the other entries of those menus; empty until the
// application's open event sets the ideographic space.
extern QString AtariJanaiMoji;

// `count` ideographic spaces followed by `text`.
QString idtStr(const QString &text, quint64 count);

// The number at the start of a stored text, truncated toward zero: optional
// blanks, an optional sign and decimal digits; a fraction is dropped. Text
// without a leading number reads as 0; values beyond the 64-bit range saturate.
qint64 LeadingInteger(const QString &text);

} // namespace TextModule
