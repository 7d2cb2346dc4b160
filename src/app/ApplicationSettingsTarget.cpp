// The program's settings target.
#include "app/ApplicationSettingsTarget.h"

#include "audio/Audio.h"
#include "render/EntityShadow.h"

ApplicationSettingsTarget& ApplicationSettingsTarget::get() {
    static ApplicationSettingsTarget target;
    return target;
}

void ApplicationSettingsTarget::setShadowStrength(float value) { Entity::Shadow::setStrength(value); }

void ApplicationSettingsTarget::setAudioEnabled(int on) { Audio::get().setEnabled(on != 0); }
