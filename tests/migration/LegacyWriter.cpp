// The per-user settings file writer of the tests.
#include "LegacyWriter.h"

namespace LegacyWriter {

namespace {
// Type and count of fields 1 to 109 of the per-user settings file.
struct Spec {
    char type;
    int count;
};
// The place in the table is the field number: entry n-1 describes field n, so field 35 (an 'h')
// and field 37 (a 't') sit in the fourth row. Adding or dropping an entry renumbers the fields
// after it and shifts their bytes in the file.
const Spec kLayout[] = {
    {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, // 1-10
    {'h', 1}, {'h', 1}, {'f', 3}, {'f', 3}, {'h', 1}, {'f', 3}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, // 11-20
    {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 8}, {'t', 1}, {'t', 3}, {'h', 1}, // 21-30
    {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 4}, {'t', 1}, {'t', 1}, {'h', 1}, {'h', 3}, // 31-40
    {'h', 3}, {'t', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, // 41-50
    {'h', 1}, {'h', 1}, {'h', 1}, {'h', 6}, {'h', 1}, {'t', 1}, {'h', 1}, {'h', 1}, {'h', 4}, {'h', 4}, // 51-60
    {'h', 1}, {'h', 1}, {'t', 1}, {'h', 1}, {'t', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, // 61-70
    {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 4}, {'h', 5}, {'t', 1}, {'t', 1}, {'h', 1}, {'h', 1}, // 71-80
    {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'h', 1}, {'t', 8}, {'h', 1}, {'h', 1}, // 81-90
    {'h', 1}, {'q', 1}, {'q', 1}, {'h', 1}, {'t', 1}, {'h', 1}, {'t', 1}, {'h', 1}, {'h', 1}, {'b', 1}, // 91-100
    {'b', 1}, {'b', 1}, {'b', 1}, {'p', 3}, {'h', 1}, {'h', 1}, {'h', 1}, {'b', 9}, {'b', 1},           // 101-109
};
} // namespace

PrefsFile::PrefsFile()
{
    for (const Spec &s : kLayout) {
        // All three vectors get count elements whatever the type, so bytes() can index the one it
        // needs without a size check; type 'p' reads both texts and ints.
        Field f{s.type, s.count, {}, {}, {}};
        f.ints.assign(size_t(s.count), 0);
        f.floats.assign(size_t(s.count), 0.f);
        f.texts.assign(size_t(s.count), QString());
        fields_.push_back(f);
    }
}

PrefsFile &PrefsFile::set(int field, std::initializer_list<qint64> values)
{
    size_t i = 0;
    // Values fill the field from its first element and the rest keep what they had: {1} on a field
    // of count 4 changes ints[0] alone. Nothing checks bounds, so field must lie in 1 to 109 and
    // the list must not be longer than ints.
    for (qint64 v : values)
        fields_[size_t(field - 1)].ints[i++] = v;
    return *this;
}

PrefsFile &PrefsFile::reals(int field, float a, float b, float c)
{
    fields_[size_t(field - 1)].floats = {a, b, c};
    return *this;
}

PrefsFile &PrefsFile::setText(int field, const QString &s, int k)
{
    fields_[size_t(field - 1)].texts[size_t(k)] = s;
    return *this;
}

QByteArray PrefsFile::bytes() const
{
    QByteArray out;
    for (const Field &f : fields_) {
        for (int i = 0; i < f.count; ++i) {
            switch (f.type) {
            case 'h':
                // Integers are held in 64 bits and cut to the field's width here, so a value
                // outside qint16 would not survive.
                IoFiles::appendI16(out, qint16(f.ints[size_t(i)]));
                break;
            case 'b':
                IoFiles::appendI8(out, qint8(f.ints[size_t(i)]));
                break;
            case 'q':
                IoFiles::appendI64(out, f.ints[size_t(i)]);
                break;
            case 'f':
                IoFiles::appendF32(out, f.floats[size_t(i)]);
                break;
            case 't':
                IoFiles::appendPString(out, f.texts[size_t(i)]);
                break;
            case 'p':
                // A pair is written together, text i and then byte i, rather than three texts
                // followed by three bytes.
                IoFiles::appendPString(out, f.texts[size_t(i)]);
                IoFiles::appendI8(out, qint8(f.ints[size_t(i)]));
                break;
            }
        }
    }
    return out;
}

} // namespace LegacyWriter
