#include "ui/settings/SettingsInstall.h"

#include "ui/entry/EditKouzaWindow.h"
#include "ui/main/MainOpeners.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"
#include "ui/settings/SettingWindow.h"

namespace SettingsInstall {

void install()
{
    MainOpeners::openers().openSetting = [] { return static_cast<QWidget *>(SettingWindow::Open()); };
    MainOpeners::openers().openAccountSettings = [](bool showHidden, bool accountsOnly, qint64 tab, bool purgeButton,
                                                    qint64 kanjo, qint64 id, bool editBalance) {
        SettingKanjoKamokuWindow::OpenRequest r;
        r.showHidden = showHidden;
        r.accountsOnly = accountsOnly;
        r.tab = tab;
        r.purgeButton = purgeButton;
        r.selectKanjo = kanjo;
        r.selectID = id;
        r.editBalance = editBalance;
        SettingKanjoKamokuWindow::Open(r);
    };
    // The account editor's saves refresh the open window's list in place.
    EditKouzaWindow::ReloadKouzaList = [](qint64 kanjo) {
        if (SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current()) {
            if (kanjo == 1)
                w->LoadSisanKouza();
            else if (kanjo == 2)
                w->LoadHusaiKouza();
        }
    };
}

} // namespace SettingsInstall
