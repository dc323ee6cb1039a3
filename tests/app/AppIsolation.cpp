// After every test of the application layer: App goes back to its creation
// values, and what a start (Startup::run) installs for the whole process, the
// window slots and hooks of the later libraries and the grey look of disabled
// fields, is taken back, so that the
// next test starts with nothing installed, as it would alone. A test that
// needs a slot fills it itself.
#include <QGuiApplication>

#include "core/FindRun.h"
#include "core/PostingHooks.h"
#include "core/SiharaiModule.h"
#include "storage/App.h"
#include "support/TestIsolation.h"
#include "ui/common/DisabledFields.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/main/MainOpeners.h"
#include "ui/reports/ReportHooks.h"
#include "ui/settings/SettingHooks.h"

namespace {

QStringList undoStart()
{
    App = TomekariApp();
    TomekariApp::SetTomekariFolderOverride(QString());
    MainOpeners::resetOpeners();
    SiharaiModule::OpenWindowHook = nullptr;
    FindModule::DoFindHook = nullptr;
    PostingHooks::ShowRegularBatch = nullptr;
    GraphHooks::openKamokuTuki = nullptr;
    GraphHooks::jumpToDay = nullptr;
    ReportHooks::MakeBouGraphTukiFromGekkei = nullptr;
    ReportHooks::MakeBouGraphHikakuTuki = nullptr;
    ReportHooks::MakeBouGraphTukiYosan = nullptr;
    ReportHooks::MakeBouGraphZenkamokuOfTheYear = nullptr;
    ReportHooks::MakeBouGraphHimokuSuii = nullptr;
    ReportHooks::MakeBouGraphTukiFromNenkei = nullptr;
    ReportHooks::OpenKamokuTuki = nullptr;
    ReportHooks::OpenNenKei = nullptr;
    SettingHooks::ChangeName = nullptr;
    SettingHooks::ChangePassword = nullptr;
    SettingHooks::PassAriNasi = nullptr;
    SettingHooks::SetBackupFolder = nullptr;
    Common::removeDisabledFieldLook();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    return {};
}

const TestIsolation::Register reg(undoStart);

} // namespace
