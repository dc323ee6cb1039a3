// The load of a book's settings with its one-time cleanup. The key load lives
// in the settings store; the cleanup purges accounts, which only this layer
// can do, so the two meet here.
#include "core/KanjoKamokuModule.h"
#include "storage/App.h"
#include "storage/MainModuleGlobals.h"
#include "storage/SettingsKeys.h"

void TomekariApp::LoadPrefFile()
{
    Settings::LoadBookSettings([this] { LoadPrefJikkouAndSave(); });
}

void TomekariApp::LoadPrefJikkouAndSave()
{
    const QString flag = QStringLiteral("intKamokuSeiri");
    MainModule::errpoint = 4879;
    if (Val(LoadPrefKobetu(flag)) >= 1)
        return;
    MainModule::errpoint = 4880;
    // Hidden accounts and items without a name that nothing uses.
    KanjoKamokuModule::DeleteAllMisiyouKamoku(0, true);
    SavePrefKobetu(flag, QStringLiteral("1"));
}
