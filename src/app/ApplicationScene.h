// The program's side of the settings' apply seam: each changed value goes to the subsystem that
// shows it. Subsystems that are not built yet keep the seam's do-nothing defaults.
#pragma once

#include "settings/SettingsScene.h"

class ApplicationScene : public SettingsScene {
public:
    static ApplicationScene& get();

    void setAudioEnabled(int on) override;
};
