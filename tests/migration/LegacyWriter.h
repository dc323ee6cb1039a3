#pragma once
// Builds previous-version files and trees for the tests: big-endian integers,
// single floats and length-prefixed CP932 texts, written into a temporary old
// data folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <initializer_list>
#include <vector>

#include "io/BinaryReader.h"

namespace LegacyWriter {

inline QByteArray i16(std::initializer_list<qint16> v)
{
    QByteArray out;
    for (qint16 x : v)
        IoFiles::appendI16(out, x);
    return out;
}
inline QByteArray i32(std::initializer_list<qint32> v)
{
    QByteArray out;
    for (qint32 x : v)
        IoFiles::appendI32(out, x);
    return out;
}
inline QByteArray text(const QString &s)
{
    QByteArray out;
    IoFiles::appendPString(out, s);
    return out;
}
inline QByteArray sjis(const QString &s)
{
    return IoFiles::encodeCp932(s);
}

inline QByteArray item(qint16 kind, const QString &name)
{
    return i16({kind}) + text(name);
}
inline QByteArray transfer(qint16 from, qint16 to, qint32 amount)
{
    return i16({from, to}) + i32({amount});
}
inline QByteArray household(qint16 account, const QString &desc, const QString &itemName, qint32 amount)
{
    return i16({account}) + text(desc) + text(itemName) + i32({amount});
}
inline QByteArray regular(qint16 day, qint16 account, const QString &desc, const QString &itemName, qint32 amount,
                          const QString &schedule)
{
    return i16({day, account}) + text(desc) + text(itemName) + i32({amount}) + text(schedule);
}

// "bank prefs": the twenty unused integers around ten names.
inline QByteArray bankPrefs(const QStringList &names)
{
    auto n = [&](int i) { return text(i < names.size() ? names.at(i) : QString()); };
    QByteArray out = i16({1, 2, 3, 4});
    for (int i = 0; i < 4; ++i)
        out += n(i);
    out += i16({5, 6, 7, 8});
    for (int i = 4; i < 8; ++i)
        out += n(i);
    out += i16({9}) + n(8) + i16({10}) + n(9) + i16({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return out;
}
inline QByteArray debtPrefs(const QStringList &names)
{
    QByteArray out;
    for (int i = 0; i < 10; ++i)
        out += text(i < names.size() ? names.at(i) : QString());
    return out;
}
// "bank balance": banks 1-10, ten unused values, the wallet.
inline QByteArray bankBalance(qint32 wallet, const QList<qint32> &banks)
{
    QByteArray out;
    for (int i = 0; i < 10; ++i)
        IoFiles::appendI32(out, i < banks.size() ? banks.at(i) : 0);
    for (int i = 0; i < 10; ++i)
        IoFiles::appendI32(out, 777);
    IoFiles::appendI32(out, wallet);
    return out;
}
inline QByteArray debtBalance(const QList<qint32> &debts)
{
    QByteArray out;
    for (int i = 0; i < 10; ++i)
        IoFiles::appendI32(out, i < debts.size() ? debts.at(i) : 0);
    return out;
}

// The application-wide settings file as the previous version's uncalled
// writer wrote it: a text, then the start mode and the start book's ID as one
// byte each.
inline QByteArray saveAppPrefsBk(const QString &first, qint8 mode, qint8 bookID)
{
    QByteArray out = text(first);
    IoFiles::appendI8(out, mode);
    IoFiles::appendI8(out, bookID);
    return out;
}
// The layout the reader reads: text, mode, start book name, one more byte.
inline QByteArray appPrefs(qint8 mode, const QString &startBook)
{
    QByteArray out = text(QStringLiteral("x"));
    IoFiles::appendI8(out, mode);
    out += text(startBook);
    IoFiles::appendI8(out, 0);
    return out;
}

// The per-user "Prefs" file, field by field in file order. Fields keep
// neutral values (0, empty texts) unless set.
class PrefsFile {
public:
    PrefsFile();
    // Sets the integer values of field n (Int16, Int8 or Int64 fields).
    PrefsFile &set(int field, std::initializer_list<qint64> values);
    PrefsFile &reals(int field, float a, float b, float c);
    // Sets text k of field n (counting from 0).
    PrefsFile &setText(int field, const QString &s, int k = 0);
    QByteArray bytes() const;

private:
    struct Field {
        char type; // h Int16, b Int8, q Int64, f Real, t Text, p three (Text, Int8) pairs
        int count;
        std::vector<qint64> ints;
        std::vector<float> floats;
        std::vector<QString> texts;
    };
    std::vector<Field> fields_; // index = field number - 1
};

// A folder tree of files below root.
inline void put(const QString &root, const QString &rel, const QByteArray &bytes)
{
    const QString path = QDir(root).filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

} // namespace LegacyWriter
