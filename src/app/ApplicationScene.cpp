// The program's implementation of the settings' apply seam.
#include "app/ApplicationScene.h"

#include "audio/Audio.h"

ApplicationScene& ApplicationScene::get() {
    static ApplicationScene scene;
    return scene;
}

void ApplicationScene::setAudioEnabled(int on) { Audio::get().setEnabled(on != 0); }
