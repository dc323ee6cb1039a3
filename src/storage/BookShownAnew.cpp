// The one notice of a book changed under the windows, and the look before a
// command at whether another connection committed to the book since.
#include "storage/BookShownAnew.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QThread>
#include <sqlite3.h>

#include "storage/App.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"

namespace BookAnew {

namespace {

struct Listener {
    QPointer<QObject> context;
    bool forTheRun;
    std::function<void(const Change &)> f;
};

QList<Listener> &listeners()
{
    static QList<Listener> l;
    return l;
}

// The connection last looked at and the data version it gave: another
// connection's commit changes the version, this connection's own never does.
sqlite3 *lookedAt = nullptr;
qint64 versionSeen = -1;
// A re-read that failed is said once, not at every press after it.
bool failureSaid = false;

// The book's data version on its connection; -1 where it cannot be read.
qint64 dataVersion(sqlite3 *h)
{
    sqlite3_stmt *st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(h, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// The events a command starts from: a press, a key, a window brought to the
// front. Each is looked at once, however far it travels up the widgets.
class Looker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::WindowActivate:
            if (e != last_ || e->type() != lastType_) {
                last_ = e;
                lastType_ = e->type();
                // A click aimed at what the windows showed before they were
                // shown anew acts on nothing: the next one acts on what
                // they show. A key goes on (what is typed is never lost).
                const bool told = LookAtBook();
                return told && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    const QEvent *last_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
};

} // namespace

void OnChange(QObject *context, std::function<void(const Change &)> f)
{
    listeners().append({QPointer<QObject>(context), context == nullptr, std::move(f)});
}

void Tell(const Change &change)
{
    QList<Listener> &l = listeners();
    l.removeIf([](const Listener &x) { return !x.forTheRun && x.context.isNull(); });
    const QList<Listener> now = l; // a listener may add another
    for (const Listener &x : now)
        if (x.forTheRun || !x.context.isNull())
            x.f(change);
}

void BookRead()
{
    lookedAt = operationDB::Handle(operationDB::VededDB);
    versionSeen = lookedAt ? dataVersion(lookedAt) : -1;
    failureSaid = false;
}

bool LookAtBook()
{
    // Only a book whose settings this run read, as a login reads them.
    sqlite3 *h = operationDB::Handle(operationDB::VededDB);
    if (!h || !Settings::TextsLoaded())
        return false;
    // Inside a command: a modal question's loop, or the command's own
    // transaction. The settings it runs on stay as they are until it ends.
    if (QThread::currentThread()->loopLevel() > 1 || !sqlite3_get_autocommit(h))
        return false;
    const qint64 v = dataVersion(h);
    if (h != lookedAt) {
        // Another connection than the one read: its settings are read with it.
        lookedAt = h;
        versionSeen = v;
        return false;
    }
    if (v < 0 || v == versionSeen)
        return false;
    const bool gaika = App.Gaika;
    const qint64 periods[] = {App.SimeBi, App.SimeTuki, App.SimeDoniti, App.KaisiYoubi};
    if (!Settings::ReadAgain(!failureSaid)) {
        // Looked at again at the next command; said only once meanwhile.
        failureSaid = true;
        return false;
    }
    versionSeen = v;
    failureSaid = false;
    const qint64 now[] = {App.SimeBi, App.SimeTuki, App.SimeDoniti, App.KaisiYoubi};
    Change c;
    c.amounts = gaika != App.Gaika;
    c.periods = !std::equal(std::begin(periods), std::end(periods), std::begin(now));
    c.elsewhere = true;
    Tell(c);
    return true;
}

void LookBeforeCommands()
{
    static QPointer<QCoreApplication> watched;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app == watched)
        return;
    watched = app;
    app->installEventFilter(new Looker(app));
}

} // namespace BookAnew
