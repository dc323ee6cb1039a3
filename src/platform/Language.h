#pragma once
// The interface language: Japanese whatever the system's locale.
#include <QLocale>

namespace Platform {

// The locale of every date, number and size the interface shows, whatever
// the system's own.
QLocale japaneseLocale();

// Loads Qt's own Japanese translations (the standard buttons and the file
// dialogs) and makes Japanese the default locale of platform formats, so
// that a short date reads 2026/12/17. False when the translations were not
// found; the locale is set either way.
bool installJapanese();
// Undoes installJapanese (tests).
void removeJapanese();

} // namespace Platform
