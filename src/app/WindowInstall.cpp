/*
 * Connects the window libraries to the application in a single pass: it runs their install
 * functions and, in between, hands over callbacks whose work is done in the application layer. The
 * lambdas capture nothing, so they keep no state of their own and reach App, PasswordModule and
 * BackUpModule when they are called, not while installing.
 */
#include "app/WindowInstall.h"

#include <QLineEdit>

#include "app/AppCommands.h"
#include "app/BackUpModule.h"
#include "app/PasswordModule.h"
#include "platform/SaveFile.h"
#include "storage/App.h"
#include "storage/OwnFiles.h"

#include "ui/calendar/CalendarInstall.h"
#include "ui/csv/CsvInstall.h"
#include "ui/graphs/GraphsInstall.h"
#include "ui/payments/PaymentsInstall.h"
#include "ui/reports/ReportsInstall.h"
#include "ui/search/FindInputWindow.h"
#include "ui/search/SearchInstall.h"
#include "ui/settings/SettingHooks.h"
#include "ui/settings/SettingsInstall.h"

namespace WindowInstall {

void installAll()
{
    PaymentsInstall::install();
    CalendarInstall::install();
    ReportsInstall::install();
    SearchInstall::install();
    // Select All reaches the search window's fields by their focus codes.
    AppCommands::addFocusResolver([](QWidget *w, qint64 code) -> QWidget * {
        // The cast gives null for a window of another type, and the resolver then answers null
        // instead of a field.
        auto *f = qobject_cast<FindInputWindow *>(w);
        return f ? f->FocusField(code) : nullptr;
    });
    SettingsInstall::install();
    SettingHooks::ChangeName = [] { return App.DoChangeName(); };
    SettingHooks::ChangePassword = [] { return PasswordModule::ChangePassword(); };
    // Three answers, not two: no value when the password state cannot be read, true when the book
    // is protected, false for the remaining states. A caller must test for a value first, or
    // unreadable passes for unprotected.
    SettingHooks::PassAriNasi = []() -> std::optional<bool> {
        const PasswordModule::PassState state = PasswordModule::OpenBookPassState();
        if (state == PasswordModule::PassState::Unreadable)
            return std::nullopt;
        return state == PasswordModule::PassState::Protected;
    };
    SettingHooks::SetBackupFolder = [] { BackUpModule::SetBackupFolder(); };
    GraphsInstall::install();
    CsvInstall::install();
    // No export the user aims at a file of the program's own writes it.
    Platform::SetChosenFileCheck(OwnFiles::Refusal);
}

} // namespace WindowInstall
