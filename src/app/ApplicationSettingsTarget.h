// The program's settings target: each changed value goes to the subsystem that shows it. Values
// whose subsystem the program does not have keep the target's do-nothing defaults.
#pragma once

#include "settings/SettingsTarget.h"

class ApplicationSettingsTarget : public SettingsTarget {
public:
    static ApplicationSettingsTarget& get();

    void setShadowStrength(float value) override;
    void setAudioEnabled(int on) override;
};
