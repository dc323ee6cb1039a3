#include "ui/settings/SettingsInstall.h"

#include "ui/common/ShownAfterDone.h"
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
    // The account editor's saves refresh the open window's list in place;
    // the account is in the book, so a list that cannot be read again is
    // said as the save done and the list not shown.
    EditKouzaWindow::ReloadKouzaList = [](qint64 kanjo) {
        SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current();
        if (!w || (kanjo != 1 && kanjo != 2))
            return;
        const bool modified = EditKouzaWindow::instance().intKouzaID > 0;
        Common::ShowAgainAfterDone((kanjo == 1 ? QStringLiteral("資産口座を") : QStringLiteral("負債口座を")) +
                                       (modified ? QStringLiteral("修正しました。") : QStringLiteral("追加しました。")),
                                   QStringLiteral("口座の一覧"), [w, kanjo] {
                                       if (kanjo == 1)
                                           w->LoadSisanKouza();
                                       else
                                           w->LoadHusaiKouza();
                                   });
    };
}

} // namespace SettingsInstall
