/*
 * Tells which modifier keys are held by asking one replaceable service in a shared slot. The slot
 * starts with the system's state and is never left empty.
 */
#include "platform/Keyboard.h"

#include <QGuiApplication>

namespace Platform {
namespace {
std::unique_ptr<KeyStateService> &slot()
{
    static std::unique_ptr<KeyStateService> s = std::make_unique<SystemKeyState>();
    return s;
}
} // namespace

Qt::KeyboardModifiers SystemKeyState::modifiers() const
{
    // The cast gives null without a GUI application.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return Qt::NoModifier;
    return QGuiApplication::queryKeyboardModifiers();
}

Qt::KeyboardModifiers heldModifiers()
{
    return slot()->modifiers();
}
bool isShiftDown()
{
    return heldModifiers() & Qt::ShiftModifier;
}
bool isCommandDown()
{
    return heldModifiers() & Qt::ControlModifier;
}
bool isOptionDown()
{
    return heldModifiers() & Qt::AltModifier;
}

void setKeyStateService(std::unique_ptr<KeyStateService> s)
{
    slot() = s ? std::move(s) : std::make_unique<SystemKeyState>();
}

HeldKeys::HeldKeys(Qt::KeyboardModifiers m)
{
    setKeyStateService(std::make_unique<FixedKeyState>(m));
}
HeldKeys::~HeldKeys()
{
    // The system state returns, not the service set before, so an inner HeldKeys ends the outer
    // one's effect too.
    setKeyStateService(nullptr);
}

} // namespace Platform
