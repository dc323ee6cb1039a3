// A refused booking or modification is one failure of one command: the window
// says it once, with the book's reason, instead of the posting core saying it
// first.
#include "ui/entry/EntrySyuseiFailed.h"

#include "platform/Messages.h"

namespace EntryWindows {

namespace {
const QString kTuika = QStringLiteral("何らかの理由で家計データを追加できませんでした。");
const QString kSyusei = QStringLiteral("何らかの理由で家計データを修正できませんでした。");
} // namespace

void SyuseiFailedMsg(const QString &failure)
{
    HanyoMessageModule::CommandFailed(kSyusei, failure);
}

void TuikaFailedMsg(const QString &failure)
{
    HanyoMessageModule::CommandFailed(kTuika, failure);
}

void LookupFailedMsg(bool modify, const QString &failureText)
{
    HanyoMessageModule::CommandFailed(modify ? kSyusei : kTuika, failureText);
}

} // namespace EntryWindows
