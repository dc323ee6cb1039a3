// The three shortcut label-buttons: each opens the window of the function
// code the user gave it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/SiharaiModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/common/HanyoSentakuWindow.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"

namespace {

// Maps a button to its function code through its Index property. Index 1 gives App.intOpenBtn[1];
// an index outside 0 to 2 gives -1, so the array is never read out of bounds and the callers treat
// the button as one with no function.
qint64 codeOf(const Kit::LabelButton *member)
{
    const int index = member->property("Index").toInt();
    return index >= 0 && index < 3 ? App.intOpenBtn[index] : -1;
}

// Calls an opener slot if it is set and otherwise does nothing. The argument types are deduced
// from the call, which is why callers spell out qint64(0) instead of a plain 0.
template <class... A, class F> void run(const F &slot, A... args)
{
    if (slot)
        slot(args...);
}

} // namespace

// The position in the table is the function code, so its order must match the cases of
// OpenButtonAvailable and OpenButton_MouseDown. Code 3, for example, is the fourth text here and
// openKensaku in both switches. A new code needs an entry in all three places and a new upper
// bound below.
QString MainWindow::OpenButtonHelp(qint64 code)
{
    static const char *const texts[] = {"月間集計を開きます。",           "年間集計を開きます。",
                                        "週間集計を開きます。",           "家計簿検索ウインドウを開きます。",
                                        "日記検索ウインドウを開きます。", "日記一覧を開きます。",
                                        "カレンダーを開きます。",         "メモを開きます。",
                                        "いつもの記帳を開きます。",       "支払未済管理を開きます。",
                                        "費目ごと明細を開きます。",       "月間一覧を開きます。"};
    // The table has twelve texts, so only 0 to 11 may index it. The -1 from codeOf ends here too.
    if (code < 0 || code > 11)
        return QStringLiteral("設定されていません。");
    return QString::fromUtf8(texts[code]);
}

// Tells whether the code has something to open, by testing whether its slot is set; nothing is
// called.
bool MainWindow::OpenButtonAvailable(qint64 code)
{
    const MainOpeners::Slots &o = MainOpeners::openers();
    switch (code) {
    case 0:
        return bool(o.openTuki);
    case 1:
        return bool(o.openNen);
    case 2:
        return bool(o.openSyu);
    case 3:
        return bool(o.openKensaku);
    case 4:
        return bool(o.openNikkiKensaku);
    case 5:
        return bool(o.doFindFromDiary);
    case 6:
        return bool(o.openCalendar);
    case 7:
        return bool(o.openMemo);
    case 8:
        return bool(o.openYokuaru);
    case 9:
        // Code 9 does not go through the openers: its window is reached by SiharaiModule's own
        // hook.
        return bool(SiharaiModule::OpenWindowHook);
    case 10:
        return bool(o.openKamoNenTuki);
    case 11:
        return bool(o.openGekkan);
    default:
        // An unassigned button counts as available, so it stays clickable and its click can show
        // the message that nothing is set.
        return true;
    }
}

// Must run again after a slot or a button's code changes, since the enabled states are computed
// here once and not followed afterwards.
void MainWindow::RefreshOpenerControls()
{
    // The shortcut buttons are set both ways, on or off, and null entries are skipped.
    for (Kit::LabelButton *b : OpenButtons)
        if (b)
            b->setEnabled(OpenButtonAvailable(codeOf(b)));
    LblOpenCalendar->setEnabled(bool(MainOpeners::openers().showMiniCalendar));
    // From here on controls are only switched off. When graphs or the history opener are present,
    // these buttons keep the state they already had.
    if (!graphsAvailable()) {
        PBtnEnGraphZandaka->setEnabled(false);
        PBtnZandakaSuiiGraph->setEnabled(false);
    }
    if (!MainOpeners::openers().openZandakaRireki)
        PBtnZandakaRireki->setEnabled(false);
}

void MainWindow::OpenButton_MouseEnter(Kit::LabelButton *member)
{
    if (App.OnHelp)
        HelpStaticText->setText(OpenButtonHelp(codeOf(member)));
    // The colour changes whether or not help is on; only the text depends on App.OnHelp.
    member->setTextColor(AppearanceModule::MouseEnterColor);
}

void MainWindow::OpenButton_MouseExit(Kit::LabelButton *member)
{
    member->setTextColor(AppearanceModule::MainFontColor);
    if (App.OnHelp)
        HelpStaticText->clear();
}

// Returns false on every path, whether a window was opened, the diary stopped it or the button has
// no function.
bool MainWindow::OpenButton_MouseDown(Kit::LabelButton *member, int, int)
{
    // The window about to open reads the book: the diary goes there first,
    // and a diary that could not be stored, said in the command's box, keeps
    // the page as it is and opens nothing.
    if (!diaryKeptFor(QStringLiteral("ウィンドウを開けませんでした。")))
        return false;
    const MainOpeners::Slots &o = MainOpeners::openers();
    switch (codeOf(member)) {
    case 0:
        run(o.openTuki, qint64(0));
        break;
    case 1:
        run(o.openNen);
        break;
    case 2:
        run(o.openSyu);
        break;
    case 3:
        run(o.openKensaku);
        break;
    case 4:
        run(o.openNikkiKensaku);
        break;
    case 5:
        run(o.doFindFromDiary, QString(), false);
        break;
    case 6:
        // OpenCalendar tests its slot itself, so run is not needed here.
        OpenCalendar();
        break;
    case 7:
        run(o.openMemo);
        break;
    case 8:
        run(o.openYokuaru);
        break;
    case 9:
        SiharaiModule::OpenSiharaiMisai();
        break;
    case 10:
        run(o.openKamoNenTuki, qint64(4), qint64(2));
        break;
    case 11:
        run(o.openGekkan);
        break;
    // Reached by -1 from codeOf and by any code above 11, the same codes for which OpenButtonHelp
    // says that nothing is set.
    default:
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("ボタンの設定が行われていません。"), QString(), QString(), 440,
                                        204);
        break;
    }
    // Puts back what OpenButton_MouseEnter changed, as OpenButton_MouseExit does, so the highlight
    // and help text do not depend on an exit event following the click.
    member->setTextColor(AppearanceModule::MainFontColor);
    if (App.OnHelp)
        HelpStaticText->clear();
    return false;
}

// Test code of the selection list, behind a button that stays hidden and
// disabled.
void MainWindow::PushButton1_Action()
{
    AllPurposeAnswerWindow &w = AllPurposeAnswerWindow::instance();
    w.showModal();
    // The typed answer comes back through the shared App.TemporaryAnswer, so it is copied right
    // after the modal window returns. An empty answer ends the test.
    const QString answer = App.TemporaryAnswer;
    if (answer.isEmpty())
        return;
    HanyoSentakuWindow &s = HanyoSentakuWindow::instance();
    s.MakeKamokuList(TomekariApp::ValInt(answer), true, false);
    s.showModal();
    QString report;
    // Each of the four strings gets a slash after it, the last included: a, b, c and d give
    // "a/b/c/d/".
    for (int i = 0; i < 4; ++i)
        report += HanyoSentakuModule::HanyoSelStr[i] + QStringLiteral("/");
    HanyoMessageModule::MsgHanyoBox(report, QString(), QString(), 440, 204);
}
