#pragma once
// The key table of a book's settings: every key of the Prefs table that the
// full save writes, what it binds to, how its value is written, how the load
// reads it back, its factory value and the correction the load applies. The
// save (SettingsSave.cpp), the load (SettingsLoad.cpp) and the factory reset
// (SettingsFactory.cpp) all walk this one table.
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <variant>

#include "platform/DateValue.h"

namespace Settings {

// The value a key binds to: an App property or a module global.
using Target = std::variant<std::monostate, qint64 *, qint8 *, bool *, QString *, QColor *, DateValue *>;

// How the save writes a key.
enum class Store {
    Plain,             // by the target's type: integers in decimal, booleans "1"/"0", texts as they are,
                       // dates as yyyymmdd, colours as three keys key+"H"/"S"/"V" (fractions 0..1)
    TrueOneFalseTwo,   // boolean as "1" / "2"
    TrueZeroFalseOne,  // boolean as "0" / "1"
    FolderPath,        // the path, written only while it is not empty
    VersionCode,       // the running program's version code
    Constant,          // the fixed text of the row
    NewBookDate,       // yyyymmdd of the first save of a new book (with NewBookTime: one moment)
    NewBookTime,       // hhmmss of that moment
    NewBookNoPassword, // a new book is recorded as having no password
    NewBookFiller,     // the fixed text of the row, once for a new book
};

// How the load reads a key back.
enum class Load {
    NotRead,       // written only (or read by its own module)
    Number,        // integer: the number of the text truncated toward zero (8-bit targets keep the low 8 bits)
    AboveZero,     // boolean: the number is above 0
    EqualsOne,     // boolean: the number is exactly 1
    UnlessTwo,     // boolean: the number is not 2
    WhenZero,      // boolean: the number is 0
    Text,          // the text as stored
    Colour,        // three keys key+"H"/"S"/"V"
    Date,          // yyyymmdd; any other length gives 9999-12-31
    Folder,        // a non-empty path replaces the target; an empty one leaves it
    ReadThenFixed, // read as a Number, then set to the row's fixed value
    Fixed,         // not read: set to the row's fixed value at its place in the load
};

// A correction the load applies after reading.
struct Correction {
    enum Kind { None, Below, AtMost, Equals, Outside } kind = None;
    qint64 limit = 0; // Below: value < limit; AtMost: value <= limit; Equals: value == limit; Outside: value < limit
    qint64 upper = 0; // Outside: or value > upper
    qint64 value = 0; // the replacement
};

// A factory value (ShokikaProperties); rows without one keep their value.
struct Factory {
    enum Kind { None, Number, Text } kind = None;
    qint64 number = 0; // integers, and booleans as 0/1
    const char16_t *text = nullptr;
};

struct KeyDef {
    const char *key; // the key, or the stem of a colour's three keys
    Target target;
    Store store = Store::Plain;
    Load load = Load::Number;
    qint64 group = 0; // progress code of the load group (MainModule::errpoint)
    Factory factory;
    Correction correction;
    qint64 fixed = 0;               // Load::Fixed and Load::ReadThenFixed (booleans as 0/1)
    const char16_t *text = nullptr; // Store::Constant and Store::NewBookFiller
};

// Visits a Target with one lambda per type.
template <class... Fs> struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang 14).
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

// Every row, in the order of saving. The load reads the rows sorted stably by
// their group.
std::span<const KeyDef> keyTable();

// The whole load of the open book's settings: connection, one read of the
// whole Prefs table, the key loop over it, then `cleanup` (the one-time purge
// of unused accounts, which the posting layer supplies), the graph colours
// and the corrections. Returns false when the book database is missing or
// could not be connected with an error, or when its Prefs could not be read
// to the end (said once: TomekariApp::PrefSnapshot::FailedMessage with the
// database's reason); the settings in memory then stay as they were, and
// after a failed read BookUnread() holds.
bool LoadBookSettings(const std::function<void()> &cleanup);

// Whether the settings of the book opened last could not be read at its
// load: such a book is not open for use, and no key of its Prefs is written
// until a book is opened again (operationDB::OpenKakeiboDB clears it).
bool BookUnread();
void SetBookUnread(bool unread);

// The texts the full save would write for the settings in memory, by key;
// only those of the keys named, where `only` names any.
QHash<QString, QString> BookTexts(const QStringList &only = {});
// The same for one row of the key table, added to `into`.
void RowTexts(const KeyDef &k, QHash<QString, QString> &into);
// The texts a save of what changed (App.SavePrefFile(true)) would write now,
// by key, judged as that save judges them against the texts loaded and
// those the book holds, with nothing written; none where the settings were
// not read. *onlyNotes: every one of them is a key the program notes by
// itself (NotedByTheProgram), no change of the user's.
QHash<QString, QString> ChangedBookTexts(bool *onlyNotes);

// The texts of the open book's keys as this run loaded them from its file, by
// key, as the load made them (a value it corrected, a key the file did not
// hold, are as loaded in their corrected form; a text stood in for the
// file's keeps the file's, none where it held no row), or as it stored them
// since: the
// save of what changed writes only a key whose text in memory differs from
// it, so that a value another instance stored meanwhile is never written over
// with one this run did not change (a key the load does not read is compared
// with the file alone). Null where the open book's settings were not loaded
// from its file in this run (a book being made).
using LoadedTexts = QHash<QString, std::optional<QString>>;
const LoadedTexts *TextsLoaded();
// The texts a save stored: loaded from now on. asInMemory: they are the
// texts of every setting in memory now (BookTexts).
void NoteTextsStored(const QHash<QString, QString> &texts, bool asInMemory = false);
// Whether the key's text in memory differed, at some moment of this run,
// from the file's as loaded or stored (the settings are looked at each time
// the event loop waits, and now): a setting the user set, even set back to
// the loaded value afterwards, is written where the file holds another text.
bool SetInRun(const QString &key);
// Looks at the settings in memory now, for SetInRun: each row's value is
// compared with the one the last look saw, and only a row that changed (or
// whose loaded text did) is compared by its text.
void NoteSetInRun();
// Runs `note`, which takes into the settings in memory what the program
// itself placed (a window's frame pulled onto this screen) under the keys
// named: every one of them it changes from its loaded text is as loaded in
// its new text, no change of the user's to store.
void PlacedByTheProgram(const QStringList &keys, const std::function<void()> &note);

// Whether a key is one the program notes by itself rather than the user sets
// (the version stamp, the constant rows, the page the book was left on
// unless the book opens on it): on a book that cannot be written, such a
// change alone is given up without a word.
bool NotedByTheProgram(const QString &key);

// Whether a key is one a window notes of itself as it opens, is used and
// closes (its frame, a splitter, column widths, the row or tab it was left
// on, the search's last conditions, a migration it made): no setting the
// user set. On a book another running copy writes, such a change is given up
// without a word at the end; where the book is opened again it is stored
// with the user's, and where the writer stored its own meanwhile, the
// writer's stays unsaid.
bool NotedByAWindow(const QString &key);

// The words that name a setting of the user's to them ("締め曜日", "通貨単位"),
// as the settings windows caption it; a colour's three keys are named by its
// row. Empty for a key the windows do not caption (a window's note, the
// program's own).
QString Caption(const QString &key);
// The captions of the user's settings among keys, each once, in the table's
// order, joined by "、" ("そのほかの設定" last for those without one); the
// windows' and the program's own notes among them are not named.
QString Captions(const QStringList &keys);

// An upgrade the load makes to a book stamped by an earlier build, made in
// memory already: `write` stores the settings it changed as they are in
// memory when it runs (through SavePrefKobetu or a save of its own). The
// load stores every upgrade it makes with the current version stamp, as one
// save, so that no later load makes them again over a change the user made
// meanwhile. A save that fails (a full disk, a folder that cannot be
// written) is given up without a word, and a book opened read-only is
// upgraded in memory alone: the upgrade waits for the first store of the
// book's settings that goes through (a change of the user's to it since is
// what that store writes), and failing that the next load makes it again.
void StoreUpgrade(const std::function<void()> &write);

// A key's text as the book holds it now, for a waiting upgrade to judge:
// none where the key has no row; false where it could not be read, the
// reason in *unread.
using StoredText = std::function<bool(const QString &key, std::optional<QString> *text, QString *unread)>;
// Writes the upgrades of this load that no save stored yet, with the stamp,
// into the book's save under way, each key only where the book still holds
// the text the load upgraded (another instance may have stored its own
// since); false where none is waiting. A key whose text cannot be read
// writes none of them, its reason in *unread.
bool WritePendingUpgrades(QString *unread);
// The keys and texts those upgrades would write now, in their order, with
// nothing written, judged likewise by `stored`; none where none is waiting.
// The store of the settings judges them as its own (App.SavePrefFile).
// False, with none, where a key could not be read (*unread says why).
bool PendingUpgradeTexts(const StoredText &stored, QList<std::pair<QString, QString>> *texts, QString *unread);
// Whether any upgrade of this load waits for a store.
bool UpgradesWaiting();
// The upgrades waiting were stored.
void PendingUpgradesStored();

// Runs `writes` with the book's keys it writes (SavePrefKobetu) taken with
// their texts, in their order, rather than written; a save it opens opens
// no transaction.
QList<std::pair<QString, QString>> BookWritesOf(const std::function<void()> &writes);

// The load's corrections of values out of range, applied to the settings in
// memory (the factory reset applies them too, so that a new book holds
// values its next load keeps as they are).
void CorrectSettings();

// The number the load keeps for a key read as value: its correction's
// replacement where the correction applies, else value itself.
qint64 Corrected(const KeyDef &k, qint64 value);

// Sets every setting and graph colour as the load of a book holding no row
// leaves them, corrected as that load corrects them (the backup folder stays,
// as that load keeps it): what a new book starts from before its factory
// values, whatever book was open before. Nothing is read or noted as loaded.
void LoadUnstored();

// The settings a new book's making stores (memory only): every setting as
// LoadUnstored leaves it, then the factory values (ShokikaProperties), and
// the minus check done, so that what the making writes follows from this
// build alone, never from the book open before.
void NewBookProperties();

// The texts a new book's making stores for its settings and graph colours
// (NewBookProperties, then the full save and the colours' save),
// by key: computed on the settings in memory, which are then put back as
// they were. Not among them: the rows of the making's moment (its date and
// time, the remembered dates), the password's starting keys and the backup
// folder, which the making carries from the book open before.
QHash<QString, QString> NewBookTexts();

// While it lives, the load takes these texts (BookTexts) in place of the
// book's own for their keys: settings given up for a step that then did not
// happen come back as they were in memory, to be stored at the next save.
// With bases (the file's texts each was set over, as TextsLoaded had them),
// a text stands in only where the file still holds its base (or the text
// itself): where another copy stored its own meanwhile, the file's is read,
// and the key is among notTaken().
class TextsInstead {
public:
    explicit TextsInstead(const QHash<QString, QString> &texts, const LoadedTexts *bases = nullptr);
    ~TextsInstead();
    TextsInstead(const TextsInstead &) = delete;
    TextsInstead &operator=(const TextsInstead &) = delete;
    // The keys whose file's text was read in place of the one given, in the
    // order the loads under it met them.
    QStringList notTaken() const;

private:
    const QHash<QString, QString> *before_;
    const LoadedTexts *beforeBases_;
};

} // namespace Settings
