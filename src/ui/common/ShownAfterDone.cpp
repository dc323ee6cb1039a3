// The one box of a command done whose window could not be shown again.
#include "ui/common/ShownAfterDone.h"

#include "platform/Messages.h"

namespace Common {

QString DoneButNotShown(const QString &done, const QString &what)
{
    // A done text that lists what was done (counts on lines of their own)
    // gets the sentence on a line after them.
    const QString joint = done.endsWith(QStringLiteral("。")) ? QString() : QString(QChar(13));
    return done + joint + QStringLiteral("ただし、") + what + QStringLiteral("を表示できませんでした。");
}

QString LeftElsewhereWords(int gone, int listed, const QString &done, const QString &notDone,
                           const QString &elsewhere)
{
    if (gone <= 0)
        return QString();
    if (gone >= listed)
        return notDone + QStringLiteral("選択された行は、") + elsewhere;
    return done + QStringLiteral("ただし、") + QString::number(gone) + QStringLiteral("行は、") + elsewhere;
}

bool ShowAgainAfterDone(const QString &done, const QString &what, const std::function<void()> &reload, bool sayDone)
{
    QString reason;
    bool failed = false;
    {
        HanyoMessageModule::HeldMessages held;
        reload();
        if (!held.held().isEmpty()) {
            failed = true;
            // The read box's own words say nothing was processed: only its
            // reason is kept. Any other box of the reload is its reason whole.
            const Platform::MessageRecord &m = held.held().first();
            if (m.message == HanyoMessageModule::ReadBrokeOffMessage())
                reason = m.explanation;
            else
                reason = m.explanation.isEmpty() ? m.message : m.message + u'\n' + m.explanation;
        }
    }
    if (failed) {
        HanyoMessageModule::CommandFailed(DoneButNotShown(done, what), reason);
        return false;
    }
    if (sayDone)
        HanyoMessageModule::MsgHanyoBox(done);
    return true;
}

} // namespace Common
