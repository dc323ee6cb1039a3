// The question of typed text that could not be stored, and the store of the
// diary and the memo before the quit and the switch.
#include "ui/main/TypedText.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <utility>

#include "core/DateModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/CommandWait.h"
#include "storage/operationDB.h"
#include "ui/kit/SettingsNotes.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MemoWindow.h"

namespace TypedText {

QString DayCaption(qint64 day)
{
    const QDate d = QDate::fromString(QString::number(day), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day())
                       : QString::number(day);
}

QString QuitThen()
{
    return QStringLiteral("終了しますか？");
}

QString SwitchThen()
{
    return QStringLiteral("家計簿を切り替えますか？");
}

QString CloseThen()
{
    return QStringLiteral("閉じますか？");
}

namespace {

std::function<QString()> &backupOffered()
{
    static std::function<QString()> make;
    return make;
}

// offerBackup: the step leaves the book, whose backup can hold what the
// book does not take; the question offers it, and comes again after it.
bool askGoOn(const QString &message, const QString &reason, bool offerBackup = false)
{
    Platform::QuestionRecord q;
    q.type = 2;
    q.message = message;
    q.explanation = reason;
    // The default (Return) keeps the text: only a deliberate press gives it
    // up.
    q.actionCaption = QStringLiteral("戻る");
    q.cancelCaption = QStringLiteral("破棄する");
    if (offerBackup && backupOffered()) {
        q.type = 3;
        q.alternateCaption = QStringLiteral("バックアップ…");
    }
    // Where nobody can answer (a signal's end), the end goes on: what could
    // not be stored is written out with its reason.
    q.unattendedAnswer = 2;
    for (;;) {
        const qint64 answer = HanyoMessageModule::MsgHanyoBox(q);
        if (answer != 3)
            return answer == 2;
        // The backup says itself whether it was made.
        if (const QString made = backupOffered()(); !made.isEmpty())
            q.explanation = reason + QChar(10) + QStringLiteral("作成したバックアップ「") + made +
                            QStringLiteral("」には、保存できなかった内容も含めています。");
    }
}

QString cannotStore(const QString &what, const QString &then)
{
    return what + QStringLiteral("を保存できませんでした。破棄して") + then;
}

} // namespace

bool AskDiscard(const QString &what, const QString &then, const QString &reason)
{
    return askGoOn(cannotStore(QStringLiteral("入力した") + what, then), reason);
}

namespace {

// What the quit stored or gave up, for the program's end.
GivenUp &quitSettled()
{
    static GivenUp g;
    return g;
}

// What the quit gave up, for the end's backup.
QuitGivenUp &quitGivenUp()
{
    static QuitGivenUp g;
    return g;
}

// The book given up at the question before the store (BookGivenUpAlready),
// for the next store alone.
bool &bookGivenUp()
{
    static bool given = false;
    return given;
}

// The words and the reason of a whole settings save that failed, its own box
// held: the question says it.
template <typename Save> bool settingsStored(Save save, QString *reason)
{
    HanyoMessageModule::HeldMessages held;
    save();
    if (held.held().isEmpty())
        return true;
    const Platform::MessageRecord &m = held.held().first();
    if (reason->isEmpty())
        *reason = m.explanation.isEmpty() ? m.message : m.explanation;
    return false;
}

// tried, where given, takes which settings the store tried: stored or given
// up once the step goes on.
bool keptOrDiscarded(const QString &then, bool bookSettings, bool appSettings, GivenUp *givenUp,
                     GivenUpText *givenUpText = nullptr, const QString &named = QString(), GivenUp *tried = nullptr)
{
    *givenUp = GivenUp();
    if (tried)
        *tried = GivenUp();
    // The step's stores (every typed text, the settings) wait for another
    // program's store once, within the busy time in all, before the one
    // question says what they could not store.
    const operationDB::CommandWait oneWait;
    const bool bookAnswered = std::exchange(bookGivenUp(), false);
    MainWindow *mw = MainWindow::current();
    MemoWindow *memo = MemoWindow::current();
    QStringList typed;
    QString reason;
    if (mw && !mw->storeEveryTypedDiary(&reason)) {
        QStringList days;
        for (qint64 day : mw->unsavedDiaryDays())
            days << DayCaption(day);
        typed << (days.isEmpty() ? QStringLiteral("日記")
                                 : QStringLiteral("日記（") + days.join(QStringLiteral("、")) + QStringLiteral("）"));
    }
    QString failed;
    const bool memoUnstored = memo && !memo->storeMemo(&failed);
    if (memoUnstored) {
        typed << QStringLiteral("メモ");
        if (reason.isEmpty())
            reason = failed;
    }
    // Only what changed, in one store each: a book nobody changed is not
    // written, so one that cannot be written asks nothing.
    QStringList settings;
    GivenUp unsaved, stores;
    if (bookSettings && mw) {
        stores.book = true;
        NoteLeaving();
        if (!settingsStored([] { App.SavePrefFile(true); }, &reason)) {
            unsaved.book = true;
            settings << (named.isEmpty() ? QStringLiteral("家計簿の設定")
                                         : QStringLiteral("家計簿「") + named + QStringLiteral("」の設定"));
        }
    }
    // Start settings that could not be read are not written over (the
    // program's end does not store them either).
    QString appReason;
    if (appSettings && !App.AppPrefsUnread) {
        stores.app = true;
        if (!settingsStored([] { App.SaveAppPrefs(true); }, &appReason)) {
            if (reason.isEmpty())
                reason = appReason;
            unsaved.app = true;
            settings << QStringLiteral("アプリケーションの設定");
        }
    }
    if (typed.isEmpty() && settings.isEmpty()) {
        if (tried)
            *tried = stores;
        return true;
    }
    // What the user gave up with the book already is not asked about again.
    if (bookAnswered) {
        typed.clear();
        if (unsaved.book)
            settings.removeFirst();
        reason = appReason;
    }
    QString what = typed.isEmpty() ? QString() : QStringLiteral("入力した") + typed.join(QStringLiteral("と"));
    if (!settings.isEmpty())
        what += (what.isEmpty() ? QString() : QStringLiteral("と")) + settings.join(QStringLiteral("と"));
    // The backup holds what the book takes: the typed texts and its
    // settings, not the application's.
    const bool backupKeeps = !typed.isEmpty() || (unsaved.book && !bookAnswered);
    if (!what.isEmpty() && !askGoOn(cannotStore(what, then), reason, backupKeeps && operationDB::VededDB.isOpen()))
        return false;
    if (givenUpText) {
        *givenUpText = GivenUpText();
        givenUpText->book = operationDB::VededDB.databaseName();
        if (mw) {
            givenUpText->diaries = mw->typedDiaries();
            givenUpText->diaryBases = mw->diaryBases(givenUpText->diaries.keys());
        }
        if (memoUnstored) {
            givenUpText->memo = memo->memoEditField->toPlainText();
            givenUpText->memoBase = memo->readText();
        }
    }
    if (mw)
        mw->discardTypedDiaries();
    if (memo)
        memo->discardMemo();
    *givenUp = unsaved;
    if (tried)
        *tried = stores;
    return true;
}

} // namespace

void NoteLeaving()
{
    // Every open window notes what its close would note, so that the store
    // that follows holds it whether or not the windows close after it (at a
    // quit they close after the one store, which is not made again).
    Kit::noteEveryWindow();
    if (MainWindow *mw = MainWindow::current())
        mw->noteSettings();
    if (MemoWindow *memo = MemoWindow::current())
        memo->noteSettings();
    // The page left is read only by a book set to open on it, and kept only
    // by a book that takes writes: a book opened read-only keeps no page
    // left, whatever it opens on, and noting one would be a change at every
    // exit after a page move or on a later day, asked about each time
    // though the user set nothing.
    if (!operationDB::OpenedReadOnly())
        App.KidoujiZenkaiSyuryoDate = DateModule::Get8KetaFromDate(DateModule::NowPagedate);
}

bool KeptOrDiscarded(const QString &then, bool *settingsGivenUp, GivenUpText *givenUp, const QString &named)
{
    GivenUp g;
    if (givenUp)
        *givenUp = GivenUpText();
    const bool goOn = keptOrDiscarded(then, settingsGivenUp != nullptr, false, &g, givenUp, named);
    if (settingsGivenUp)
        *settingsGivenUp = g.book;
    return goOn;
}

void BringBack(const GivenUpText &givenUp)
{
    // Only into the book they were typed into, opened again with its page:
    // another book, or none (the program ending), takes nothing.
    const QSqlDatabase &db = operationDB::VededDB;
    MainWindow *mw = MainWindow::current();
    if (givenUp.book.isEmpty() || !mw || !db.isOpen() || db.databaseName() != givenUp.book)
        return;
    if (!givenUp.diaries.isEmpty())
        mw->keepTypedDiaries(givenUp.diaries, givenUp.diaryBases);
    if (givenUp.memo) {
        MemoWindow::Open();
        if (MemoWindow *memo = MemoWindow::current())
            memo->keepTyped(*givenUp.memo, givenUp.memoBase);
    }
}

bool QuitKeptOrDiscarded()
{
    // What an earlier quit settled is no longer so: the settings may have
    // changed since, and a quit the user goes back from settles nothing.
    quitSettled() = GivenUp();
    quitGivenUp() = QuitGivenUp();
    GivenUp g, tried;
    GivenUpText texts;
    if (!keptOrDiscarded(QuitThen(), true, true, &g, &texts, QString(), &tried))
        return false;
    quitSettled() = tried;
    quitGivenUp() = {texts, g.book};
    return true;
}

QuitGivenUp TakeQuitGivenUp()
{
    return std::exchange(quitGivenUp(), QuitGivenUp());
}

GivenUp TakeQuitSettled()
{
    bookGivenUp() = false;
    return std::exchange(quitSettled(), GivenUp());
}

void OfferBackup(std::function<QString()> make)
{
    backupOffered() = std::move(make);
}

void BookGivenUpAlready()
{
    bookGivenUp() = true;
}

} // namespace TypedText
