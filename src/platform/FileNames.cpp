// File names built from a user's text.
#include "platform/FileNames.h"

namespace Platform {

namespace {

qsizetype utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

QString FileNamePart(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate() || c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control) {
            out += u'_';
        } else {
            out += c;
        }
    }
    return out;
}

QString FileNameWith(const QString &prefix, const QString &text, const QString &suffix)
{
    const QString part = FileNamePart(text);
    qsizetype room = kLongestFileNameBytes - prefix.toUtf8().size() - suffix.toUtf8().size();
    // Whole code points only, as many as the bytes left take: FileNamePart
    // leaves no unpaired surrogate, so a step is one or two UTF-16 units.
    qsizetype end = 0;
    while (end < part.size()) {
        const bool pair = part.at(end).isHighSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(part.at(end), part.at(end + 1)) : part.at(end).unicode();
        room -= utf8Bytes(c);
        if (room < 0)
            break;
        end += pair ? 2 : 1;
    }
    return prefix + part.left(end) + suffix;
}

} // namespace Platform
