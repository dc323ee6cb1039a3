// The diary of the page date: loaded with the page, stored when the page is
// left.
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <utility>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/CommandWait.h"
#include "storage/operationDB.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TypedText.h"
#include "ui/main/NavDb.h"
#include "ui/main/StoredElsewhere.h"

namespace {

// The day and text whose failed store has been said. The same text is
// stored again whenever the page is left (the settings window taking the
// focus, a page switch, quitting) and fails again for the same reason; the
// user has learnt it once.
QString failureSaidFor;

QString failureKey(qint64 day, const QString &text)
{
    return QString::number(day) + u'\n' + text;
}

// The texts whose store failed, by book and day: every day's, not only the
// last. A window that moves the page after the store failed (a report's jump
// to a day, a search result, the calendar) has not lost it: the day's page
// shows it again, and each is stored as soon as the book takes a write.
using UnsavedKey = std::pair<QString, qint64>;
std::map<UnsavedKey, QString> unsaved;

QString bookName()
{
    return operationDB::VededDB.databaseName();
}

void keepUnsaved(qint64 day, const QString &text)
{
    unsaved[{bookName(), day}] = text;
}

void forgetUnsaved(qint64 day)
{
    unsaved.erase({bookName(), day});
}

const QString *unsavedOf(qint64 day)
{
    const auto it = unsaved.find({bookName(), day});
    return it == unsaved.end() ? nullptr : &it->second;
}

// The diary texts this copy read or stored last, by book and day: a store
// that finds the book holding another (stored by another copy of the
// program since) writes over it only on the user's word.
std::map<UnsavedKey, QString> readTexts;

void noteRead(qint64 day, const QString &text)
{
    readTexts[{bookName(), day}] = text;
}

// Stores text as the diary of day, stamped with stamp: an empty text when it
// was stored, else the reason it was not. *stored is the text written: the
// typed one, or the book's and the typed one joined. what names the text in
// the question of a text another copy stored meanwhile.
QString storeDiary(qint64 day, const QString &text, const QString &stamp, QString *stored,
                   const QString &what = QStringLiteral("この日の日記"))
{
    QSqlDatabase &db = operationDB::VededDB;
    if (!operationDB::ConnectOpenBook(db)) {
        // No book open (the program between books) has no diary to keep.
        const QSqlError err = db.lastError();
        return err.type() == QSqlError::NoError ? QString() : NavDb::connectionReason();
    }
    bool exists = false;
    // A statement that cannot even be prepared reports the database's reason
    // (a missing table) rather than the driver's parameter complaint.
    const StoredElsewhere::Read read = [&](QString *reason) -> std::optional<QString> {
        QSqlQuery q(db);
        const bool prepared = q.prepare(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = ?"));
        q.addBindValue(day);
        if (!prepared || !q.exec()) {
            *reason = operationDB::ErrorText(q.lastError());
            return std::nullopt;
        }
        exists = q.next();
        // A read that failed is no day without a diary: a second row would be
        // added beside the one there.
        if (!exists && q.lastError().isValid()) {
            *reason = operationDB::ErrorText(q.lastError());
            return std::nullopt;
        }
        return exists ? q.value(0).toString() : QString();
    };
    const auto known = readTexts.find({bookName(), day});
    StoredElsewhere::WriterTransaction tx(db);
    QString reason;
    const std::optional<QString> toStore = StoredElsewhere::TextToStore(
        tx, what, known == readTexts.end() ? std::nullopt : std::optional(known->second), text, read, &reason);
    if (!toStore)
        return reason;
    QSqlQuery w(db);
    if (exists) {
        const bool ok = w.prepare(QStringLiteral("UPDATE Diary SET Nikki = ?, SyuseiNitiji = ? WHERE Hiduke = ?"));
        w.addBindValue(operationDB::TextParam(*toStore));
        w.addBindValue(stamp);
        w.addBindValue(day);
        if (!ok || !w.exec())
            return operationDB::ErrorText(w.lastError());
    } else {
        const bool ok = w.prepare(
            QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES (?, ?, ?, ?)"));
        w.addBindValue(day);
        w.addBindValue(operationDB::TextParam(*toStore));
        w.addBindValue(stamp);
        w.addBindValue(stamp);
        if (!ok || !w.exec())
            return operationDB::ErrorText(w.lastError());
    }
    if (!tx.commit())
        return tx.error();
    noteRead(day, *toStore);
    *stored = *toStore;
    return QString();
}

QString nowStamp()
{
    const DateValue now = DateValue::fromQDateTime(Platform::clock().now());
    return DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now);
}

qint64 pageDay()
{
    return DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong();
}

// A reason never left empty: a store that failed without one still says it.
QString reasonOf(const QString &reason)
{
    return reason.trimmed().isEmpty() ? QStringLiteral("原因は不明です") : reason;
}

// A book that takes no writes (another running copy holds it, or its file
// may only be read) keeps a typed diary with its day, and the page goes on:
// the day's page shows it again, and it is stored once the book takes
// writes. A file moved from its path is no such book: the program alone
// holds it (heldAlone).
bool takesNoWrites()
{
    return operationDB::OpenedReadOnly() && !operationDB::ReadOnlyBookMoved();
}

// A book the program alone holds (its file replaced or taken from its path,
// whether it was opened for writing or not) takes no write of the diary
// either, and no try ever will: the text is kept with its day as on a book
// that takes no writes, and goes into the backup its way on makes (or the
// one an end nobody answers makes).
bool heldAlone()
{
    return operationDB::WhoHoldsBook() == operationDB::BookHeld::Alone;
}

// Says once for the book's opening that the typed diary is kept with its day
// and how it will be stored: why it was not stored first, as every failed
// store says it.
void sayKeptOnce(const QString &reason)
{
    if (!operationDB::SayReadOnlyOnce())
        return;
    const QString notStored = QStringLiteral("日記を保存できませんでした。");
    const QString kept =
        QChar(13) + QStringLiteral("入力した日記は日付ごとに残してあり、その日のページを表示すると表示されます。");
    // Said as what stands at the book's path, whatever the store met, and
    // the box adds the way on under it: the backup, which holds the kept
    // days too.
    if (heldAlone()) {
        NavDb::box(
            notStored + operationDB::MovedFileWords(QSqlError()) + QStringLiteral("。") + kept +
            QStringLiteral("家計簿のファイルには保存できないため、「バックアップ...」で作るバックアップに含めます"
                           "（終了するときや家計簿を切り替えるときにも、バックアップを作るかどうかを尋ねま"
                           "す）。"));
        return;
    }
    // On a disk that takes no locks no reopen here writes: the words name
    // the way on that can work, and the end says what is still kept.
    if (BookWriterLock::TakesNoLocks()) {
        NavDb::box(notStored + BookWriterLock::RefusedWords() + QStringLiteral("。") + kept +
                   QStringLiteral("終了するときには、保存されていない日記があることをお知らせします。"));
        return;
    }
    if (BookWriterLock::HeldElsewhere()) {
        NavDb::box(notStored + BookWriterLock::RefusedWords() + QStringLiteral("。") + kept +
                   QStringLiteral("「家計簿の切替」でこの家計簿を選んで開き直したあと、ページを移動したときや終了す"
                                  "るときに保存されます。"));
        return;
    }
    NavDb::box(NavDb::withReason(notStored, reasonOf(reason)) + kept +
               QStringLiteral("家計簿のファイルに書き込めるようになると、次にページを移動したときや終了するときに保存さ"
                              "れます。"));
}

} // namespace

void MainWindow::ShowDiary(const QString &text)
{
    // A page loaded anew starts from what the book holds: a text typed after
    // it whose store fails is said again, even if it reads as before.
    failureSaidFor.clear();
    storedDay_ = -1;
    diaryUnread_ = false;
    NikkiField->setReadOnly(false);
    NikkiField->setPlainText(text);
    const QString *kept = unsavedOf(pageDay());
    // A text of this day kept since its store failed was typed over what
    // this copy read then, not over what the book holds now: that read stays
    // what its store compares with, so that another copy's text stored
    // meanwhile is asked about, not written over.
    if (!kept)
        noteRead(pageDay(), text);
    // What the field made of the text (its line breaks) is the loaded text.
    inhon = NikkiField->toPlainText();
    // A text of this day that could not be stored comes back, as typed and
    // not yet stored: leaving the page stores it.
    if (kept)
        NikkiField->setPlainText(*kept);
}

void MainWindow::LockDiary()
{
    NikkiField->setPlainText(QString());
    inhon.clear();
    storedDay_ = -1;
    diaryUnread_ = true;
    NikkiField->setReadOnly(true);
}

// Stores the field's text under the page date when it differs from the
// loaded text or the page has stored another since. Letter case counts: an edit that only changes case is kept.
// True when nothing was to be stored or the store went through; otherwise the
// text stays kept for its day and *key and *reason say what failed.
bool MainWindow::storeTypedDiary(QString *key, QString *reason)
{
    const QString text = NikkiField->toPlainText();
    // A failure message deactivates the window, whose deactivation stores
    // the diary: that store must not run inside this one.
    if (savingDiary_ || diaryUnread_)
        return true;
    const qint64 day = pageDay();
    if (text == inhon && storedDay_ != day) {
        // The typed text taken back to the loaded one, which the page has
        // stored nothing over: nothing of the day waits to be stored any
        // more. The other days' kept texts are tried again, quietly: the book
        // may take writes by now.
        forgetUnsaved(day);
        if (!unsaved.empty()) {
            const QScopedValueRollback<bool> guard(savingDiary_, true);
            storeKeptDays(nullptr);
        }
        return true;
    }
    const QScopedValueRollback<bool> guard(savingDiary_, true);
    QString stored = text;
    *reason = storeDiary(day, text, nowStamp(), &stored);
    if (reason->isEmpty()) {
        // Joined with what another copy stored, the page shows what the
        // book now holds, which the next store is made from.
        if (stored != text)
            NikkiField->setPlainText(stored);
        storedDay_ = day;
        storedText_ = NikkiField->toPlainText();
        failureSaidFor.clear();
        forgetUnsaved(day);
        // The book takes writes again: the other days' texts kept since
        // their stores failed go in now, quietly; one that fails stays kept.
        storeKeptDays(nullptr);
        return true;
    }
    // The book holds this very text from the page's last store (the window
    // losing the focus to the window a command opened stores it again, to
    // renew its modification time): nothing typed is lost, nothing to say,
    // and a text of the day kept from a failed store is typed over.
    if (day == storedDay_ && text == storedText_) {
        reason->clear();
        forgetUnsaved(day);
        return true;
    }
    keepUnsaved(day, text);
    *key = failureKey(day, text);
    return false;
}

bool MainWindow::storeKeptDays(QString *reason)
{
    // A question of a store (another copy's text) deactivates the window,
    // whose deactivation stores the diary: not inside this loop.
    const QScopedValueRollback<bool> guard(savingDiary_, true);
    const QString book = bookName();
    const qint64 page = pageDay();
    const QString stamp = nowStamp();
    bool allStored = true;
    for (auto it = unsaved.begin(); it != unsaved.end();) {
        // The page's own text is the field's, stored by storeTypedDiary.
        if (it->first.first != book || it->first.second == page) {
            ++it;
            continue;
        }
        QString stored;
        const QString failed = storeDiary(it->first.second, it->second, stamp, &stored,
                                          TypedText::DayCaption(it->first.second) + QStringLiteral("の日記"));
        if (failed.isEmpty()) {
            it = unsaved.erase(it);
            continue;
        }
        if (allStored && reason)
            *reason = reasonOf(failed);
        allStored = false;
        ++it;
    }
    return allStored;
}

bool MainWindow::storeEveryTypedDiary(QString *reason)
{
    // The page's text and every kept day's wait for another program's store
    // once, together.
    const operationDB::CommandWait oneWait;
    QString key, failed;
    if (!storeTypedDiary(&key, &failed)) {
        // The caller says it (its question): the stores on leaving the
        // page keep quiet about the same text.
        failureSaidFor = key;
        *reason = reasonOf(failed);
        return false;
    }
    return storeKeptDays(reason);
}

QList<qint64> MainWindow::unsavedDiaryDays() const
{
    QList<qint64> days;
    const QString book = bookName();
    for (const auto &[k, text] : unsaved)
        if (k.first == book)
            days << k.second;
    // The map is in the order of its keys: by book, then by day.
    return days;
}

void MainWindow::discardTypedDiaries()
{
    const QString book = bookName();
    for (auto it = unsaved.begin(); it != unsaved.end();)
        it = it->first.first == book ? unsaved.erase(it) : std::next(it);
    failureSaidFor.clear();
    // The field goes back to what the book holds for the page: the text the
    // page stored last where it stored one over the loaded text, which would
    // otherwise be stored over it at the next store.
    if (!diaryUnread_)
        NikkiField->setPlainText(storedDay_ == pageDay() ? storedText_ : inhon);
}

QMap<qint64, QString> MainWindow::typedDiaries() const
{
    QMap<qint64, QString> texts;
    const QString book = bookName();
    for (const auto &[k, text] : unsaved)
        if (k.first == book)
            texts.insert(k.second, text);
    return texts;
}

QMap<qint64, QString> MainWindow::diariesNotStored() const
{
    QMap<qint64, QString> texts = typedDiaries();
    if (diaryUnread_)
        return texts;
    // As storeTypedDiary sees it: the book holds the page's last store, else
    // the text loaded.
    const qint64 day = pageDay();
    const QString text = NikkiField->toPlainText();
    if (text != (storedDay_ == day ? storedText_ : inhon))
        texts.insert(day, text);
    else
        texts.remove(day);
    return texts;
}

QMap<qint64, QString> MainWindow::diaryBases(const QList<qint64> &days) const
{
    QMap<qint64, QString> bases;
    const QString book = bookName();
    for (qint64 day : days)
        if (const auto it = readTexts.find({book, day}); it != readTexts.end())
            bases.insert(day, it->second);
    return bases;
}

void MainWindow::keepTypedDiaries(const QMap<qint64, QString> &texts, const QMap<qint64, QString> &bases)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        keepUnsaved(it.key(), it.value());
    // The texts were typed over what this copy read before: the page loaded
    // again since read the book as it is now, which another copy may have
    // changed.
    for (auto it = bases.cbegin(); it != bases.cend(); ++it)
        if (texts.contains(it.key()))
            noteRead(it.key(), it.value());
    const qint64 day = pageDay();
    if (diaryUnread_ || !texts.contains(day))
        return;
    NikkiField->setPlainText(texts.value(day));
    // The user was asked about this very text: leaving the page tries it
    // again quietly.
    failureSaidFor = failureKey(day, NikkiField->toPlainText());
}

bool MainWindow::SaveDiary()
{
    const operationDB::CommandWait oneWait;
    QString key, reason;
    if (storeTypedDiary(&key, &reason))
        return true;
    // Where the program alone holds the book, every end and step that lets
    // it go asks the one question of it, whose backup holds this text: the
    // store keeps it and says nothing.
    if (heldAlone())
        return false;
    if (failureSaidFor != key) {
        failureSaidFor = key;
        // A book that takes no writes says the text kept once for its
        // opening, not at each page left; one another running copy holds
        // said so at its open, and says it at the first command that moves
        // on from the text.
        if (takesNoWrites()) {
            if (!BookWriterLock::HeldElsewhere())
                sayKeptOnce(reason);
            return false;
        }
        // A read-only book whose file was moved says that once, too.
        if (operationDB::OpenedReadOnly() && !operationDB::SayReadOnlyOnce())
            return false;
        // The plain box, as the steps of other commands say theirs: a caller
        // that says one box of its own holds it back.
        NavDb::box(NavDb::withReason(QStringLiteral("日記を保存できませんでした。"), reasonOf(reason)));
    }
    return false;
}

bool MainWindow::diaryKeptFor(const QString &words)
{
    return diaryStoredBefore(words, true);
}

bool MainWindow::diaryStoredFor(const QString &words)
{
    return diaryStoredBefore(words, false);
}

bool MainWindow::diaryStoredBefore(const QString &words, bool movesOn)
{
    const operationDB::CommandWait oneWait;
    QString key, reason;
    if (storeTypedDiary(&key, &reason))
        return true;
    // Said here: the stores on leaving the page keep quiet about the same
    // text.
    failureSaidFor = key;
    // The text is kept with its day (storeTypedDiary): where the book takes
    // no writes, no try would store it, and a command that writes nothing
    // of its own goes on.
    if (movesOn && (takesNoWrites() || heldAlone())) {
        sayKeptOnce(reason);
        return true;
    }
    HanyoMessageModule::CommandFailed(
        NavDb::withReason(words + QStringLiteral("日記を保存できないため、入力した日記はこのページに残してあります。"),
                          reasonOf(reason)));
    return false;
}
