#pragma once
// Puts the application into the light or the dark look for one test and back
// afterwards: the desktop's palette, the appearance switch and the colour
// table computed from them.
#include <QApplication>
#include <QPalette>
#include <functional>

#include "SelectionContrast.h"
#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"

class LookSwitch {
public:
    explicit LookSwitch(bool dark) : palette_(QApplication::palette()), override_(Platform::darkAppearanceOverride())
    {
        if (dark)
            QApplication::setPalette(SelectionContrast::darkPalette());
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(false);
    }
    ~LookSwitch()
    {
        QApplication::setPalette(palette_);
        Platform::setDarkAppearanceOverride(override_);
        AppearanceModule::SetSyokiColor(false);
    }
    LookSwitch(const LookSwitch &) = delete;
    LookSwitch &operator=(const LookSwitch &) = delete;

private:
    QPalette palette_;
    std::function<bool()> override_;
};
