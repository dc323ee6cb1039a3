#pragma once
// The open book left for another one (the switch, a new book): what was
// typed into it and its changed settings stored before anything is closed,
// or given up on the user's word, and brought back should the other book not
// open after all (app/BookSwitch.cpp).
#include <QString>

#include "ui/main/TypedText.h"

namespace LeaveBook {

// What the open book gave up as it was left.
struct Left {
    // Its settings were given up at the question: the logout does not try
    // them again, and the book opened again takes them back as they were in
    // memory (givenUp.settings).
    bool settingsGivenUp = false;
    TypedText::GivenUpText givenUp;
};

// Stores the open book's typed diary and memo and its settings that changed,
// asking once (then ends the question, named names the book in it where
// given) where one cannot be stored; then closes every window but the day
// page. False when the book stays as it was: the user went back, or a memo
// stayed open at its own question (the texts given up are back where they
// were typed).
bool Ready(const QString &then, const QString &named, Left *left);
// Logs the open book out, its settings stored unless they were given up
// (taken, as they are in memory once its windows closed, for a login again).
void LogOut(Left *left);
// Logs in the book that was left (App.UserName, named so again by the
// caller), its given-up settings read in place of its file's, and brings its
// given-up texts back once it is open. False when it did not open.
bool LogInAgain(const Left &left);

} // namespace LeaveBook
