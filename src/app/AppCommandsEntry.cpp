// The commands of daily bookkeeping: the two entry windows, the frequent and
// recurring entries, the outstanding payments and the due-payment check, the
// memo, the calendar and the two searches.
#include "app/AppCommands.h"
#include "core/DateModule.h"
#include "core/SiharaiModule.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/kit/ListBox.h"
#include "ui/main/MainOpeners.h"

namespace AppCommands {

namespace {
// Gives the shared table of window openers by reference, so an opener installed later is seen at
// the next call. A slot may be empty, which is why the commands below test it before calling it.
MainOpeners::Slots &mo()
{
    return MainOpeners::openers();
}
} // namespace

bool _MInput_Action()
{
    // The opener is tested first: without one the command ends before the main window is shown or
    // its selection and flag are touched.
    if (!mo().openInput)
        return false;
    EntryWindows::MainLink &main = EntryWindows::mainWindow();
    main.Show();
    main.BtnCheck();
    if (Kit::ListBox *list = main.BrauzListBox()) {
        // The scan stops at the first selected row, and the list index is set to -1 only if one
        // was found. A list without a selection is left untouched.
        bool any = false;
        for (int row = 0; row < list->ListCount() && !any; ++row)
            any = list->Selected(row);
        if (any)
            list->setListIndex(-1);
    }
    main.setBoolSyuseiSyusi(false);
    mo().openInput(-1, -1, -1, -1, -1, false);
    return false;
}

// Returns true once the window's opener has run and false if there is none, whereas _MInput_Action
// returns false either way.
bool _MKouzaIdou_Action()
{
    if (!mo().openYobarai)
        return false;
    EntryWindows::MainLink &main = EntryWindows::mainWindow();
    main.Show();
    main.setBoolSyuseiIdou(false);
    mo().openYobarai();
    return true;
}

bool _MOpenYokuaru_Action()
{
    if (!mo().openYokuaru)
        return false;
    EntryWindows::mainWindow().Show();
    mo().openYokuaru();
    return false;
}

void InputCreditRegular()
{
    // The opener hands back its window, which is then entered in the window menu. ListInWindowMenu
    // ignores a null window, so the result needs no test here.
    const auto &open = mo().openTeiki;
    if (open)
        ListInWindowMenu(open());
}

bool _mInCredit_Action()
{
    InputCreditRegular();
    return false;
}

bool _MSiharaiMisai_Action()
{
    SiharaiModule::OpenSiharaiMisai();
    return true;
}

qint64 NisuuFromAnswer(const QString &answer)
{
    return TomekariApp::ValInt(answer);
}

// Moves the given date by the count, which may be negative, and returns nothing if the result
// leaves years 1 to 9999. For example, 30 December 2024 with 3 gives 2 January 2025, while 31
// December 9999 with 1 gives no date.
std::optional<DateValue> SiharaiCutOff(const DateValue &now, qint64 days)
{
    // Calendar days, so that a change of daylight-saving time never moves the
    // cut-off to another date.
    DateValue d = now;
    if (!d.addDays(days) || d.Year() < 1 || d.Year() > 9999)
        return std::nullopt;
    return d;
}

namespace {
// Both range messages quote this text. It states the same limits as the year test in
// SiharaiCutOff, so the two must change together.
const QString kRange = QStringLiteral("扱える範囲（1年1月1日〜9999年12月31日）");
}

// Quotes the answer as it was typed, not the number read from it.
QString SiharaiRangeMessage(const QString &typed)
{
    return QStringLiteral("日数「") + typed + QStringLiteral("」では、確認する日付が") + kRange +
           QStringLiteral("を外れます。") + QChar(13) + QStringLiteral("範囲に収まる日数を入力してください。");
}

// The text says the count has been put back to 0, so the caller must do that reset itself.
QString SiharaiStoredRangeMessage(qint64 days)
{
    return QStringLiteral("保存されていた日数「") + QString::number(days) + QStringLiteral("」では、確認する日付が") +
           kRange + QStringLiteral("を外れるため、日数を0（今日まで）に戻しました。");
}

// The sign of the count picks the wording: 0 speaks of the date itself, a positive count of
// payments still to fall due by it, a negative one of payments that had fallen due by it.
QString SiharaiNoneMessage(const DateValue &cutOff, qint64 days)
{
    const QString date = DateModule::TomekariShortDate(cutOff, QStringLiteral("/"), true);
    if (days == 0)
        return date + QStringLiteral("時点で支払日が到来している取引はありません。");
    if (days > 0)
        return date + QStringLiteral("までに支払日が到来する取引はありません。");
    return date + QStringLiteral("までに支払日が到来した取引はありません。");
}

QString SiharaiQuestion()
{
    return QStringLiteral("支払日確認を行う日数を入力してください。") + QChar(13) +
           QStringLiteral("○日以内に支払日が到来する支払未済データのチェックを行います。") + QChar(13) +
           QStringLiteral("1の場合は明日まで、0の場合は今日までに支払日が到来するものをチェックします。");
}

// With Shift held, the command first asks for a new day count; otherwise it goes straight to the
// check with the stored one. It returns true on every path, refusals and failures included.
bool _MSiharaiTourai_Action()
{
    if (Platform::isShiftDown()) {
        const QString answer = AllPurposeAnswerWindow::Ask(QStringLiteral("支払日確認"), SiharaiQuestion(),
                                                           QString::number(App.MisaiCheckNisuu));
        // An empty answer ends the command without a check and keeps the stored count.
        if (answer.isEmpty())
            return true;
        // A count whose cut-off no date can hold is refused; the stored one
        // stays.
        const qint64 days = NisuuFromAnswer(answer);
        if (!SiharaiCutOff(DateValue(), days)) {
            HanyoMessageModule::MsgHanyoBox(SiharaiRangeMessage(answer), QString(), QString(), 440, 204);
            return true;
        }
        // Stored before the check runs, so the new count remains even if the check then fails.
        App.MisaiCheckNisuu = days;
    }
    std::optional<DateValue> cutOff = SiharaiCutOff(DateValue(), App.MisaiCheckNisuu);
    if (!cutOff) {
        // The count came with the book: were it kept, every later check
        // would stop here too.
        HanyoMessageModule::MsgHanyoBox(SiharaiStoredRangeMessage(App.MisaiCheckNisuu), QString(), QString(), 440, 204);
        // Reset only after the message above, which quotes the old count.
        App.MisaiCheckNisuu = 0;
        cutOff = SiharaiCutOff(DateValue(), 0);
        // Guards the dereferences of the cut-off below, since the second calculation can also come
        // back empty.
        if (!cutOff)
            return true;
    }
    // A check that could not read the book is no "nothing due".
    const KanjoKamokuModule::Lookup due = SiharaiModule::CheckSiharai(*cutOff);
    if (due.failed())
        HanyoMessageModule::CommandFailed(QStringLiteral("支払日確認を行えませんでした。"), due.failureText());
    else if (due.found())
        SiharaiModule::OpenSiharaibiTouraibun(*cutOff);
    else
        HanyoMessageModule::MsgHanyoBox(SiharaiNoneMessage(*cutOff, App.MisaiCheckNisuu), QString(), QString(), 440,
                                        204);
    return true;
}

bool _MMemo_Action()
{
    if (mo().openMemo)
        mo().openMemo();
    return false;
}

bool _MCalendar_Action()
{
    if (mo().openCalendar)
        mo().openCalendar();
    return false;
}

// Does nothing when no opener is installed; _MFind_Action still returns true then.
void OpenKensaku()
{
    if (mo().openKensaku)
        mo().openKensaku();
}

void OpenNikkiKensaku()
{
    if (mo().openNikkiKensaku)
        mo().openNikkiKensaku();
}

bool _MFind_Action()
{
    OpenKensaku();
    return true;
}

bool _MFindFromDiary_Action()
{
    OpenNikkiKensaku();
    return true;
}

} // namespace AppCommands
