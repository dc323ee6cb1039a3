#pragma once
#include <Qt>
#include <memory>

namespace Platform {

// The modifier keys held at this moment. Command is Ctrl and Option is Alt
// on this platform.
class KeyStateService {
public:
    virtual ~KeyStateService() = default;
    virtual Qt::KeyboardModifiers modifiers() const = 0;
};

// QGuiApplication::queryKeyboardModifiers.
class SystemKeyState : public KeyStateService {
public:
    Qt::KeyboardModifiers modifiers() const override;
};

class FixedKeyState : public KeyStateService {
public:
    explicit FixedKeyState(Qt::KeyboardModifiers m = Qt::NoModifier) : m_(m) {}
    Qt::KeyboardModifiers modifiers() const override { return m_; }

private:
    Qt::KeyboardModifiers m_;
};

Qt::KeyboardModifiers heldModifiers();
bool isShiftDown();
bool isCommandDown();
bool isOptionDown();
// Takes ownership; nullptr restores the system state.
void setKeyStateService(std::unique_ptr<KeyStateService> s);

// Holds the given modifiers for its lifetime (tests), then restores the
// system state.
class HeldKeys {
public:
    explicit HeldKeys(Qt::KeyboardModifiers m);
    ~HeldKeys();
    HeldKeys(const HeldKeys &) = delete;
    HeldKeys &operator=(const HeldKeys &) = delete;
};

} // namespace Platform
