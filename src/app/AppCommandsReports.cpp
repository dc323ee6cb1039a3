// The report commands. Every report starts from the day page's date, never
// from today, and each window keeps its own period; the report windows fill
// themselves, title themselves and list themselves in the Window menu.
#include "app/AppCommands.h"
#include "core/DateModule.h"
#include "storage/App.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/main/MainOpeners.h"

namespace AppCommands {

namespace {
MainOpeners::Slots &mo()
{
    return MainOpeners::openers();
}
void saveDiary()
{
    EntryWindows::mainWindow().SaveDiary();
}
} // namespace

void OpenSyu()
{
    if (mo().openSyu)
        mo().openSyu();
}

void OpenTuki(qint64 view)
{
    if (!mo().openTuki)
        return;
    saveDiary();
    // Any view other than comparison or budget is the normal one.
    mo().openTuki(view == 1 || view == 2 ? view : 0);
}

void OpenNen()
{
    if (!mo().openNen)
        return;
    saveDiary();
    mo().openNen();
}

void OpenNenYosan(qint64 year)
{
    if (mo().openNenYosan)
        mo().openNenYosan(year);
}

void OpenKamoNenTuki(qint64 kanjo, qint64 kind)
{
    if (mo().openKamoNenTuki)
        mo().openKamoNenTuki(kanjo, kind);
}

void OpenGekkan()
{
    if (mo().openGekkan)
        mo().openGekkan();
}

bool _MSyukei_Action()
{
    OpenSyu();
    return true;
}

bool _MTuki_Action()
{
    OpenTuki(App.TukiWinSyurui);
    return false;
}

bool _MTukiHikaku_Action()
{
    OpenTuki(1);
    return true;
}

bool _MTukiYosan_Action()
{
    OpenTuki(2);
    return true;
}

bool _MNen_Action()
{
    OpenNen();
    return false;
}

bool _MKamoNenTuki_Action(qint64 index)
{
    switch (index) {
    case 0:
        OpenKamoNenTuki(3, 2);
        break;
    case 1:
        OpenKamoNenTuki(4, 2);
        break;
    case 2:
        OpenKamoNenTuki(3, 1);
        break;
    case 3:
        OpenKamoNenTuki(4, 1);
        break;
    default:
        break;
    }
    return true;
}

bool _MGekkan_Action()
{
    OpenGekkan();
    return true;
}

bool _MMokujiNikki_Action()
{
    if (mo().doFindFromDiary)
        mo().doFindFromDiary(QString(), false);
    return false;
}

bool _MYosanNenkan_Action()
{
    if (!mo().openNenYosan)
        return true;
    saveDiary();
    const DateValue page = DateModule::NowPagedate;
    OpenNenYosan(DateModule::GetNendo(page));
    return true;
}

} // namespace AppCommands
