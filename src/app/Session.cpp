// Login, logout and quit of a book, and the quit request.
#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <optional>

#include "app/AppCommands.h"
#include "app/BackUpModule.h"
#include "app/LeaveBook.h"
#include "app/NewBook.h"
#include "app/Restore.h"
#include "app/Startup.h"
#include "core/DateModule.h"
#include "core/FindPlacement.h"
#include "core/PrefLoadPurge.h"
#include "core/SiharaiModule.h"
#include "platform/DateValue.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "storage/MainModule.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MemoWindow.h"
#include "ui/main/TypedText.h"

namespace {

QString nowStamp()
{
    const DateValue now;
    return DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now);
}

// The box of a login that did not open its book: a new book's says that the
// book was not made (in the making's one box, where it says one).
void sayNotOpened(const QString &reason)
{
    if (NewBook::MakingBook::active())
        NewBook::SayNotMade(reason);
    else
        HanyoMessageModule::CommandFailed(QStringLiteral("家計簿を開けませんでした。"), reason);
}

// The reason a note of the opening time could not be written into the list
// of books, said by the login once the book is open.
QString &openingNotRecorded()
{
    static QString reason;
    return reason;
}

} // namespace

QString TomekariApp::OpeningNotRecordedMessage(bool newBook)
{
    return newBook ? QStringLiteral("新しい家計簿を作成しましたが、開いた日時を家計簿の一覧に記録できませんでした。")
                   : QStringLiteral("家計簿は開きましたが、開いた日時を家計簿の一覧に記録できませんでした。");
}

namespace {

// Step 2 of the login: the book's display name, and the time of this login in
// the book list. False when the list could not be read (said once here, or
// by the database's opening): a book whose name is not known is not opened
// under another one.
bool recordOpening()
{
    openingNotRecorded().clear();
    App.KakeiboName.clear();
    const TomekariApp::AppLookup name = App.LookupBookListName(App.UserName); // closes the application database
    // A way back knows the book by the very file it left and by the name it
    // had then: a list that cannot be read now (a disk that filled up on the
    // way) keeps no user from the book they were in. Its opening time is
    // not noted then, said as that.
    if (const QString left = LeaveBook::NameGoingBackTo(); name.failed() && !left.isEmpty()) {
        App.KakeiboName = left;
        openingNotRecorded() =
            name.reason.isEmpty() ? QStringLiteral("家計簿の一覧を読み込めませんでした。") : name.reason;
        return true;
    }
    if (name.failed()) {
        if (!name.reason.isEmpty())
            sayNotOpened(name.reason);
        return false;
    }
    if (!name.found())
        return true;
    App.KakeiboName = name.value;
    // Only a note for the book list's order: a list that does not open again
    // or a refused write changes nothing of the login; it is said once the
    // book is open, should the login have said nothing else.
    QString unopened;
    if (operationDB::OpenAppDB(&unopened) && operationDB::AppDB.isOpen()) {
        QSqlQuery u(operationDB::AppDB);
        if (!u.prepare(QStringLiteral("UPDATE KakeiboList SET KakeiboLastOpenNitiji = ? WHERE KakeiboFileName = ?;"))) {
            openingNotRecorded() = operationDB::ErrorText(u.lastError());
        } else {
            u.addBindValue(nowStamp());
            u.addBindValue(App.UserName);
            if (!u.exec())
                openingNotRecorded() = operationDB::ErrorText(u.lastError());
        }
    } else {
        openingNotRecorded() = unopened;
    }
    operationDB::CloseAppDB();
    return true;
}

// The platform's plain alert with one OK button.
void plainAlert(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("PlainAlert"));
    Kit::execModal(box);
}

} // namespace

void TomekariApp::RequestQuit()
{
    QuitRequested = true;
    // Before the event loop runs there is nothing to end: the start-up sees
    // the flag and unwinds. Ending a loop that is not running would make the
    // next one return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

bool TomekariApp::LogIn()
{
    BLogOut = true;
    // The login up to the main window shown on its page: one action, so that a
    // failure its reads meet again (the cleanup, the day page, the balances, the
    // account counts) is said once. The postings and payments offered after it
    // are actions of their own, each said on the user's answer; but the first
    // failure of a login is its one box: a later step is not run, or its
    // check that fails too keeps quiet. The whole login is the user's one
    // action too: a window it opens on the user's word (the payments due) or
    // by itself (the memo) whose reads meet the fault said already says it no
    // more.
    HanyoMessageModule::OneAction login;
    bool failureSaid = false;
    // A book another running copy writes is said so once, in one box with
    // what the login leaves to that copy.
    bool heldAtOpen = false;
    const bool opened = [this, &failureSaid, &heldAtOpen] {
        HanyoMessageModule::OneAction action;
        const struct Noted {
            bool &said;
            ~Noted() { said = HanyoMessageModule::OneAction::failureSaid(); }
        } noted{failureSaid};
        if (!recordOpening()) {
            UserName.clear();
            KakeiboName.clear();
            BLogOut = false;
            return false;
        }

        // A switch that cannot open the book it goes to is no reason to end
        // the program: it says so once and the previous book comes back.
        const auto switchFailed = [this](const QString &reason) {
            HanyoMessageModule::CommandFailed(SwitchFailedMessage(), reason);
            operationDB::CloseKakeiboDB();
            UserName.clear();
            KakeiboName.clear();
            BLogOut = false;
            return false;
        };
        // Nor is a book that cannot be opened at the start, or as a new
        // book: the open says so once, naming the book and the way out, and
        // the caller offers the other books.
        const auto notOpened = [this] {
            operationDB::CloseKakeiboDB();
            UserName.clear();
            KakeiboName.clear();
            BLogOut = false;
            return false;
        };
        QString unopened;
        const bool making = NewBook::MakingBook::active();
        if (!operationDB::OpenListedKakeiboDB(UserName, BSwitchingKakeibo || making ? &unopened : nullptr)) {
            if (BSwitchingKakeibo)
                return switchFailed(unopened);
            if (making)
                sayNotOpened(unopened);
            return notOpened();
        }
        if (!operationDB::VededDB.isOpen()) {
            operationDB::CloseKakeiboDB();
            Startup::EndsOnFailure();
            BooAtAppStart = true;
            RequestQuit();
            return false;
        }
        // A way back logs into the very file it left, and nothing else that
        // stands at its path now (said by the way back).
        if (!LeaveBook::OpenedTheBookToGoBackTo())
            return notOpened();
        FindModule::FWinReset(0, 0);
        MainModule::errpoint = 4801;
        AppearanceModule::SetSyokiColor(false);
        // Columns that cannot be checked or added leave the book's queries
        // to fail on every page: the book is not opened, at the start as at
        // a switch, and the box says the way on. The upgrade comes before the
        // settings' load, whose clean-up reads the tables and stores the
        // book's name: a book that cannot take it is left as it is, said in
        // one box.
        QString notUpgraded;
        if (!operationDB::UpgradeBookSchema(&notUpgraded)) {
            if (BSwitchingKakeibo)
                return switchFailed(notUpgraded);
            sayNotOpened(notUpgraded);
            return notOpened();
        }
        MainModule::errpoint = 4830;
        // The store of the login's notes in the book (the cleanup's flag, the
        // book's name) that fails is said once the book is open, and only if
        // the login said nothing else: a login that goes on to fail says its
        // own one box alone.
        PrefLoadPurge::HeldStore notes;
        if (!LoadPrefFile()) {
            // Said by the load. A book read in part is not opened for use:
            // nothing of it is written, at this login or at the quit, and the
            // caller offers the other books.
            operationDB::CloseKakeiboDB();
            UserName.clear();
            KakeiboName.clear();
            BLogOut = false;
            return false;
        }
        MainModule::errpoint = 4802;
        if (Restore::StampStopsLogin(lstver)) {
            plainAlert(QStringLiteral("不整合の検知") + QChar(13) + QStringLiteral("起動時") + QChar(13) +
                       QStringLiteral("バージョン"));
            Startup::EndsOnFailure();
            BooAtAppStart = true;
            RequestQuit();
            return false;
        }
        // A book another running copy writes is corrected by that copy.
        if (!BookWriterLock::HeldElsewhere())
            ConvMinusGyakuKanjo();
        if (QuitRequested)
            return false;

        MainModule::errpoint = 4804;
        MainWindow &mw = MainWindow::instance();
        mw.show();
        mw.raise();
        {
            // Where the day page opened is the program's placing (a frame
            // beyond this screen pulled onto it): as loaded, no change.
            const QRect f = mw.frameValues();
            const QStringList frame = {QStringLiteral("MainWinLeft"), QStringLiteral("MainWinTop"),
                                       QStringLiteral("MainWinWidth"), QStringLiteral("MainWinHeight")};
            Settings::PlacedByTheProgram(frame, [&f] {
                App.MainWinLeft = f.x();
                App.MainWinTop = f.y();
                App.MainWinWidth = f.width();
                App.MainWinHeight = f.height();
            });
        }
        MainModule::errpoint = 4850;
        mw.setWindowTitle(MainModule::StrMainTitle());
        if (Kit::MenuItem *item = WindowModule::mWin(0))
            item->setText(mw.windowTitle());
        MakeSelectKakeiboMenu();
        heldAtOpen = BookWriterLock::HeldElsewhere();
        // A new book's notes are said only once it is whole (in the making's
        // one box, where it says one).
        const auto note = [](const QString &message, const QString &explanation) {
            if (NewBook::MakingBook::active())
                NewBook::SayMadeNote(message, explanation);
            else
                HanyoMessageModule::MsgHanyoBox(message, QString(), explanation, 440, 204);
        };
        if (notes.failure() && !HanyoMessageModule::OneAction::failureSaid())
            note(PrefLoadPurge::StoreFailedMessage(), PrefLoadPurge::StoreFailedExplanation(*notes.failure()));
        else if (!openingNotRecorded().isEmpty() && !HanyoMessageModule::OneAction::failureSaid())
            note(OpeningNotRecordedMessage(NewBook::MakingBook::active()), openingNotRecorded());
        return true;
    }();
    if (!opened)
        return false;
    MainWindow &mw = MainWindow::instance();

    // The day page and the balances show what the recurring postings booked.
    // After a failure the recurring entries wait, still due, for a login
    // that can read (and write) the book: their posting would meet it again.
    QString leftToWriter;
    if (!failureSaid) {
        HanyoMessageModule::OneAction action;
        if (OfferRegular(heldAtOpen ? &leftToWriter : nullptr)) {
            mw.LoadDayFile();
            mw.CalkZandaka();
        }
        failureSaid = HanyoMessageModule::OneAction::failureSaid();
    }
    // Said once, after the login's own steps: nothing done here is stored.
    // The book opened again in place that another copy took meanwhile is
    // the way on's box: this copy's page and typed texts are kept.
    if (heldAtOpen)
        HanyoMessageModule::MsgHanyoBox((LeaveBook::OpensAgainInPlace() && !BookWriterLock::LockUnlooked()
                                             ? LeaveBook::StillHeldWords(KakeiboName)
                                             : BookWriterLock::HeldWords(KakeiboName)) +
                                        (leftToWriter.isEmpty() ? QString() : QChar(13) + leftToWriter));
    if (QuitRequested)
        return false;
    MainModule::errpoint = 4854;
    {
        // The payments window enters the Window menu while the login runs.
        // Only showing them, the question still comes after a failure; a
        // check that cannot be made then is the same fault, said already.
        const bool wasLoggingIn = BLogOut;
        BLogOut = false;
        QString unchecked;
        SiharaiModule::OfferDuePayments(DateValue(), failureSaid ? &unchecked : nullptr);
        BLogOut = wasLoggingIn;
    }
    if (QuitRequested)
        return false;
    BLogOut = false;
    if (BoolNextOpenMemo)
        MemoWindow::Open();
    return true;
}

namespace {

// A failure of the logout's stores: the words of what was not done, and why.
struct StoreFailure {
    QString words;
    QString reason;
};

// The logout's failures that the program's end says with its own, in one
// box; null while no end gathers them.
QList<StoreFailure> *endFailures = nullptr;

// The settings save's own box, held: its reason, or nothing when it stored.
template <typename Save> std::optional<QString> settingsFailure(Save save, const QString &failedWords)
{
    HanyoMessageModule::HeldMessages held;
    save();
    if (held.held().isEmpty())
        return std::nullopt;
    const Platform::MessageRecord &m = held.held().first();
    if (!m.explanation.isEmpty())
        return m.explanation;
    return m.message.startsWith(failedWords) ? m.message.mid(failedWords.size()) : m.message;
}

const QString &bookSettings()
{
    static const QString words = QStringLiteral("家計簿の設定");
    return words;
}

const QString &appSettings()
{
    static const QString words = QStringLiteral("アプリケーションの設定");
    return words;
}

// The logout's and the end's failures in one box: a settings store or the
// backup alone says its own box, as it always did; several say their words
// together (the settings named in one sentence, "家計簿の設定とアプリケーション
// の設定を保存できませんでした。"), each reason once. named, where given, is the
// book's name in the words of its settings (家計簿「…」の設定).
void sayStoreFailures(const QList<StoreFailure> &failures, const QString &title, const QString &named = QString())
{
    if (failures.isEmpty())
        return;
    const auto settingsWords = [&named](const StoreFailure &f) {
        return f.words == bookSettings() && !named.isEmpty()
                   ? QStringLiteral("家計簿「") + named + QStringLiteral("」の設定")
                   : f.words;
    };
    const QString notStored = QStringLiteral("を保存できませんでした。");
    if (failures.size() == 1) {
        const StoreFailure &f = failures[0];
        if (f.words == bookSettings() || f.words == appSettings())
            HanyoMessageModule::MsgHanyoBox(settingsWords(f) + notStored, QString(), f.reason, 440, 204);
        else
            HanyoMessageModule::MsgHanyoBox(
                f.words + (f.reason.isEmpty() ? QString() : QString(QChar(13)) + QChar(13) + f.reason), title,
                QString(), 440, 204);
        return;
    }
    QStringList words, settings, reasons;
    for (const StoreFailure &f : failures) {
        if (f.words == bookSettings() || f.words == appSettings())
            settings << settingsWords(f);
        else
            words << f.words;
        if (!f.reason.isEmpty() && !reasons.contains(f.reason))
            reasons << f.reason;
    }
    if (!settings.isEmpty())
        words << settings.join(QStringLiteral("と")) + notStored;
    HanyoMessageModule::MsgHanyoBox(words.join(QString()), title, reasons.join(QChar(10)), 440, 204);
}

} // namespace

void TomekariApp::LogOut(bool storeSettings)
{
    BLogOut = true;
    TypedText::NoteLeaving();
    const QString title = QStringLiteral("トメカリ：") + KakeiboName;
    const QString book = KakeiboName;

    // The backup's failure and the settings' are said together, after both.
    QList<StoreFailure> failures;
    QString why;
    const qint64 r = BackUpModule::DoBackUpAuto(&why);
    // An end nobody answers says where the entries it gave up went only now
    // that the backup has run.
    AppCommands::SayEndGivenUpAfterBackup(r == 1);
    BackUpModule::SayWhereTypedWent();
    QString backupFailed;
    if (r == -2)
        backupFailed = QStringLiteral("バックアップフォルダが存在しないため、自動バックアップできませんでした。");
    else if (r == -1) // -3, a damaged book, is said by the backup itself
        backupFailed = QStringLiteral("自動バックアップに失敗しました。");
    MainModule::errpoint = 4002;

    MainWindow *mw = MainWindow::current();
    if (mw)
        mw->SaveDiary();
    KakeiboName.clear();
    UserName.clear();
    if (mw)
        mw->close();
    // The memo is the book's and goes with it, stored (or given up at the
    // quit's or the switch's question) while the book is still open; its
    // frame is among the settings stored next.
    if (MemoWindow *memo = MemoWindow::current())
        memo->close();
    MainModule::errpoint = 4003;
    if (!backupFailed.isEmpty())
        failures << StoreFailure{backupFailed, why};
    // Only what changed since the last save: a switch or a new book stored
    // what had changed before its question, and the windows it closed since
    // changed a few of them (their frames). After a quit's store the
    // program's end asks for none here: that store held everything.
    if (storeSettings)
        if (const std::optional<QString> unsaved =
                settingsFailure([this] { SavePrefFile(true); }, PrefSave::BookFailedMessage()))
            failures << StoreFailure{bookSettings(), *unsaved};
    if (endFailures) {
        *endFailures << failures;
    } else {
        // Left for another book (a switch, a new book), whose day page is
        // the one shown by the time the box comes: the box names the book
        // whose settings these were.
        sayStoreFailures(failures, title, book);
    }
    MainModule::errpoint = 4004;
    operationDB::CloseKakeiboDB();
    MainModule::errpoint = 4005;
    BLogOut = false;
    // A quit's store is for its own end, not a later one.
    TypedText::TakeQuitSettled();
    MainModule::errpoint = 4006;
}

void TomekariApp::Event_Close()
{
    if (BooAtAppStart)
        return;
    // What the quit's store stored or gave up is not tried again: its one
    // store held what every open window notes (their frames, the search's
    // conditions) and the page left, so the windows' closes since changed
    // nothing and the logout after it writes nothing more. An end without
    // that store (the loop ended by the window system without a close)
    // stores what changed here; what fails is said in one box with the
    // logout's failures.
    const TypedText::GivenUp settled = TypedText::TakeQuitSettled();
    QList<StoreFailure> failures;
    endFailures = &failures;
    const QString title = QStringLiteral("トメカリ：") + KakeiboName;
    LogOut(!settled.book);
    endFailures = nullptr;
    // Start settings that could not be read are not written over with the
    // chooser's stand-ins.
    if (!AppPrefsUnread && !settled.app)
        if (const std::optional<QString> unsaved =
                settingsFailure([this] { SaveAppPrefs(true); }, PrefSave::AppFailedMessage()))
            failures << StoreFailure{appSettings(), *unsaved};
    sayStoreFailures(failures, title);
}
