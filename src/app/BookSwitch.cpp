// Switching books from the File menu.
#include <QFile>
#include <QPushButton>
#include <QScopedValueRollback>
#include <iterator>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "app/AppCommands.h"
#include "app/BookMenu.h"
#include "app/LeaveBook.h"
#include "app/PassDialog.h"
#include "app/PasswordModule.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "core/DateModule.h"
#include "ui/kit/ListBox.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MemoWindow.h"
#include "ui/main/TypedText.h"

void TomekariApp::CloseAllWindows()
{
    // The main window is known by its object, whatever its title says.
    const QWidget *main = MainWindow::current();
    const QList<QWidget *> open = Kit::windows().windows();
    for (QWidget *w : open)
        if (w != main)
            Kit::closeWindow(w);
}

QString TomekariApp::SwitchFailedMessage()
{
    return QStringLiteral("家計簿を切り替えられませんでした。");
}

namespace LeaveBook {

bool Ready(const QString &then, const QString &named, Left *left)
{
    // Where they cannot be stored, the step does not happen unless the user
    // gives them up; given up, the logout does not try the settings again.
    *left = Left();
    // A book the program alone holds is given up only on the user's word,
    // the backup of it offered first; given up, the store that follows asks
    // nothing more of it.
    const AppCommands::Leaving step = then == TypedText::SwitchThen() ? AppCommands::Leaving::Switch
                                      : then == TypedText::QuitThen() ? AppCommands::Leaving::Quit
                                                                      : AppCommands::Leaving::NewBook;
    if (!AppCommands::LeaveAloneHeldBook(step))
        return false;
    if (!TypedText::KeptOrDiscarded(then, &left->settingsGivenUp, &left->givenUp, named))
        return false;
    App.CloseAllWindows();
    // A memo kept open at its close (the user went back at its question) is
    // no book to leave: the step does not happen.
    if (MemoWindow::current()) {
        TypedText::BringBack(left->givenUp);
        return false;
    }
    return true;
}

HeldFile::~HeldFile()
{
    release();
}

void HeldFile::hold(const QSqlDatabase &db)
{
    release();
    if (!db.isOpen() || !operationDB::OpenedFileAtPath(db))
        return;
    const QString path = db.databaseName();
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // Opened by its path: only the file the connection has open, as it
    // stands there still.
    if (fd_ >= 0 && !(operationDB::OpenedFileAtPath(db) && atPath(path)))
        release();
}

void HeldFile::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool HeldFile::atPath(const QString &path) const
{
    // Judged by the file held, as the system knows it: one taken out of
    // every folder is at no path, whatever a look at the path reports.
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_nlink == 0)
        return false;
    return operationDB::RegularFileAt(path) == FileId{st.st_dev, st.st_ino};
}

namespace {

// The file a way back may log into, while it runs.
HeldFile *&goingBackTo()
{
    static HeldFile *file = nullptr;
    return file;
}

// The name of the book a way back logs into, while it runs.
QString &nameGoingBackTo()
{
    static QString name;
    return name;
}

// A way back's login refused the file at the book's path.
bool &refusedAtLogin()
{
    static bool refused = false;
    return refused;
}

// The login under way opens the book open before again in place.
bool &againInPlace()
{
    static bool again = false;
    return again;
}

} // namespace

bool OpensAgainInPlace()
{
    return againInPlace();
}

QString StillHeldWords(const QString &bookName)
{
    return QStringLiteral("家計簿「") + bookName +
           QStringLiteral("」は、ほかに起動しているトメカリでまだ開いているため、書き込めるように開き直せません"
                          "でした。") +
           QChar(13) +
           QStringLiteral("ここで入力したことや変更した設定は、そのまま残してあります。そのトメカリで家計簿を閉じた"
                          "あとに、もう一度「家計簿の切替」でこの家計簿を選んでください。");
}

bool OpenedTheBookToGoBackTo()
{
    HeldFile *held = goingBackTo();
    if (!held)
        return true;
    const QSqlDatabase &db = operationDB::VededDB;
    const bool same = operationDB::OpenedFileAtPath(db) && held->atPath(db.databaseName());
    // Judged: the book's own connection holds the file from here on.
    held->release();
    if (same)
        return true;
    refusedAtLogin() = true;
    return false;
}

void LogOut(Left *left)
{
    // The book goes back only to the file it has open, and only while that
    // file is the one at its path: held open from before its connection
    // closes, so that no file put there meanwhile takes its identity.
    left->name = App.KakeiboName;
    left->file.release();
    if (operationDB::VededDB.isOpen() && operationDB::WhoHoldsBook() == operationDB::BookHeld::AtItsPath)
        left->file.hold(operationDB::VededDB);
    // Given up, the settings are taken as the book is left, the windows'
    // closes having changed a few of them (their frames).
    if (left->settingsGivenUp)
        left->givenUp.settings = Settings::BookTexts();
    App.LogOut(!left->settingsGivenUp);
}

QString NameGoingBackTo()
{
    return goingBackTo() ? nameGoingBackTo() : QString();
}

bool LogInAgain(Left &left, const std::function<void(bool refusalSaid)> &beforeChooser)
{
    // Judged before anything opens it, and again by the login once it has
    // (the file may be replaced in between): a file at the book's path that
    // is not the one left is no way back.
    const QString path = operationDB::KakeiboDBFile(App.UserName);
    bool in = false;
    refusedAtLogin() = false;
    if (left.file.atPath(path)) {
        const QScopedValueRollback<HeldFile *> only(goingBackTo(), &left.file);
        const QScopedValueRollback<QString> named(nameGoingBackTo(), left.name);
        // The settings given up for the step come back as they were in
        // memory, not as the book's file last held them.
        const Settings::TextsInstead asGivenUp(left.givenUp.settings,
                                               left.settingsBases ? &*left.settingsBases : nullptr);
        in = App.LogIn();
        left.settingsNotKept = asGivenUp.notTaken();
    } else {
        refusedAtLogin() = true;
    }
    left.file.release();
    if (in && !App.QuitRequested) {
        TypedText::BringBack(left.givenUp);
        return true;
    }
    if (App.QuitRequested)
        return false;
    // Said once: by the login where it failed of itself, here where the
    // file was not the book's.
    App.UserName.clear();
    App.KakeiboName.clear();
    const bool refused = std::exchange(refusedAtLogin(), false);
    if (refused)
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("家計簿「") + left.name + QStringLiteral("」に戻れませんでした。") + QChar(10) +
                operationDB::InPlaceWordsAt(path) + QStringLiteral("。その場所にあるものは、家計簿「") + left.name +
                QStringLiteral("」として開きません。家計簿の選択画面で、開く家計簿を"
                               "選んでください。"),
            QString(), QString(), 440, 204);
    if (beforeChooser)
        beforeChooser(refused);
    Startup::ChooseBook();
    return false;
}

} // namespace LeaveBook

namespace {

// What was set on the book opened read-only (the windows' notes included),
// as it is in memory, to be taken by the book opened again; left's bases
// take the file's texts each was set over, as this copy read them. memoWasOpen:
// the memo was open as the way on was chosen (closed since, its frame noted).
QHash<QString, QString> carriedSettings(LeaveBook::Left *left, bool memoWasOpen)
{
    bool onlyNotes = false;
    QHash<QString, QString> carried = Settings::ChangedBookTexts(&onlyNotes);
    // The program's own notes (the stamp, the constant rows) are the login's
    // to make again.
    for (auto it = carried.begin(); it != carried.end();)
        it = Settings::NotedByTheProgram(it.key()) ? carried.erase(it) : std::next(it);
    const Settings::LoadedTexts *loaded = Settings::TextsLoaded();
    Settings::LoadedTexts bases;
    for (auto it = carried.cbegin(); it != carried.cend(); ++it)
        if (loaded && loaded->contains(it.key()))
            bases.insert(it.key(), loaded->value(it.key()));
    // This copy's windows that stay open across the reopen (the day page,
    // the memo) keep their places and sizes, whatever the other copy stored
    // of its own: their notes stand in for the file's whatever it holds.
    QStringList own = {QStringLiteral("MainWinLeft"), QStringLiteral("MainWinTop"), QStringLiteral("MainWinWidth"),
                       QStringLiteral("MainWinHeight"), QStringLiteral("TumamiH")};
    if (memoWasOpen)
        own << QStringLiteral("MemoWinLeft") << QStringLiteral("MemoWinTop") << QStringLiteral("MemoWinWidth")
            << QStringLiteral("MemoWinHeight");
    const QHash<QString, QString> frames = Settings::BookTexts(own);
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        carried.insert(it.key(), it.value());
        bases.remove(it.key());
    }
    left->settingsBases = bases;
    return carried;
}

// The book opened again for writing stores at once what was set on it
// read-only; what the other copy had stored its own over is said in the one
// box of the way on (a window's note that gave way is no setting to name).
void storeCarried(const LeaveBook::Left &left)
{
    // Read-only again (the other copy took it back meanwhile, said by the
    // login): what was set stays in memory, still to be stored.
    if (BookWriterLock::HeldElsewhere() || operationDB::OpenedReadOnly() || !MainWindow::current())
        return;
    std::optional<Platform::MessageRecord> failed;
    {
        HanyoMessageModule::HeldMessages held;
        App.SavePrefFile(true);
        if (!held.held().isEmpty())
            failed = held.held().first();
    }
    const QString notKept = Settings::Captions(left.settingsNotKept);
    const QString notKeptWords =
        notKept.isEmpty()
            ? QString()
            : QStringLiteral("ここで変更した設定のうち、") + notKept +
                  QStringLiteral("は、ほかのトメカリで変更されていたため、そちらの設定のままにしました。");
    const QString opened = QStringLiteral("家計簿「") + App.KakeiboName + QStringLiteral("」を開き直しました");
    if (failed) {
        // Said as the way on's: the book is open for writing, what was set
        // stays in memory for the next store (the end's, a switch's).
        const QString set = Settings::Captions(left.givenUp.settings.keys());
        HanyoMessageModule::MsgHanyoBox(
            opened + QStringLiteral("が、ここで変更した設定") +
                (set.isEmpty() ? QString() : QStringLiteral("（") + set + QStringLiteral("）")) +
                QStringLiteral(
                    "を保存できませんでした。変更した設定は残してあり、終了するときなどにもう一度保存します。"),
            failed->title,
            failed->explanation.isEmpty() || notKeptWords.isEmpty() ? failed->explanation + notKeptWords
                                                                    : failed->explanation + QChar(10) + notKeptWords,
            failed->width, failed->height);
    } else if (!notKeptWords.isEmpty()) {
        HanyoMessageModule::MsgHanyoBox(opened + QStringLiteral("。") + QChar(13) + notKeptWords);
    }
}

} // namespace

void TomekariApp::ChangeKakeibo(const QString &fileName)
{
    // The list of books unopened is the switch's failure, said as such.
    QString unopened;
    if (!operationDB::OpenAppDB(&unopened) || !operationDB::AppDB.isOpen()) {
        operationDB::CloseAppDB();
        HanyoMessageModule::CommandFailed(SwitchFailedMessage(), unopened);
        return;
    }
    const QString old = UserName;
    // A book that cannot be read is reported before anything is closed; from
    // the chooser, the chooser comes back.
    while (true) {
        if (!fileName.isEmpty()) {
            UserName = fileName;
        } else {
            SelectKakeiboWindow &w = SelectKakeiboWindow::instance();
            w.SetColors();
            w.CancelBtn->setText(QStringLiteral("キャンセル"));
            w.SinkiBtn->setVisible(false);
            w.SelectListBox->resize(w.SelectListBox->width(), 295);
            w.MakeListAndSelect(false);
            if (QuitRequested) {
                UserName = old;
                operationDB::CloseAppDB();
                return;
            }
        }
        // The book open is opened again only where it was opened read-only
        // and opening it again may help (BookMenu::OpensAgain): read afresh,
        // this copy may now be its writer.
        if (UserName.isEmpty() || (UserName.compare(old, Qt::CaseInsensitive) == 0 && !BookMenu::OpensAgain())) {
            UserName = old;
            operationDB::CloseAppDB();
            return;
        }
        const AppLookup shown = LookupBookListName(UserName); // closes the application database
        if (shown.failed()) {
            // The list that names the book could not be read: the switch does
            // not happen, and the open book stays.
            UserName = old;
            if (!shown.reason.isEmpty())
                HanyoMessageModule::CommandFailed(SwitchFailedMessage(), shown.reason);
            return;
        }
        if (!operationDB::OpenAppDB(&unopened)) {
            UserName = old;
            operationDB::CloseAppDB();
            HanyoMessageModule::CommandFailed(SwitchFailedMessage(), unopened);
            return;
        }
        if (operationDB::ProbeKakeiboDB(UserName, shown.value))
            break;
        UserName = old;
        if (!fileName.isEmpty()) {
            operationDB::CloseAppDB();
            return;
        }
    }

    const QString next = UserName;
    UserName = old;
    // The book another copy held, opened again: what was typed here is
    // taken along without a question and brought back once it is open, to
    // be stored as kept texts are; its settings are read afresh from the
    // book, as a login reads them, but for those set here, stored at once
    // where the book still holds what this copy read before.
    const bool reopening = next.compare(old, Qt::CaseInsensitive) == 0;
    if (reopening) {
        // Another copy holds it still: nothing would change but the windows
        // closed. Said in one box, and the book stays as it is, with its page
        // and all that was typed and set. A lock that cannot be looked at is
        // the book's read-only state, said as a command that did not happen
        // says it.
        QString unlooked;
        if (BookWriterLock::HeldElsewhere() &&
            BookWriterLock::HeldByAnother(operationDB::KakeiboDBFile(old), &unlooked)) {
            operationDB::CloseAppDB();
            if (unlooked.isEmpty())
                HanyoMessageModule::MsgHanyoBox(LeaveBook::StillHeldWords(KakeiboName));
            else
                HanyoMessageModule::CommandFailed(QStringLiteral("家計簿「") + KakeiboName +
                                                      QStringLiteral("」を書き込めるように開き直せませんでした。"),
                                                  BookWriterLock::RefusedWords());
            return;
        }
        TypedText::BookGivenUpAlready();
    }
    // What was typed into the diary and the memo, and the open book's
    // settings, are stored once the other book is chosen and found, before
    // anything is closed: a switch that does not happen gives up nothing.
    // What was given up comes back as typed should the switch not happen
    // after all (the other book's password not given, its login failing),
    // the settings as they were in memory.
    // The memo open now is among the windows the book opened again keeps
    // where they are (its close, which comes first, notes its frame).
    const bool memoWasOpen = MemoWindow::current() != nullptr;
    LeaveBook::Left left;
    if (!LeaveBook::Ready(TypedText::SwitchThen(), QString(), &left)) {
        operationDB::CloseAppDB();
        return;
    }
    // The book opened again takes what was set here (its windows' notes
    // too), each setting only where the file still holds what this copy read
    // before it was set; the rest is read afresh, as a login reads it.
    const QHash<QString, QString> carried = reopening ? carriedSettings(&left, memoWasOpen) : QHash<QString, QString>();
    // The page the user was on, which the book opened again shows rather
    // than the start's day.
    const DateValue page = DateModule::NowPagedate;
    LeaveBook::LogOut(&left);
    if (reopening)
        left.givenUp.settings = carried;

    UserName = next;
    // A new book that can't be read (said once) or whose password was not
    // given: the previous book comes back, without a question.
    const PasswordModule::PassState state = PasswordModule::GetPassState(false);
    bool windowsClosed = false;
    if (state == PasswordModule::PassState::Unreadable) {
        UserName = old;
    } else if (state == PasswordModule::PassState::Protected) {
        PassDialog &d = PassDialog::instance();
        d.STInputPass->setText(QStringLiteral("パスワードが設定されています。"));
        d.setWindowTitle(QStringLiteral("パスワード"));
        d.showModal();
        windowsClosed = PassDialog::closedByTheProgram();
        if (PasswordModule::IntOkPassWord != 1)
            UserName = old;
    }
    const QString tried = UserName;
    BSwitchingKakeibo = tried != old;
    // The book opened again in place opens on the page the user was on.
    LeaveBook::againInPlace() = reopening;
    if (reopening)
        MainWindow::OpenNextOn(page);
    // A book chosen because the one left did not open again is a login of
    // its own, on its own start's day.
    const auto chooserOpens = [](bool) {
        MainWindow::OpenNextOn(std::nullopt);
        LeaveBook::againInPlace() = false;
    };
    const bool in = tried == old ? LeaveBook::LogInAgain(left, chooserOpens) : LogIn();
    MainWindow::OpenNextOn(std::nullopt);
    LeaveBook::againInPlace() = false;
    BSwitchingKakeibo = false;
    if (in && reopening)
        storeCarried(left);
    if (!in && !QuitRequested && tried != old) {
        // The new book's settings could not be read (said by the login).
        UserName = old;
        LeaveBook::LogInAgain(left);
    }
    // Should the previous book itself not open again, no book is open for
    // use: the program ends without a logout.
    if (UserName.isEmpty() && !QuitRequested) {
        BooAtAppStart = true;
        RequestQuit();
    }
    // Every window closed while the password was asked, the day page already
    // logged out and so not among them: the end that close of the day page
    // would have been, once the previous book is open again to be stored by
    // the program's end.
    if (windowsClosed && !QuitRequested)
        RequestQuit();
    operationDB::CloseAppDB();
}

bool TomekariApp::_MSelectedKakeibo_Action(qint64 index)
{
    const AppLookup file = LookupUserNameFromKakeiboName(BookMenu::caption(index));
    if (file.failed()) {
        // An unreadable list is no unlisted book: the chooser does not come
        // up in its place, and nothing is switched.
        if (!file.reason.isEmpty())
            HanyoMessageModule::CommandFailed(SwitchFailedMessage(), file.reason);
        return true;
    }
    ChangeKakeibo(file.value);
    return true;
}

bool TomekariApp::_MUserC_Action()
{
    ChangeKakeibo(QString());
    return true;
}
