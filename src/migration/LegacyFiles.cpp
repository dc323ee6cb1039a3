// Readers of the previous version's record files over their bytes.
#include "migration/LegacyFiles.h"

#include <algorithm>

#include "io/BinaryReader.h"
#include "storage/App.h"

using IoFiles::BinaryReader;

namespace LegacyFiles {

namespace {
// Reads records while bytes are left; a record that runs past the end is
// dropped and flagged.
template <class R, class F> Records<R> readAll(const QByteArray &data, F readOne)
{
    Records<R> out;
    BinaryReader r(data);
    while (!r.atEnd()) {
        // readOne has to consume at least one byte whenever it returns a record, or atEnd would
        // never come true and the loop would not finish.
        std::optional<R> rec = readOne(r);
        if (!rec) {
            // After a failed field the position is no longer a record boundary, so reading stops
            // here instead of taking the leftover bytes for a new record.
            out.partialTail = true;
            break;
        }
        out.records.append(std::move(*rec));
    }
    return out;
}
} // namespace

Records<ItemRecord> readItems(const QByteArray &data)
{
    return readAll<ItemRecord>(data, [](BinaryReader &r) -> std::optional<ItemRecord> {
        const auto kind = r.readI16();
        const auto name = r.readPString();
        // The optionals are tested, not their contents: kind 0 or an empty name still makes a
        // valid record, and only a field the file lacks drops it.
        if (!kind || !name)
            return std::nullopt;
        return ItemRecord{*kind, *name};
    });
}

Records<RegularRecord> readRegular(const QByteArray &data)
{
    return readAll<RegularRecord>(data, [](BinaryReader &r) -> std::optional<RegularRecord> {
        RegularRecord rec;
        // Each field is read in a statement of its own because the reads must happen in file
        // order; as arguments of one function call their order would be unspecified.
        const auto day = r.readI16();
        const auto acc = r.readI16();
        const auto desc = r.readPString();
        const auto item = r.readPString();
        const auto amount = r.readI32();
        const auto sched = r.readPString();
        if (!day || !acc || !desc || !item || !amount || !sched)
            return std::nullopt;
        return RegularRecord{*day, *acc, *desc, *item, *amount, *sched};
    });
}

QByteArray writeRegular(const QList<RegularRecord> &records)
{
    QByteArray out;
    // Must write the same six fields in the same order as readRegular takes them. The form has no
    // tags or separators, so a change on one side alone shifts everything after it.
    for (const RegularRecord &rec : records) {
        IoFiles::appendI16(out, rec.day);
        IoFiles::appendI16(out, rec.account);
        IoFiles::appendPString(out, rec.description);
        IoFiles::appendPString(out, rec.item);
        IoFiles::appendI32(out, rec.amount);
        IoFiles::appendPString(out, rec.schedule);
    }
    return out;
}

Records<TransferRecord> readTransferDay(const QByteArray &data)
{
    // A record is 8 bytes (2 + 2 + 4), so a 20-byte file gives two records and sets partialTail
    // for the 4 bytes left over.
    return readAll<TransferRecord>(data, [](BinaryReader &r) -> std::optional<TransferRecord> {
        const auto from = r.readI16();
        const auto to = r.readI16();
        const auto amount = r.readI32();
        if (!from || !to || !amount)
            return std::nullopt;
        return TransferRecord{*from, *to, *amount};
    });
}

Records<HouseholdRecord> readHouseholdDay(const QByteArray &data)
{
    // The record carries no date; the day is known only from the file's place in the year, month
    // and day folders.
    return readAll<HouseholdRecord>(data, [](BinaryReader &r) -> std::optional<HouseholdRecord> {
        const auto acc = r.readI16();
        const auto desc = r.readPString();
        const auto item = r.readPString();
        const auto amount = r.readI32();
        if (!acc || !desc || !item || !amount)
            return std::nullopt;
        return HouseholdRecord{*acc, *desc, *item, *amount};
    });
}

namespace {
bool isLeadByte(uchar b)
{
    // The gap between the two ranges matters: CP932 uses 0xA1 to 0xDF for half-width katakana of
    // one byte, which lead nothing.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// A lead byte with nothing after it. The bytes are walked from the start, as
// a byte that could lead a character may be the second byte of the one
// before.
bool endsInsideCharacter(const QByteArray &bytes)
{
    // The ++i in the condition runs only after a lead byte and steps over its second byte. Bytes
    // 83 83 are one whole character and give false; 41 83 ends on a lone lead byte and gives true.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (isLeadByte(uchar(bytes.at(i))) && ++i == bytes.size())
            return true;
    return false;
}
} // namespace

Cp932Text readText(const QByteArray &data)
{
    Cp932Text out;
    out.cutCharacter = endsInsideCharacter(data);
    // Only the lone lead byte is taken off, so the decoder sees whole characters up to the cut.
    out.text = IoFiles::decodeCp932(out.cutCharacter ? data.chopped(1) : data);
    return out;
}

PasswordText readPassword(const QByteArray &data)
{
    PasswordText out;
    // Without the uchar cast a length above 127 could turn negative where char is signed, and mid
    // would then take all the remaining bytes.
    const qsizetype length = data.isEmpty() ? 0 : uchar(data.at(0));
    // mid gives what is there when the file is short: a length byte of 5 with 3 bytes after it
    // leaves 3, which the size test below catches. Bytes beyond the stated length are ignored.
    const QByteArray bytes = data.mid(1, length);
    const Cp932Text text = readText(bytes);
    // A length byte of 0 is complete with an empty password, while an empty file is not complete.
    // The replacement character shows bytes that could not be decoded in the middle of the text.
    out.complete = !data.isEmpty() && bytes.size() == length && !text.cutCharacter &&
                   !text.text.contains(QChar(QChar::ReplacementCharacter));
    out.password = text.text;
    out.password.remove(QLatin1Char('\r'));
    out.password.remove(QLatin1Char('\n'));
    return out;
}

namespace {
void readNames(BinaryReader &r, NameList &out, int count)
{
    // out.complete is shared by successive calls: once a read fails, later readNames and skipI16
    // calls do nothing, so no name is taken from a wrong position.
    for (int i = 0; i < count && out.complete; ++i) {
        if (const auto s = r.readPString())
            out.names.append(*s);
        else
            out.complete = false;
    }
}
void skipI16(BinaryReader &r, NameList &out, int count)
{
    // The numbers are read one by one and thrown away, so a file that ends among them is still
    // noticed.
    for (int i = 0; i < count && out.complete; ++i)
        if (!r.readI16())
            out.complete = false;
}
void padNames(NameList &out)
{
    while (out.names.size() < 10)
        out.names.append(QString());
}
} // namespace

NameList readBankPrefs(const QByteArray &data)
{
    NameList out;
    BinaryReader r(data);
    // The names lie in groups of 4, 4, 1 and 1 between runs of numbers, ten in all. The closing
    // ten numbers are checked too: a file cut there keeps its ten names but is marked incomplete.
    skipI16(r, out, 4);
    readNames(r, out, 4);
    skipI16(r, out, 4);
    readNames(r, out, 4);
    skipI16(r, out, 1);
    readNames(r, out, 1);
    skipI16(r, out, 1);
    readNames(r, out, 1);
    skipI16(r, out, 10);
    padNames(out);
    return out;
}

NameList readDebtPrefs(const QByteArray &data)
{
    NameList out;
    BinaryReader r(data);
    readNames(r, out, 10);
    padNames(out);
    return out;
}

namespace {
QList<qint64> readI32s(BinaryReader &r, int count, bool &complete)
{
    QList<qint64> v;
    for (int i = 0; i < count; ++i) {
        // After the first missing value nothing more is read and the rest become 0, so the list
        // has count entries however short the file is: 3 values out of 10 are followed by 7 zeros.
        const auto x = complete ? r.readI32() : std::nullopt;
        if (!x)
            complete = false;
        v.append(x ? *x : 0);
    }
    return v;
}
} // namespace

BalanceList readBankBalance(const QByteArray &data)
{
    BalanceList out;
    BinaryReader r(data);
    const QList<qint64> banks = readI32s(r, 10, out.complete);
    // These ten values are not kept, but they must be read to reach the wallet's balance behind
    // them.
    readI32s(r, 10, out.complete);
    const QList<qint64> wallet = readI32s(r, 1, out.complete);
    // The wallet goes to index 0, so bank slot s stands at index s + 1, the same order in which
    // accountSide numbers its IDs.
    out.values = wallet + banks;
    return out;
}

BalanceList readDebtBalance(const QByteArray &data)
{
    BalanceList out;
    BinaryReader r(data);
    out.values = readI32s(r, 10, out.complete);
    return out;
}

AppPrefsFile readAppPrefs(const QByteArray &data)
{
    AppPrefsFile out;
    BinaryReader r(data);
    // The leading text is only read past; without it nothing later can be located, so mode and
    // startBook stay unset.
    if (!r.readPString()) {
        out.complete = false;
        return out;
    }
    out.mode = r.readI8();
    if (out.mode)
        out.startBook = r.readPString();
    // Presence is what counts, so a mode or closing byte of 0 is accepted. The closing byte is
    // read only when both earlier fields were there.
    out.complete = out.mode && out.startBook && r.readI8();
    return out;
}

std::array<QColor, 24> readGraphColors(const QByteArray &data)
{
    // Lines end with LF, CR or CR LF; the text is plain ASCII digits.
    QString text = QString::fromLatin1(data);
    // CR LF must be folded first; replacing the single CR first would make two line ends of each
    // pair and put an empty line between the colours.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::array<QColor, 24> out;
    for (int i = 0; i < 24; ++i) {
        const QStringList f = i < lines.size() ? lines.at(i).split(QLatin1Char(',')) : QStringList();
        int c[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            // Clamping happens on the 64-bit value before it is narrowed to int, so a huge number
            // becomes 255 instead of wrapping round.
            if (k < f.size())
                c[k] = int(std::clamp<qint64>(TomekariApp::TruncToInt64(TomekariApp::Val(f.at(k))), 0, 255));
        }
        out[size_t(i)] = QColor(c[0], c[1], c[2]);
    }
    return out;
}

std::optional<std::pair<qint64, qint64>> accountSide(qint64 n)
{
    // The wallet -1 becomes {1, 1}, bank 0 {1, 2} and bank 9 {1, 11}; debt 10 becomes {2, 1} and
    // debt 19 {2, 10}.
    if (n >= -1 && n <= 9)
        return std::pair<qint64, qint64>{1, n + 2};
    if (n >= 10 && n <= 19)
        return std::pair<qint64, qint64>{2, n - 9};
    return std::nullopt;
}

qint64 GetBankNO(const QString &name, bool partial, const std::array<QString, 10> &bank,
                 const std::array<QString, 10> &debt, const QString &wallet)
{
    const auto ci = Qt::CaseInsensitive;
    // The empty name has to leave here, as it would otherwise equal the first vacant bank entry.
    // The caller can't tell the wallet from an unknown name: both give -1.
    if (name.isEmpty() || name.compare(wallet, ci) == 0)
        return -1;
    for (int s = 0; s < 10; ++s)
        if (bank[size_t(s)].compare(name, ci) == 0)
            return s;
    for (int s = 0; s < 10; ++s)
        if (debt[size_t(s)].compare(name, ci) == 0)
            return s + 10;
    // Both tables have been searched for an exact match by now, so an exact debt name beats a bank
    // that matches only partly.
    if (!partial)
        return -1;
    // An empty entry names no account, so it never matches partly.
    for (int s = 0; s < 10; ++s)
        if (!bank[size_t(s)].isEmpty() && bank[size_t(s)].contains(name, ci))
            return s;
    for (int s = 0; s < 10; ++s)
        if (!debt[size_t(s)].isEmpty() && debt[size_t(s)].contains(name, ci))
            return s + 10;
    // The reverse test, where the entry is part of the name, comes last: with a bank "ABC", the
    // name "ABC Main" is found only here. A debt containing the name therefore wins over a bank
    // contained in it.
    for (int s = 0; s < 10; ++s)
        if (!bank[size_t(s)].isEmpty() && name.contains(bank[size_t(s)], ci))
            return s;
    for (int s = 0; s < 10; ++s)
        if (!debt[size_t(s)].isEmpty() && name.contains(debt[size_t(s)], ci))
            return s + 10;
    return -1;
}

} // namespace LegacyFiles
