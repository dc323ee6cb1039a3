// A refused modification is one failure of one command: the window says it
// once, with the book's reason, instead of the posting core saying it first.
#include "ui/entry/EntrySyuseiFailed.h"

#include "platform/Messages.h"

namespace EntryWindows {

void SyuseiFailedMsg(const QString &failure)
{
    HanyoMessageModule::CommandFailed(
        QStringLiteral("何らかの理由で家計データを修正できませんでした。"),
        failure.isEmpty() ? QString() : failure + QStringLiteral("（家計データ修正時）"));
}

} // namespace EntryWindows
