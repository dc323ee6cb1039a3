// The bounds-checked reader of the previous version's binary files.
#include "io/BinaryReader.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <bit>

namespace IoFiles {

std::optional<QByteArray> BinaryReader::take(qsizetype n)
{
    if (failed_ || n < 0 || data_.size() - pos_ < n) {
        failed_ = true;
        return std::nullopt;
    }
    QByteArray out = data_.mid(pos_, n);
    pos_ += n;
    return out;
}

std::optional<quint8> BinaryReader::readU8()
{
    const auto b = take(1);
    if (!b)
        return std::nullopt;
    return quint8(b->at(0));
}

std::optional<qint16> BinaryReader::readI16()
{
    const auto b = take(2);
    if (!b)
        return std::nullopt;
    const quint16 v = quint16((quint16(quint8(b->at(0))) << 8) | quint8(b->at(1)));
    return qint16(v);
}

std::optional<qint32> BinaryReader::readI32()
{
    const auto b = take(4);
    if (!b)
        return std::nullopt;
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | quint8(b->at(i));
    return qint32(v);
}

std::optional<qint8> BinaryReader::readI8()
{
    const auto b = readU8();
    if (!b)
        return std::nullopt;
    return qint8(*b);
}

std::optional<qint64> BinaryReader::readI64()
{
    const auto b = take(8);
    if (!b)
        return std::nullopt;
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(b->at(i));
    return qint64(v);
}

std::optional<float> BinaryReader::readF32()
{
    const auto v = readI32();
    if (!v)
        return std::nullopt;
    return std::bit_cast<float>(quint32(*v));
}

std::optional<QString> BinaryReader::readPString()
{
    const qsizetype start = pos_;
    const auto len = readU8();
    if (!len)
        return std::nullopt;
    const auto bytes = take(*len);
    if (!bytes) {
        pos_ = start;
        return std::nullopt;
    }
    return decodeCp932(*bytes);
}

namespace {
// The name of the CP932 codec, checked once: Qt reaches it through ICU, and
// falls back to plain Shift-JIS where CP932 is missing.
const char *cp932Name()
{
    static const char *const name = QStringDecoder("windows-31j").isValid() ? "windows-31j" : "Shift_JIS";
    return name;
}
} // namespace

QString decodeCp932(const QByteArray &bytes)
{
    // The converter marks a byte it cannot map with the control character SUB
    // and keeps a lead byte at the very end waiting for its pair. A line feed
    // behind the data flushes that byte out (it never pairs with one), and
    // every SUB becomes the replacement character.
    QStringDecoder d(cp932Name());
    QString text = d.decode(bytes + '\n');
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QChar(0x1A), QChar(QChar::ReplacementCharacter));
    return text;
}

QByteArray encodeCp932(const QString &text)
{
    QStringEncoder e(cp932Name());
    return e.encode(text);
}

void appendI16(QByteArray &out, qint16 v)
{
    const quint16 u = quint16(v);
    out.append(char(u >> 8));
    out.append(char(u & 0xff));
}

void appendI32(QByteArray &out, qint32 v)
{
    const quint32 u = quint32(v);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((u >> shift) & 0xff));
}

void appendI8(QByteArray &out, qint8 v)
{
    out.append(char(quint8(v)));
}

void appendI64(QByteArray &out, qint64 v)
{
    const quint64 u = quint64(v);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.append(char((u >> shift) & 0xff));
}

void appendF32(QByteArray &out, float v)
{
    appendI32(out, qint32(std::bit_cast<quint32>(v)));
}

void appendPString(QByteArray &out, const QString &text)
{
    QByteArray bytes = encodeCp932(text);
    if (bytes.size() > 255) {
        // Cut after the last whole character that fits, never inside a
        // two-byte character (a lead byte alone would spoil what follows).
        bytes.clear();
        QStringEncoder e(cp932Name());
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QByteArray c = e.encode(QStringView(text).mid(i, n));
            if (bytes.size() + c.size() > 255)
                break;
            bytes += c;
            i += n;
        }
    }
    out.append(char(quint8(bytes.size())));
    out.append(bytes);
}

} // namespace IoFiles
