// Amount display and amount input of the application object.
#include <QChar>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <limits>

#include "platform/DateValue.h"
#include "storage/App.h"

#include "core/TypedKingaku.h"
#include "platform/Messages.h"

namespace {

// Groups the decimal digits of n in threes with ",".
QString groupThousands(quint64 n)
{
    const QString digits = QString::number(n);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

quint64 magnitude(qint64 v)
{
    return v < 0 ? quint64(0) - quint64(v) : quint64(v);
}

qint64 saturate(bool negative)
{
    return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

qint64 saturatedAdd(qint64 a, qint64 b)
{
    qint64 r;
    return __builtin_add_overflow(a, b, &r) ? saturate(b < 0) : r;
}

qint64 saturatedMul(qint64 a, qint64 b)
{
    qint64 r;
    return __builtin_mul_overflow(a, b, &r) ? saturate((a < 0) != (b < 0)) : r;
}

// The number Val reads from the start of text, exactly: its digits as an
// integer over a power of ten (trailing zero decimals left out). ok is false
// where it has more digits than 128 bits hold so.
struct ExactNumber {
    __int128 num = 0;
    __int128 den = 1;
    bool ok = true;
};

ExactNumber exactNumber(QStringView text)
{
    ExactNumber e;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    QString digits;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9')
        digits += text.at(i++);
    QString fraction;
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9')
            fraction += text.at(i++);
    }
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > 19 || fraction.size() > 18) {
        e.ok = false;
        return e;
    }
    for (const QChar c : digits + fraction)
        e.num = e.num * 10 + (c.unicode() - u'0');
    for (qsizetype k = 0; k < fraction.size(); ++k)
        e.den *= 10;
    if (negative)
        e.num = -e.num;
    return e;
}

// Whether the number Val reads from the start of text has a fraction other
// than zeros: the part ValInt leaves out.
bool hasFraction(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9')
        ++i;
    if (i >= n || text.at(i) != u'.')
        return false;
    for (++i; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        if (text.at(i) != u'0')
            return true;
    return false;
}

qint64 saturate128(__int128 v)
{
    if (v > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (v < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

// "k" multiplies the number just before it by 1000: the decimal point of that
// number moves three places to the right ("2k" is 2000, "1.5k" is 1500).
void appendThousand(QString &out)
{
    qsizetype start = out.size();
    while (start > 0 && (out.at(start - 1).isDigit() || out.at(start - 1) == u'.'))
        --start;
    const QString number = out.mid(start);
    const qsizetype point = number.indexOf(u'.');
    if (point < 0 || number.indexOf(u'.', point + 1) >= 0) {
        out += QStringLiteral("000");
        return;
    }
    QString fraction = number.mid(point + 1);
    QString moved = number.left(point) + fraction.left(3).leftJustified(3, u'0');
    if (fraction.size() > 3)
        moved += u'.' + fraction.mid(3);
    out.truncate(start);
    out += moved;
}

// The typed text with full-width digits, signs, points and separators mapped
// to their plain forms, blanks and quotes removed and "k" applied.
QString hankakuText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 6);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19) {
            out += QChar(u'0' + (u - 0xFF10));
            continue;
        }
        switch (u) {
        case u'、':
        case u',':
        case 0xFF0C: // full-width comma
        case u' ':
        case 0x3000: // ideographic blank
        case u'"':
        case u'\'':
            break;
        case 0xFF0B: // ＋
            out += u'+';
            break;
        case 0x30FC: // ー, what a Japanese keyboard gives for "-"
        case 0xFF0D: // full-width hyphen-minus
        case 0x2212: // minus sign
            out += u'-';
            break;
        case 0xFF0A: // ＊
        case 0x00D7: // ×
            out += u'*';
            break;
        case 0xFF0F: // ／
        case 0x00F7: // ÷
            out += u'/';
            break;
        case 0xFF0E: // full-width full stop
        case 0x3002: // 。, the point a Japanese keyboard gives as readily
        case 0xFF61: // ｡, its half-width form
            out += u'.';
            break;
        case u'k':
        case u'K':
        case 0xFF4B: // full-width k
            appendThousand(out);
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString TypedKingaku::Hankaku(const QString &text)
{
    return hankakuText(text);
}

bool TypedKingaku::HasFraction(QStringView text)
{
    return hasFraction(text);
}

QString TomekariApp::AddCommas(qint64 amount, bool plus) const
{
    if (IsKeisanHuno(amount))
        return KeisanHunoText();
    QString text;
    if (!Gaika) {
        if (amount != 0)
            text = (amount < 0 ? QStringLiteral("-") : QString()) + groupThousands(magnitude(amount));
    } else {
        const quint64 m = magnitude(amount);
        const quint64 whole = m / 100;
        text = (amount < 0 ? QStringLiteral("-") : QString()) + (whole == 0 ? QString() : groupThousands(whole)) +
               u'.' + zeroSet(m % 100);
    }
    if (plus && amount > 0)
        text.prepend(u'+');
    return text;
}

QString TomekariApp::KeisanHunoText()
{
    return QStringLiteral("計算不能");
}

QString TomekariApp::AddCommasInText(qint64 amount, bool plus) const
{
    if (IsKeisanHuno(amount))
        return KeisanHunoText();
    QString text = AddCommas(amount, plus);
    if (text.isEmpty())
        return QStringLiteral("0");
    // The sub-unit mode leaves out a whole part of 0 (".05", "-.05", "+.05").
    const qsizetype point = text.indexOf(u'.');
    if (point == 0 || (point == 1 && (text.at(0) == u'-' || text.at(0) == u'+')))
        text.insert(point, u'0');
    return text;
}

QString TomekariApp::AddCommasInTextWithTanni(qint64 amount) const
{
    return IsKeisanHuno(amount) ? KeisanHunoText() : AddCommasInText(amount) + TukaTanni;
}

qint64 TomekariApp::DeleteCommas(const QString &text) const
{
    if (text == KeisanHunoText())
        return KeisanHuno; // a failed total read back from its cell stays failed
    QString t = text;
    t.remove(u',');
    if (Gaika)
        t.remove(u'.');
    return ValInt(t);
}

namespace {

// SisokuKeisan, noting in *cut (when given) whether a number or a step
// was cut to its whole part: a first operand with decimals, a division with
// a remainder, an operand with decimals whose step leaves a fraction. An
// operand with decimals is worked exactly (its digits over a power of ten),
// so 0.57*100 is 57 and not the 56 a double would give.
qint64 evaluate(const QString &text, bool *cut)
{
    QString first;
    QString operand;
    QChar pending;
    bool seenOperator = false;
    qint64 value = 0;
    const auto cutHere = [cut] {
        if (cut)
            *cut = true;
    };

    const auto apply = [&]() {
        // Whole operands stay in 64-bit integers, so nothing is rounded
        // through a double; a step beyond the range saturates and is refused
        // by the range check of the caller.
        if (!operand.contains(u'.')) {
            const qint64 n = TomekariApp::ValInt(operand);
            switch (pending.unicode()) {
            case u'+':
                value = saturatedAdd(value, n);
                break;
            case u'-':
                value = saturatedAdd(value,
                                     n == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -n);
                break;
            case u'*':
                value = saturatedMul(value, n);
                break;
            case u'/':
                if (n != 0 && n != -1 && value % n != 0)
                    cutHere();
                value = n == 0 ? 0 : (n == -1 ? saturatedMul(value, -1) : value / n);
                break;
            }
            return;
        }
        // Beyond what is worked exactly (more digits than any amount, or a
        // step far beyond the range): worked as a double and saturated with
        // its sign, for the range check to refuse.
        const auto viaDouble = [&]() {
            if (hasFraction(operand))
                cutHere();
            const double x = TomekariApp::Val(operand);
            switch (pending.unicode()) {
            case u'+':
                value = TomekariApp::TruncToInt64(double(value) + x);
                break;
            case u'-':
                value = TomekariApp::TruncToInt64(double(value) - x);
                break;
            case u'*':
                value = TomekariApp::TruncToInt64(double(value) * x);
                break;
            case u'/':
                value = x == 0 ? 0 : TomekariApp::TruncToInt64(double(value) / x);
                break;
            }
        };
        const ExactNumber e = exactNumber(operand);
        if (!e.ok) {
            viaDouble();
            return;
        }
        __int128 numerator = 0, denominator = e.den;
        bool overflow = false;
        const __int128 v = value;
        switch (pending.unicode()) {
        case u'+':
            overflow =
                __builtin_mul_overflow(v, e.den, &numerator) || __builtin_add_overflow(numerator, e.num, &numerator);
            break;
        case u'-':
            overflow =
                __builtin_mul_overflow(v, e.den, &numerator) || __builtin_sub_overflow(numerator, e.num, &numerator);
            break;
        case u'*':
            overflow = __builtin_mul_overflow(v, e.num, &numerator);
            break;
        case u'/':
            if (e.num == 0) {
                value = 0;
                return;
            }
            overflow = __builtin_mul_overflow(v, e.den, &numerator);
            denominator = e.num;
            break;
        }
        if (overflow) {
            viaDouble();
            return;
        }
        if (numerator % denominator != 0)
            cutHere();
        value = saturate128(numerator / denominator);
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool last = i == text.size() - 1;
        // A sign at the very start or right after an operator belongs to the
        // operand: "-500" is minus 500 and "5*-2" is minus 10.
        const bool sign = (c == u'+' || c == u'-') && (seenOperator ? operand.isEmpty() : first.isEmpty());
        if (!isOperator(c) || sign) {
            if (!seenOperator) {
                first += c;
                value = TomekariApp::ValInt(first);
            } else {
                operand += c;
                if (last)
                    apply();
            }
            continue;
        }
        if (!seenOperator) {
            value = TomekariApp::ValInt(first);
            seenOperator = true;
        } else {
            apply();
            operand.clear();
        }
        pending = c;
    }
    if (hasFraction(first))
        cutHere();
    return value;
}

// ToHankaku, noting in *cut whether the number typed was cut to its whole
// part.
qint64 readTyped(const QString &text, bool *cut)
{
    const QString t = hankakuText(text);
    for (const QChar c : t)
        if (isOperator(c))
            return evaluate(t, cut);
    if (cut && hasFraction(t))
        *cut = true;
    return TomekariApp::ValInt(t);
}

// The amount in hundredths of a whole part and a sub-unit part already read.
qint64 joinGakuHojo(qint64 whole, const QString &mainPart, qint64 v, const QString &subPart)
{
    const bool negative = whole < 0 || (whole == 0 && hankakuText(mainPart).startsWith(u'-'));
    const bool leadingZero = !subPart.isEmpty() && (subPart.at(0) == u'0' || subPart.at(0) == QChar(0xFF10));
    if (v <= 100 && !leadingZero && v < 10)
        v = saturatedMul(v, 10); // one digit counts tens: "5" is 50 hundredths
    // The join saturates instead of wrapping, so an amount typed beyond the
    // range keeps its sign and is refused by the range check, never stored
    // as some other amount.
    const quint64 m = magnitude(whole);
    qint64 units =
        m > quint64(std::numeric_limits<qint64>::max() / 100) ? std::numeric_limits<qint64>::max() : qint64(m * 100);
    units = saturatedAdd(units, v); // the sub-unit may carry its own sign
    if (units == std::numeric_limits<qint64>::min())
        units = -std::numeric_limits<qint64>::max();
    return negative ? -units : units;
}

} // namespace

qint64 TomekariApp::ToHankaku(const QString &text)
{
    return readTyped(text, nullptr);
}

qint64 TomekariApp::SisokuKeisan(const QString &text)
{
    return evaluate(text, nullptr);
}

qint64 TomekariApp::GetGakuAndHojo(const QString &mainPart, const QString &subPart)
{
    return joinGakuHojo(ToHankaku(mainPart), mainPart, ToHankaku(subPart), subPart);
}

TypedKingaku::Read TypedKingaku::ReadKingaku(const QString &mainPart, const QString &subPart, bool gaika)
{
    Read r;
    bool cut = false;
    const qint64 whole = readTyped(mainPart, &cut);
    if (!gaika) {
        if (cut)
            r.refusal = QStringLiteral("この家計簿は補助単位（小数）を使わない設定のため、金額に小数は入力できません。"
                                       "計算の結果に小数が出る場合も同じです。");
        else
            r.amount = whole;
        return r;
    }
    if (cut) {
        r.refusal = QStringLiteral("金額の「.」より左の欄には整数を入力してください。"
                                   "小数点以下の金額は「.」の右の欄に入力します。");
        return r;
    }
    const qint64 sub = readTyped(subPart, &cut);
    if (cut) {
        r.refusal = QStringLiteral("金額の「.」より右の欄（補助単位）には小数を入力できません。");
        return r;
    }
    r.amount = joinGakuHojo(whole, mainPart, sub, subPart);
    return r;
}

bool TomekariApp::KingakuHaniNai(qint64 amount)
{
    return amount >= -MaxKingaku && amount <= MaxKingaku;
}

namespace {
// a op b for totals: KeisanHuno, said once for this turn of the event loop,
// when either is KeisanHuno or the result leaves the 64-bit range.
template <typename Op> qint64 checkedTotal(qint64 a, qint64 b, Op overflows)
{
    qint64 r;
    if (TomekariApp::IsKeisanHuno(a) || TomekariApp::IsKeisanHuno(b) || overflows(a, b, &r) ||
        TomekariApp::IsKeisanHuno(r)) {
        HanyoMessageModule::TotalOutOfRange();
        return TomekariApp::KeisanHuno;
    }
    return r;
}
} // namespace

qint64 TomekariApp::KingakuWa(qint64 a, qint64 b)
{
    return checkedTotal(a, b, [](qint64 x, qint64 y, qint64 *r) { return __builtin_add_overflow(x, y, r); });
}

qint64 TomekariApp::KingakuSa(qint64 a, qint64 b)
{
    return checkedTotal(a, b, [](qint64 x, qint64 y, qint64 *r) { return __builtin_sub_overflow(x, y, r); });
}

qint64 TomekariApp::KingakuSeki(qint64 a, qint64 n)
{
    return checkedTotal(a, n, [](qint64 x, qint64 y, qint64 *r) { return __builtin_mul_overflow(x, y, r); });
}

qint64 TomekariApp::KingakuOfSql(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    qint64 v = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        v = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        v = value.toString().toLongLong(&ok);
        break;
    default: // a real number, or a value no amount can be
        break;
    }
    if (!ok || IsKeisanHuno(v)) {
        HanyoMessageModule::TotalOutOfRange();
        return KeisanHuno;
    }
    return v;
}

TomekariApp::KingakuRuikei &TomekariApp::KingakuRuikei::add(qint64 amount)
{
    if (IsKeisanHuno(amount))
        failed_ = true;
    else
        sum_ += amount;
    return *this;
}

TomekariApp::KingakuRuikei &TomekariApp::KingakuRuikei::sub(qint64 amount)
{
    if (IsKeisanHuno(amount))
        failed_ = true;
    else
        sum_ -= amount;
    return *this;
}

qint64 TomekariApp::KingakuRuikei::quietValue() const
{
    // Billions of amounts at the limit stay far inside 128 bits.
    if (failed_ || sum_ <= std::numeric_limits<qint64>::min() || sum_ > std::numeric_limits<qint64>::max())
        return KeisanHuno;
    return qint64(sum_);
}

qint64 TomekariApp::KingakuRuikei::value() const
{
    const qint64 v = quietValue();
    if (IsKeisanHuno(v))
        HanyoMessageModule::TotalOutOfRange();
    return v;
}

QString TomekariApp::KingakuHanigaiMessage() const
{
    return QStringLiteral("金額が大きすぎます。%1 から %2 までの金額を入力してください。")
        .arg(AddCommasInText(-MaxKingaku), AddCommasInText(MaxKingaku));
}

std::pair<QString, QString> TomekariApp::SplitGakuHojo(qint64 hundredths)
{
    const quint64 m = magnitude(hundredths);
    return {(hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(m / 100), zeroSet(m % 100)};
}

QString TomekariApp::spaceSet(qint64 n)
{
    return n < 10 ? QStringLiteral("  ") + QString::number(n) : QString::number(n);
}

QString TomekariApp::ConvNumForDecSort(qint64 n, bool ascending)
{
    // In 128 bits the key of any stored amount is exact, never wrapped.
    const __int128 key = ascending ? __int128(1100000000) + n : __int128(1100000000) - n;
    if (key >= 0 && key <= std::numeric_limits<qint64>::max())
        return QString::number(qint64(key));
    const bool negative = key < 0;
    unsigned __int128 m = negative ? static_cast<unsigned __int128>(-key) : static_cast<unsigned __int128>(key);
    QString digits;
    while (m > 0) {
        digits.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    }
    return (negative ? QStringLiteral("-") : QString()) + digits;
}

qint64 TomekariApp::GetDayOfMonthEnd(qint64 year, qint64 month)
{
    return DateValue::DaysInMonth(year, month);
}

void TomekariApp::DoDentaku() {}

std::pair<QString, QString> TypedKingaku::ForMode(const QString &mainPart, const QString &subPart, bool toGaika)
{
    if (toGaika) {
        if (ReadKingaku(mainPart, QString(), false).amount)
            return {mainPart, QString()}; // the same units, now with no hundredths
        // A plain number with one or two decimals is that many hundredths;
        // anything else stays in the whole field, where it is refused.
        const QString t = hankakuText(mainPart);
        const qsizetype point = t.indexOf(u'.');
        const QString fraction = point < 0 ? QString() : t.mid(point + 1);
        QString whole = point < 0 ? QString() : t.left(point);
        const bool sign = whole.startsWith(u'-') || whole.startsWith(u'+');
        const QString digits = sign ? whole.mid(1) : whole;
        const auto allDigits = [](const QString &s) {
            return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        };
        if (point < 0 || fraction.isEmpty() || fraction.size() > 2 || !allDigits(fraction) || !allDigits(digits))
            return {mainPart, QString()};
        if (digits.isEmpty())
            whole += u'0';
        return {whole, fraction};
    }
    if (subPart.isEmpty())
        return {mainPart, QString()};
    const Read r = ReadKingaku(mainPart, subPart, true);
    if (!r.amount)
        return {mainPart + u'.' + subPart, QString()};
    if (*r.amount % 100 == 0)
        return {QString::number(*r.amount / 100), QString()};
    // Hundredths the whole-unit mode cannot hold: shown as the amount they
    // are, for the reader to refuse.
    const auto [whole, hundredths] = TomekariApp::SplitGakuHojo(*r.amount);
    return {whole + u'.' + hundredths, QString()};
}
