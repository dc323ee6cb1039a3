// The question of typed text that could not be stored, and the store of the
// diary and the memo before the quit and the switch.
#include "ui/main/TypedText.h"

#include <QDate>
#include <QStringList>

#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MemoWindow.h"

namespace TypedText {

namespace {

// "2024年5月15日", the days of a diary in the question.
QString dayCaption(qint64 day)
{
    const QDate d = QDate::fromString(QString::number(day), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day())
                       : QString::number(day);
}

} // namespace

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

bool askGoOn(const QString &message, const QString &reason)
{
    Platform::QuestionRecord q;
    q.type = 2;
    q.message = message;
    q.explanation = reason;
    // The default (Return) keeps the text: only a deliberate press gives it
    // up.
    q.actionCaption = QStringLiteral("戻る");
    q.cancelCaption = QStringLiteral("破棄する");
    return HanyoMessageModule::MsgHanyoBox(q) == 2;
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

bool KeptOrDiscarded(const QString &then, bool *settingsGivenUp)
{
    if (settingsGivenUp)
        *settingsGivenUp = false;
    MainWindow *mw = MainWindow::current();
    MemoWindow *memo = MemoWindow::current();
    QStringList typed;
    QString reason;
    if (mw && !mw->storeEveryTypedDiary(&reason)) {
        QStringList days;
        for (qint64 day : mw->unsavedDiaryDays())
            days << dayCaption(day);
        typed << (days.isEmpty() ? QStringLiteral("日記")
                                 : QStringLiteral("日記（") + days.join(QStringLiteral("、")) + QStringLiteral("）"));
    }
    QString failed;
    if (memo && !memo->storeMemo(&failed)) {
        typed << QStringLiteral("メモ");
        if (reason.isEmpty())
            reason = failed;
    }
    bool settingsUnsaved = false;
    if (settingsGivenUp && mw) {
        // The whole save's own box is held: the question says it.
        HanyoMessageModule::HeldMessages held;
        App.SavePrefFile();
        if (!held.held().isEmpty()) {
            settingsUnsaved = true;
            const Platform::MessageRecord &m = held.held().first();
            if (reason.isEmpty())
                reason = m.explanation.isEmpty() ? m.message : m.explanation;
        }
    }
    if (typed.isEmpty() && !settingsUnsaved)
        return true;
    QString what = typed.isEmpty() ? QString() : QStringLiteral("入力した") + typed.join(QStringLiteral("と"));
    if (settingsUnsaved)
        what += (what.isEmpty() ? QString() : QStringLiteral("と")) + QStringLiteral("家計簿の設定");
    if (!askGoOn(cannotStore(what, then), reason))
        return false;
    if (mw)
        mw->discardTypedDiaries();
    if (memo)
        memo->discardMemo();
    if (settingsGivenUp)
        *settingsGivenUp = settingsUnsaved;
    return true;
}

} // namespace TypedText
