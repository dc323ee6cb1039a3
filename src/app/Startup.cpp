// Start-up of the application: the three start paths, the choice of the book
// and the failure handler around them; the event loop and the quit.
#include "app/Startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTimer>
#include <QToolTip>
#include <QVariant>
#include <new>
#include <optional>
#include <regex>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "app/AppCommands.h"
#include "app/AppMenu.h"
#include "app/BackUpModule.h"
#include "app/EndRequests.h"
#include "app/FileTypes.h"
#include "app/InstanceLock.h"
#include "app/KeptTyped.h"
#include "app/NewBook.h"
#include "app/PassDialog.h"
#include "app/PasswordModule.h"
#include "app/Restore.h"
#include "app/SelectKakeiboWindow.h"
#include "app/WindowInstall.h"
#include "core/DateModule.h"
#include "migration/Migration.h"
#include "platform/Folders.h"
#include "platform/Language.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppFolders.h"
#include "storage/AppearanceModule.h"
#include "storage/BookHolding.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModule.h"
#include "storage/TextModule.h"
#include "storage/operationDB.h"
#include "ui/common/DisabledFields.h"
#include "ui/common/HanyoMessage.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TypedText.h"

namespace {

void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

void quitAtStart()
{
    App.BooAtAppStart = true;
    App.RequestQuit();
}

// Whether the program ends because of a failure (no book could be opened, the
// list of books could not be read): its exit code says so to a launcher or a
// script, which would read 0 as success.
bool &endedOnFailure()
{
    static bool failed = false;
    return failed;
}

void failAtStart()
{
    endedOnFailure() = true;
    quitAtStart();
}

// The start's steps (its tidy of the books cut short included) up to the
// chooser or through the start book's login, or from a book chosen to its
// login, are one action: a list of books that then does not open for the fault a
// step has said already (a disk whose reads fail from some read on) ends the
// start without a second box. The chooser is the user's own: no step's
// failure is carried into it.
std::optional<HanyoMessageModule::OneAction> &startSteps()
{
    static std::optional<HanyoMessageModule::OneAction> steps;
    return steps;
}

// The first run: the data folder, the application database and the first
// book with its default chart and factory settings.
void firstRun()
{
    QDir().mkpath(TomekariApp::GetTomekariFolder());
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();

    // From the name on, the making says one box, whatever it meets: that
    // the book was not made, with what else happened on the way (a row of
    // the list left for the next start) and that the start ends.
    NewBook::OneBox box;
    bool unread = false;
    App.UserName = App.DoAddUser(&unread);
    if (App.UserName.isEmpty()) {
        // Ended while it asked the name (a signal): nothing was made, and
        // the end says nothing of its own.
        if (App.QuitRequested)
            return;
        message(QStringLiteral("終了します。"));
        box.say();
        if (unread)
            failAtStart();
        else
            quitAtStart();
        return;
    }
    // The book is made whole or not at all, said once; one not made is
    // taken out again, and the next start asks anew.
    QString unopened;
    bool made = operationDB::OpenKakeiboDB(App.UserName, &unopened);
    if (!made)
        box.notMade(unopened);
    else if (!NewBook::FillNewBook(nullptr))
        made = false;
    if (!made) {
        NewBook::Discard(App.UserName);
        App.UserName.clear();
        message(QStringLiteral("終了します。"));
        box.say();
        failAtStart();
        return;
    }
    operationDB::CloseKakeiboDB();
}

// The previous version's data folder is converted once, after the user
// agreed; a refusal or a failed run ends the start-up, so that the next start
// offers the migration again.
void migrate()
{
    Migration::Hooks hooks;
    hooks.setPassword = [](const QString &password) { return PasswordModule::SetPassWord(password); };
    hooks.makeKakeiboFileName = [] {
        // No number to give (none left, or the list unread) is no file name.
        const TomekariApp::AppLookup next = App.LookupKakeiboFileName();
        return next.found() ? next.value : QString();
    };
    hooks.addToKakeiboList = [](const QString &file, const QString &name, qint64 junban, const DateValue &added) {
        return App.AddToKakeiboList(file, name, junban, added, QString());
    };
    switch (Migration::ConvFromTextToDB(hooks)) {
    case Migration::Outcome::Migrated:
        break;
    case Migration::Outcome::Refused:
        quitAtStart();
        break;
    case Migration::Outcome::Failed:
        failAtStart();
        break;
    }
}

// Whether this is the only running instance of the application on this data
// folder. Every instance holds a lock file of its own beside the data folder
// until it ends, so an instance started while another ran is seen as well.
// Without a lock of its own it never counts as alone; *unmade says why.
bool onlyInstance(QString *unmade)
{
    return InstanceLock::onlyInstance(QFileInfo(TomekariApp::GetTomekariFolder()).absolutePath(), unmade);
}

// Ends the program when the main window is closed by the user. A logout
// closes it too (while App.BLogOut is set), and then the program goes on.
class MainWindowCloseWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The window system's quit (the desktop's log-out, a dock's 終了)
        // would close the windows one by one in an order of its own, each
        // asking of its own text: with a book open it is the program's 終了,
        // its one question first; the user going back from it keeps every
        // window. The quit that 終了 then gives goes through.
        if (e->type() == QEvent::Quit && o == qApp && !App.QuitRequested && !App.BLogOut && MainWindow::current()) {
            if (!EndRequests::AnswerSession([] { return true; }))
                e->ignore();
            return true;
        }
        if (e->type() == QEvent::Close && qobject_cast<MainWindow *>(o) && !App.BLogOut) {
            // The day page's × is 終了 too: a book whose file is gone is given
            // up only on the user's word, before the window asks its own.
            if (!App.QuitRequested && !AppCommands::QuitWithBookFileGone()) {
                e->ignore();
                return true;
            }
            QTimer::singleShot(0, qApp, [] {
                const MainWindow *mw = MainWindow::current();
                if (!App.BLogOut && (!mw || !mw->isVisible()))
                    App.RequestQuit();
            });
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

void TomekariApp::Event_Open()
{
    whfocus = -1;
    DateModule::initDates();
    AppearanceModule::SetSyokiColor(false);
    GraphColorModule::SetZandakaEnRayoutMoji();
    GraphColorModule::SetZandakaEnRayoutMark();
    QToolTip::hideText();
    if (Kit::MenuItem *item = WindowModule::mWin(0))
        item->setShortcut(QStringLiteral("D"));
    TextModule::AtariMoji = QStringLiteral("・");
    TextModule::AtariJanaiMoji = QStringLiteral("　");
    UserName.clear();
    BooAtAppStart = false;
    QuitRequested = false;

    // Work folders of migrations that were killed half-way; another instance
    // may be migrating into its own just now.
    QString lockUnmade;
    // The lock says which book this instance has open, for the others'
    // book management.
    operationDB::SetBookHoldingHook(&InstanceLock::holdBook);
    const bool alone = onlyInstance(&lockUnmade);
    if (alone) {
        for (const QString &f : Migration::RemoveLeftoverWorkFolders() + Restore::RemoveUnfinished())
            qWarning("Could not remove the leftover work folder %s", qUtf8Printable(f));
        operationDB::TakeAwayLeftLookCopies();
    }

    if (QFileInfo(GetTomekariFolder()).isDir()) {
        // normal start
    } else if (QFileInfo(GetTomekari2Folder()).isDir()) {
        migrate();
    } else {
        firstRun();
    }
    if (QuitRequested)
        return;
    // Backups killed before their copies were put in place: each copy goes,
    // or is put in place where it holds a book whose file is gone, said once.
    BackUpModule::SettleLeftCopies();
    // What an earlier end could keep only in a file of its own: said once.
    KeptTyped::SayUnsaid();

    startSteps().emplace();
    const struct StepsEnd {
        ~StepsEnd() { startSteps().reset(); }
    } stepsEnd;
    // New books whose making was killed before they were whole: out of the
    // list and off the disk, said once; a marked book that holds what its
    // user stored or set up is kept, and said in the same box. Where another
    // instance may be making one of them just now, or this one could not
    // make its own lock to be seen by the others, each is left as it is and
    // named once before any book is offered. The box is a step of the
    // start: a later step that meets the same fault keeps quiet, and a box
    // that says no failure opens the first box a later step says.
    std::optional<HanyoMessageModule::FollowUp> tidied;
    NewBook::SayTidied(alone ? NewBook::TidyUnfinished() : NewBook::LeaveUnfinished(lockUnmade), &tidied);
    // Ended while the note was up, or since: no book is chosen or opened.
    if (EndRequests::EndIfAsked())
        return;
    LoadAppPrefs();
    MainModule::errpoint = 4000;
    SelectUser();
    if (QuitRequested)
        return;
    MainModule::errpoint = 5000;
}

namespace {
void chooseAndLogIn(bool failedBook, QString startUnopened);
} // namespace

void TomekariApp::SelectUser()
{
    UserName.clear();
    // The list that did not open for the start book's row; said with the
    // chooser, or in the one box that ends the start should the chooser's
    // list not open either.
    QString startUnopened;
    if (AppKidouji == 1) {
        MainModule::errpoint = 4010;
        QString unopened;
        operationDB::OpenAppDB(&unopened);
        MainModule::errpoint = 4020;
        bool unread = false;
        if (!operationDB::AppDB.isOpen()) {
            MainModule::errpoint = 4070;
            // No row read is no row missing: the start book stays.
            unread = true;
            startUnopened = unopened;
        } else {
            MainModule::errpoint = 4030;
            QSqlQuery q(operationDB::AppDB);
            q.prepare(QStringLiteral("SELECT KakeiboFileName FROM KakeiboList WHERE KakeiboID = ? AND "
                                     "KakeiboSakujoFrag <> '1';"));
            q.addBindValue(AppKidouKakeiboID);
            const bool found = q.exec() && q.next();
            // A lookup that failed is said once; it found nothing either.
            unread = !found && !operationDB::ReadToEnd(q);
            MainModule::errpoint = 4040;
            if (found) {
                MainModule::errpoint = 4050;
                UserName = q.value(0).toString();
            } else {
                MainModule::errpoint = 4060;
            }
        }
        operationDB::CloseAppDB();
        // A start book the start's box named as still marked goes to the
        // chooser without a second word, and stays the start book.
        if (!UserName.isEmpty() && NewBook::SaidStillMarked(UserName)) {
            UserName.clear();
            unread = true;
        }
        // Only a start book that is not listed gives up the start mode; one
        // whose row could not be read stays the start book.
        if (UserName.isEmpty() && !unread) {
            MainModule::errpoint = 4080;
            AppKidouji = 0;
        }
    }

    chooseAndLogIn(false, startUnopened);
}

namespace {

// A book that cannot be read (its file, its settings, its password) is
// reported once and the chooser comes up, so the other books stay reachable
// (and a new book, should the failed one be the only one); only a wrong
// password ends the program. From App.UserName, or from the chooser where it
// is empty.
void chooseAndLogIn(bool failedBook, QString startUnopened)
{
    TomekariApp &app = App;
    auto &UserName = app.UserName;
    const bool &QuitRequested = app.QuitRequested;
    const auto LookupBookListName = [&app](const QString &name) { return app.LookupBookListName(name); };
    const auto LogIn = [&app] { return app.LogIn(); };
    // A signal at any step of the start (a box that said a book could not
    // be opened, the tidy's note, the start book's password) ends the start
    // there: no book is opened and nothing written into the list.
    const auto endedHere = [&UserName] {
        if (!EndRequests::EndIfAsked())
            return false;
        operationDB::CloseKakeiboDB();
        UserName.clear();
        return true;
    };
    while (true) {
        if (endedHere())
            return;
        if (UserName.isEmpty()) {
            QString unopened;
            operationDB::OpenAppDB(&unopened);
            MainModule::errpoint = 4090;
            if (!operationDB::AppDB.isOpen()) {
                // No list, no chooser: the start ends, said once, by the
                // step before it that met the same fault.
                MainModule::errpoint = 4110;
                operationDB::CloseAppDB();
                // A read of the list that broke off on the way, its box
                // waiting for a turn the ended start never gives, is this
                // box's reason: one box says why the program ends.
                const QString waiting = HanyoMessageModule::WaitingReadReason();
                const QString why =
                    !waiting.isEmpty() && (unopened.isEmpty() || waiting.contains(unopened)) ? waiting : unopened;
                if (!HanyoMessageModule::OneAction::said(why))
                    HanyoMessageModule::CommandFailed(QStringLiteral("家計簿の一覧を開けなかったため、終了します。"),
                                                      why);
                failAtStart();
                return;
            }
            if (!startUnopened.isEmpty())
                HanyoMessageModule::CommandFailed(QStringLiteral("起動時に開く家計簿を確かめられませんでした。"),
                                                  std::exchange(startUnopened, QString()));
            MainModule::errpoint = 4100;
            if (EndRequests::EndIfAsked()) {
                operationDB::CloseAppDB();
                return;
            }
            startSteps().reset();
            SelectKakeiboWindow::instance().MakeListAndSelect(false, failedBook);
            operationDB::CloseAppDB();
            if (QuitRequested) {
                // Closed after a book could not be opened: no book was.
                if (failedBook)
                    endedOnFailure() = true;
                return;
            }
            // A book made with the chooser's create button is open already:
            // it is not looked up and logged in a second time.
            if (SelectKakeiboWindow::NewBookOpened())
                return;
        }

        if (UserName.isEmpty()) {
            message(QStringLiteral("家計簿取得エラー4120です。本メッセージを作者までお伝えいただければ幸いです。") +
                    QChar(13) + QStringLiteral("Tomekari ") + TomekariApp::GetAppVersion(0));
            MainModule::errpoint = 4120;
            failAtStart();
            return;
        }
        // The login of the book chosen is an action of its own, up to the
        // chooser it may go back to; the start book's, with no chooser
        // between, goes on with the start's steps (its tidy among them).
        if (!startSteps())
            startSteps().emplace();
        // A list that cannot be read is said once, and the chooser comes
        // back; no book is opened under a name that was not read.
        const TomekariApp::AppLookup listed = LookupBookListName(UserName);
        if (listed.failed()) {
            if (!listed.reason.isEmpty())
                HanyoMessageModule::CommandFailed(QStringLiteral("家計簿を開けませんでした。"), listed.reason);
            UserName.clear();
            failedBook = true;
            continue;
        }
        if (!operationDB::ProbeKakeiboDB(UserName, listed.value)) {
            UserName.clear();
            failedBook = true;
            continue;
        }

        const PasswordModule::PassState state = PasswordModule::GetPassState(true);
        if (state == PasswordModule::PassState::Unreadable) {
            UserName.clear();
            failedBook = true;
            continue;
        }
        // The start's own words (the tidy's note) that no failure box took
        // are said before the book is asked for or opened: an end given
        // while they are up ends the start with no book open.
        HanyoMessageModule::SayFollowUpDone();
        if (endedHere())
            return;
        if (state == PasswordModule::PassState::Protected) {
            MainModule::errpoint = 4130;
            PassDialog &d = PassDialog::instance();
            d.STInputPass->setText(QStringLiteral("パスワードが設定されています。"));
            d.setWindowTitle(QStringLiteral("パスワード"));
            d.showModal();
            if (QuitRequested) {
                // Ended while it asked (a signal, the session's end): no
                // password was given, and no book is open.
                operationDB::CloseKakeiboDB();
                quitAtStart();
                return;
            }
            if (PasswordModule::IntOkPassWord == PasswordModule::kPassNotChecked) {
                // The stored password could not be read: said, and no
                // wrong password.
                operationDB::CloseKakeiboDB();
                UserName.clear();
                failedBook = true;
                continue;
            }
            if (PasswordModule::IntOkPassWord != 1) {
                MainModule::errpoint = 4150;
                message(QStringLiteral("パスワードが違います。"));
                operationDB::CloseKakeiboDB();
                failAtStart();
                return;
            }
            MainModule::errpoint = 4140;
        } else {
            MainModule::errpoint = 4160;
        }
        if (endedHere())
            return;
        if (LogIn() || QuitRequested)
            return;
        // Its settings could not be read (said by the login).
        UserName.clear();
        failedBook = true;
    }
}

} // namespace

namespace Startup {

void ChooseBook()
{
    App.UserName.clear();
    chooseAndLogIn(true, QString());
    // The chooser's login is an action of its own, ended here.
    startSteps().reset();
}

void EndsOnFailure()
{
    endedOnFailure() = true;
}

int FailureCode(const std::exception_ptr &e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::bad_alloc &) {
        return 6;
    } catch (const std::regex_error &r) {
        return r.code() == std::regex_constants::error_complexity || r.code() == std::regex_constants::error_stack ? 7
                                                                                                                   : 8;
    } catch (const std::out_of_range &) {
        return 3;
    } catch (const std::invalid_argument &) {
        return 1;
    } catch (const std::bad_cast &) {
        return 10;
    } catch (const std::bad_typeid &) {
        return 2;
    } catch (const std::bad_function_call &) {
        return 2;
    } catch (...) {
        return 0;
    }
}

QString FailureMessage(int code, qint64 errpoint)
{
    return QStringLiteral(
               "App.Openにおいて、エラーが発生しました。以下のコードを作者までお知らせいただければ幸いです。") +
           QChar(13) + QStringLiteral("　") + QString::number(code) + QStringLiteral("-") + QString::number(errpoint);
}

Status start()
{
    try {
        App.Event_Open();
    } catch (...) {
        // Every failure ends the program: one that can't be named is
        // reported with the code 0 rather than leaving it half started.
        HanyoMessageModule::ShowWaitingBoxes();
        message(FailureMessage(FailureCode(std::current_exception()), MainModule::errpoint));
        App.BooAtAppStart = true;
        App.RequestQuit();
        return Status::Failed;
    }
    if (!App.QuitRequested)
        return Status::Running;
    // A start that ends runs no event loop: a box that waits for the loop's
    // turn is shown now, or the program would end without a word.
    HanyoMessageModule::ShowWaitingBoxes();
    return Status::Quit;
}

int run(QApplication &qapp)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Platform::installJapanese();
    AppFolders::install(); // the file dialogs keep their last folders in the application settings
    FileTypes::init();
    HanyoMessageModule::InstallMessageWindow();
    Common::installDisabledFieldLook();
    WindowInstall::installAll(); // opener slots of the windows above the day page
    AppMenu::Install();          // menu bar and the application's menu commands, before the first window
    // A step whose store the book does not take offers the backup that
    // holds what was typed.
    TypedText::OfferBackup([] { return BackUpModule::DoBackupKobetu(true); });
    MainWindowCloseWatcher watcher;
    qapp.installEventFilter(&watcher);
    // From the start on: a signal during the start's steps waits for a loop.
    // The display's lost connection ends the program without returning to
    // its loop: the end after the loop runs there as well.
    const EndRequests::Installed ends(qapp, [] {
        try {
            App.Event_Close();
        } catch (...) {
            message(FailureMessage(FailureCode(std::current_exception()), MainModule::errpoint));
        }
    });
    endedOnFailure() = false;

    const Status s = start();
    if (s == Status::Failed)
        return 1;
    int rc = 0;
    if (s == Status::Running)
        rc = qapp.exec();
    try {
        App.Event_Close();
    } catch (...) {
        message(FailureMessage(FailureCode(std::current_exception()), MainModule::errpoint));
        rc = 1;
    }
    qapp.removeEventFilter(&watcher);
    if (endedOnFailure() && rc == 0)
        rc = 1;
    return rc;
}

} // namespace Startup
