#pragma once
// What a test leaves behind for the next one is put back after every test,
// once its fixture is gone, by the shared main: boxes waiting for the event
// loop, scripted answers, recorded messages, replaced services, the data
// folder. A check registered here does the same for a layer above the
// platform (open windows, dialog scripts); it puts back what it finds and
// returns what that was, and each item fails the test that left it.
#include <QStringList>
#include <functional>

namespace TestIsolation {

using Check = std::function<QStringList()>;

// Checks run in the order they were added, before the platform's own.
void addCheck(Check check);

// Registers a check from a namespace-scope object, before main runs.
struct Register {
    explicit Register(Check check) { addCheck(std::move(check)); }
};

} // namespace TestIsolation
