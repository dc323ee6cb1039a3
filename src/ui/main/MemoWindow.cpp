#include "ui/main/MemoWindow.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QVariant>

#include "platform/Clipboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "storage/CommandWait.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/NavDb.h"
#include "ui/main/StoredElsewhere.h"
#include "ui/main/TypedText.h"

namespace {
constexpr qint64 kFocusCode = 45;
const char *const kMemoKey = "VededMemo";
bool storing = false;

// The read of the memo the book holds. A statement that cannot be prepared
// says the database's reason, not the driver's complaint about the value it
// could not bind.
bool selectMemo(QSqlQuery &q)
{
    const bool prepared = q.prepare(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = ?"));
    q.addBindValue(QString::fromLatin1(kMemoKey));
    return prepared && q.exec();
}

// The memo the book holds now; nullopt (with *reason) when it cannot be read.
std::optional<QString> storedMemo(QString *reason)
{
    QSqlQuery q(operationDB::VededDB);
    if (!selectMemo(q)) {
        *reason = operationDB::ErrorText(q.lastError());
        return std::nullopt;
    }
    QString text;
    while (q.next())
        text = q.value(0).toString();
    if (q.lastError().isValid()) {
        *reason = operationDB::ErrorText(q.lastError());
        return std::nullopt;
    }
    return text;
}
} // namespace

MemoWindow::MemoWindow()
{
    setObjectName(QStringLiteral("memoWindow"));
    setWindowTitle(QStringLiteral("メモ"));
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    setMinimumSize(140, 100);
    setMaximumSize(32000, 32000);
    resize(211, 240);

    // The memo is narrower than the menu bar: it shows none while narrow.
    Kit::menus().createMenuBar(this, true);
    // The text area keeps 10 points to every edge of the window's area.
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(10, 10, 10, 10);
    memoEditField = new QPlainTextEdit(area);
    memoEditField->setObjectName(QStringLiteral("memoEditField"));
    memoEditField->setTabChangesFocus(true);
    memoEditField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoEditField->installEventFilter(this);
    layout->addWidget(memoEditField);
    setCentralWidget(area);

    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });

    Event_Open();
}

MemoWindow *&MemoWindow::slot()
{
    static MemoWindow *w = nullptr;
    return w;
}

MemoWindow &MemoWindow::instance()
{
    if (!slot())
        slot() = new MemoWindow();
    return *slot();
}

MemoWindow *MemoWindow::current()
{
    return slot();
}

// A closed window leaves the slot at once, though Qt deletes it later.
void MemoWindow::detach()
{
    if (slot() == this)
        slot() = nullptr;
}

MemoWindow::~MemoWindow()
{
    detach();
    if (App.whfocus == kFocusCode)
        App.whfocus = -1;
}

void MemoWindow::Open()
{
    MemoWindow &w = instance();
    Kit::windows().bringToFront(&w);
    WindowModule::RemakeWinMenu(&w);
    WindowModule::TukeruCheckWinMenu(w.windowTitle());
}

void MemoWindow::Event_Open()
{
    SetMainFont();
    // Left and top are the frame's, as the close takes them back, so the
    // window opens where it was closed.
    move(int(App.MemoWinLeft), int(App.MemoWinTop));
    resize(int(App.MemoWinWidth), int(App.MemoWinHeight));
    LoadMemo();
}

// The memo always takes the standard colours of the appearance, never the
// user's own. They are worked out without leaving the shared palette changed.
void MemoWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(true);
    const QColor back = AppearanceModule::MainBackColor;
    const QColor text = AppearanceModule::MainFontColor;
    AppearanceModule::SetSyokiColor(false);
    Common::setBackColor(this, back);
    Common::setFontSize(memoEditField, int(AppearanceModule::MainSize));
    Common::setFontName(memoEditField, AppearanceModule::MainFont);
    Common::setTextColor(memoEditField, text);
    Common::setBackColor(memoEditField, back);
}

void MemoWindow::LoadMemo()
{
    loaded_ = false;
    bookText_.reset();
    memoEditField->setPlainText(QString());
    // A memo that was not read takes no typing, as the day page's diary
    // that was not read: nothing typed there could be stored over the memo
    // the book holds, nor kept at the end (the book's file emptied under the
    // program reads as no memo at all).
    memoEditField->setReadOnly(true);
    if (!NavDb::bookConnected())
        return;
    QSqlQuery q(operationDB::VededDB);
    if (!selectMemo(q)) {
        NavDb::box(
            NavDb::withReason(QStringLiteral("メモを読み込めませんでした。"), operationDB::ErrorText(q.lastError())));
        return;
    }
    QString text;
    while (q.next())
        text = q.value(0).toString();
    // Not loaded, as when the query fails: the memo is neither shown nor
    // stored back over the one in the book.
    if (!operationDB::ReadToEnd(q))
        return;
    memoEditField->setPlainText(text);
    memoEditField->setReadOnly(false);
    bookText_ = text;
    loaded_ = true;
}

bool MemoWindow::storeMemo(QString *reason)
{
    const QString text = memoEditField->toPlainText();
    if (!loaded_ || discarded_ == text)
        return true;
    // The text the book holds is not written again: a memo only shown asks
    // nothing, even where the book takes no writes.
    if (text == bookText_) {
        failureSaidFor_.reset();
        return true;
    }
    // The question of a memo another copy of the program stored meanwhile
    // deactivates the window, whose deactivation stores the memo: that store
    // must not run inside this one.
    if (storing)
        return true;
    const QScopedValueRollback<bool> guard(storing, true);
    // Read, compared and written in one writer's transaction: a memo the
    // other copy stored since this window read it is not written over
    // unasked.
    StoredElsewhere::WriterTransaction tx(operationDB::VededDB);
    QString why;
    const std::optional<QString> toStore = StoredElsewhere::TextToStore(
        tx, QStringLiteral("メモ"), bookText_, text, [](QString *failed) { return storedMemo(failed); }, &why);
    if (toStore) {
        // The store's own failure box names the settings table; the caller
        // says the memo was not stored, with its reason.
        HanyoMessageModule::HeldMessages held;
        bool saved = false;
        {
            TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
            App.SavePrefKobetu(QString::fromLatin1(kMemoKey), *toStore);
            saved = save.finish();
        }
        if (saved && tx.commit()) {
            held.release();
            bookText_ = *toStore;
            // Joined with what the other copy stored: the window shows what
            // the book now holds.
            if (*toStore != text)
                memoEditField->setPlainText(*toStore);
            failureSaidFor_.reset();
            return true;
        }
        why = !saved ? (held.held().isEmpty() ? QString() : held.held().first().explanation) : tx.error();
    }
    *reason = why.trimmed().isEmpty() ? QStringLiteral("原因は不明です") : why;
    // Every caller says it (a box or a question): the stores at the
    // deactivations that follow keep quiet about the same text.
    failureSaidFor_ = text;
    return false;
}

std::optional<QString> MemoWindow::memoToStore() const
{
    const QString text = memoEditField->toPlainText();
    if (!loaded_ || discarded_ == text || text == bookText_)
        return std::nullopt;
    return text;
}

void MemoWindow::discardMemo()
{
    discarded_ = memoEditField->toPlainText();
}

void MemoWindow::keepTyped(const QString &text, const std::optional<QString> &base)
{
    discarded_.reset();
    // The text was typed over the memo the book held: it goes in even where
    // the window opened again could not read that memo.
    loaded_ = true;
    memoEditField->setReadOnly(false);
    // Its store compares with what this copy read before it was typed, not
    // with what the window opened again read: another copy's memo stored
    // meanwhile is asked about.
    if (base)
        bookText_ = base;
    memoEditField->setPlainText(text);
    failureSaidFor_ = memoEditField->toPlainText();
}

void MemoWindow::SaveMemo()
{
    // One command's wait, as the day page's store on leaving it: a command
    // the same gesture gives next (the 終了 from another window's menu)
    // does not wait for the same lock again.
    const operationDB::CommandWait oneWait;
    // Stored again at every deactivation, the same text fails again for the
    // same reason: the user has learnt it once.
    const bool said = failureSaidFor_ == memoEditField->toPlainText();
    QString reason;
    if (storeMemo(&reason) || said)
        return;
    // The book the program alone holds is asked about once, at the step
    // that lets it go, whose backup holds the memo.
    if (operationDB::WhoHoldsBook() == operationDB::BookHeld::Alone)
        return;
    // A book another running copy holds said at its open that nothing typed
    // here is stored until it is opened again: the memo is kept, unsaid, as
    // the diary is.
    if (operationDB::OpenedReadOnly() && BookWriterLock::HeldElsewhere())
        return;
    HanyoMessageModule::CommandFailed(QStringLiteral("メモを保存できませんでした。"), reason);
}

void MemoWindow::Event_Activate()
{
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

void MemoWindow::Event_Deactivate()
{
    SaveMemo();
}

void MemoWindow::Event_Close()
{
    noteSettings();
    WindowModule::DelWinMenu(windowTitle());
}

void MemoWindow::noteSettings()
{
    App.MemoWinTop = y();
    App.MemoWinLeft = x();
    App.MemoWinWidth = width();
    App.MemoWinHeight = height();
}

void MemoWindow::Event_EnableMenuItems()
{
    const auto enable = [](const char *name) {
        if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
            item->setEnabled(true);
    };
    if (canSelectAll())
        enable("EditSelAll");
    if (canCopy())
        enable("EditSpecialCopy");
    enable("MClose");
}

bool MemoWindow::canSelectAll() const
{
    return App.whfocus > 0;
}

bool MemoWindow::canCopy() const
{
    return App.whfocus == kFocusCode && memoEditField->textCursor().hasSelection();
}

bool MemoWindow::_EditSpecialCopy_Action()
{
    if (App.whfocus == kFocusCode) {
        const QString selected = memoEditField->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
        if (!selected.isEmpty())
            Platform::setClipboardText(selected);
    }
    return true;
}

void MemoWindow::DoSelAll()
{
    if (!memoEditField->toPlainText().isEmpty())
        memoEditField->selectAll();
}

bool MemoWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    else if (e->type() == QEvent::WindowDeactivate && !closed_ && !asking_)
        Event_Deactivate();
    return QMainWindow::event(e);
}

void MemoWindow::closeEvent(QCloseEvent *e)
{
    if (!closed_) {
        // The memo is stored before the window goes: one that cannot be
        // stored keeps the window open with its text, unless the user gives
        // it up.
        QString reason;
        if (!storeMemo(&reason)) {
            const QScopedValueRollback<bool> asking(asking_, true);
            if (App.BLogOut) {
                // The book closes whatever the answer (the quit asked
                // before): the memo does not outlive it, and says so,
                // unless the question of the book the program alone held
                // said it already.
                if (operationDB::WhoHoldsBook() != operationDB::BookHeld::Alone)
                    HanyoMessageModule::CommandFailed(QStringLiteral("メモを保存できませんでした。"), reason);
            } else if (!TypedText::AskDiscard(QStringLiteral("メモ"), TypedText::CloseThen(), reason)) {
                e->ignore();
                return;
            }
        }
        closed_ = true;
        Event_Close();
        detach();
    }
    e->accept();
}

bool MemoWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == memoEditField) {
        if (e->type() == QEvent::FocusIn)
            App.whfocus = kFocusCode;
        else if (e->type() == QEvent::FocusOut && App.whfocus == kFocusCode)
            App.whfocus = -1;
    }
    return QMainWindow::eventFilter(o, e);
}
