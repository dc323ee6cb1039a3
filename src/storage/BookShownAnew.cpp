// The one notice of a book changed under the windows, and the look before a
// command at whether another connection committed to the book since.
#include "storage/BookShownAnew.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>
#include <optional>
#include <QEvent>
#include <QFile>
#include <QInputEvent>
#include <QList>
#include <QPointer>
#include <QThread>
#include <sqlite3.h>

#include "storage/App.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"
#include "storage/operationDBInternal.h"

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

// The book's file as the system describes it, read from no page of it
// (the storage layer's one stamp): while it is the same, nobody wrote the
// file (every commit, this copy's or another's, rewrites its pages), and
// the look reads nothing. None where the system cannot describe it.
using FileStamp = std::optional<operationDB::detail::FileStamp>;

FileStamp stampOf(const char *path)
{
    return path ? operationDB::detail::stampOf(QFile::decodeName(path)) : std::nullopt;
}

// The connection looked at, and what the look last took as the book read:
// the file's stamp, the pager's count of the changes it saw (this
// connection's commits and another's that its reads met, read from memory)
// and this connection's commits then.
sqlite3 *lookedAt = nullptr;
FileStamp stampSeen;
unsigned changesSeen = 0;
quint64 commits = 0;
quint64 commitsSeen = 0;
// The file as this connection's last commit left it, and the commits then.
FileStamp stampOwn;
quint64 commitsOwn = 0;
// A re-read that failed is said once, not at every press after it.
bool failureSaid = false;

// The changes the pager of h has seen; read from memory, no page of the file.
unsigned changesOf(sqlite3 *h)
{
    unsigned v = 0;
    sqlite3_file_control(h, "main", SQLITE_FCNTL_DATA_VERSION, &v);
    return v;
}

int noteCommit(void *)
{
    ++commits;
    return 0; // the commit goes on
}

// After a statement of the connection that committed: the file as this
// copy's own commit left it.
int noteStatementEnd(unsigned type, void *, void *statement, void *)
{
    if (type == SQLITE_TRACE_PROFILE && commits != commitsOwn) {
        sqlite3 *h = sqlite3_db_handle(static_cast<sqlite3_stmt *>(statement));
        stampOwn = stampOf(sqlite3_db_filename(h, "main"));
        commitsOwn = commits;
    }
    return 0;
}

// The mark the hooks are set with: a connection without it is another one,
// even at the address of the one looked at before.
int hookMark = 0;

// The book as read now on h, its commits noted from here on.
void takeAsRead(sqlite3 *h)
{
    if (h != lookedAt || sqlite3_commit_hook(h, noteCommit, &hookMark) != &hookMark) {
        lookedAt = h;
        sqlite3_commit_hook(h, noteCommit, &hookMark);
        sqlite3_trace_v2(h, SQLITE_TRACE_PROFILE, noteStatementEnd, &hookMark);
    }
    stampSeen = stampOf(sqlite3_db_filename(h, "main"));
    changesSeen = changesOf(h);
    commitsSeen = commitsOwn = commits;
    stampOwn = stampSeen;
}

// The events a command starts from: a press or a key, each looked at once,
// however far it travels up the widgets (the same event, at the same
// moment). A window brought to the front is not looked at for itself: a
// command there begins with a press or a key, which the look precedes.
class Looker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress: {
            const quint64 at = static_cast<const QInputEvent *>(e)->timestamp();
            if (e == last_ && e->type() == lastType_ && at == lastAt_)
                return false;
            last_ = e;
            lastType_ = e->type();
            lastAt_ = at;
            // The command the press or key begins then acts on the book as
            // the windows now show it.
            LookAtBook();
            return false;
        }
        default:
            break;
        }
        return false;
    }

private:
    const QEvent *last_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastAt_ = 0;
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
    sqlite3 *h = operationDB::Handle(operationDB::VededDB);
    lookedAt = nullptr;
    if (h)
        takeAsRead(h);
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
    // A connection opened again on the same book (a reconnect) is read as
    // the one before it was.
    if (h != lookedAt || sqlite3_commit_hook(h, noteCommit, &hookMark) != &hookMark) {
        takeAsRead(h);
        return false;
    }
    // A file the system cannot describe (moved, taken away) is looked at
    // by the command itself.
    const FileStamp now = stampOf(sqlite3_db_filename(h, "main"));
    if (!now || now == stampSeen)
        return false;
    // The file changed. By this copy's commits alone where it is as the last
    // of them left it and the pager met no change but theirs.
    const unsigned changes = changesOf(h);
    if (now == stampOwn && changes - changesSeen == commits - commitsSeen) {
        stampSeen = now;
        changesSeen = changes;
        commitsSeen = commits;
        return false;
    }
    const bool gaika = App.Gaika;
    const qint64 periods[] = {App.SimeBi, App.SimeTuki, App.SimeDoniti, App.KaisiYoubi};
    const QString unit = App.TukaTanni;
    if (!Settings::ReadAgain(!failureSaid)) {
        // Looked at again at the next command; said only once meanwhile.
        failureSaid = true;
        return false;
    }
    failureSaid = false;
    takeAsRead(h);
    const qint64 after[] = {App.SimeBi, App.SimeTuki, App.SimeDoniti, App.KaisiYoubi};
    Change c;
    c.amounts = gaika != App.Gaika;
    c.periods = !std::equal(std::begin(periods), std::end(periods), std::begin(after));
    c.unit = unit != App.TukaTanni;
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
