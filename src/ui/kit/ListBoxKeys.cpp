/*
 * Gives the ordering of list cells: a text is classed as empty, number or other text, and two keys
 * compare by class first, then by content. The order of the classes is the numeric order of Kind,
 * so renumbering that enum would reorder rows.
 */
#include "ui/kit/ListBoxKeys.h"

namespace Kit {

namespace {
bool isNumberText(const QString &t, bool &integral)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    integral = !point;
    // A sign or a point alone, as in "-" or ".", has no digit and therefore counts as text.
    return digits;
}

// Surrogates (U+D800..U+DFFF) stand for code points above U+FFFF; moving them
// above U+E000..U+FFFF makes unit order equal code point order.
inline int fixup(char16_t c)
{
    // U+FF21 becomes 0xF721 and the surrogate 0xD83D becomes 0xF83D, so the surrogate ranks
    // higher.
    if (c >= 0xD800)
        return c >= 0xE000 ? c - 0x800 : c + 0x2000;
    return c;
}
} // namespace

int compareCodePoints(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = 0; i < n; ++i)
        if (pa[i] != pb[i])
            return fixup(pa[i]) < fixup(pb[i]) ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

SortKey SortKey::of(const QString &cell)
{
    SortKey k;
    const QString t = cell.trimmed();
    if (t.isEmpty())
        return k;
    bool integral = false;
    if (isNumberText(t, integral)) {
        k.kind = Number;
        bool ok = false;
        if (integral) {
            k.whole = t.toLongLong(&ok);
            k.integral = ok;
        }
        // Whole numbers too long for 64 bits leave ok false and fall back to the double value.
        k.value = ok ? static_cast<long double>(k.whole) : static_cast<long double>(t.toDouble());
        return k;
    }
    k.kind = Text;
    // The untrimmed text is kept, so leading spaces count in the order.
    k.text = cell;
    return k;
}

int SortKey::compare(const SortKey &a, const SortKey &b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case Empty:
        return 0;
    case Number:
        // Exact integer comparison separates large neighbours that could round to one
        // floating-point value.
        if (a.integral && b.integral)
            return a.whole < b.whole ? -1 : (a.whole > b.whole ? 1 : 0);
        return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    case Text:
        return compareCodePoints(a.text, b.text);
    }
    return 0;
}

} // namespace Kit
