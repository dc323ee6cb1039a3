// A refused booking or modification is one failure of one command: the window
// says it once, with the book's reason, instead of the posting core saying it
// first.
#include "ui/entry/EntrySyuseiFailed.h"

#include "platform/Messages.h"
#include "ui/entry/EntryCommon.h"
#include "ui/entry/EntryMainLink.h"

namespace EntryWindows {

namespace {
const QString kTuika = QStringLiteral("何らかの理由で家計データを追加できませんでした。");
const QString kSyusei = QStringLiteral("何らかの理由で家計データを修正できませんでした。");
const QString kGone = QStringLiteral("この家計データは、") + HanyoMessageModule::ElsewhereWords() +
                      QStringLiteral("削除されたため、修正できませんでした。");
const QString kChanged = QStringLiteral("この家計データは、") + HanyoMessageModule::ElsewhereWords() +
                         QStringLiteral("変更されていたため、修正しませんでした。");
const QString kShownAgain = QStringLiteral("ページを表示し直しました。");
const QString kAgain = QStringLiteral("もう一度「修正」を押すと、入力した内容で書き換えます。");

// The day page shown again from the book after a 修正 that met another
// copy's change; the failure of its reads, held, as the one box's reason.
QString pageShownAgain()
{
    mainWindow().SaveDiary();
    HanyoMessageModule::HeldMessages held;
    mainWindow().LoadDayFile();
    mainWindow().OpenBrauz();
    return held.firstText();
}

// The one box of a 修正 that met another copy's change: `what` happened,
// the page shown again (or not, with its reason), and `after` last.
void sayWithPage(const QString &what, const QString &after = QString())
{
    const QString page = pageShownAgain();
    if (page.isEmpty())
        HanyoMessageModule::CommandFailed(what + kShownAgain + after);
    else
        HanyoMessageModule::CommandFailed(what + QStringLiteral("ページを表示できませんでした。") + after, page);
}
} // namespace

void EntryChangedMsg()
{
    sayWithPage(kChanged, kAgain);
}

bool SyuseiNotDoneMsg(qint64 vededDataID, bool changedElsewhere, bool gone, const QString &failure, StoredFields *book,
                      bool *entryGone)
{
    if (entryGone)
        *entryGone = false;
    // A rewrite that found no row met an entry deleted elsewhere since the
    // form opened; one that found the row otherwise than the form read it,
    // an entry changed elsewhere.
    if (changedElsewhere) {
        StoredEntry read = StoredEntry::Failed;
        QString unread;
        {
            // The read's own box becomes the reason of the command's one box.
            HanyoMessageModule::HeldMessages held;
            read = ReadStoredFields(vededDataID, *book);
            unread = held.firstText();
        }
        switch (read) {
        case StoredEntry::Row:
            EntryChangedMsg();
            return true;
        case StoredEntry::Gone:
            if (entryGone)
                *entryGone = true;
            EntryGoneMsg();
            return false;
        default:
            HanyoMessageModule::CommandFailed(kChanged + QStringLiteral("変更後の内容を読み込めませんでした。"),
                                              unread);
            return false;
        }
    }
    if (gone) {
        if (entryGone)
            *entryGone = true;
        EntryGoneMsg();
    } else
        SyuseiFailedMsg(failure);
    return false;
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
    sayWithPage(kGone);
}

void LookupFailedMsg(bool modify, const QString &failureText)
{
    HanyoMessageModule::CommandFailed(modify ? kSyusei : kTuika, failureText);
}

} // namespace EntryWindows
