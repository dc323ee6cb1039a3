// Cutting a user's text by characters (code points), never by UTF-16 units.
#include "platform/TextCut.h"

namespace Platform {

QString leftChars(const QString &text, qsizetype n)
{
    const qsizetype size = text.size();
    qsizetype end = 0;
    for (qsizetype c = 0; c < n && end < size; ++c) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < size && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

} // namespace Platform
