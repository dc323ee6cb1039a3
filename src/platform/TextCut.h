#pragma once
// Cutting a user's text to a number of characters. A character is a code
// point, so a character outside the BMP (an emoji, a rare kanji) is kept or
// dropped whole and no cut leaves half of a surrogate pair behind.
#include <QString>

namespace Platform {

// The first n characters of text; all of it when it is shorter, none for
// n <= 0. A lone surrogate counts as one character.
QString leftChars(const QString &text, qsizetype n);

} // namespace Platform
