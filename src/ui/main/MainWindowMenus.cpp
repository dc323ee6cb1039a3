// The day page's menu rules and its column-width reset.
#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/DateModule.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "storage/App.h"
#include "storage/MainModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowMenuHooks.h"

using MainMenuHooks::enable;

// Rules in order; a later rule may enable an item an earlier one disabled.
void MainWindow::Event_EnableMenuItems()
{
    // This rule and the other unconditional ones only switch an item on, so they hold whatever
    // state the menu had before the call.
    enable(QStringLiteral("MResetColumnWidth"), true);
    QWidget *front = Kit::windows().front();
    // MClose is off only while the front window carries the main title. With no front window the
    // test is false and the item is enabled.
    enable(QStringLiteral("MClose"), !(front && front->windowTitle() == MainModule::StrMainTitle()));
    enable(QStringLiteral("MNiniPrev"), true);
    enable(QStringLiteral("MNiniNext"), true);
    enable(QStringLiteral("MFLoadHyojunCSV"), true);
    enable(QStringLiteral("MFCardYomikomi"), true);
    enable(QStringLiteral("MUserC"), true);
    enable(QStringLiteral("MFSaveDiary"), true);
    enable(QStringLiteral("EditSelAll"), App.whfocus >= 0);
    enable(QStringLiteral("MSyusei"), BrauzListBox->SelCount() == 1);
    enable(QStringLiteral("MKouzaIdou"), true);
    enable(QStringLiteral("MNext"), true);
    enable(QStringLiteral("MPrev"), true);
    DateValue today = DateValue::fromQDateTime(Platform::clock().now());
    // There is no else: when the page already shows the current day, MNow keeps the state it had
    // before this call.
    if (!(DateModule::JikanKirisute(today) == DateModule::NowPagedate))
        enable(QStringLiteral("MNow"), true);

    // The focus code picks the list whose selection counts: 1 is BrauzListBox, 5 is IdouListBox.
    // With another focus, rows stays false even if a list still has selected rows.
    bool rows = false;
    if (App.whfocus == 1)
        rows = BrauzListBox->SelCount() > 0;
    else if (App.whfocus == 5)
        rows = IdouListBox->SelCount() > 0;
    // This loop writes false as well as true, so it has to run before the rules below. With
    // whfocus 2 and diary text selected, rows is false and all four go off, then EditSpecialCopy
    // and EditCut come back while EditClear and MTourokuYokuaru stay off.
    for (const char *item : {"EditCut", "EditClear", "EditSpecialCopy", "MTourokuYokuaru"})
        enable(QString::fromLatin1(item), rows);
    if (App.whfocus == 2 && NikkiField->textCursor().hasSelection()) {
        enable(QStringLiteral("EditSpecialCopy"), true);
        enable(QStringLiteral("EditCut"), true);
    }
    if ((App.whfocus == 1 || App.whfocus == 5) && Platform::clipboardHasText())
        enable(QStringLiteral("EditPaste"), true);
    if (App.whfocus == 3 || App.whfocus == 4 || App.whfocus == 54) {
        // The slot may be unset, so it is tested before the call. An empty selection leaves
        // EditSpecialCopy as the loop above set it.
        const auto &selection = MainOpeners::openers().entryFieldSelection;
        if (selection && !selection(App.whfocus).isEmpty())
            enable(QStringLiteral("EditSpecialCopy"), true);
    }
    enable(QStringLiteral("MinDate"), true);
    enable(QStringLiteral("MMokujiNikki"), true);
    enable(QStringLiteral("MFind"), true);
    enable(QStringLiteral("MFindFromDiary"), true);
    enable(QStringLiteral("MFSaveVededT"), true);
    // Exactly one selected row is needed, and the focus is not asked, unlike the rows rule above.
    enable(QStringLiteral("MKouzaIdouSyusei"), IdouListBox->SelCount() == 1);
    enable(QStringLiteral("MWMinimize"), true);
    enable(QStringLiteral("MZandakaEnUtiwake"), true);
    // The item is an array with elements 1 to 4; the other calls leave index at -1, which looks
    // the item up by name alone.
    for (int i = 1; i <= 4; ++i)
        enable(QStringLiteral("MZandakaSuiiGraph"), true, i);
}

void MainWindow::AddMenuHandlers()
{
    Kit::bindMenu(this, QStringLiteral("MResetColumnWidth"), [this](int) { return _MResetColumnWidth_Action(); });
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
}

// The five columns share the width equally, as laid out.
void MainWindow::ResetColumnWidth()
{
    BrauzHyojiListBox->setColumnWidths(QString());
}

bool MainWindow::_MResetColumnWidth_Action()
{
    ResetColumnWidth();
    return true;
}
