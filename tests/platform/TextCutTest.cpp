// Cutting a user's text by characters: a character outside the BMP is never
// split, whatever the place of the cut.
#include <gtest/gtest.h>

#include "platform/TextCut.h"
#include "support/PrintQString.h"

namespace {

struct Cut {
    QString text;
    qsizetype n;
    QString expected;
};

} // namespace

TEST(TextCut, LeftCharsCountsCodePoints)
{
    const QString sushi = QStringLiteral("🍣");
    const QChar loneHigh(0xD83C), loneLow(0xDF63);
    const Cut cases[] = {
        // BMP only: the same as a cut by units.
        {QStringLiteral("あいうえおかきく"), 6, QStringLiteral("あいうえおか")},
        {QStringLiteral("abc"), 2, QStringLiteral("ab")},
        // A pair at the boundary stays whole or goes whole.
        {QStringLiteral("あいうえお😀😀"), 6, QStringLiteral("あいうえお😀")},
        {QStringLiteral("あいうえお😀😀"), 5, QStringLiteral("あいうえお")},
        {sushi.repeated(4), 3, sushi.repeated(3)},
        {sushi.repeated(4), 6, sushi.repeated(4)},
        {QStringLiteral("a🍣b"), 2, QStringLiteral("a🍣")},
        // n beyond the length, n = 0, negative n, an empty text.
        {QStringLiteral("晴れ"), 6, QStringLiteral("晴れ")},
        {QStringLiteral("晴れ"), 2, QStringLiteral("晴れ")},
        {QStringLiteral("晴れ"), 0, QString()},
        {QStringLiteral("晴れ"), -1, QString()},
        {QString(), 3, QString()},
        // Lone surrogates count as one character each and are kept as found.
        {QString(loneHigh) + QStringLiteral("ab"), 2, QString(loneHigh) + QStringLiteral("a")},
        {QString(loneLow) + sushi, 2, QString(loneLow) + sushi},
        {QStringLiteral("ab") + loneHigh, 3, QStringLiteral("ab") + loneHigh},
    };
    for (const Cut &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " n=" + std::to_string(c.n));
        EXPECT_EQ(Platform::leftChars(c.text, c.n), c.expected);
    }
}
