#pragma once
#include <functional>

namespace Platform {

// Whether the system shows the dark appearance. Qt 6.4 has no colour-scheme
// query, so the real answer is read from the lightness of the application
// palette's window colour; tests force an answer.
bool isDarkAppearance();
// An empty function restores the real query.
void setDarkAppearanceOverride(std::function<bool()> f);
// The override in force (empty: the real query).
std::function<bool()> darkAppearanceOverride();

} // namespace Platform
