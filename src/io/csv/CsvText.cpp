// Decoding, line and field splitting and the exact amount texts of the CSV
// files.
#include "io/csv/CsvText.h"

#include <QStringDecoder>
#include <cmath>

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

// The amount text with full-width characters mapped to plain ones and the
// separators, blanks and quotes that an amount may carry removed.
QString plainAmountText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19) {
            out += QChar(u'0' + (u - 0xFF10));
            continue;
        }
        switch (u) {
        case u'、':
        case u',':
        case 0xFF0C:
        case u' ':
        case 0x3000:
        case u'"':
        case u'\'':
            break;
        case 0xFF0B:
            out += u'+';
            break;
        case 0x30FC:
        case 0xFF0D:
        case 0x2212:
            out += u'-';
            break;
        case 0xFF0A:
        case 0x00D7:
            out += u'*';
            break;
        case 0xFF0F:
        case 0x00F7:
            out += u'/';
            break;
        case 0xFF0E:
            out += u'.';
            break;
        case 0xFF4B:
        case u'K':
            out += u'k';
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

// Reads a number at pos (an optional sign, digits, a point and digits, an
// optional "k") as exact hundredths; moves pos past it. A number of more
// digits than an amount can have gives overflow.
long double readOperand(const QString &t, qsizetype &pos, bool &overflow)
{
    bool negative = false;
    if (pos < t.size() && (t.at(pos) == u'+' || t.at(pos) == u'-')) {
        negative = t.at(pos) == u'-';
        ++pos;
    }
    QString whole;
    QString fraction;
    while (pos < t.size() && t.at(pos).isDigit() && t.at(pos).unicode() < 128)
        whole += t.at(pos++);
    if (pos < t.size() && t.at(pos) == u'.') {
        ++pos;
        while (pos < t.size() && t.at(pos).isDigit() && t.at(pos).unicode() < 128)
            fraction += t.at(pos++);
    }
    int shift = 2; // hundredths
    while (pos < t.size() && t.at(pos) == u'k') {
        shift += 3;
        ++pos;
    }
    // Skip what else the operand holds up to the next operator, as the
    // amount input does with the rest of a number.
    while (pos < t.size() && !isOperator(t.at(pos)))
        ++pos;
    while (whole.size() > 1 && whole.at(0) == u'0')
        whole.remove(0, 1);
    const QString digits = whole + fraction.left(shift).leftJustified(shift, u'0');
    if (digits.size() > 19) {
        overflow = true;
        return 0;
    }
    const long double v = static_cast<long double>(digits.toULongLong());
    return negative ? -v : v;
}

} // namespace

qint64 ConvTxtToGaika(const QString &text, bool *ok)
{
    if (ok)
        *ok = true;
    const QString t = plainAmountText(text);
    bool overflow = false;
    qsizetype pos = 0;
    // The first operand; a text that starts with no number is 0.
    long double value = readOperand(t, pos, overflow);
    while (pos < t.size() && !overflow) {
        const QChar op = t.at(pos++);
        if (pos >= t.size())
            break; // a trailing operator is ignored
        const long double x = readOperand(t, pos, overflow);
        switch (op.unicode()) {
        case u'+':
            value += x;
            break;
        case u'-':
            value -= x;
            break;
        case u'*':
            value = value * x / 100;
            break;
        case u'/':
            value = x == 0 ? 0 : value * 100 / x;
            break;
        default:
            break;
        }
    }
    const long double cut = std::trunc(value);
    if (overflow || std::fabs(cut) > static_cast<long double>(TomekariApp::MaxKingaku)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return static_cast<qint64>(cut);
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
