#include "storage/TextModule.h"

#include <limits>

namespace TextModule {

QString AtariMoji = QStringLiteral("・");
QString AtariJanaiMoji;

QString idtStr(const QString &text, quint64 count)
{
    return QString(static_cast<qsizetype>(count), QChar(0x3000)) + text;
}

qint64 LeadingInteger(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate toward the sign so that the 64-bit minimum is reachable.
    qint64 value = 0;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int d = text[i].unicode() - u'0';
        if (!negative) {
            if (value > (max - d) / 10)
                return max;
            value = value * 10 + d;
        } else {
            if (value < (min + d) / 10)
                return min;
            value = value * 10 - d;
        }
    }
    return value;
}

} // namespace TextModule
