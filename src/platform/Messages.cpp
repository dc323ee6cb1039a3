#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace Platform {
namespace {
class RecordingMessages : public MessageService {
public:
    void okBox(const MessageRecord &m) override
    {
        recordedMessages().append(m);
        qInfo().noquote() << "message:" << m.message;
    }
};

std::unique_ptr<MessageService> &slot()
{
    static std::unique_ptr<MessageService> s = std::make_unique<RecordingMessages>();
    return s;
}

bool unattendedOn = false;

// The boxes of an end nobody answers, as lines of text: the user who started
// the program from a terminal, or the session's log, still learns what was
// not stored and why.
class StandardErrorMessages : public MessageService {
public:
    void okBox(const MessageRecord &m) override { write(m.message, m.explanation, QString()); }
    qint64 questionBox(const QuestionRecord &q) override
    {
        const QString caption = q.unattendedAnswer == 1   ? q.actionCaption
                                : q.unattendedAnswer == 2 ? q.cancelCaption
                                : q.unattendedAnswer == 3 ? q.alternateCaption
                                                          : QString();
        write(q.message, q.explanation,
              caption.isEmpty()
                  ? QStringLiteral("（尋ねられないため、答えずに続けました。）")
                  : QStringLiteral("（尋ねられないため、「") + caption + QStringLiteral("」として続けました。）"));
        return q.unattendedAnswer;
    }

private:
    static void write(const QString &message, const QString &explanation, const QString &answer)
    {
        QString text = message;
        if (!explanation.isEmpty())
            text += u'\n' + explanation;
        if (!answer.isEmpty())
            text += u'\n' + answer;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        std::fputs(qUtf8Printable(QStringLiteral("トメカリ: ") + text + u'\n'), stderr);
        std::fflush(stderr);
    }
};
} // namespace

void setUnattended(bool on)
{
    unattendedOn = on;
}

bool unattended()
{
    return unattendedOn;
}

QList<MessageRecord> &recordedMessages()
{
    static QList<MessageRecord> list;
    return list;
}

QList<QuestionRecord> &recordedQuestions()
{
    static QList<QuestionRecord> list;
    return list;
}

QList<qint64> &scriptedQuestionAnswers()
{
    static QList<qint64> list;
    return list;
}

qint64 MessageService::questionBox(const QuestionRecord &q)
{
    recordedQuestions().append(q);
    qInfo().noquote() << "question:" << q.message;
    return scriptedQuestionAnswers().isEmpty() ? -1 : scriptedQuestionAnswers().takeFirst();
}

MessageService &messages()
{
    static StandardErrorMessages standardError;
    return unattendedOn ? standardError : *slot();
}

void setMessageService(std::unique_ptr<MessageService> s)
{
    slot() = s ? std::move(s) : std::make_unique<RecordingMessages>();
}

} // namespace Platform

namespace HanyoMessageModule {
namespace {
// An OK box without a way back yet; withWayBack adds it where it is due.
Platform::MessageRecord box(const QString &message, const QString &title, const QString &explanation, qint64 width,
                            qint64 height)
{
    Platform::MessageRecord m;
    m.message = message;
    m.title = title;
    m.explanation = explanation;
    m.width = width;
    m.height = height;
    return m;
}

// The done words of the FollowUp alive that no box has taken yet.
struct PendingDone {
    bool waiting = false;
    QString done;
    QString readFailed;
};
PendingDone pendingDone;

// The box that is shown, opened by the done words that wait for it.
Platform::MessageRecord afterDone(Platform::MessageRecord m, const QString &insteadOfMessage = QString())
{
    if (!pendingDone.waiting)
        return m;
    pendingDone.waiting = false;
    m.message = pendingDone.done + QChar(13) + (insteadOfMessage.isEmpty() ? m.message : insteadOfMessage);
    return m;
}

bool totalBoxPending = false;
// The waiting total box has been shown before its turn ended.
bool totalBoxShown = false;
bool readBoxPending = false;
QString readBoxReason;
// A command's box has said the waiting read box's reason already.
bool readBoxSaid = false;

// The database reasons handed out lately, a box's text is matched against.
// Few reasons exist (a disk error, a damaged page, a book that cannot be
// written ...), so a short list holds every one an action meets.
QStringList &knownReasons()
{
    // A connection that cannot be used says so in the program's own words.
    static QStringList list{QStringLiteral("db接続できていない")};
    return list;
}

// The innermost HeldMessages alive, if any.
HeldMessages *holder = nullptr;

// The innermost dialog up, if any.
DialogUp *dialogUp = nullptr;

// The action under way: how deep its scopes are, the reasons said in it
// (their box shown), and those the read box waiting for the end of the turn
// is to say.
int actionDepth = 0;
QStringList &saidInAction()
{
    static QStringList list;
    return list;
}
QStringList &waitingInAction()
{
    static QStringList list;
    return list;
}

// The known reasons the text holds.
QStringList reasonsIn(const QString &text)
{
    QStringList held;
    for (const QString &r : knownReasons())
        if (text.contains(r))
            held << r;
    return held;
}

// The reasons added to one of the action's lists, each once; outside an
// action nothing is noted.
void noteInAction(QStringList &list, const QStringList &reasons)
{
    if (actionDepth == 0)
        return;
    for (const QString &r : reasons)
        if (!list.contains(r))
            list << r;
}

// From now on the reasons count as said in the action under way.
void markSaid(const QStringList &reasons)
{
    noteInAction(saidInAction(), reasons);
}

// The reasons the read box is to say, once its turn ends: not said yet, but
// no other box of the action says them meanwhile.
void markWaiting(const QStringList &reasons)
{
    noteInAction(waitingInAction(), reasons);
}

// Whether the text holds a reason already said in the action under way, or
// waiting in the read box; otherwise the reasons it holds count as said from
// now on. Outside an action nothing is held back.
bool saidOrWaiting(const QStringList &reasons)
{
    for (const QString &r : reasons)
        if (saidInAction().contains(r) || waitingInAction().contains(r))
            return true;
    return false;
}
bool saidBefore(const QString &text)
{
    if (actionDepth == 0)
        return false;
    const QStringList held = reasonsIn(text);
    if (saidOrWaiting(held))
        return true;
    markSaid(held);
    return false;
}

// The box as it is shown: a damaged-file reason gets the way back under it,
// and a replaced file the way on, unless the box says it already. Done here,
// where every OK box passes, so that no caller that meets such a failure can
// leave it out.
Platform::MessageRecord withWayBack(Platform::MessageRecord m)
{
    const QString text = m.message + u'\n' + m.explanation;
    if (SaysDamaged(text) && !SaysWayBack(text))
        m.wayBack = DamagedWayBack();
    else if (text.contains(ReplacedFileWords()) && !text.contains(ReplacedWayOn()))
        m.wayBack = ReplacedWayOn();
    else if (SaysBookFileGone(text) && !text.contains(TakenAwayWayOn()))
        m.wayBack = TakenAwayWayOn();
    else if (text.contains(EmptiedInPlaceWords()) && !text.contains(EmptiedInPlaceWayOn()))
        m.wayBack = EmptiedInPlaceWayOn();
    return m;
}

void showTotalBox()
{
    if (std::exchange(totalBoxShown, false))
        return;
    Platform::messages().okBox(box(TotalOutOfRangeMessage(), QString(), QString(), 440, 204));
}

void showReadBox()
{
    if (readBoxSaid) {
        readBoxSaid = false;
        return;
    }
    // Said from now on: the box is shown.
    markSaid(reasonsIn(readBoxReason));
    waitingInAction().clear();
    Platform::messages().okBox(
        withWayBack(afterDone(box(ReadBrokeOffMessage(), QString(), readBoxReason, 440, 204), pendingDone.readFailed)));
}

} // namespace

void ShowWaitingBoxes()
{
    if (readBoxPending && !readBoxSaid) {
        showReadBox();
        readBoxSaid = true;
    }
    if (totalBoxPending && !totalBoxShown) {
        showTotalBox();
        totalBoxShown = true;
    }
}

void OnceThisTurn(bool &pending, std::function<void()> show)
{
    if (pending)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        show();
        return;
    }
    pending = true;
    QTimer::singleShot(0, app, [&pending, show = std::move(show)] {
        show();
        pending = false;
    });
}

QString DamagedFileWords()
{
    return QStringLiteral("データのファイルが壊れています");
}

QString NotOurFileWords()
{
    return QStringLiteral("ファイルがこのプログラムのデータの形式ではありません");
}

QString DamagedWayBack()
{
    // The restore makes a book of its own from the backup and then offers
    // the chooser, where the restored book is opened. At the start no book's
    // window is open yet: the chooser that comes up opens another book, or
    // makes one where there is none (its create button is shown then).
    return QStringLiteral("家計簿のウインドウの「ファイル」→「読み込み」→「バックアップ復元…」で最後のバックアップから"
                          "新しい家計簿を作り、続いて出る家計簿の選択画面でその家計簿を開いてください（家計簿の"
                          "ウインドウがないときは、先に家計簿の選択画面でほかの家計簿を開くか、ほかに家計簿がなければ"
                          "「家計簿作成」で作って開いてください）。");
}

QString ReplacedFileWords()
{
    return QStringLiteral("家計簿のファイルが、開いたあとで別のファイルに置き換えられています");
}

QString ReplacedWayOn()
{
    // The same book chosen in the switch is no switch: another book comes
    // first, then this one, opened anew on the file now at its path.
    // The switch or the quit lets go of what the program holds of the file
    // it opened, the entries made before the replacement included: the
    // backup made from it comes first, as where the file was taken away.
    return QStringLiteral(
        "開いたときのファイルの内容（置き換えの前に入力した分も含みます）は、このプログラムだけが"
        "持っています。家計簿を切り替えたりプログラムを終了したりすると失われるので、先に「ファイル」→"
        "「書き出し」→「バックアップ...」でデータフォルダの外にバックアップを作ってください（「ファイル」→"
        "「読み込み」→「バックアップ復元…」でそのバックアップから新しい家計簿を作れます）。置き換えた"
        "ファイルで続けるには、そのあとで「ファイル」→「家計簿の切替」でほかの家計簿に切り替えてから"
        "この家計簿を開き直すか、プログラムを終了してから開き直してください。");
}

QString TakenAwayFileWords()
{
    return QStringLiteral("家計簿のファイルが、開いたあとで移動されたか削除されています");
}

QString FolderInPlaceWords()
{
    return QStringLiteral("家計簿のファイルが、開いたあとで移動されたか削除され、その場所にはフォルダがあります");
}

QString EmptiedFileWords()
{
    return QStringLiteral("家計簿のファイルが、開いたあとで空のファイルに置き換えられています");
}

QString EmptiedInPlaceWords()
{
    return QStringLiteral("家計簿のファイルが、開いたあとでほかのプログラムによって空にされています");
}

QString EmptiedInPlaceWayOn()
{
    // The connection reads the very file that was cut: nothing of the book
    // is left to copy, so the way on starts from a backup made before.
    return QStringLiteral("家計簿の内容はファイルから失われていて、このプログラムもその写しを持っていません。"
                          "以前に作ったバックアップがあれば、「ファイル」→「読み込み」→「バックアップ復元…」で"
                          "そのバックアップから新しい家計簿を作って開いてください。");
}

bool SaysBookFileGone(const QString &text)
{
    return text.contains(TakenAwayFileWords()) || text.contains(FolderInPlaceWords()) ||
           text.contains(EmptiedFileWords());
}

QString TakenAwayWayOn()
{
    // What the book holds is only in the program now (a deleted file is
    // read through the connection that still has it open): a switch or a
    // quit would let it go, and an open at the empty path finds no book. So
    // the backup comes first, made from the connection, and the restore
    // makes a book of it; or the file goes back where it was, and the book
    // writes on it again.
    return QStringLiteral("開いている家計簿の内容は、このプログラムがまだ持っています。家計簿を切り替えたりプログラムを"
                          "終了したりする前に、「ファイル」→「書き出し」→「バックアップ...」でデータフォルダの外に"
                          "バックアップを作り、「ファイル」→「読み込み」→「バックアップ復元…」でそのバックアップから"
                          "新しい家計簿を作って開いてください。移動しただけのときは、ファイルを元の場所に戻しても"
                          "続けられます。");
}

bool SaysWayBack(const QString &text)
{
    return text.contains(DamagedWayBack()) || text.contains(BookListWayBack()) || text.contains(ListRemadeWords());
}

QString BookListWayBack()
{
    return QStringLiteral("「一覧を作り直す」で、データフォルダにある家計簿から一覧を作り直せます"
                          "（家計簿のファイルはそのまま残ります）。");
}

QString ListRemadeWords()
{
    return QStringLiteral("家計簿の一覧を作り直しました");
}

bool SaysDamaged(const QString &text)
{
    return text.contains(DamagedFileWords()) || text.contains(NotOurFileWords());
}

QString TotalOutOfRangeMessage()
{
    return QStringLiteral(
        "金額の合計が扱える範囲（±9,223,372,036,854,775,807）を超えたため、計算できない合計があります。");
}

void TotalOutOfRange()
{
    OnceThisTurn(totalBoxPending, showTotalBox);
}

QString ElsewhereWords()
{
    return QStringLiteral("ほかで（同じ家計簿を開いている別のプログラムなどで）");
}

QString ReadBrokeOffMessage()
{
    return QStringLiteral(
        "データを最後まで読み込めませんでした。読み込めたところまでの内容では、表示も処理も行いません。");
}

void ReadBrokeOff(const QString &reason)
{
    NoteFailureReason(reason);
    if (holder) {
        holder->held_ << box(ReadBrokeOffMessage(), QString(), reason, 440, 204);
        if (dialogUp && dialogUp->said_.get() == holder)
            dialogUp->armTurn();
        return;
    }
    // The failure another statement of the same action has said already.
    // One that only waits for its box is not said yet: a box of the command
    // that does not happen for it (the start that ends) still says it, and
    // the read box then keeps quiet.
    const QStringList held = reasonsIn(reason);
    if (!reason.isEmpty() && actionDepth > 0 && saidOrWaiting(held))
        return;
    markWaiting(held);
    if (!readBoxPending) {
        readBoxReason = reason;
        readBoxSaid = false;
    } else if (!readBoxReason.isEmpty() && reason.startsWith(readBoxReason)) {
        // The same reason said again with more (the way back the caller
        // knows): the waiting box says the fuller text.
        readBoxReason = reason;
    }
    OnceThisTurn(readBoxPending, showReadBox);
}

QString WaitingReadReason()
{
    return readBoxPending && !readBoxSaid ? readBoxReason : QString();
}

void ReadBoxMended(const QString &reason)
{
    if (readBoxPending && !reason.isEmpty() && readBoxReason.startsWith(reason))
        readBoxSaid = true;
}

void MsgHanyoBox(const QString &message, const QString &title, const QString &explanation, qint64 width, qint64 height)
{
    if (holder) {
        holder->held_ << box(message, title, explanation, width <= 0 ? 440 : width, height < 1 ? 204 : height);
        if (dialogUp && dialogUp->said_.get() == holder)
            dialogUp->armTurn();
        return;
    }
    if (message.contains(TotalOutOfRangeMessage())) {
        TotalOutOfRange();
        return;
    }
    if (message.contains(ReadBrokeOffMessage())) {
        ReadBrokeOff(explanation);
        return;
    }
    // The failure a read box is about to say this turn, met again by another
    // statement of the same action (a damaged page read twice), is said by
    // that box alone.
    if (readBoxPending && !readBoxReason.isEmpty() && message.contains(readBoxReason))
        return;
    if (saidBefore(message + u'\n' + explanation))
        return;
    const Platform::MessageRecord m =
        box(message, title, explanation, width <= 0 ? 440 : width, height < 1 ? 204 : height);
    Platform::messages().okBox(withWayBack(afterDone(m)));
}

void CommandFailed(const QString &message, const QString &explanation)
{
    // A total beyond the range is said once for the turn, whoever meets it.
    if (message.contains(TotalOutOfRangeMessage())) {
        TotalOutOfRange();
        return;
    }
    const QString text = message + u'\n' + explanation;
    markSaid(reasonsIn(text));
    // The read box waiting for the end of the turn would say the reason
    // again, after the command's box.
    if (readBoxPending && !readBoxReason.isEmpty() && text.contains(readBoxReason))
        readBoxSaid = true;
    Platform::messages().okBox(withWayBack(afterDone(box(message, QString(), explanation, 440, 204))));
}

FollowUp::FollowUp(const QString &done, const QString &readFailed)
{
    pendingDone = PendingDone{true, done, readFailed};
}

FollowUp::~FollowUp()
{
    // A read box still waiting for the end of the turn says the done words
    // now, and not again when the turn ends.
    if (pendingDone.waiting && readBoxPending && !readBoxSaid) {
        showReadBox();
        readBoxSaid = true;
    }
    SayFollowUpDone();
    pendingDone = PendingDone{};
}

void SayFollowUpDone()
{
    if (!pendingDone.waiting || (readBoxPending && !readBoxSaid))
        return;
    pendingDone.waiting = false;
    Platform::messages().okBox(box(pendingDone.done, QString(), QString(), 440, 204));
}

void NoteFailureReason(const QString &reason)
{
    if (reason.trimmed().isEmpty())
        return;
    QStringList &list = knownReasons();
    const qsizetype at = list.indexOf(reason);
    if (at >= 0)
        list.move(at, list.size() - 1);
    else
        list.append(reason);
    while (list.size() > 32)
        list.removeAt(1);
}

HeldMessages::HeldMessages() : outer_(holder)
{
    holder = this;
}

HeldMessages::~HeldMessages()
{
    holder = outer_;
}

QString HeldMessages::firstText() const
{
    if (held_.isEmpty())
        return QString();
    const Platform::MessageRecord &m = held_.first();
    return m.explanation.isEmpty() ? m.message : m.message + u'\n' + m.explanation;
}

void HeldMessages::release()
{
    const QList<Platform::MessageRecord> kept = std::exchange(held_, {});
    holder = outer_;
    for (const Platform::MessageRecord &m : kept)
        MsgHanyoBox(m.message, m.title, m.explanation, m.width, m.height);
    holder = this;
}

DialogUp::DialogUp(std::function<bool()> stillOpen)
    : stillOpen_(std::move(stillOpen)), alive_(std::make_shared<bool>(true)), outerUp_(dialogUp)
{
    if (holder)
        said_ = std::make_unique<HeldMessages>();
    dialogUp = this;
}

DialogUp::~DialogUp()
{
    *alive_ = false;
    dialogUp = outerUp_;
    if (!said_)
        return;
    // What the dialog said as it closed is the asking command's, as the
    // boxes of its other steps are.
    const QList<Platform::MessageRecord> kept = std::exchange(said_->held_, {});
    HeldMessages *const outer = said_->outer_;
    said_.reset();
    if (!outer || kept.isEmpty())
        return;
    outer->held_ << kept;
    if (outerUp_ && outerUp_->said_.get() == outer)
        outerUp_->armTurn();
}

void DialogUp::pressDone()
{
    if (!said_ || said_->held_.isEmpty() || !stillOpen_())
        return;
    const QList<Platform::MessageRecord> kept = std::exchange(said_->held_, {});
    // Shown as a box outside every hold: the user is at the dialog now.
    HeldMessages *const was = std::exchange(holder, nullptr);
    for (const Platform::MessageRecord &m : kept)
        MsgHanyoBox(m.message, m.title, m.explanation, m.width, m.height);
    holder = was;
}

// A box said by a handler the modal seam does not see end (a key, a double
// click) is shown as the dialog's event loop turns next, if it is still up.
void DialogUp::armTurn()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (turnArmed_ || !app)
        return;
    turnArmed_ = true;
    QTimer::singleShot(0, app, [this, alive = alive_] {
        if (!*alive)
            return;
        turnArmed_ = false;
        pressDone();
    });
}

OneAction::OneAction()
{
    if (actionDepth++ == 0) {
        saidInAction().clear();
        waitingInAction().clear();
    }
}

OneAction::~OneAction()
{
    if (--actionDepth == 0) {
        saidInAction().clear();
        waitingInAction().clear();
    }
}

bool OneAction::failureSaid()
{
    // The read box waiting for its turn is shown before the program ends,
    // so the steps after it keep quiet as after a box shown.
    return actionDepth > 0 && (!saidInAction().isEmpty() || !waitingInAction().isEmpty());
}

bool OneAction::said(const QString &text)
{
    if (actionDepth == 0)
        return false;
    for (const QString &r : reasonsIn(text))
        if (saidInAction().contains(r))
            return true;
    return false;
}

qint64 MsgHanyoBox(qint64 type, const QString &message, const QString &explanation, const QString &title,
                   const QString &actionCaption, const QString &cancelCaption, const QString &alternateCaption)
{
    return Platform::messages().questionBox(
        Platform::QuestionRecord{type, message, explanation, title, actionCaption, cancelCaption, alternateCaption});
}

qint64 MsgHanyoBox(const Platform::QuestionRecord &question)
{
    return Platform::messages().questionBox(question);
}
} // namespace HanyoMessageModule
