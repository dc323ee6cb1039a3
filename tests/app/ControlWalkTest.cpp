// Every control a user can act on, in every window the program opens on a
// book, shown now or in another state of its window, has its line in the list of the user's commands
// (tests/commands.txt): the windows are opened as the user opens them (the menu commands, and the buttons that open the
// windows and dialogs below them), their controls are walked and named Window.control after the window's class and the
// control's object name. What a line claims of a command that it reads or writes nothing is tried on the command, given
// where the user gives it.
#include "InstalledAppFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QSqlError>
#include <QSqlQuery>
#include <map>
#include <optional>

#include "app/Startup.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "support/FailingReads.h"
#include "support/FailingWrites.h"
#include "support/KillSweepCalls.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"

namespace {

// QObject's own test of a connected signal, reached from outside: the
// member named through a class that makes it public, called on the object
// itself (no cast of the object to a class it is not).
struct SignalPeek : QObject {
    using QObject::isSignalConnected;
};

bool connected(const QObject *o, const char *signature)
{
    const QMetaObject *mo = o->metaObject();
    const int index = mo->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
    bool (QObject::*peek)(const QMetaMethod &) const = &SignalPeek::isSignalConnected;
    return index >= 0 && (o->*peek)(mo->method(index));
}

// Widgets that are parts of another control (a list's scroll bars and
// header, a popup's own list, a spin box's field) are that control's.
bool partOfAControl(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QCalendarWidget *>(p) ||
            qobject_cast<const QTabBar *>(p) || qobject_cast<const QScrollBar *>(p) || qobject_cast<const QMenu *>(p) ||
            qobject_cast<const QMenuBar *>(p) || qobject_cast<const QToolBar *>(p))
            return true;
    return false;
}

// Whether the user can act on w, and so needs a line of the list.
bool actsOn(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        // A tool bar's buttons are its actions'.
        if (auto *t = qobject_cast<QToolButton *>(b); t && t->defaultAction())
            return false;
        return true;
    }
    // A hidden twin (named Kakusi…) keeps the IDs of the popup shown beside
    // it; the user never reaches it.
    if (auto *p = qobject_cast<Kit::PopupMenu *>(w))
        return !p->objectName().contains(QLatin1String("Kakusi")) &&
               (bool(p->onChange) || connected(p, "activated(int)") || connected(p, "currentIndexChanged(int)"));
    if (auto *c = qobject_cast<QComboBox *>(w))
        return connected(c, "activated(int)") || connected(c, "currentIndexChanged(int)") ||
               connected(c, "currentTextChanged(QString)");
    if (auto *l = qobject_cast<Kit::ListBox *>(w))
        return l->onMouseDown || l->onCellClick || l->onCellAction || l->onDoubleClick || l->onKeyDown ||
               l->onHeaderPressed || l->onSortColumn || l->contextMenuPolicy() == Qt::CustomContextMenu ||
               connected(l, "customContextMenuRequested(QPoint)");
    if (auto *l = qobject_cast<Kit::LabelButton *>(w))
        return l->onMouseDown || l->onMouseUp || l->onConstructContextualMenu;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return !e->isReadOnly() && (connected(e, "returnPressed()") || connected(e, "editingFinished()") ||
                                    connected(e, "textChanged(QString)") || connected(e, "textEdited(QString)"));
    if (auto *e = qobject_cast<QAbstractSpinBox *>(w))
        return !e->isReadOnly();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return !e->isReadOnly();
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return !e->isReadOnly();
    return false;
}

QString describe(const QObject *o)
{
    QString text;
    if (auto *b = qobject_cast<const QAbstractButton *>(o))
        text = b->text();
    else if (auto *a = qobject_cast<const QAction *>(o))
        text = a->text().isEmpty() ? a->shortcut().toString() : a->text();
    else if (auto *l = qobject_cast<const QLabel *>(o))
        text = l->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(o->metaObject()->className()), text);
}

// Every file and folder under the test's root (the data folder, the folders
// a command may choose), byte for byte.
QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) {
            files.insert(name, QByteArrayLiteral("(folder)"));
            continue;
        }
        QFile f(path);
        files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("(unreadable)"));
    }
    return files;
}

// What changed between two looks at the root.
QStringList changed(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList names;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            names << it.key() + QStringLiteral(" (gone)");
        else if (after.value(it.key()) != it.value())
            names << it.key() + QStringLiteral(" (changed)");
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            names << it.key() + QStringLiteral(" (made)");
    return names;
}

// The file dialogs of a command said to write nothing: a save is answered
// with a file of the suggested name in the chosen folder, a folder with the
// chosen folder, so that a command that writes what the user chooses writes
// it there, where it is watched; an open with a card statement there.
class ChosenPlaces : public Platform::FileDialogService {
public:
    explicit ChosenPlaces(QString folder) : folder_(std::move(folder)) {}
    QString choose(QWidget *, const Platform::FileRequest &r) override
    {
        ++asked;
        if (r.kind == Platform::FileRequest::Open)
            return QDir(folder_).filePath(QStringLiteral("card.csv"));
        if (r.kind == Platform::FileRequest::Folder)
            return folder_;
        return QDir(folder_).filePath(r.fileName.isEmpty() ? QStringLiteral("chosen") : r.fileName);
    }
    int asked = 0;

private:
    QString folder_;
};

// Every write watched while it lives: each database file of the data folder
// armed to fail its first write, and every writing call of the C library on
// any file under the root (the data folder and the chosen folder alike)
// counted; the root's files looked at before and after.
class WritesWatched {
public:
    explicit WritesWatched(const QString &root) : root_(QFileInfo(root).canonicalFilePath()), before_(filesUnder(root_))
    {
        armed_ = FailingWrites::ArmFolder(Platform::applicationDataFolder(), 1);
        KillSweep::Calls::start(0, {root_.toStdString()}, true);
    }
    ~WritesWatched() { end(); }
    bool armed() const { return bool(armed_); }
    // What was written: empty when nothing was.
    QString end()
    {
        if (ended_)
            return result_;
        ended_ = true;
        const long long calls = KillSweep::Calls::counted();
        KillSweep::Calls::stop();
        const long long writes = FailingWrites::Writes();
        FailingWrites::Disarm();
        const QStringList files = changed(before_, filesUnder(root_));
        if (calls != 0 || writes != 0 || !files.isEmpty())
            result_ = QStringLiteral("%1 writes of a file, %2 of a database; %3")
                          .arg(calls)
                          .arg(writes)
                          .arg(files.isEmpty() ? QStringLiteral("no file changed") : files.join(QStringLiteral(", ")));
        return result_;
    }

private:
    QString root_;
    QMap<QString, QByteArray> before_;
    ::testing::AssertionResult armed_ = ::testing::AssertionFailure();
    bool ended_ = false;
    QString result_;
};

// A row of a list clicked and double-clicked as the mouse does, on the
// first column it shows.
bool clickRow(Kit::ListBox *l, int row)
{
    if (!l->model() || row >= l->model()->rowCount())
        return false;
    int column = 0;
    const int columns = l->model()->columnCount();
    while (column < columns && (l->isColumnHidden(column) || l->columnWidth(column) <= 0))
        ++column;
    if (column >= columns)
        return false;
    const QModelIndex index = l->model()->index(row, column);
    l->scrollTo(index);
    const QRect cell = l->visualRect(index);
    const QPointF at = cell.center();
    QWidget *port = l->viewport();
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    return true;
}

class ControlWalkTest : public InstalledAppTest {
protected:
    // What the action wrote with every write watched (empty when nothing
    // was); nothing where the writes could not be armed, a failure of the
    // test.
    template <class Act> std::optional<QString> writtenBy(Act act) const
    {
        WritesWatched watch(root());
        if (!watch.armed()) {
            ADD_FAILURE() << "the writes could not be armed";
            return std::nullopt;
        }
        act();
        QCoreApplication::processEvents();
        return watch.end();
    }
    // The action run as above; where it wrote, its name and what it wrote
    // noted in writers. The answers scripted for it are taken back for the
    // next. False where the writes could not be armed.
    template <class Act> bool noteWrites(const QString &name, QStringList &writers, Act act) const
    {
        const std::optional<QString> wrote = writtenBy(act);
        if (!wrote)
            return false;
        if (!wrote->isEmpty())
            writers << QStringLiteral("%1 (%2)").arg(name, *wrote);
        Kit::Script::end();
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
        return true;
    }

    // The window's controls under their names; a control without a name
    // goes to unnamed.
    void walk(QWidget *window)
    {
        const QString cls = QString::fromLatin1(window->metaObject()->className());
        if (walked_.contains(cls) || cls == QLatin1String("QWidget") || cls == QLatin1String("QMenu"))
            return;
        walked_.insert(cls);
        QList<std::pair<QString, QPointer<QObject>>> toTry;
        auto add = [&](QObject *o, const QString &name) {
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
                unnamed_ << cls + QStringLiteral(": ") + describe(o);
                return;
            }
            const QString full = cls + u'.' + name;
            controls_.emplace(full, describe(o));
            // A control array's member is tried under the array's line.
            static const QRegularExpression index(QStringLiteral("[0-9]+$"));
            const QString array = QString(full).remove(index);
            if (sayReadNothing_.contains(full))
                toTry << std::pair{full, QPointer<QObject>(o)};
            else if (sayReadNothing_.contains(array))
                toTry << std::pair{array, QPointer<QObject>(o)};
        };
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // A list that answers only a change of its selection is acted
            // on where its line claims it writes nothing.
            const bool claimed = watchWrites_ && qobject_cast<Kit::ListBox *>(w) &&
                                 sayReadNothing_.contains(cls + u'.' + w->objectName());
            if (w->window() != window || partOfAControl(w, window) || (!actsOn(w) && !claimed))
                continue;
            add(w, w->objectName());
        }
        // The window's own actions (keys, a tool bar's items), not the menu
        // bar's, which the menu table lists.
        for (QAction *a : window->findChildren<QAction *>()) {
            if (a->isSeparator() || qobject_cast<QMenu *>(a->parent()))
                continue;
            if (!connected(a, "triggered(bool)") && !connected(a, "toggled(bool)"))
                continue;
            // A tool bar's items are one control, the bar, in the list.
            const QToolBar *bar = nullptr;
            for (QObject *p = a->parent(); p && !bar; p = p->parent())
                bar = qobject_cast<QToolBar *>(p);
            add(a, bar ? bar->objectName() : a->objectName());
        }
        for (QShortcut *s : window->findChildren<QShortcut *>())
            add(s, s->objectName());
        // A control that closes its window is tried once the rest of the
        // window and what lies below it have been.
        for (const auto &[name, o] : toTry)
            if (o && !closers_.contains(name))
                tryReadingNothing(name, o);
            else if (o)
                closing_ << std::pair{name, o};
    }

    // The control acted on as the user does, with every read of the book
    // failing: a control said to read nothing reads no page of it.
    void tryReadingNothing(const QString &name, QObject *o)
    {
        if (watchWrites_) {
            tryWritingNothing(name, o);
            return;
        }
        // A control the window has not enabled yet is tried as it will be.
        QWidget *w = qobject_cast<QWidget *>(o);
        QAction *action = qobject_cast<QAction *>(o);
        const bool wasEnabled = w ? w->isEnabled() : !action || action->isEnabled();
        if (w)
            w->setEnabled(true);
        if (action)
            action->setEnabled(true);
        const QPointer<QObject> guard(o);
        ASSERT_TRUE(FailingReads::Arm(1, true));
        act(o);
        QCoreApplication::processEvents();
        const long long reads = FailingReads::Reads();
        FailingReads::Disarm();
        if (guard && !wasEnabled) {
            if (w)
                w->setEnabled(false);
            if (action)
                action->setEnabled(false);
        }
        tried_ << name;
        if (reads != 0)
            readers_ << QStringLiteral("%1 (%2 reads)").arg(name).arg(reads);
    }

    // The control acted on as the user does, with every write watched: a
    // control said to write nothing (or to keep what it changes until the
    // logout) changes no file under the root, the files a save or a folder
    // dialog offers included. A list is clicked and double-clicked on its
    // first row; one without rows cannot be tried where it stands.
    void tryWritingNothing(const QString &name, QObject *o)
    {
        QWidget *w = qobject_cast<QWidget *>(o);
        QAction *action = qobject_cast<QAction *>(o);
        const bool wasEnabled = w ? w->isEnabled() : !action || action->isEnabled();
        if (w)
            w->setEnabled(true);
        if (action)
            action->setEnabled(true);
        auto *list = qobject_cast<Kit::ListBox *>(o);
        if (list && (!list->model() || list->model()->rowCount() == 0)) {
            untriable_ << name + QStringLiteral(" (a list without rows)");
            return;
        }
        const QPointer<QObject> guard(o);
        const std::optional<QString> wrote = writtenBy([&] {
            if (list)
                clickRow(list, 0);
            else
                act(o);
        });
        if (!wrote)
            return;
        if (guard && !wasEnabled) {
            if (w)
                w->setEnabled(false);
            if (action)
                action->setEnabled(false);
        }
        tried_ << name;
        if (!wrote->isEmpty())
            readers_ << QStringLiteral("%1 (%2)").arg(name, *wrote);
    }

    // Acts on a control as the user does.
    static void act(QObject *o)
    {
        if (auto *b = qobject_cast<QAbstractButton *>(o))
            b->click();
        else if (auto *p = qobject_cast<Kit::PopupMenu *>(o))
            p->setListIndex(p->count() > 1 ? (p->ListIndex() + 1) % int(p->count()) : 0);
        else if (auto *c = qobject_cast<QComboBox *>(o))
            c->setCurrentIndex(c->count() > 1 ? (c->currentIndex() + 1) % c->count() : 0);
        else if (auto *e = qobject_cast<QLineEdit *>(o)) {
            e->setText(QStringLiteral("1"));
            emit e->textEdited(e->text());
            emit e->editingFinished();
        } else if (auto *e = qobject_cast<QPlainTextEdit *>(o))
            e->insertPlainText(QStringLiteral("1"));
        else if (auto *e = qobject_cast<QAbstractSpinBox *>(o))
            e->stepUp();
        else if (auto *a = qobject_cast<QAction *>(o))
            a->trigger();
        else if (auto *l = qobject_cast<Kit::LabelButton *>(o))
            pressLabel(l);
    }

    // The windows and dialogs below a window, opened by its controls once
    // it has been walked.
    static const std::map<QString, QStringList> &below()
    {
        static const std::map<QString, QStringList> m{
            {QStringLiteral("TeikiWindow"), {QStringLiteral("OpenInputButton"), QStringLiteral("OpenInputIdouButton")}},
            {QStringLiteral("SettingKanjoKamokuWindow"),
             {QStringLiteral("BtnSisanTuika"), QStringLiteral("BtnHiyoTuika")}},
            {QStringLiteral("KakeiboKanriWindow"), {QStringLiteral("BtnSyukujitu")}},
            {QStringLiteral("SyukujituWindow"), {QStringLiteral("BtnSyukuTuikaHi")}},
            {QStringLiteral("FindResultWindow"), {QStringLiteral("PBTikanSyusi"), QStringLiteral("PBTikanIdou")}},
        };
        return m;
    }

    // Walks the window once and opens what lies below it.
    void walkAndOpen(QWidget *window)
    {
        const QString cls = QString::fromLatin1(window->metaObject()->className());
        if (walked_.contains(cls))
            return;
        const QPointer<QWidget> alive(window);
        const qsizetype closingBefore = closing_.size();
        walk(window);
        if (const auto it = below().find(cls); it != below().end())
            for (const QString &name : it->second) {
                if (!alive)
                    break;
                walkDialogs(3);
                if (!press(window, name))
                    notPressed_ << cls + u'.' + name;
                // A sheet stays open beside its window.
                walkOpenWindows();
            }
        const auto closing = closing_.mid(closingBefore);
        closing_.resize(closingBefore);
        for (const auto &[name, o] : closing)
            if (o)
                tryReadingNothing(name, o);
    }

    void walkOpenWindows()
    {
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::processEvents();
            const qsizetype before = walked_.size();
            // A walk of one window may close another (deleted once events
            // are processed): each is looked at only while it still lives.
            QList<QPointer<QWidget>> open;
            for (QWidget *w : QApplication::topLevelWidgets())
                open << w;
            for (const QPointer<QWidget> &w : open)
                if (w && w->isVisible())
                    walkAndOpen(w);
            if (walked_.size() == before)
                break;
        }
    }

    // Every dialog the next steps open is walked and closed unanswered.
    void walkDialogs(int count)
    {
        for (int i = 0; i < count; ++i)
            Kit::Script::push([this](QDialog &d) {
                // A control that closes the dialog (its 閉じる) lets it be
                // deleted, as its exec would, before the walk is over.
                const QPointer<QDialog> alive(&d);
                walkAndOpen(&d);
                if (alive)
                    d.reject();
                return int(QDialog::Rejected);
            });
    }

    // The control of the window named name, pressed as the mouse does.
    static bool press(QWidget *window, const QString &name)
    {
        if (auto *b = window->findChild<QAbstractButton *>(name)) {
            // A button enabled only once the window has rows opens the same
            // window on none.
            b->setEnabled(true);
            b->click();
        } else if (auto *l = window->findChild<Kit::LabelButton *>(name); l && l->isEnabled()) {
            pressLabel(l);
        } else {
            return false;
        }
        QCoreApplication::processEvents();
        return true;
    }

    static void pressLabel(Kit::LabelButton *l)
    {
        const QPointF at(l->width() / 2.0, l->height() / 2.0);
        QMouseEvent down(QEvent::MouseButtonPress, at, l->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(l, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, l->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(l, &up);
    }

    // Opens every window the program opens on a book, as the user opens
    // them, walking each.
    void openEveryWindow()
    {
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        walkOpenWindows();
        ASSERT_TRUE(walked_.contains(QStringLiteral("MainWindow")));
        // The windows the menu bar opens.
        const std::pair<const char *, int> openers[] = {
            {"MInput", -1},           {"MKouzaIdou", -1},    {"MOpenYokuaru", -1},
            {"mInCredit", -1},        {"MSiharaiMisai", -1}, {"MMemo", -1},
            {"MSyukei", -1},          {"MTuki", -1},         {"MTukiHikaku", -1},
            {"MTukiYosan", -1},       {"MNen", -1},          {"MZandakaEnUtiwake", -1},
            {"MZandakaSuiiGraph", 1}, {"MKamoNenTuki", 0},   {"MGekkan", -1},
            {"MMokujiNikki", -1},     {"MFind", -1},         {"MCalendar", -1},
            {"MSyosettei", -1},       {"MsetItem", -1},      {"MKakeiboKanri", -1},
            {"MFCardYomikomi", -1},   {"MFSaveVededT", -1},  {"MUserC", -1},
        };
        for (const auto &[command, index] : openers) {
            SCOPED_TRACE(command);
            walkDialogs(3);
            // Each command is given from the day page, where the menu offers it.
            Kit::windows().bringToFront(MainWindow::current());
            Kit::menus().choose(QString::fromLatin1(command), index);
            walkOpenWindows();
            Kit::Script::end();
            Kit::Script::begin();
            Platform::scriptedQuestionAnswers().clear();
        }
        EXPECT_TRUE(notPressed_.isEmpty()) << "could not press: " << notPressed_.join(u' ').toStdString();
    }

    static QSet<QString> listed()
    {
        QSet<QString> names;
        QFile f(QStringLiteral(TOMEKARI_COMMANDS_FILE));
        if (!f.open(QIODevice::ReadOnly))
            return names;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            QString text = QString::fromUtf8(raw);
            if (const qsizetype hash = text.indexOf(u'#'); hash >= 0)
                text.truncate(hash);
            if (text.contains(u'|'))
                names.insert(text.section(u'|', 0, 0).trimmed());
        }
        return names;
    }

    QSet<QString> walked_;
    std::map<QString, QString> controls_;
    QStringList unnamed_;
    QStringList notPressed_;
    // The controls whose line says they read nothing (in the walk of the
    // writes: that they write nothing), the ones tried and the ones that
    // read the book (wrote a file) all the same.
    QSet<QString> sayReadNothing_;
    QStringList tried_;
    QStringList readers_;
    // In the walk of the writes: the controls tried with their writes
    // watched, and the ones that could not be tried where they stand.
    bool watchWrites_ = false;
    QStringList untriable_;
    // The controls whose line says they close their window, and the ones of
    // the windows being walked still to be tried.
    QSet<QString> closers_;
    QList<std::pair<QString, QPointer<QObject>>> closing_;
};

TEST_F(ControlWalkTest, EveryControlOfEveryWindowIsNamedAndListed)
{
    openEveryWindow();
    if (HasFatalFailure())
        return;

    const QStringList expected = {
        QStringLiteral("InputWindow"),
        QStringLiteral("InPutYobaraiWindow"),
        QStringLiteral("YokuaruWindow"),
        QStringLiteral("TeikiWindow"),
        QStringLiteral("SiharaiMisaiWindow"),
        QStringLiteral("MemoWindow"),
        QStringLiteral("SyuKeiWindow"),
        QStringLiteral("GekkeiWindow"),
        QStringLiteral("NenkeiWindow"),
        QStringLiteral("GraphWindow"),
        QStringLiteral("KamokuTukiWindow"),
        QStringLiteral("FindResultWindow"),
        QStringLiteral("FindInputWindow"),
        QStringLiteral("CalendarWindow"),
        QStringLiteral("SettingWindow"),
        QStringLiteral("SettingKanjoKamokuWindow"),
        QStringLiteral("KakeiboKanriWindow"),
        QStringLiteral("SyukujituWindow"),
        QStringLiteral("CSVYomiWindow"),
        QStringLiteral("CSVKakidasiWindow"),
        QStringLiteral("SelectKakeiboWindow"),
        QStringLiteral("InputTeikiSyusiWindow"),
        QStringLiteral("InPutTeikiYobaraiWindow"),
        QStringLiteral("EditKouzaWindow"),
        QStringLiteral("EditKamokuWindow"),
        QStringLiteral("AddShukuJitu"),
    };
    QStringList notOpened;
    for (const QString &w : expected)
        if (!walked_.contains(w))
            notOpened << w;
    EXPECT_TRUE(notOpened.isEmpty()) << "not opened: " << notOpened.join(u' ').toStdString();

    EXPECT_TRUE(unnamed_.isEmpty()) << "controls without an object name:\n" << unnamed_.join(u'\n').toStdString();
    const QSet<QString> names = listed();
    ASSERT_FALSE(names.isEmpty());
    QStringList missing;
    // The members of a control array (DayText0 …) are listed one by one or
    // as the array.
    static const QRegularExpression index(QStringLiteral("[0-9]+$"));
    for (const auto &[name, what] : controls_)
        if (!names.contains(name) && !names.contains(QString(name).remove(index)))
            missing << name + QStringLiteral("  (") + what + u')';
    EXPECT_TRUE(missing.isEmpty()) << "not in tests/commands.txt:\n" << missing.join(u'\n').toStdString();
}

// Every control whose line says it only changes the view, or reads nothing
// and keeps its setting in memory, is acted on with every read of the book
// failing, and reads no page of it; so is every menu command said to read
// nothing, given where the menu offers it (a command offered neither with a
// report in front nor on the day page fails).
TEST_F(ControlWalkTest, EveryControlSaidToReadNothingReadsNothingOfTheBook)
{
    QFile f(QStringLiteral(TOMEKARI_COMMANDS_FILE));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString self = QStringLiteral("test_app:ControlWalkTest.EveryControlSaidToReadNothingReadsNothingOfTheBook");
    QStringList menuCommands;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        QString text = QString::fromUtf8(raw);
        if (const qsizetype hash = text.indexOf(u'#'); hash >= 0)
            text.truncate(hash);
        const QStringList parts = text.split(u'|');
        if (parts.size() < 3)
            continue;
        const QString read = parts[1].trimmed();
        if (!read.startsWith(QLatin1String("view only:")) && !read.contains(self))
            continue;
        const QString command = parts[0].trimmed();
        if (command.contains(u'.'))
            sayReadNothing_.insert(command);
        else
            menuCommands << command;
    }
    ASSERT_FALSE(sayReadNothing_.isEmpty());
    openEveryWindow();
    if (HasFatalFailure())
        return;
    QStringList untried;
    for (const QString &c : sayReadNothing_)
        if (!tried_.contains(c))
            untried << c;
    EXPECT_TRUE(untried.isEmpty()) << "not tried: " << untried.join(u' ').toStdString();

    // The menu commands, given with a report and the search window open.
    QStringList notOffered;
    for (const QString &command : menuCommands) {
        SCOPED_TRACE(command.toStdString());
        Kit::windows().bringToFront(MainWindow::current());
        Kit::menus().choose(QStringLiteral("MTuki"));
        QCoreApplication::processEvents();
        const qsizetype index = command.indexOf(u'(');
        const QString name = index < 0 ? command : command.left(index);
        const int member = index < 0 ? -1 : command.mid(index + 1).chopped(1).toInt();
        // A command the report does not offer is given on the day page, its
        // list in focus; one offered there neither is not tried.
        Kit::menus().refresh();
        Kit::MenuItem *item = member < 0 ? Kit::menus().item(name) : Kit::menus().item(name, member);
        if (item && !item->available()) {
            Kit::windows().bringToFront(MainWindow::current());
            if (auto *list = MainWindow::current()->findChild<Kit::ListBox *>(QStringLiteral("BrauzHyojiListBox")))
                list->setFocus();
            QCoreApplication::processEvents();
            Kit::menus().refresh();
        }
        if (!item || !item->available()) {
            notOffered << command;
            continue;
        }
        walkDialogs(2);
        ASSERT_TRUE(FailingReads::Arm(1, true));
        Kit::menus().choose(item);
        QCoreApplication::processEvents();
        const long long reads = FailingReads::Reads();
        FailingReads::Disarm();
        tried_ << command;
        if (reads != 0)
            readers_ << QStringLiteral("%1 (%2 reads)").arg(command).arg(reads);
        Kit::Script::end();
        Kit::Script::begin();
    }
    EXPECT_TRUE(notOffered.isEmpty()) << "not offered: " << notOffered.join(u' ').toStdString();
    EXPECT_TRUE(readers_.isEmpty()) << "said to read nothing, but read the book: " << readers_.join(u' ').toStdString();
}

// The commands a line says write nothing, or keep what they change until the
// logout: the menu commands and the controls (Window.control) whose line
// names the test (and, with viewOnly, the ones it says only change the
// view); closers gets the ones it says close their window.
QStringList claimedBy(const QString &test, bool viewOnly = false, QSet<QString> *closers = nullptr)
{
    QFile f(QStringLiteral(TOMEKARI_COMMANDS_FILE));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList commands;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        QString text = QString::fromUtf8(raw);
        if (const qsizetype hash = text.indexOf(u'#'); hash >= 0)
            text.truncate(hash);
        const QStringList parts = text.split(u'|');
        if (parts.size() < 3)
            continue;
        const QString written = parts[2].trimmed();
        if (!written.contains(test) && !(viewOnly && written.startsWith(QLatin1String("view only:"))))
            continue;
        commands << parts[0].trimmed();
        if (closers && written.contains(QLatin1String(": closes ")))
            closers->insert(parts[0].trimmed());
    }
    return commands;
}

// Book A with an entry on today's page, a payment of it still to be made and
// a budget this month, so that the lists and graphs the commands act on have
// a row to select and a bar to click.
void entryToday()
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                             "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                             "VALUES (?, 4, 1, 1500, 1, 1, 1500, '昼食', 1)"));
    q.addBindValue(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLongLong());
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    // A payment of it still to be made, for the lists of the outstanding
    // payments.
    QSqlQuery p(operationDB::VededDB);
    p.prepare(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                             "SiharaiKingaku, SiharaiSumi) VALUES (?, ?, 1, 1, 1500, 0)"));
    p.addBindValue(q.lastInsertId());
    p.addBindValue(QDate::currentDate().addDays(10).toString(QStringLiteral("yyyyMMdd")).toLongLong());
    EXPECT_TRUE(p.exec()) << p.lastError().text().toStdString();
    // A budget for the item this month, for the budget's bars.
    QSqlQuery b(operationDB::VededDB);
    b.prepare(QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (?, ?, 1, 3000)"));
    b.addBindValue(QDate::currentDate().year());
    b.addBindValue(QDate::currentDate().month());
    EXPECT_TRUE(b.exec()) << b.lastError().text().toStdString();
    operationDB::CloseKakeiboDB();
}

// Every menu command whose line says it writes nothing, given where the user
// gives it (the day page, or the window that offers it: the monthly report
// for its comparison and budget views, the day page's list with a row
// selected for the copy and the selection of every row), with every write
// watched (the database files armed to fail, every write of any file under
// the root counted, the files a save dialog offers included), leaves every
// file as it was. A command that is not offered there fails.
TEST_F(ControlWalkTest, EveryMenuCommandSaidToWriteNothingLeavesTheFilesAsTheyWere)
{
    const QStringList commands = claimedBy(
        QStringLiteral("test_app:ControlWalkTest.EveryMenuCommandSaidToWriteNothingLeavesTheFilesAsTheyWere"));
    ASSERT_FALSE(commands.isEmpty());
    entryToday();
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    QCoreApplication::processEvents();
    const QString chosen = QDir(root()).filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    Platform::setFileDialogService(std::make_unique<ChosenPlaces>(chosen));
    const auto front = [](const char *cls) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(cls)) {
                Kit::windows().bringToFront(w);
                return true;
            }
        return false;
    };
    // Where each command is given when the day page does not offer it.
    const auto place = [&](const QString &command) -> bool {
        Kit::windows().bringToFront(MainWindow::current());
        if (command == QLatin1String("MTukiHikaku") || command == QLatin1String("MTukiYosan")) {
            if (!front("GekkeiWindow"))
                Kit::menus().choose(QStringLiteral("MTuki"));
            QCoreApplication::processEvents();
            return front("GekkeiWindow");
        }
        if (command == QLatin1String("EditSpecialCopy") || command == QLatin1String("EditSelAll")) {
            auto *list = MainWindow::current()->findChild<Kit::ListBox *>(QStringLiteral("BrauzHyojiListBox"));
            if (!list || list->ListCount() == 0)
                return false;
            list->setFocus();
            list->setListIndex(0);
            QCoreApplication::processEvents();
            return App.whfocus == 1;
        }
        return true;
    };
    QStringList writers;
    QStringList notRun;
    for (const QString &command : commands) {
        SCOPED_TRACE(command.toStdString());
        if (!place(command)) {
            notRun << command + QStringLiteral(" (its window could not be put in front)");
            continue;
        }
        const qsizetype index = command.indexOf(u'(');
        walkDialogs(3);
        const QString name = index < 0 ? command : command.left(index);
        const int member = index < 0 ? -1 : command.mid(index + 1).chopped(1).toInt();
        // Offered as the menu opens: its states brought up to date first.
        Kit::menus().refresh();
        Kit::MenuItem *item = member < 0 ? Kit::menus().item(name) : Kit::menus().item(name, member);
        if (!item || !item->available()) {
            notRun << command;
            Kit::Script::end();
            Kit::Script::begin();
            continue;
        }
        if (!noteWrites(command, writers, [&] { Kit::menus().choose(item); }))
            return;
    }
    EXPECT_TRUE(notRun.isEmpty()) << "not offered where the user gives it: " << notRun.join(u' ').toStdString();
    EXPECT_TRUE(writers.isEmpty()) << "said to write nothing, but wrote: " << writers.join(u' ').toStdString();
}

// Every control whose line says it writes nothing, that it only changes the
// view, or that it keeps what it changes in memory until the logout stores
// it, acted on in its window as the user opens it, with every write watched
// as above, leaves every file as it was; a control the walk cannot reach or
// act on fails.
TEST_F(ControlWalkTest, EveryControlSaidToWriteNothingLeavesTheFilesAsTheyWere)
{
    const QStringList commands =
        claimedBy(QStringLiteral("test_app:ControlWalkTest.EveryControlSaidToWriteNothingLeavesTheFilesAsTheyWere"),
                  true, &closers_);
    for (const QString &c : commands)
        if (c.contains(u'.'))
            sayReadNothing_.insert(c);
    ASSERT_FALSE(sayReadNothing_.isEmpty());
    watchWrites_ = true;
    entryToday();
    // The special folders the tests redirect below the root are made when
    // first asked for, which the program's own folders never are: made
    // here, before any write is watched.
    Platform::desktopFolder();
    Platform::documentsFolder();
    Platform::preferencesFolder();
    const QString chosen = QDir(root()).filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    {
        QFile card(QDir(chosen).filePath(QStringLiteral("card.csv")));
        ASSERT_TRUE(card.open(QIODevice::WriteOnly));
        card.write("2024/5/10,Store,1200,\n2024/5/11,Kiosk,300,\n");
    }
    Platform::setFileDialogService(std::make_unique<ChosenPlaces>(chosen));
    openEveryWindow();
    if (HasFatalFailure())
        return;
    QStringList untried = untriable_;
    for (const QString &c : std::as_const(sayReadNothing_))
        if (!tried_.contains(c) && !untriable_.join(u' ').contains(c))
            untried << c;
    untried.sort();
    EXPECT_TRUE(untried.isEmpty()) << "not tried: " << untried.join(u' ').toStdString();
    EXPECT_TRUE(readers_.isEmpty()) << "said to write nothing, but wrote:\n" << readers_.join(u'\n').toStdString();
    Kit::Script::end();
    Kit::Script::begin();
    Platform::scriptedQuestionAnswers().clear();
}

// The commands whose line says the user cannot give them (an item of a
// submenu that is never shown, an item no window enables or answers) are
// offered by no window the program opens on a book, each in front in turn:
// they write nothing because they never run.
TEST_F(ControlWalkTest, TheCommandsSaidToBeOfferedNowhereAreOfferedByNoWindow)
{
    const QStringList commands =
        claimedBy(QStringLiteral("test_app:ControlWalkTest.TheCommandsSaidToBeOfferedNowhereAreOfferedByNoWindow"));
    ASSERT_FALSE(commands.isEmpty());
    entryToday();
    openEveryWindow();
    if (HasFatalFailure())
        return;
    Kit::Script::end();
    Kit::Script::begin();
    Platform::scriptedQuestionAnswers().clear();
    QList<QPointer<QWidget>> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            open << w;
    ASSERT_GT(open.size(), 10);
    QStringList offered;
    for (const QPointer<QWidget> &w : open) {
        if (!w || !w->isVisible())
            continue;
        Kit::windows().bringToFront(w);
        QCoreApplication::processEvents();
        Kit::menus().refresh();
        for (const QString &command : commands) {
            Kit::MenuItem *item = Kit::menus().item(command);
            ASSERT_TRUE(item) << command.toStdString();
            if (item->available())
                offered << command + QStringLiteral(" (in front: ") +
                               QString::fromLatin1(w->metaObject()->className()) + u')';
        }
    }
    EXPECT_TRUE(offered.isEmpty()) << offered.join(u' ').toStdString();
}

// Every item of a graph whose line says a click on it writes nothing,
// clicked in a graph the user opens (the monthly report's items and budget,
// the breakdown rings, the balance trend and the balance sheet), with every
// write watched as above, leaves every file as it was; an item no graph
// shows fails.
TEST_F(ControlWalkTest, EveryGraphItemSaidToWriteNothingLeavesTheFilesAsTheyWere)
{
    QStringList items;
    for (const QString &c :
         claimedBy(QStringLiteral("test_app:ControlWalkTest.EveryGraphItemSaidToWriteNothingLeavesTheFilesAsTheyWere")))
        if (c.startsWith(QLatin1String("GraphWindow.")))
            items << c.section(u'.', 1);
    ASSERT_FALSE(items.isEmpty());
    entryToday();
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    QCoreApplication::processEvents();
    const QString chosen = QDir(root()).filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    Platform::setFileDialogService(std::make_unique<ChosenPlaces>(chosen));
    const auto pressIn = [](const char *cls, const char *button) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(cls))
                if (auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(button))) {
                    Kit::windows().bringToFront(w);
                    b->click();
                    QCoreApplication::processEvents();
                    return true;
                }
        return false;
    };
    // The graphs, opened as the user opens them.
    Kit::menus().choose(QStringLiteral("MTuki"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pressIn("GekkeiWindow", "PBtnGraphTujo"));
    // The budget's graph is drawn from the budget view.
    EXPECT_TRUE(pressIn("GekkeiWindow", "PBtnYosan"));
    EXPECT_TRUE(pressIn("GekkeiWindow", "PBtnGraphYosan"));
    for (const auto &[command, index] : {std::pair{"MZandakaEnUtiwake", -1}, std::pair{"MZandakaSuiiGraph", 1}}) {
        Kit::windows().bringToFront(MainWindow::current());
        Kit::menus().choose(QString::fromLatin1(command), index);
        QCoreApplication::processEvents();
    }
    // The balance sheet is the breakdown button's last layout, which its
    // Shift-clicks step to.
    App.ZandakaEnGraphRayout = 9;
    EXPECT_TRUE(pressIn("MainWindow", "PBtnEnGraphZandaka"));
    Kit::Script::end();
    Kit::Script::begin();
    Platform::scriptedQuestionAnswers().clear();

    QStringList notShown;
    QStringList writers;
    for (const QString &item : std::as_const(items)) {
        SCOPED_TRACE(item.toStdString());
        // The first member of the item that a graph shows and answers.
        QPointer<GraphWindow> graph;
        Kit::Element *element = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *g = qobject_cast<GraphWindow *>(w);
            if (!g || !g->isVisible())
                continue;
            for (int i = 0; i <= g->scene().upperBound(item) && !element; ++i)
                if (Kit::Element *e = g->el(item, i); e && e->Visible && e->onMouseDown)
                    element = e;
            if (element) {
                graph = g;
                break;
            }
        }
        if (!element) {
            notShown << item;
            continue;
        }
        Kit::windows().bringToFront(graph);
        walkDialogs(2);
        if (!noteWrites(item, writers, [&] { element->onMouseDown(*element, 1, 1); }))
            return;
    }
    EXPECT_TRUE(notShown.isEmpty()) << "shown by no graph: " << notShown.join(u' ').toStdString();
    EXPECT_TRUE(writers.isEmpty()) << "said to write nothing, but wrote: " << writers.join(u' ').toStdString();
}

} // namespace
