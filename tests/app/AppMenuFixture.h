/*
 * Brings the menu, window and message state that tests in one process share to a known start
 * before each test, and clears it again afterwards. SetUp closes leftover windows and empties the
 * menus before installing the application's menu, then blanks the openers, the hook and the App
 * fields. A test opens windows with openWindow, the last one opened being in front, and looks menu
 * items up by name.
 */
#pragma once
// The application's menu bar freshly installed, no window openers filled,
// and helpers to open plain windows of each kind.
#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/AppMenu.h"
#include "core/SiharaiModule.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "support/TempDataFolder.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"

class AppMenuTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        closeWindows();
        Kit::menus().clear();
        AppMenu::Install();
        WindowModule::ResetWinMenu();
        MainOpeners::resetOpeners();
        SiharaiModule::OpenWindowHook = nullptr;
        Platform::recordedMessages().clear();
        App.BLogOut = false;
        App.NumsOfKakeibo = 0;
        App.KakeiboName.clear();
        App.whfocus = -1;
    }

    void TearDown() override
    {
        closeWindows();
        // SetUp leaves the key state service alone, so one installed by a test has to be dropped
        // here or the next test would inherit it.
        Platform::setKeyStateService(nullptr);
        MainOpeners::resetOpeners();
        SiharaiModule::OpenWindowHook = nullptr;
        WindowModule::ResetWinMenu();
        App.whfocus = -1;
        App.NumsOfKakeibo = 0;
        App.KakeiboName.clear();
        Platform::recordedMessages().clear();
        TempDataFolderTest::TearDown();
    }

    static void closeWindows()
    {
        for (QWidget *w : Kit::windows().windows())
            Kit::closeWindow(w);
        // Deletion of a WA_DeleteOnClose window is only queued on close. No event loop runs
        // between tests, so the queue is delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A shown top-level window of that kind and title, at the front.
    static QWidget *openWindow(const QString &title, Kit::WindowKind kind = Kit::WindowKind::Document)
    {
        auto *w = new QWidget(nullptr, kind == Kit::WindowKind::Floating ? Qt::Tool : Qt::Window);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowTitle(title);
        Kit::setWindowKind(w, kind);
        w->resize(200, 120);
        w->show();
        Kit::windows().bringToFront(w);
        return w;
    }

    static Kit::MenuItem *item(const QString &name, int index = -1)
    {
        return index < 0 ? Kit::menus().item(name) : Kit::menus().item(name, index);
    }
    static bool enabled(const QString &name, int index = -1)
    {
        Kit::MenuItem *it = item(name, index);
        // A missing item also gives false; use item() to tell it from a disabled one.
        return it && it->enabled();
    }
};
