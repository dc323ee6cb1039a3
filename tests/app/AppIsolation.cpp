// After every test of the application layer: App goes back to its creation
// values, and what a start (Startup::run) installs for the whole process, the
// window slots and hooks of the later libraries, the grey look of disabled
// fields and the backup the questions offer, is taken back with what a quit
// settled for the end, as are the lock calls a test put in place of the
// system's; a book left open is closed and its writer's lock let go, so that
// the next test starts with nothing installed and nothing held, as it would
// alone. A test that needs a slot fills it itself.
#include <QGuiApplication>

#include "app/InstanceLock.h"
#include "core/FindRun.h"
#include "core/PostingHooks.h"
#include "core/SiharaiModule.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/operationDB.h"
#include "support/TestIsolation.h"
#include "ui/common/DisabledFields.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/TypedText.h"
#include "ui/reports/ReportHooks.h"
#include "ui/settings/SettingHooks.h"

namespace {

QStringList undoStart()
{
    QStringList left;
    if (operationDB::VededDB.isOpen()) {
        left << QStringLiteral("the book open: ") + operationDB::VededDB.databaseName();
        operationDB::CloseKakeiboDB();
    }
    BookWriterLock::Release();
    BookWriterLock::SetLockCall(nullptr);
    InstanceLock::SetLooks(nullptr, nullptr);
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
    // The backup the questions of a step offer, and what a quit settled for
    // the program's end.
    TypedText::OfferBackup(nullptr);
    TypedText::TakeQuitSettled();
    TypedText::TakeQuitGivenUp();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    return left;
}

const TestIsolation::Register reg(undoStart);

} // namespace
