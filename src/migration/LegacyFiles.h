#pragma once
// The previous version's binary record files and small settings files, read
// from their bytes. Every reader takes only whole records: a file that ends
// inside a record gives the records before it and says so, never a record
// made up from missing bytes. Integers are big-endian, texts CP932.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>
#include <utility>

namespace LegacyFiles {

template <class R> struct Records {
    QList<R> records;
    // Bytes were left after the last whole record.
    bool partialTail = false;
};

// "prefs/Items": {kind (0 income, else expense), name}.
struct ItemRecord {
    qint16 kind = 0;
    QString name;
};
Records<ItemRecord> readItems(const QByteArray &data);

// "bank/regular": the monthly recurring entries.
struct RegularRecord {
    qint16 day = 0;
    qint16 account = 0;
    QString description;
    QString item;
    qint32 amount = 0;
    QString schedule; // yyyymm and the two-digit holiday rule
};
Records<RegularRecord> readRegular(const QByteArray &data);
// The same form written back (records in order; texts cut to 255 bytes).
QByteArray writeRegular(const QList<RegularRecord> &records);

// "idoudata/y/m/d": transfers of one day.
struct TransferRecord {
    qint16 from = 0; // paying account, credit side
    qint16 to = 0;   // receiving account, debit side
    qint32 amount = 0;
};
Records<TransferRecord> readTransferDay(const QByteArray &data);

// "kakeidata/y/m/d": household entries of one day.
struct HouseholdRecord {
    qint16 account = 0;
    QString description;
    QString item;
    qint32 amount = 0;
};
Records<HouseholdRecord> readHouseholdDay(const QByteArray &data);

// A whole file of CP932 text (a day's diary, the memo). A file that ends
// inside a two-byte character gives the text before that character, never a
// replacement character in its place, and says so.
struct Cp932Text {
    QString text;
    bool cutCharacter = false;
};
Cp932Text readText(const QByteArray &data);

// "Password": one length byte and that many CP932 bytes; line ends are
// dropped. complete is false when the file is shorter than its length byte
// or the bytes do not read as whole characters: what was read is then no
// password the user set.
struct PasswordText {
    QString password;
    bool complete = true;
};
PasswordText readPassword(const QByteArray &data);

// "bank prefs" and "debt prefs": ten names (always ten, vacant ones empty).
struct NameList {
    QStringList names;
    bool complete = true;
};
NameList readBankPrefs(const QByteArray &data);
NameList readDebtPrefs(const QByteArray &data);
// "bank balance": the wallet's balance first, then banks 1 to 10 (eleven
// values); "debt balance": debts 1 to 10. Values a short file lacks are 0.
struct BalanceList {
    QList<qint64> values;
    bool complete = true;
};
BalanceList readBankBalance(const QByteArray &data);
BalanceList readDebtBalance(const QByteArray &data);

// "Tomekari Preferences": the start mode and the start book's file name, as
// far as the file holds them.
struct AppPrefsFile {
    std::optional<qint8> mode;
    std::optional<QString> startBook;
    bool complete = true;
};
AppPrefsFile readAppPrefs(const QByteArray &data);

// "gcolor": the colours of palette entries 0 to 23 (missing lines and fields
// are 0; components are cut to whole numbers and kept within 0..255).
std::array<QColor, 24> readGraphColors(const QByteArray &data);

// An old account number (-1 wallet, 0-9 banks, 10-19 debts) as the class and
// ID of the migrated account; nothing for any other number.
std::optional<std::pair<qint64, qint64>> accountSide(qint64 oldNumber);

// The legacy slot of an account name in the two ten-name tables: 0-9 banks,
// 10-19 debts, -1 for none, the empty name and the wallet's name. Exact
// matches (ignoring case) beat partial ones; banks before debts, lower slots
// first.
qint64 GetBankNO(const QString &accountName, bool partial, const std::array<QString, 10> &bankNames,
                 const std::array<QString, 10> &debtNames, const QString &walletName);

} // namespace LegacyFiles
