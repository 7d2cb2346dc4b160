// The program's settings target.
#include "app/ApplicationSettingsTarget.h"

#include "audio/Audio.h"

ApplicationSettingsTarget& ApplicationSettingsTarget::get() {
    static ApplicationSettingsTarget target;
    return target;
}

void ApplicationSettingsTarget::setAudioEnabled(int on) { Audio::get().setEnabled(on != 0); }
