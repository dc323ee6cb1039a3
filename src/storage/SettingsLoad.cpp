// The load of the open book's settings at login: every row of the key table
// in the order of its progress groups, the one-time cleanup, the graph
// colours and the corrections of values out of range.
#include <QAbstractEventDispatcher>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookShownAnew.h"
#include "storage/DateModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"

namespace Settings {

namespace {

// The rows that the load reads or sets, stably sorted by progress group: the
// groups follow the load's order while the rows keep the order of saving
// within a group.
const std::vector<const KeyDef *> &loadOrder()
{
    static const std::vector<const KeyDef *> order = [] {
        std::vector<const KeyDef *> rows;
        for (const KeyDef &k : keyTable())
            if (k.load != Load::NotRead)
                rows.push_back(&k);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const KeyDef *a, const KeyDef *b) { return a->group < b->group; });
        return rows;
    }();
    return order;
}

void setFixed(const KeyDef &k)
{
    std::visit(Overloaded{
                   [&](qint64 *p) { *p = k.fixed; },
                   [&](bool *p) { *p = k.fixed != 0; },
                   [](auto *) {},
                   [](std::monostate) {},
               },
               k.target);
}

bool flagOf(Load rule, double n)
{
    switch (rule) {
    case Load::AboveZero:
        return n > 0;
    case Load::EqualsOne:
        return n == 1;
    case Load::UnlessTwo:
        return n != 2;
    case Load::WhenZero:
        return n == 0;
    default:
        return false;
    }
}

// The first key that could not be read in this load, if any.
TomekariApp::AppLookup unreadKey;

// The texts read in place of the book's own (TextsInstead), if any, and the
// texts of the book's they were set over, where given.
const QHash<QString, QString> *textsInstead = nullptr;
const LoadedTexts *basesInstead = nullptr;
// The keys of the load under way whose file held another text than the one
// the text standing in was set over: the file's is read.
QStringList notTakenInstead;

// The file's texts of the load under way or of the last one, and the book
// they are of.
LoadedTexts loadedTexts;
QString loadedBook;
bool textsLoaded = false;

// Whether the load under way is that of a book holding no row
// (LoadUnstored): nothing is read or noted.
bool unstored = false;

// The stored text of a key, empty when it is not set. A key that cannot be
// read is kept in unreadKey and reads as empty; the load then fails whole.
// The file's text is noted as loaded even where another text stands in for
// it: that one is a change still to be stored.
QString keyText(const QString &key)
{
    if (unstored)
        return QString();
    const TomekariApp::AppLookup l = App.LookupPrefKobetu(key);
    loadedTexts.insert(key, l.found() ? std::optional<QString>(l.value) : std::nullopt);
    if (textsInstead)
        if (const auto it = textsInstead->constFind(key); it != textsInstead->cend()) {
            // Another copy stored its own over the text it was set over:
            // that one stays.
            const auto base = basesInstead ? basesInstead->constFind(key) : LoadedTexts::const_iterator();
            const std::optional<QString> file = l.found() ? std::optional<QString>(l.value) : std::nullopt;
            if (!basesInstead || l.failed() || base == basesInstead->cend() || *base == file || file == *it)
                return *it;
            notTakenInstead << key;
        }
    if (l.failed() && !unreadKey.failed())
        unreadKey = l;
    return l.found() ? l.value : QString();
}

void readRow(const KeyDef &k)
{
    if (k.load == Load::Fixed) {
        setFixed(k);
        return;
    }
    const QString key = QLatin1String(k.key);
    if (k.load == Load::Colour) {
        const double h = TomekariApp::Val(keyText(key + u'H'));
        const double s = TomekariApp::Val(keyText(key + u'S'));
        const double v = TomekariApp::Val(keyText(key + u'V'));
        *std::get<QColor *>(k.target) = GraphColorModule::ColorFromHSV(h, s, v);
        return;
    }
    const QString text = keyText(key);
    std::visit(Overloaded{
                   [&](qint64 *p) { *p = TomekariApp::ValInt(text); },
                   [&](qint8 *p) { *p = static_cast<qint8>(static_cast<quint8>(TomekariApp::ValInt(text) & 0xFF)); },
                   [&](bool *p) { *p = flagOf(k.load, TomekariApp::Val(text)); },
                   [&](QString *p) {
                       // An empty backup path leaves the folder of the book before.
                       if (k.load != Load::Folder)
                           *p = text;
                       else if (!text.isEmpty())
                           *p = QDir::fromNativeSeparators(text);
                   },
                   [&](DateValue *p) { *p = DateModule::GetDateFrom8keta(text); },
                   [](QColor *) {},
                   [](std::monostate) {},
               },
               k.target);
    if (k.load == Load::ReadThenFixed)
        setFixed(k);
}

void readKeys()
{
    qint64 group = 0;
    for (const KeyDef *k : loadOrder()) {
        if (k->group != group) {
            // The remembered dates start from today; their keys come later.
            if (group < 4833 && k->group > 4833) {
                MainModule::errpoint = 4833;
                DateModule::tempHikiDate = DateModule::Today();
                DateModule::tempKaiDate = DateModule::Today();
            }
            group = k->group;
            MainModule::errpoint = group;
        }
        readRow(*k);
    }
}

bool applies(const Correction &c, qint64 v)
{
    switch (c.kind) {
    case Correction::Below:
        return v < c.limit;
    case Correction::AtMost:
        return v <= c.limit;
    case Correction::Equals:
        return v == c.limit;
    case Correction::Outside:
        return v < c.limit || v > c.upper;
    case Correction::None:
        break;
    }
    return false;
}

} // namespace

qint64 Corrected(const KeyDef &k, qint64 value)
{
    return k.correction.kind != Correction::None && applies(k.correction, value) ? k.correction.value : value;
}

void CorrectSettings()
{
    for (const KeyDef &k : keyTable())
        if (qint64 *const *p = std::get_if<qint64 *>(&k.target))
            **p = Corrected(k, **p);
    // The diary divider must leave the main window 60 points.
    if (App.MainWinHeight - App.TumamiH < 60)
        App.TumamiH = 20;
    // Dates that the stored text could not give (1904-01-01 or earlier).
    for (DateValue *d : {&DateModule::tempHikiDate, &DateModule::tempKaiDate})
        if (d->TotalSeconds() < 1)
            *d = DateModule::Today();
    // A book without any custom button gets the three reports.
    const auto &caption = App.strOpenBtn;
    const auto &code = App.intOpenBtn;
    if (caption[0].isEmpty() && caption[1].isEmpty() && caption[2].isEmpty() &&
        static_cast<qint8>(code[0] + code[1] + code[2]) == 0) {
        App.strOpenBtn = {QStringLiteral("■"), QStringLiteral("■"), QStringLiteral("■")};
        App.intOpenBtn = {2, 0, 1};
    }
    // Text and background must stay apart.
    if (AppearanceModule::MainBackColor.rgb() == AppearanceModule::MainFontColor.rgb())
        AppearanceModule::SetSyokiColor(false);
}

namespace {

// What the load itself made of the file's texts (a value raised to its
// least, a key an earlier build did not store, a colour read back) is as
// loaded: only what changes after the load is a change of the user's to
// store. A text that stood in for the file's is a change still to be stored.
// The texts of the settings in memory, as it took them.
QHash<QString, QString> noteLoadsOwn()
{
    const QHash<QString, QString> texts = BookTexts();
    for (auto it = loadedTexts.begin(); it != loadedTexts.end(); ++it) {
        if (textsInstead && textsInstead->contains(it.key()))
            continue;
        if (const auto text = texts.constFind(it.key()); text != texts.cend())
            *it = *text;
    }
    return texts;
}

} // namespace

void LoadUnstored()
{
    const qint64 progress = MainModule::errpoint;
    unstored = true;
    readKeys();
    unstored = false;
    MainModule::errpoint = progress;
    // A colour without its rows reads as black.
    namespace G = GraphColorModule;
    G::BarColor.fill(QColor(0, 0, 0));
    for (QColor *c : {&G::BarKyouchouColor, &G::BarNodataColor, &G::BarYosanColor})
        *c = QColor(0, 0, 0);
    CorrectSettings();
}

namespace {
bool bookUnread = false;

// An upgrade of the load, and the texts it upgrades: the book's own for each
// key it writes, as the load read them (none for a key without a row).
struct Upgrade {
    std::function<void()> write;
    QHash<QString, std::optional<QString>> old;
};

// The save that holds the upgrades of the load under way and their stamp,
// opened by the first of them; null while no load gathers them.
struct Upgrades {
    std::optional<HanyoMessageModule::HeldMessages> quiet;
    std::optional<TomekariApp::PrefSave> save;
    std::vector<Upgrade> writes;
};
Upgrades *upgrades = nullptr;

// The upgrades of this book's load that no save has stored yet (their save
// failed, or the book could only be read): each writes its settings as they
// are in memory now, so that the store of the settings that goes through
// first takes them with the stamp, and a change the user made to one of
// them since is what it stores; but only over the texts it upgrades.
std::vector<Upgrade> pendingUpgrades;

// The upgrade write makes, with the texts it upgrades as the load read them
// (before it writes anything). A key that cannot be read is left out: it is
// written over nothing.
Upgrade upgradeOf(const std::function<void()> &write)
{
    Upgrade u{write, {}};
    for (const auto &[key, text] : BookWritesOf(write)) {
        const TomekariApp::AppLookup l = App.LookupPrefKobetu(key);
        if (!l.failed())
            u.old.insert(key, l.found() ? std::optional<QString>(l.value) : std::nullopt);
    }
    return u;
}

// Every upgrade of one load in one save, the stamp last, given up without a
// word where it fails; abandoned (rolled back) where the load fails.
class UpgradeSave {
public:
    UpgradeSave() : outer_(std::exchange(upgrades, &own_)) {}
    ~UpgradeSave()
    {
        upgrades = outer_;
        if (!own_.save)
            return;
        App.SavePrefKobetu(QStringLiteral("lstver"), TomekariApp::GetAppVersionForPrefs());
        if (!own_.save->finish())
            pendingUpgrades.insert(pendingUpgrades.end(), own_.writes.begin(), own_.writes.end());
    }
    // Rolls back what was gathered: the load did not go through.
    void abandon()
    {
        if (own_.save) {
            own_.save->fail(QString());
            own_.save->finish();
        }
        own_.save.reset();
        own_.quiet.reset();
    }
    UpgradeSave(const UpgradeSave &) = delete;
    UpgradeSave &operator=(const UpgradeSave &) = delete;

private:
    Upgrades own_;
    Upgrades *outer_;
};

// The waiting upgrades' keys and texts where the book holds the texts they
// upgrade, judged by `stored`; false where a read failed.
bool upgradeTextsOver(const StoredText &stored, QList<std::pair<QString, QString>> *texts, QString *unread)
{
    texts->clear();
    for (const Upgrade &u : pendingUpgrades)
        for (const auto &[key, text] : BookWritesOf(u.write)) {
            const auto old = u.old.constFind(key);
            if (old == u.old.cend())
                continue;
            std::optional<QString> now;
            if (!stored(key, &now, unread)) {
                texts->clear();
                return false;
            }
            // Another instance stored its own text since (its user's, or
            // this very upgrade with its stamp): it stays.
            if (now == *old)
                texts->append({key, text});
        }
    return true;
}

} // namespace

void StoreUpgrade(const std::function<void()> &write)
{
    const QSqlDatabase &db = operationDB::VededDB;
    if (!db.isOpen() || BookUnread())
        return;
    // A book that can only be read now takes it with its first store once
    // it can be written.
    if (operationDB::OpenedReadOnly(db)) {
        pendingUpgrades.push_back(upgradeOf(write));
        return;
    }
    if (upgrades) {
        if (!upgrades->save) {
            // The box of a failed save is held back before the save can say it.
            upgrades->quiet.emplace();
            upgrades->save.emplace(TomekariApp::PrefSave::Table::Book);
        }
        upgrades->writes.push_back(upgradeOf(write));
        write();
        return;
    }
    UpgradeSave one;
    StoreUpgrade(write);
}

bool WritePendingUpgrades(QString *unread)
{
    if (pendingUpgrades.empty())
        return false;
    // Read in the save's own transaction, as they stand now.
    QList<std::pair<QString, QString>> texts;
    const bool judged = upgradeTextsOver(
        [](const QString &key, std::optional<QString> *text, QString *reason) {
            const TomekariApp::AppLookup l = App.LookupPrefKobetu(key);
            if (l.failed()) {
                *reason = l.reason;
                return false;
            }
            *text = l.found() ? std::optional<QString>(l.value) : std::nullopt;
            return true;
        },
        &texts, unread);
    if (!judged)
        return true;
    for (const auto &[key, text] : std::as_const(texts))
        App.SavePrefKobetu(key, text);
    if (!texts.isEmpty())
        App.SavePrefKobetu(QStringLiteral("lstver"), TomekariApp::GetAppVersionForPrefs());
    return true;
}

bool PendingUpgradeTexts(const StoredText &stored, QList<std::pair<QString, QString>> *texts, QString *unread)
{
    return upgradeTextsOver(stored, texts, unread);
}

bool UpgradesWaiting()
{
    return !pendingUpgrades.empty();
}

void PendingUpgradesStored()
{
    pendingUpgrades.clear();
}

namespace {

// The keys whose text in memory was seen to differ from the file's, as
// loaded or stored, since the load: the settings set in this run, also
// where they were set back to the loaded value afterwards.
QSet<QString> setInRun;

void noteSetInRun(const QHash<QString, QString> &texts)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const auto loaded = loadedTexts.constFind(it.key());
        if (loaded != loadedTexts.cend() && (!*loaded || **loaded != it.value()))
            setInRun.insert(it.key());
    }
}

// A row's value in memory as the last look at the settings saw it: while it
// is the same, so is its text, and the row's comparison with its loaded text
// stands as it was.
template <class T> struct Seen {
    const T *at;
    T value;
    int row;
};

template <class T> bool same(const T &a, const T &b)
{
    return a == b;
}
bool same(const DateValue &a, const DateValue &b)
{
    return a.sameDay(b) && a.Hour() == b.Hour() && a.Minute() == b.Minute() && a.Second() == b.Second();
}
// A text set anew shares no data with the one seen, whatever it holds.
bool same(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// Rows the look watches, by their value's type.
struct Rows {
    std::vector<Seen<qint64>> numbers;
    std::vector<Seen<qint8>> bytes;
    std::vector<Seen<bool>> flags;
    std::vector<Seen<QString>> texts;
    std::vector<Seen<QColor>> colours;
    std::vector<Seen<DateValue>> dates;

    void add(const KeyDef &k, int row)
    {
        std::visit(Overloaded{
                       [&](qint64 *p) {
                           numbers.push_back({p, *p, row});
                       },
                       [&](qint8 *p) {
                           bytes.push_back({p, *p, row});
                       },
                       [&](bool *p) {
                           flags.push_back({p, *p, row});
                       },
                       [&](QString *p) {
                           texts.push_back({p, *p, row});
                       },
                       [&](QColor *p) {
                           colours.push_back({p, *p, row});
                       },
                       [&](DateValue *p) {
                           dates.push_back({p, *p, row});
                       },
                       [](std::monostate) {},
                   },
                   k.target);
    }
    // The rows whose value in memory is not the one seen, taken as seen now.
    void changed(std::vector<int> &rows)
    {
        changedOf(numbers, rows);
        changedOf(bytes, rows);
        changedOf(flags, rows);
        changedOf(texts, rows);
        changedOf(colours, rows);
        changedOf(dates, rows);
    }
    template <class T> static void changedOf(std::vector<Seen<T>> &seen, std::vector<int> &rows)
    {
        for (Seen<T> &s : seen)
            if (!same(*s.at, s.value)) {
                rows.push_back(s.row);
                s.value = *s.at;
            }
    }
};

// Every row the look watches, and the rows whose loaded text changed since
// the last look (a key stored on its own). The rows that are members of App
// lie in one stretch of it, whose bytes as seen are kept: while they are
// the same, so is every value in it (a text seen is kept, so no other text
// takes its place in memory), and its rows need no look of their own.
struct Watch {
    Rows app;
    Rows others;
    const char *appBegin = nullptr;
    std::vector<char> appSeen;
    std::vector<bool> again;
    bool anyAgain = false;
};
Watch watch;

// Every row's value in memory taken as seen.
void seeAll()
{
    Watch w;
    const char *const app = reinterpret_cast<const char *>(&App);
    const char *end = nullptr;
    const std::span<const KeyDef> table = keyTable();
    for (int row = 0; row < int(table.size()); ++row) {
        const KeyDef &k = table[row];
        const auto [at, size] =
            std::visit(Overloaded{
                           [](std::monostate) { return std::pair<const char *, size_t>(); },
                           [](auto *p) { return std::pair(reinterpret_cast<const char *>(p), sizeof(*p)); },
                       },
                       k.target);
        if (at && at >= app && at < app + sizeof(App)) {
            w.app.add(k, row);
            w.appBegin = w.appBegin ? std::min(w.appBegin, at) : at;
            end = std::max(end, at + size);
        } else {
            w.others.add(k, row);
        }
    }
    if (w.appBegin)
        w.appSeen.assign(w.appBegin, end);
    w.again.assign(table.size(), false);
    watch = std::move(w);
}

// The row of the key table a key belongs to (a colour's three keys to its
// row); -1 for none.
int rowOf(const QString &key)
{
    static const QHash<QString, int> rows = [] {
        QHash<QString, int> r;
        const std::span<const KeyDef> table = keyTable();
        for (int row = 0; row < int(table.size()); ++row) {
            const QString stem = QLatin1String(table[row].key);
            r.insert(stem, row);
            if (std::holds_alternative<QColor *>(table[row].target))
                for (const QChar c : {u'H', u'S', u'V'})
                    r.insert(stem + c, row);
        }
        return r;
    }();
    return rows.value(key, -1);
}

} // namespace

void NoteSetInRun()
{
    if (!textsLoaded)
        return;
    // Only the rows whose value changed since the last look, or whose loaded
    // text did, are compared by their texts: a look that finds nothing
    // changed makes no text.
    static std::vector<int> rows;
    rows.clear();
    watch.others.changed(rows);
    if (!watch.appSeen.empty() && std::memcmp(watch.appBegin, watch.appSeen.data(), watch.appSeen.size()) != 0) {
        watch.app.changed(rows);
        std::memcpy(watch.appSeen.data(), watch.appBegin, watch.appSeen.size());
    }
    if (watch.anyAgain) {
        for (size_t row = 0; row < watch.again.size(); ++row)
            if (watch.again[row]) {
                rows.push_back(int(row));
                watch.again[row] = false;
            }
        watch.anyAgain = false;
    }
    if (rows.empty())
        return;
    // Settings of another book than the one loaded: looked at again once it
    // is the loaded one.
    if (!TextsLoaded()) {
        for (const int row : rows)
            watch.again[size_t(row)] = true;
        watch.anyAgain = true;
        return;
    }
    QHash<QString, QString> texts;
    const std::span<const KeyDef> table = keyTable();
    for (const int row : rows)
        RowTexts(table[row], texts);
    noteSetInRun(texts);
}

namespace {

// A look at the settings in memory each time the event loop waits for the
// user (after every command, dialog and click, whatever window set them):
// one comparison of each row's value with the one seen, without a text made
// or a read of the book.
void lookWhileRunning()
{
    static QPointer<QAbstractEventDispatcher> watched;
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    if (!d || d == watched)
        return;
    watched = d;
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] { NoteSetInRun(); });
}

} // namespace

void PlacedByTheProgram(const QStringList &keys, const std::function<void()> &note)
{
    // Only the keys placed are looked at: what the others hold is looked at
    // when the event loop next waits.
    const QHash<QString, QString> before = BookTexts(keys);
    if (TextsLoaded())
        noteSetInRun(before);
    note();
    if (!TextsLoaded())
        return;
    const QHash<QString, QString> after = BookTexts(keys);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const QString was = before.value(it.key());
        if (was == it.value() || setInRun.contains(it.key()))
            continue;
        if (const auto loaded = loadedTexts.find(it.key()); loaded != loadedTexts.end() && *loaded && **loaded == was)
            *loaded = it.value();
    }
}

bool SetInRun(const QString &key)
{
    return setInRun.contains(key);
}

const LoadedTexts *TextsLoaded()
{
    return textsLoaded && loadedBook == operationDB::VededDB.databaseName() ? &loadedTexts : nullptr;
}

void NoteTextsStored(const QHash<QString, QString> &texts, bool asInMemory)
{
    if (!TextsLoaded())
        return;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        loadedTexts.insert(it.key(), it.value());
    // Texts taken from memory just now are what every row holds: the rows
    // are as seen, and what was set in the run is stored, no longer set
    // since (a later store that cannot read the file has none of it to
    // say). Another text is compared with memory at the next look.
    if (asInMemory) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            setInRun.remove(it.key());
        seeAll();
        return;
    }
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (const int row = rowOf(it.key()); row >= 0) {
            watch.again[size_t(row)] = true;
            watch.anyAgain = true;
        }
}

bool NotedByTheProgram(const QString &key)
{
    for (const KeyDef &k : keyTable())
        if ((k.store == Store::VersionCode || k.store == Store::Constant) && key == QLatin1String(k.key))
            return true;
    // A book set to open on the page left reads it as the user's choice.
    return key == QLatin1String("KidoujiZenkaiSyuryoDate") && App.KidoujiOpenDate != 2;
}

TextsInstead::TextsInstead(const QHash<QString, QString> &texts, const LoadedTexts *bases)
    : before_(std::exchange(textsInstead, texts.isEmpty() ? nullptr : &texts)),
      beforeBases_(std::exchange(basesInstead, bases))
{
    notTakenInstead.clear();
}

TextsInstead::~TextsInstead()
{
    textsInstead = before_;
    basesInstead = beforeBases_;
}

QStringList TextsInstead::notTaken() const
{
    return notTakenInstead;
}

bool BookUnread()
{
    return bookUnread;
}

void SetBookUnread(bool unread)
{
    bookUnread = unread;
}

bool LoadBookSettings(const std::function<void()> &cleanup)
{
    MainModule::errpoint = 4831;
    textsLoaded = false;
    loadedTexts.clear();
    setInRun.clear();
    pendingUpgrades.clear();
    QSqlDatabase &db = operationDB::VededDB;
    if (!db.isValid())
        return false;
    const bool connected = operationDB::ConnectOpenBook(db);
    if (!connected && db.lastError().isValid()) {
        SetBookUnread(true);
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("家計簿の設定を読み込めませんでした。") +
                                            operationDB::ErrorText(db.lastError()),
                                        QString(), QString(), 440, 204);
        return false;
    }
    if (!connected) {
        GraphColorModule::LoadGraphColors();
        GraphColorModule::LoadTaisyakuDefaultColor(3);
        CorrectSettings();
        return true;
    }
    // The whole table at once: the settings are read in full or not at all.
    // A book read in part would run on factory values where its keys broke
    // off (a book in the sub-unit mode in whole units, its currency gone).
    MainModule::errpoint = 4832;
    const TomekariApp::PrefSnapshot rows;
    if (!rows.ok()) {
        SetBookUnread(true);
        TomekariApp::PrefSnapshot::SayFailed(rows.reason(), rows.error());
        return false;
    }
    unreadKey = TomekariApp::AppLookup();
    unreadKey.state = TomekariApp::AppLookup::State::Found;
    readKeys();
    // A key that had to be read again (written since the snapshot) and
    // failed: no setting is taken for unset, the book is not opened for use.
    const auto unread = [](const QString &reason, const QSqlError &error) {
        SetBookUnread(true);
        TomekariApp::PrefSnapshot::SayFailed(reason, error);
        return false;
    };
    if (unreadKey.failed())
        return unread(unreadKey.reason, unreadKey.error);
    if (cleanup)
        cleanup();
    UpgradeSave upgraded;
    // The day page's column widths stored by versions up to 300000008 do
    // not fit its list: it lays them out anew, as for a book holding none.
    if (App.lstver < 300000009) {
        MainModule::CLWMainBrauzLB.clear();
        StoreUpgrade([] { App.SavePrefKobetu(QStringLiteral("CLWMainBrauzLB"), MainModule::CLWMainBrauzLB); });
    }
    // The graph colours come from the same read.
    QString colourReason;
    if (!GraphColorModule::LoadGraphColors(&colourReason)) {
        upgraded.abandon();
        return unread(colourReason, QSqlError());
    }
    GraphColorModule::LoadTaisyakuDefaultColor(3);
    CorrectSettings();
    // The first look: a text that stood in for the file's is set in this
    // run; from here on a row is compared again once its value changes.
    noteSetInRun(noteLoadsOwn());
    seeAll();
    loadedBook = db.databaseName();
    textsLoaded = true;
    lookWhileRunning();
    BookAnew::BookRead();
    BookAnew::LookBeforeCommands();
    return true;
}

namespace {

// The keys the file holds a row of the key table under.
QStringList keysOf(const KeyDef &k)
{
    const QString key = QLatin1String(k.key);
    if (k.load == Load::Colour)
        return {key + u'H', key + u'S', key + u'V'};
    return {key};
}

// The mode of the stored amounts is the book's, whoever switched it: this
// copy's own switch stored it with the amounts.
bool amountsOwn(const QString &key)
{
    return key == QLatin1String("Gaika");
}

// The settings by which the book reads: the unit and mode of its amounts
// and its accounting month, year and week. Only these are read again while
// the book is open; the others are this copy's windows' own (a frame, a
// column width, a choice), which each window notes from itself at its
// close: taken from another copy meanwhile, they would read as a change of
// this user's and be written over that copy's.
bool readsTheBook(const KeyDef &k)
{
    static const QSet<QString> keys{QStringLiteral("Gaika"),      QStringLiteral("TukaTanni"),
                                    QStringLiteral("SimeBi"),     QStringLiteral("SimeTuki"),
                                    QStringLiteral("SimeDoniti"), QStringLiteral("KaisiYoubi")};
    return keys.contains(QLatin1String(k.key));
}

} // namespace

bool ReadAgain(bool say)
{
    if (!TextsLoaded() || unstored)
        return true;
    // What the user set since the last look is known as set before anything
    // is read over it.
    NoteSetInRun();
    const auto failed = [say](const QString &reason, const QSqlError &error) {
        if (say)
            TomekariApp::PrefSnapshot::SayFailed(reason, error);
        return false;
    };
    const TomekariApp::PrefSnapshot rows;
    if (!rows.ok())
        return failed(rows.reason(), rows.error());
    // The rows whose file text is another than loaded or stored, judged
    // whole before one is read: a key that cannot be read reads none.
    std::vector<const KeyDef *> again;
    QStringList keys;
    for (const KeyDef *k : loadOrder()) {
        if (k->load == Load::Fixed || !readsTheBook(*k))
            continue;
        const QStringList ks = keysOf(*k);
        bool differs = false, users = false;
        for (const QString &key : ks) {
            users = users || (SetInRun(key) && !amountsOwn(key));
            const TomekariApp::AppLookup l = App.LookupPrefKobetu(key);
            if (l.failed())
                return failed(l.reason, l.error);
            const std::optional<QString> now = l.found() ? std::optional<QString>(l.value) : std::nullopt;
            const auto loaded = loadedTexts.constFind(key);
            differs = differs || loaded == loadedTexts.cend() || *loaded != now;
        }
        if (differs && !users) {
            again.push_back(k);
            keys << ks;
        }
    }
    if (again.empty())
        return true;
    for (const KeyDef *k : again) {
        readRow(*k);
        if (qint64 *const *p = std::get_if<qint64 *>(&k->target))
            **p = Corrected(*k, **p);
    }
    // As loaded, in the form the load makes of them: no change of the
    // user's to store.
    const QHash<QString, QString> texts = BookTexts(keys);
    for (const QString &key : std::as_const(keys)) {
        if (const auto t = texts.constFind(key); t != texts.cend())
            loadedTexts.insert(key, *t);
        if (amountsOwn(key))
            setInRun.remove(key);
    }
    NoteSetInRun();
    return true;
}

} // namespace Settings
