// The full save of the open book's settings (App.SavePrefFile): every row of
// the key table, in its order, each through App.SavePrefKobetu, as one save.
// The texts of the rows kept in memory are also taken without a save
// (Settings::BookTexts).
#include <QDir>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <utility>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/DateModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "storage/PasswordModuleLeast.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"

using Settings::KeyDef;
using Settings::Store;

namespace {

// The texts the book's Prefs hold, by key, for a save of what changed: a key
// whose rows disagree holds none, written like a missing one. Null when no
// such save runs.
using HeldTexts = QHash<QString, std::optional<QString>>;
const HeldTexts *heldTexts = nullptr;

// Where the texts are taken rather than written (Settings::BookTexts).
QHash<QString, QString> *takenTexts = nullptr;

// Where the texts a save of what changed would write are gathered rather
// than written (Settings::ChangedBookTexts).
QHash<QString, QString> *gatheredTexts = nullptr;

// The texts this run loaded, for a save of what changed: a key whose text in
// memory is the loaded one is not written. Null when no such save runs.
const Settings::LoadedTexts *loadedTexts = nullptr;

// The keys the save under way has written, whether every one of them is
// noted by the program itself (as holds while none is written), and the keys
// the load's upgrades put.
struct Written {
    bool any = false;
    bool onlyNotes = true;
    bool setInRun = false; // a key the user set in this run among them (no note of the program's)
    QSet<QString> upgrades;
    QStringList users; // the keys among them that are the user's settings, for the words of a failure
};
Written written;

// The rows of Prefs as they are; false when the read did not run to its end,
// *reason saying why.
bool readHeld(HeldTexts *texts, QString *reason)
{
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs"))) {
        *reason = operationDB::ErrorText(q.lastError());
        return false;
    }
    while (q.next()) {
        if (q.value(0).isNull())
            continue;
        const QString key = q.value(0).toString();
        const QString text = q.value(1).toString();
        const auto it = texts->constFind(key);
        if (it == texts->cend())
            texts->insert(key, text);
        else if (*it != text)
            (*texts)[key] = std::nullopt;
    }
    if (!operationDB::ReadBrokeOff(q))
        return true;
    *reason = operationDB::ErrorText(q.lastError());
    return false;
}

// One key of the save: written unless the book holds its text already. An
// upgrade of the load that no save stored yet (upgrade) is written also
// where the text is the one loaded, as the program's note, unless the user
// set it since: it is then the user's change.
void put(const QString &key, const QString &text, bool upgrade = false)
{
    if (takenTexts) {
        takenTexts->insert(key, text);
        return;
    }
    if (!upgrade && written.upgrades.contains(key))
        return;
    bool note = upgrade;
    // Not set in this run: the book's text, whatever it is now, stays. A
    // setting set and set back is written where the file holds another.
    if (loadedTexts) {
        const auto it = loadedTexts->constFind(key);
        if (it != loadedTexts->cend()) {
            const bool asLoaded = *it && **it == text && !Settings::SetInRun(key);
            if (asLoaded && !upgrade)
                return;
            note = upgrade && asLoaded;
        }
    }
    if (upgrade)
        written.upgrades.insert(key);
    if (heldTexts) {
        const auto it = heldTexts->constFind(key);
        if (it != heldTexts->cend() && *it && **it == text)
            return;
    }
    written.any = true;
    // What a window notes of itself is no setting of the user's either on a
    // book another running copy writes: opening and closing a window there
    // asks nothing at the end (its notes are stored should the book be
    // opened again).
    const bool windowNote = Settings::NotedByAWindow(key);
    written.onlyNotes = written.onlyNotes &&
                        (note || Settings::NotedByTheProgram(key) || (windowNote && BookWriterLock::HeldElsewhere()));
    if (!note && !windowNote && !Settings::NotedByTheProgram(key))
        written.users << key;
    written.setInRun = written.setInRun || (Settings::SetInRun(key) && !Settings::NotedByTheProgram(key));
    if (gatheredTexts)
        gatheredTexts->insert(key, text);
    else
        App.SavePrefKobetu(key, text);
}

// The upgrades of the load that no save stored yet, put first: what the
// user set, put after them, is never written over. Each is put only where
// the book still holds the text it upgrades: what another instance stored
// meanwhile stays. The book's texts are the ones read for the save, else
// read now; a read that fails puts none (*unread says why). True where any
// waits.
bool putUpgrades(QString *unread)
{
    unread->clear();
    if (!Settings::UpgradesWaiting())
        return false;
    const HeldTexts *held = heldTexts;
    QList<std::pair<QString, QString>> upgrades;
    Settings::PendingUpgradeTexts(
        [held](const QString &key, std::optional<QString> *text, QString *reason) {
            // A key whose rows disagree is read as a single read has it.
            if (held)
                if (const auto it = held->constFind(key); it == held->cend() || *it) {
                    *text = it == held->cend() ? std::nullopt : *it;
                    return true;
                }
            const TomekariApp::AppLookup l = App.LookupPrefKobetu(key);
            if (l.failed()) {
                *reason = l.reason;
                return false;
            }
            *text = l.found() ? std::optional<QString>(l.value) : std::nullopt;
            return true;
        },
        &upgrades, unread);
    for (const auto &[key, text] : std::as_const(upgrades))
        put(key, text, true);
    return true;
}

QString fraction(double v)
{
    return QString::number(v, 'g', 12);
}

// The text of a plain row, by the type of its target.
void savePlain(const KeyDef &k)
{
    const QString key = QLatin1String(k.key);
    const auto save = [&](const QString &text) { put(key, text); };
    std::visit(Settings::Overloaded{
                   [](std::monostate) {},
                   [&](qint64 *p) { save(QString::number(*p)); },
                   [&](qint8 *p) { save(QString::number(static_cast<int>(*p))); },
                   [&](bool *p) { save(*p ? QStringLiteral("1") : QStringLiteral("0")); },
                   [&](QString *p) { save(*p); },
                   [&](DateValue *p) { save(DateModule::Get8KetaFromDate(*p)); },
                   [&](QColor *p) {
                       double h = 0, s = 0, v = 0;
                       GraphColorModule::HSVOf(*p, h, s, v);
                       put(key + u'H', fraction(h));
                       put(key + u'S', fraction(s));
                       put(key + u'V', fraction(v));
                   },
               },
               k.target);
}

// The rows whose texts come from the settings in memory, through put; false
// for the others (constants, a new book's first keys).
bool putFromMemory(const KeyDef &k)
{
    const QString key = QLatin1String(k.key);
    switch (k.store) {
    case Store::Plain:
        savePlain(k);
        return true;
    case Store::TrueOneFalseTwo:
        put(key, *std::get<bool *>(k.target) ? QStringLiteral("1") : QStringLiteral("2"));
        return true;
    case Store::TrueZeroFalseOne:
        put(key, *std::get<bool *>(k.target) ? QStringLiteral("0") : QStringLiteral("1"));
        return true;
    case Store::FolderPath:
        if (const QString &path = *std::get<QString *>(k.target); !path.isEmpty())
            put(key, QDir::toNativeSeparators(path));
        return true;
    default:
        return false;
    }
}

// The text of a row the program notes by itself (the version stamp, the
// constant rows), which a save of what changed writes only with something
// else; none for the other rows.
std::optional<QString> noteOf(const KeyDef &k)
{
    switch (k.store) {
    case Store::VersionCode:
        return TomekariApp::GetAppVersionForPrefs();
    case Store::Constant:
        return QString::fromUtf16(k.text);
    default:
        return std::nullopt;
    }
}

} // namespace

QHash<QString, QString> Settings::ChangedBookTexts(bool *onlyNotes)
{
    QHash<QString, QString> texts;
    *onlyNotes = true;
    if (BookUnread())
        return texts;
    // As the save of what changed judges each key, with its state kept for
    // a save that may be under way.
    const Written was = std::exchange(written, Written());
    const HeldTexts *wasHeld = heldTexts;
    const LoadedTexts *wasLoaded = loadedTexts;
    QHash<QString, QString> *wasGathered = std::exchange(gatheredTexts, &texts);
    NoteSetInRun();
    loadedTexts = TextsLoaded();
    // A read that fails compares nothing: every key set in this run is taken.
    HeldTexts held;
    QString unread;
    heldTexts = readHeld(&held, &unread) ? &held : nullptr;
    // Without the book's texts, no upgrade is known to be over its own.
    if (heldTexts)
        putUpgrades(&unread);
    QMap<QString, QString> notes;
    for (const KeyDef &k : keyTable())
        if (!putFromMemory(k))
            if (const std::optional<QString> note = noteOf(k))
                notes.insert(QLatin1String(k.key), *note);
    if (written.any)
        for (auto it = notes.cbegin(); it != notes.cend(); ++it)
            put(it.key(), it.value());
    *onlyNotes = written.onlyNotes;
    gatheredTexts = wasGathered;
    heldTexts = wasHeld;
    loadedTexts = wasLoaded;
    written = was;
    return texts;
}

QHash<QString, QString> Settings::BookTexts(const QStringList &only)
{
    QHash<QString, QString> texts;
    QHash<QString, QString> *const was = std::exchange(takenTexts, &texts);
    for (const KeyDef &k : Settings::keyTable())
        if (only.isEmpty() || only.contains(QLatin1String(k.key)))
            putFromMemory(k);
    takenTexts = was;
    return texts;
}

void Settings::RowTexts(const KeyDef &k, QHash<QString, QString> &into)
{
    QHash<QString, QString> *const was = std::exchange(takenTexts, &into);
    putFromMemory(k);
    takenTexts = was;
}

void TomekariApp::SavePrefFile(bool onlyChanged)
{
    // A book whose settings could not be read is not open for use: the
    // settings in memory are not its own (its login said why).
    if (Settings::BookUnread())
        return;
    QSqlDatabase &db = operationDB::VededDB;
    if (!operationDB::ConnectOpenBook(db)) {
        if (db.lastError().isValid())
            HanyoMessageModule::MsgHanyoBox(PrefSave::BookFailedMessage() + operationDB::ErrorText(db.lastError()),
                                            QString(), QString(), 440, 204);
        return;
    }
    // One save for the whole set, all or nothing: a crash or a failed write
    // mid-save never leaves half of the keys written, and a book that cannot
    // be written says so once, not once per key.
    PrefSave save(PrefSave::Table::Book, PrefSave::Upgrades::JudgedByCaller);
    // The first save of a brand-new book also writes the password module's
    // starting keys, each only while it is still empty.
    const bool newBook = BooSakuseiTablePref;
    std::optional<DateValue> stamp;
    // What changed since the last save, read in the save's own transaction;
    // a new book's first save writes everything. A read that fails is the
    // save's failure, as a failed look-up of a key is: nothing is written.
    HeldTexts held;
    const struct Held {
        ~Held()
        {
            heldTexts = nullptr;
            loadedTexts = nullptr;
        }
    } changed;
    written = Written();
    // The version stamp and the constant rows are the program's own: a save
    // of what changed writes them only with something else, so that a book
    // of an earlier build nobody changed is not written.
    QMap<QString, QString> notes;
    const auto note = [&](const QString &key, const QString &text) {
        if (onlyChanged && !newBook)
            notes.insert(key, text);
        else
            put(key, text);
    };
    bool unreadFile = false;
    if (onlyChanged && !newBook) {
        Settings::NoteSetInRun();
        loadedTexts = Settings::TextsLoaded();
        if (QString unread; readHeld(&held, &unread))
            heldTexts = &held;
        else {
            save.fail(unread);
            unreadFile = true;
        }
    }
    // Whether a new book's key is still unset; a key that cannot be read is
    // none that is unset (it would be written over): the save fails.
    const auto unset = [&](const QString &key) {
        if (!newBook)
            return false;
        const AppLookup l = LookupPrefKobetu(key);
        if (l.failed())
            save.fail(l.reason);
        return l.state == AppLookup::State::NoRow || (l.found() && l.value.isEmpty());
    };
    QString upgradeUnread;
    const bool upgrades = putUpgrades(&upgradeUnread);
    if (!upgradeUnread.isEmpty())
        save.fail(upgradeUnread);
    for (const KeyDef &k : Settings::keyTable()) {
        if (putFromMemory(k))
            continue;
        const QString key = QLatin1String(k.key);
        if (const std::optional<QString> text = noteOf(k)) {
            note(key, *text);
            continue;
        }
        switch (k.store) {
        case Store::Plain:
        case Store::TrueOneFalseTwo:
        case Store::TrueZeroFalseOne:
        case Store::FolderPath:
        case Store::VersionCode:
        case Store::Constant:
            break;
        case Store::NewBookDate:
            if (unset(key)) {
                stamp = DateValue();
                put(key, DateModule::Get8KetaFromDate(*stamp));
            }
            break;
        case Store::NewBookTime:
            // Written with the date, from the same moment.
            if (stamp)
                put(key, DateModule::Get6KetaFromTime(*stamp));
            break;
        case Store::NewBookNoPassword:
            if (unset(key))
                PasswordModule::SetPassAriNasi(false);
            break;
        case Store::NewBookFiller:
            if (unset(key))
                put(key, QString::fromUtf16(k.text));
            break;
        }
    }
    if (written.any)
        for (auto it = notes.cbegin(); it != notes.cend(); ++it)
            put(it.key(), it.value());
    // What the program noted by itself (the page left, the stamp) is no
    // change of the user's: a book that cannot take it gives it up without
    // a word, and the quit asks nothing for it. So too where the look at the
    // file's texts failed and nothing the user set in this run was to be
    // stored (the rows then taken are the program's, as the load left them);
    // without the load's texts, what the user set is not known: said.
    const bool givenUpQuietly =
        onlyChanged && !newBook && (written.onlyNotes || (unreadFile && loadedTexts && !written.setInRun));
    std::optional<Platform::MessageRecord> failed;
    {
        HanyoMessageModule::HeldMessages quiet;
        if (save.finish()) {
            Settings::NoteTextsStored(Settings::BookTexts(), true);
            if (upgrades)
                Settings::PendingUpgradesStored();
        } else if (givenUpQuietly)
            return;
        // A book another running copy writes takes none of it: its box
        // names the settings the user set here, so that the end's question
        // says what it gives up.
        if (quiet.held().size() == 1 && BookWriterLock::HeldElsewhere() && quiet.held().first().wayBack.isEmpty() &&
            !Settings::Captions(written.users).isEmpty())
            failed = quiet.held().first();
        else
            quiet.release();
    }
    if (!failed)
        return;
    const QString words = QStringLiteral("保存できなかった設定：") + Settings::Captions(written.users);
    HanyoMessageModule::MsgHanyoBox(failed->message, failed->title,
                                    failed->explanation.isEmpty() ? words : words + QChar(10) + failed->explanation,
                                    failed->width, failed->height);
}
