#pragma once
// Reads the previous version's binary files: fixed-width integers in big-endian
// byte order and texts stored as one length byte followed by that many bytes of
// CP932 (Shift-JIS). Every read is checked against the end of the data: a read
// that would run past it reads nothing, leaves the position where it was and
// marks the reader as failed, so a truncated file never yields a half value.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace IoFiles {

class BinaryReader {
public:
    explicit BinaryReader(QByteArray data) : data_(std::move(data)) {}

    // True once every byte has been read.
    bool atEnd() const { return pos_ >= data_.size(); }
    // True when a read ran past the end of the data.
    bool failed() const { return failed_; }
    qsizetype position() const { return pos_; }
    qsizetype size() const { return data_.size(); }

    std::optional<quint8> readU8();
    std::optional<qint16> readI16();
    std::optional<qint32> readI32();
    std::optional<qint8> readI8();
    std::optional<qint64> readI64();
    // An IEEE 754 single-precision number, big-endian.
    std::optional<float> readF32();
    // One length byte and that many bytes of CP932 text, decoded.
    std::optional<QString> readPString();

private:
    // The next n bytes, or nothing (and failed) when fewer are left.
    std::optional<QByteArray> take(qsizetype n);

    QByteArray data_;
    qsizetype pos_ = 0;
    bool failed_ = false;
};

// CP932 bytes to text; bytes that are not CP932 become replacement characters.
QString decodeCp932(const QByteArray &bytes);
// Text to CP932 bytes.
QByteArray encodeCp932(const QString &text);

// Writing the same forms, for tests and for writers of the old files.
void appendI16(QByteArray &out, qint16 v);
void appendI32(QByteArray &out, qint32 v);
void appendI8(QByteArray &out, qint8 v);
void appendI64(QByteArray &out, qint64 v);
void appendF32(QByteArray &out, float v);
// At most 255 bytes of the encoded text are kept, cut between characters.
void appendPString(QByteArray &out, const QString &text);

} // namespace IoFiles
