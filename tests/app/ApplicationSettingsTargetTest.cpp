// The program's settings target: the sound setting switches the audio system off and on.
#include "../audio/AudioTestSupport.h"
#include "app/ApplicationSettingsTarget.h"
#include "audio/Sound2D.h"
#include "audio/SoundData.h"
#include "render/EntityShadow.h"
#include "settings/Settings.h"

namespace {

using namespace audiotest;

class ApplicationSettingsTargetTest : public FakeAudio {
protected:
    void SetUp() override {
        FakeAudio::SetUp();
        SettingsTarget::use(&ApplicationSettingsTarget::get());
    }
    void TearDown() override {
        SettingsTarget::use(nullptr);
        FakeAudio::TearDown();
    }
};

TEST_F(ApplicationSettingsTargetTest, TheSoundSettingSwitchesTheAudioSystem) {
    const int32_t stored = Settings::get().getSound();
    SoundDef def = definition(simpleWav(1, 22050, 2000), "tone");
    Audio::SoundData* data = Audio::SoundData::get(def, 0, 1, 1)->setupBuffers(false);
    Audio::Sound2D sound(data);
    sound.play(true);
    ASSERT_EQ(sound.getState(), Audio::SoundInterface::playing);

    Settings::get().setSound(0);
    EXPECT_FALSE(Audio::get().isEnabled());
    EXPECT_NE(sound.getState(), Audio::SoundInterface::playing);
    Settings::get().setSound(1);
    EXPECT_TRUE(Audio::get().isEnabled());
    Settings::get().setSound(stored);
}

TEST_F(ApplicationSettingsTargetTest, TheShadowSettingSetsTheShadowStrength) {
    const int32_t stored = Settings::get().getShadow();
    Settings::get().setShadow(0);
    EXPECT_EQ(Entity::Shadow::getStrength(), 0.0f);
    Settings::get().setShadow(1);
    EXPECT_EQ(Entity::Shadow::getStrength(), 1.0f);
    Settings::get().setShadow(stored);
}

}  // namespace
