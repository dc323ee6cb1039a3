#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace Platform {

// The OK message box as the lower layers see it. The general dialogs install
// the real window at start-up; until then (and in tests of the lower layers)
// every message is recorded so that callers and tests can read it back.
struct MessageRecord {
    QString message;
    QString title;
    QString explanation;
    qint64 width = 440;
    qint64 height = 204;
    // What the user can do to get the data back, shown under the texts: set
    // for every box whose reason is a damaged file (DamagedWayBack) unless
    // its texts say it already.
    QString wayBack;
};

// The question form of the general message box: type 1 shows the action
// button only, 2 action and cancel, 3 all three. Empty captions and title keep
// the window's own.
struct QuestionRecord {
    qint64 type = 2;
    QString message;
    QString explanation;
    QString title;
    QString actionCaption;
    QString cancelCaption;
    QString alternateCaption;
    // False shows the action button disabled: its window is not there yet.
    bool actionEnabled = true;
    // The button taken where nobody can answer (see setUnattended): the one
    // that lets the program's end go on; -1 (Esc) by default.
    qint64 unattendedAnswer = -1;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void okBox(const MessageRecord &m) = 0;
    // Returns the button that closed the box: 1 action, 2 cancel,
    // 3 alternate, -1 Esc. The default records the question and takes the
    // next scripted answer (-1 when none is left), so the lower layers run
    // headless until the general dialogs install the real window.
    virtual qint64 questionBox(const QuestionRecord &q);
};

MessageService &messages();
// Takes ownership; nullptr restores the recording service.
void setMessageService(std::unique_ptr<MessageService> s);

// An end of the program that nobody is there to answer (a signal, a session
// that allows no question): while it is on, every OK box and question goes to
// the standard error in place of the installed service's window, a question
// taking its unattendedAnswer, and no modal dialog is shown (Kit::execModal
// turns it down).
void setUnattended(bool on);
bool unattended();

// Messages shown through the recording service since the last clear.
QList<MessageRecord> &recordedMessages();

// Questions asked through the recording service since the last clear, and the
// answers it gives them in order (taken from the front).
QList<QuestionRecord> &recordedQuestions();
QList<qint64> &scriptedQuestionAnswers();

} // namespace Platform

namespace HanyoMessageModule {
// The OK form of the general message box: shows the message modally and
// returns once the user has closed it. A width of 0 or less gives 440 and a
// height below 1 gives 204.
void MsgHanyoBox(const QString &message, const QString &title = QString(), const QString &explanation = QString(),
                 qint64 width = 440, qint64 height = 204);
// The question form: shows the box modally and returns the button that closed
// it (1 action, 2 cancel, 3 alternate, -1 Esc).
qint64 MsgHanyoBox(qint64 type, const QString &message, const QString &explanation = QString(),
                   const QString &title = QString(), const QString &actionCaption = QString(),
                   const QString &cancelCaption = QString(), const QString &alternateCaption = QString());
// The question form from a whole record (a disabled action button included).
qint64 MsgHanyoBox(const Platform::QuestionRecord &question);

// Runs show once for this turn of the event loop, when control returns to
// the loop: `pending` (the caller's own flag) stays set until show has
// returned, so whatever runs under an open box queues no second one.
// Without an event loop show runs at once.
void OnceThisTurn(bool &pending, std::function<void()> show);

// Shows now the boxes that wait for the end of this turn of the event loop
// (the read box, the total box), for a program that ends before the loop
// turns again (a start that ends); they are not shown a second time when the
// turn ends.
void ShowWaitingBoxes();

// The words that say a total could not be formed because it leaves the 64-bit
// range. A database failure of that kind reads so too (operationDB::ErrorText).
QString TotalOutOfRangeMessage();
// Says TotalOutOfRangeMessage once for everything that happens in this turn of
// the event loop (a window's refresh, one action), however many totals fail in
// it: the box opens when control returns to the event loop. Without an event
// loop the box is shown at once. An OK box whose text holds the message goes
// the same way, so a report whose cells fail one by one says it once.
void TotalOutOfRange();

// The words every box uses for the other writer of the book when a row, a
// text or a total changed since this copy read it: "ほかで（同じ家計簿を開い
// ている別のプログラムなどで）", so that each refusal names it alike.
QString ElsewhereWords();

// The words that say a read of the database broke off before its last row (a
// disk error, a damaged page): what was read is neither shown nor acted on.
QString ReadBrokeOffMessage();
// Says ReadBrokeOffMessage once for everything that happens in this turn of
// the event loop, as TotalOutOfRange does, with the database's own reason as
// the explanation (the first reason of the turn).
void ReadBrokeOff(const QString &reason);

// The reason of the read box waiting for the end of the turn, empty when none
// waits.
QString WaitingReadReason();

// The read box waiting for the end of the turn with this reason is not shown:
// the command the user gave before the turn ended has mended what it says
// (the list of books made anew after its read broke off).
void ReadBoxMended(const QString &reason);

// The words that say a data file is damaged (SQLite's CORRUPT) or is no file
// of this program (NOTADB); operationDB::ErrorText begins such a reason with
// them.
QString DamagedFileWords();
QString NotOurFileWords();
// The way back to the data after such a failure: the restore from a book's
// window makes a new book of the last backup, which is then opened. Every OK
// box whose text holds a damaged-file reason says it once after the reason,
// wherever the failure was met.
QString DamagedWayBack();
// The way back where the list of books itself is damaged: the book chooser's
// button that makes the list anew from the books in the data folder. A box
// that says it gets no DamagedWayBack.
QString BookListWayBack();
// The words of the box that says the list of books was made anew from the
// books in the data folder: every book is back, and the box says what else
// was kept, so it gets no way back either.
QString ListRemadeWords();
// The words that say the book's file was replaced by another file after the
// book opened it (a sync tool or a copy put at its path): the book stays on
// the file it opened and nothing is written into the other one.
// operationDB::ErrorText begins the reason of a write SQLite refuses for it
// with them.
QString ReplacedFileWords();
// The way on after such a replacement: a backup of what the program holds
// first (the switch and the quit let it go), then the book opened again
// after a switch to another book, or the program started again. Every OK box
// whose text holds ReplacedFileWords says it once after the reason.
QString ReplacedWayOn();
// The words that say the book's file was taken from its path after the book
// opened it (moved away or deleted: nothing is at the path now), and the way
// on from there, which keeps what the program holds: a backup made of the
// open book and restored as a new book, or the file put back. Every OK box
// whose text holds TakenAwayFileWords says TakenAwayWayOn once after the
// reason.
QString TakenAwayFileWords();
QString TakenAwayWayOn();
// The words for a folder or an empty file found at the book's path in place
// of the file it opened: no book is there, so what the book holds is only in
// the program, as where nothing is there, and the box says TakenAwayWayOn.
QString FolderInPlaceWords();
QString EmptiedFileWords();
// The words for the book's own file cut to nothing by another program while
// the book is open (the same file, not another put in its place), and the
// way on: no copy of the book is left, in the file or in the program, so the
// way on is a restore of a backup made before. Every OK box whose text holds
// EmptiedInPlaceWords says EmptiedInPlaceWayOn once after the reason.
QString EmptiedInPlaceWords();
QString EmptiedInPlaceWayOn();
// Whether a text says that the book's file is gone from its path (one of the
// three above), with the program holding the only copy.
bool SaysBookFileGone(const QString &text);
// Whether a text says a way back already (one of the above).
bool SaysWayBack(const QString &text);
// Whether a text says that a data file is damaged or is no file of ours.
bool SaysDamaged(const QString &text);

// The database's own words for a failure; operationDB::ErrorText notes every
// reason it hands out, so that the boxes of one action can be matched by it.
void NoteFailureReason(const QString &reason);

// One action of the user (a page's load, a posting run, a replacement, a
// switch of the sub-unit mode), from its start to its end: while the
// outermost OneAction lives, an OK box whose text holds a database reason
// already said in the action (shown, or waiting in the read box) is not shown
// again, and neither is the read box for it. The many statements of one
// step that meet one fault of the book (the reads of a page's load) so say it
// once. The box of the command itself (CommandFailed) is never held back: a
// step on the way that said a failure with the same reason (the diary stored
// before the switch) is another failure, and the user learns from the
// command's box that the command did not happen. A modal box or dialog
// shown inside the action does not end it; an inner OneAction is part of
// the outer one.
class OneAction {
public:
    OneAction();
    ~OneAction();
    OneAction(const OneAction &) = delete;
    OneAction &operator=(const OneAction &) = delete;
    // Whether a box of the action has said a database failure, or the read
    // box waits to say one (it is shown before the turn or the program ends).
    static bool failureSaid();
    // Whether a box of the action has said a database reason the text holds:
    // a reason counts once its box was shown, not while the read box that is
    // to say it waits for the end of the turn.
    static bool said(const QString &text);
};

// The OK box (440 x 204, no title) that says the command the user gave did
// not happen, with the failure's reason in its text or explanation. It is
// shown inside an action too, whatever the action has said before; the
// reasons it holds count as said in the action from then on, so the steps
// after it that meet the same fault keep quiet.
void CommandFailed(const QString &message, const QString &explanation = QString());

// A command done whose follow-up the user goes on with (a restore, and the
// book chooser it opens): while a FollowUp lives, the command's done words
// wait for the first box shown (an OK box, a command's failure or the read
// box) and open it, so that one box says that the command was done and what
// then could not be done; the read box takes `readFailed` for its generic
// words. SayFollowUpDone shows the done words alone before the follow-up
// waits on the user (its window shown), unless a read box waits this turn,
// which takes them; a FollowUp that ends with its words unsaid says them.
class FollowUp {
public:
    FollowUp(const QString &done, const QString &readFailed);
    ~FollowUp();
    FollowUp(const FollowUp &) = delete;
    FollowUp &operator=(const FollowUp &) = delete;
};
void SayFollowUpDone();

// While a HeldMessages lives, the OK boxes of the steps under it (the OK form
// of MsgHanyoBox and the read box) are kept instead of shown, for a caller
// whose command failed in such a step and says so in one box of its own (a
// payment run whose listing could not be read). CommandFailed and questions
// are shown as ever. A step that went through may still have had something to
// say: the caller shows what was kept with release().
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages &) = delete;
    HeldMessages &operator=(const HeldMessages &) = delete;
    const QList<Platform::MessageRecord> &held() const { return held_; }
    // The first kept box as one text (its message, then its explanation on a
    // line of its own), empty when none was kept.
    QString firstText() const;
    // Shows the kept boxes now; the boxes after it are kept again.
    void release();

private:
    friend void MsgHanyoBox(const QString &, const QString &, const QString &, qint64, qint64);
    friend void ReadBrokeOff(const QString &reason);
    friend class DialogUp;
    HeldMessages *outer_;
    QList<Platform::MessageRecord> held_;
};

// While a dialog is up (the modal seam keeps a DialogUp for it), the boxes
// its own presses say are the dialog's, not the steps of the command that
// asked: a box said by a press that leaves the dialog open (an amount it
// refuses) is shown at once, over the dialog, even where that command holds
// its steps' boxes; what the dialog said as it closed (a check that could not
// be made) goes to that command's HeldMessages, as every step's box. Where
// no HeldMessages lives, boxes are shown at once anyway and this changes
// nothing.
class DialogUp {
public:
    // stillOpen tells whether the dialog is up yet.
    explicit DialogUp(std::function<bool()> stillOpen);
    ~DialogUp();
    DialogUp(const DialogUp &) = delete;
    DialogUp &operator=(const DialogUp &) = delete;
    // Shows the boxes said so far, while the dialog is still open; called
    // when a press's handler has returned (and at the next turn of the
    // dialog's event loop for any other handler).
    void pressDone();

private:
    std::function<bool()> stillOpen_;
    // Kept under the command's hold only; none where nothing holds boxes.
    std::unique_ptr<HeldMessages> said_;
    bool turnArmed_ = false;
    std::shared_ptr<bool> alive_;
    DialogUp *outerUp_;
    friend void MsgHanyoBox(const QString &, const QString &, const QString &, qint64, qint64);
    friend void ReadBrokeOff(const QString &reason);
    void armTurn();
};
} // namespace HanyoMessageModule
