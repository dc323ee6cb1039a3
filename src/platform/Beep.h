#pragma once
#include <memory>

namespace Platform {

// The alert sound.
class BeepService {
public:
    virtual ~BeepService() = default;
    virtual void beep() = 0;
};

// QApplication::beep.
class SystemBeep : public BeepService {
public:
    void beep() override;
};

// Makes no sound (the default under test).
class SilentBeep : public BeepService {
public:
    void beep() override {}
};

// Sounds the alert and counts it.
void beep();
// Beeps since the program started or since the last reset.
int beepCount();
void resetBeepCount();
// Takes ownership; nullptr restores the default.
void setBeepService(std::unique_ptr<BeepService> s);

} // namespace Platform
