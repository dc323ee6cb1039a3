// A refused booking or modification is one failure of one command: the window
// says it once, with the book's reason, instead of the posting core saying it
// first.
#include "ui/entry/EntrySyuseiFailed.h"

#include "platform/Messages.h"
#include "ui/entry/EntryMainLink.h"

namespace EntryWindows {

namespace {
const QString kTuika = QStringLiteral("何らかの理由で家計データを追加できませんでした。");
const QString kSyusei = QStringLiteral("何らかの理由で家計データを修正できませんでした。");
const QString kGone = QStringLiteral("この家計データは、ほかで（同じ家計簿を開いている別のプログラムなどで）削除された"
                                     "ため、修正できませんでした。ページを表示し直しました。");
const QString kChanged = QStringLiteral(
    "この家計データは、ほかで（同じ家計簿を開いている別のプログラムなどで）変更されていたため、"
    "修正しませんでした。ページを表示し直しました。もう一度「修正」を押すと、入力した内容で書き換えます。");
} // namespace

void EntryChangedMsg()
{
    HanyoMessageModule::CommandFailed(kChanged);
    mainWindow().ReloadDayPage();
}

void SyuseiNotDoneMsg(bool changedElsewhere, bool gone, const QString &failure)
{
    // A rewrite that found no row met an entry deleted elsewhere since the
    // form opened; one that found the row otherwise than the form read it,
    // an entry changed elsewhere.
    if (changedElsewhere)
        EntryChangedMsg();
    else if (gone)
        EntryGoneMsg();
    else
        SyuseiFailedMsg(failure);
}

void SyuseiFailedMsg(const QString &failure)
{
    HanyoMessageModule::CommandFailed(kSyusei, failure);
}

void TuikaFailedMsg(const QString &failure)
{
    HanyoMessageModule::CommandFailed(kTuika, failure);
}

void EntryGoneMsg()
{
    HanyoMessageModule::CommandFailed(kGone);
    mainWindow().ReloadDayPage();
}

void LookupFailedMsg(bool modify, const QString &failureText)
{
    HanyoMessageModule::CommandFailed(modify ? kSyusei : kTuika, failureText);
}

} // namespace EntryWindows
