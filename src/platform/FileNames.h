#pragma once
// File names built from a user's text (a book's name, mostly): the one place
// that makes such a text safe for a file name and short enough for one.
#include <QString>

namespace Platform {

// The longest name of a file, in bytes: what the file systems in use take.
// Bytes of UTF-8 are never fewer than units of UTF-16, so a name within this
// many bytes fits where the limit counts either.
inline constexpr qsizetype kLongestFileNameBytes = 255;

// A user's text as part of a file name: path separators ("/", "\\", ":"),
// control characters and unpaired surrogates become "_", so that nothing
// in it leads the name into another folder.
QString FileNamePart(const QString &text);

// prefix + FileNamePart(text) + suffix, with the text cut at the end of a
// character (a code point) so that the whole name fits in
// kLongestFileNameBytes bytes of UTF-8. The prefix and the suffix (the date,
// a number, the extension) stay whole.
QString FileNameWith(const QString &prefix, const QString &text, const QString &suffix);

} // namespace Platform
