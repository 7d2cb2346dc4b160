// The program's apply seam: the sound setting switches the audio system off and on.
#include "../audio/AudioTestSupport.h"
#include "app/ApplicationScene.h"
#include "audio/Sound2D.h"
#include "audio/SoundData.h"
#include "settings/Settings.h"

namespace {

using namespace audiotest;

// Puts the scene between the settings store and the fake audio for the length of one test.
class ApplicationSceneTest : public FakeAudio {
protected:
    void SetUp() override {
        FakeAudio::SetUp();
        Settings::get().setScene(&ApplicationScene::get());
    }
    void TearDown() override {
        // Settings is a singleton that outlives the fixture, so the scene is taken out before the
        // fake audio goes, the reverse of SetUp.
        Settings::get().setScene(nullptr);
        FakeAudio::TearDown();
    }
};

TEST_F(ApplicationSceneTest, TheSoundSettingSwitchesTheAudioSystem) {
    // Put back at the end. The ASSERT_EQ below may return early, but only before the first change.
    const int32_t stored = Settings::get().getSound();
    SoundDef def = definition(simpleWav(1, 22050, 2000), "tone");
    Audio::SoundData* data = Audio::SoundData::get(def, 0, 1, 1)->setupBuffers(false);
    Audio::Sound2D sound(data);
    sound.play(true);
    // A sound that never started would also pass the later check for not playing.
    ASSERT_EQ(sound.getState(), Audio::SoundInterface::playing);

    Settings::get().setSound(0);
    EXPECT_FALSE(Audio::get().isEnabled());
    EXPECT_NE(sound.getState(), Audio::SoundInterface::playing);
    Settings::get().setSound(1);
    EXPECT_TRUE(Audio::get().isEnabled());
    Settings::get().setSound(stored);
}

}  // namespace
