// Decoding, line and field splitting and the exact amount texts of the CSV
// files.
#include "io/csv/CsvText.h"

#include <QStringDecoder>

#include "core/TypedKingaku.h"
#include "storage/App.h"

namespace CsvText {

QString Decode(const QByteArray &bytes, bool cp932)
{
    QString text;
    if (cp932) {
        QStringDecoder dec("windows-31j", QStringDecoder::Flag::Stateless);
        if (!dec.isValid())
            dec = QStringDecoder("Shift_JIS", QStringDecoder::Flag::Stateless);
        text = dec.isValid() ? dec.decode(bytes) : QString::fromLatin1(bytes);
    } else {
        // Stateless: a sequence cut off at the end shows as U+FFFD, not lost.
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = dec.decode(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList SplitLine(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;      // inside an opened quote
    bool fieldQuoted = false; // the field started with a quote
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && line.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u',') {
            fields.append(field);
            field.clear();
            fieldQuoted = false;
            continue;
        }
        if (c == u'"' && field.isEmpty() && !fieldQuoted) {
            quoted = true;
            fieldQuoted = true;
            continue;
        }
        field += c;
    }
    fields.append(field);
    return fields;
}

namespace {

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

// Reads a number at pos (an optional sign, digits, a point and digits) as
// exact hundredths; moves pos past it and past what else the operand holds
// up to the next operator, as the amount input skips the rest of a number.
// cut turns true for a fraction finer than hundredths, overflow for more
// digits than an amount can have.
__int128 readOperand(const QString &t, qsizetype &pos, bool &overflow, bool &cut)
{
    bool negative = false;
    if (pos < t.size() && (t.at(pos) == u'+' || t.at(pos) == u'-')) {
        negative = t.at(pos) == u'-';
        ++pos;
    }
    QString whole;
    QString fraction;
    while (pos < t.size() && t.at(pos) >= u'0' && t.at(pos) <= u'9')
        whole += t.at(pos++);
    if (pos < t.size() && t.at(pos) == u'.') {
        ++pos;
        while (pos < t.size() && t.at(pos) >= u'0' && t.at(pos) <= u'9')
            fraction += t.at(pos++);
    }
    while (pos < t.size() && !isOperator(t.at(pos)))
        ++pos;
    while (whole.size() > 1 && whole.at(0) == u'0')
        whole.remove(0, 1);
    for (qsizetype i = 2; i < fraction.size(); ++i)
        if (fraction.at(i) != u'0')
            cut = true;
    const QString digits = whole + fraction.left(2).leftJustified(2, u'0');
    if (digits.size() > 19) {
        overflow = true;
        return 0;
    }
    const __int128 v = digits.toULongLong();
    return negative ? -v : v;
}

} // namespace

qint64 ConvTxtToGaika(const QString &text, bool *ok)
{
    const QString t = TypedKingaku::Hankaku(text);
    bool overflow = false;
    bool cut = false;
    qsizetype pos = 0;
    // The first operand; a text that starts with no number is 0.
    __int128 value = readOperand(t, pos, overflow, cut);
    while (pos < t.size() && !overflow) {
        const QChar op = t.at(pos++);
        if (pos >= t.size())
            break; // a trailing operator is ignored
        const __int128 x = readOperand(t, pos, overflow, cut);
        __int128 step = 0;
        switch (op.unicode()) {
        case u'+':
            overflow = overflow || __builtin_add_overflow(value, x, &value);
            break;
        case u'-':
            overflow = overflow || __builtin_sub_overflow(value, x, &value);
            break;
        case u'*':
            // Both in hundredths: the product is in ten-thousandths.
            overflow = overflow || __builtin_mul_overflow(value, x, &step);
            if (!overflow) {
                cut = cut || step % 100 != 0;
                value = step / 100;
            }
            break;
        case u'/':
            if (x == 0) {
                value = 0;
                break;
            }
            overflow = overflow || __builtin_mul_overflow(value, __int128(100), &step);
            if (!overflow) {
                cut = cut || step % x != 0;
                value = step / x;
            }
            break;
        default:
            break;
        }
    }
    // A value beyond the range, or one that holds a fraction of a hundredth,
    // is no amount the book can keep as the file has it.
    const bool taken = !overflow && !cut && value >= -TomekariApp::MaxKingaku && value <= TomekariApp::MaxKingaku;
    if (ok)
        *ok = taken;
    return taken ? qint64(value) : 0;
}

QString HundredthsText(qint64 hundredths)
{
    const quint64 m = hundredths < 0 ? quint64(0) - quint64(hundredths) : quint64(hundredths);
    QString text = QString::number(m / 100);
    const quint64 cents = m % 100;
    if (cents != 0) {
        text += u'.';
        text += QChar(u'0' + int(cents / 10));
        if (cents % 10 != 0)
            text += QChar(u'0' + int(cents % 10));
    }
    if (hundredths < 0)
        text.prepend(u'-');
    return text;
}

} // namespace CsvText
