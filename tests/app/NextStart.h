#pragma once
// The program's start on what a kill left, as main runs it, and its end.
#include "AppFixture.h"

#include "app/Startup.h"
#include "support/ShownBoxes.h"

namespace NextStart {

// Starts the program, which is to open `book`, and ends it: the boxes it
// showed.
inline QStringList StartAndEnd(const QString &book)
{
    AppTestCalls::resetApp();
    Platform::recordedMessages().clear();
    Kit::Script::begin();
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
    const QStringList boxes = ShownBoxes::thisTurn();
    EXPECT_EQ(App.UserName, book);
    if (!App.UserName.isEmpty())
        App.Event_Close();
    AppTestCalls::closeAllWindows();
    Kit::Script::begin();
    Kit::Script::end();
    operationDB::CloseKakeiboDB();
    operationDB::CloseAppDB();
    AppTestCalls::resetApp();
    Platform::recordedMessages().clear();
    return boxes;
}

} // namespace NextStart
