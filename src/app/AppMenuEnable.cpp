// The application's enabling event and the run-time items of the bar.
#include <QStringList>

#include "app/AppMenu.h"
#include "app/BookMenu.h"
#include "core/SiharaiModule.h"
#include "platform/Keyboard.h"
#include "storage/App.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"

namespace AppMenu {

namespace {

void setEnabled(const QString &name, bool on)
{
    if (Kit::MenuItem *it = Kit::menus().item(name))
        it->setEnabled(on);
}

void disableAll(const QString &name)
{
    for (Kit::MenuItem *it : Kit::menus().arrayItems(name))
        it->setEnabled(false);
    setEnabled(name, false);
}

// The commands whose window may not be there yet.
const QStringList &gatedCommands()
{
    static const QStringList names{
        QStringLiteral("MInput"),         QStringLiteral("MKouzaIdou"),      QStringLiteral("MOpenYokuaru"),
        QStringLiteral("mInCredit"),      QStringLiteral("MSiharaiMisai"),   QStringLiteral("MSiharaiTourai"),
        QStringLiteral("MMemo"),          QStringLiteral("MCalendar"),       QStringLiteral("MFind"),
        QStringLiteral("MFindFromDiary"), QStringLiteral("MSyukei"),         QStringLiteral("MTuki"),
        QStringLiteral("MTukiHikaku"),    QStringLiteral("MTukiYosan"),      QStringLiteral("MNen"),
        QStringLiteral("MKamoNenTuki"),   QStringLiteral("MKamoOya"),        QStringLiteral("MGekkan"),
        QStringLiteral("MMokujiNikki"),   QStringLiteral("MYosanNenkan"),    QStringLiteral("MSyosettei"),
        QStringLiteral("MsetItem"),       QStringLiteral("MFLoadHyojunCSV"), QStringLiteral("MFCardYomikomi"),
        QStringLiteral("MFSaveVededT"),
    };
    return names;
}

} // namespace

bool CommandAvailable(const QString &name)
{
    const MainOpeners::Slots &mo = MainOpeners::openers();
    const auto is = [&](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("MInput"))
        return bool(mo.openInput);
    if (is("MKouzaIdou"))
        return bool(mo.openYobarai);
    if (is("MOpenYokuaru"))
        return bool(mo.openYokuaru);
    if (is("mInCredit"))
        return bool(mo.openTeiki);
    if (is("MSiharaiMisai") || is("MSiharaiTourai"))
        return bool(SiharaiModule::OpenWindowHook);
    if (is("MMemo"))
        return bool(mo.openMemo);
    if (is("MCalendar"))
        return bool(mo.openCalendar);
    if (is("MFind"))
        return bool(mo.openKensaku);
    if (is("MFindFromDiary"))
        return bool(mo.openNikkiKensaku);
    if (is("MSyukei"))
        return bool(mo.openSyu);
    if (is("MTuki") || is("MTukiHikaku") || is("MTukiYosan"))
        return bool(mo.openTuki);
    if (is("MNen"))
        return bool(mo.openNen);
    if (is("MKamoNenTuki") || is("MKamoOya"))
        return bool(mo.openKamoNenTuki);
    if (is("MGekkan"))
        return bool(mo.openGekkan);
    if (is("MMokujiNikki"))
        return bool(mo.doFindFromDiary);
    if (is("MYosanNenkan"))
        return bool(mo.openNenYosan);
    if (is("MSyosettei"))
        return bool(mo.openSetting);
    if (is("MsetItem"))
        return bool(mo.openAccountSettings);
    if (is("MFLoadHyojunCSV") || is("MFCardYomikomi"))
        return bool(mo.openCSVYomi);
    if (is("MFSaveVededT"))
        return bool(mo.openCSVKakidasi);
    return true;
}

void Event_EnableMenuItems()
{
    Kit::MenuModel &m = Kit::menus();

    // 1. About; and the manual, which is always offered.
    setEnabled(QStringLiteral("aboutMI"), true);
    setEnabled(QStringLiteral("mhelp"), true);

    // 2. The Window menu's list, unless a login or logout is running.
    if (!App.BLogOut)
        for (qint64 i = 0; i <= WindowModule::NumOfW; ++i)
            if (Kit::MenuItem *it = m.item(QStringLiteral("mWin"), int(i)))
                it->setEnabled(true);

    // 3. Close All needs a second window.
    if (Kit::windows().WindowCount() < 2)
        setEnabled(QStringLiteral("MCloseAll"), false);

    // 4. The open book's item is ticked, and chosen only to open it again.
    BookMenu::EnableItems();

    // 5. Option swaps Close for Close All.
    const bool option = Platform::isOptionDown();
    if (Kit::MenuItem *all = m.item(QStringLiteral("MCloseAll")))
        all->setVisible(option);
    if (Kit::MenuItem *close = m.item(QStringLiteral("MClose")))
        close->setVisible(!option);

    QWidget *front = Kit::windows().front();

    // Commands whose window has not come yet: nothing to open, so nothing to
    // offer, unless the window in front answers the command itself.
    for (const QString &name : gatedCommands())
        if (!CommandAvailable(name) && !(front && m.windowHandles(front, name)))
            disableAll(name);

    // 6. A dialog in front shuts off the commands that open or switch
    // windows and books.
    if (!front || WindowModule::CheckWinModal(front))
        return;
    static const char *const kDialogOff[] = {
        "MNewKakeibo",     "MCloseAll",      "MFSaveVededT", "MFSaveDiary",     "MFSaveBackUp", "MFSave",
        "MFLoadHyojunCSV", "MFCardYomikomi", "MFLoadBackUp", "MFYomi",          "MWMinimize",   "MFind",
        "MFindFromDiary",  "MInput",         "MKouzaIdou",   "MOpenYokuaru",    "mInCredit",    "MSiharaiMisai",
        "MSiharaiTourai",  "MMemo",          "MCalendar",    "MSyukei",         "MTuki",        "MNen",
        "MKamoNenTuki",    "MKamoOya",       "MGekkan",      "MMokujiNikki",    "MSyosettei",   "MsetItem",
        "MYosanNenkan",    "MKakeiboKanri",  "mWin",         "MSelectedKakeibo"};
    for (const char *name : kDialogOff)
        disableAll(QString::fromLatin1(name));
}

} // namespace AppMenu
