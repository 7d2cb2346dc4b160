// The program's settings target: the sound setting switches the audio system off and on, and
// every value the desktop shows reaches the workspace's link.
#include "../audio/AudioTestSupport.h"
#include "app/ApplicationSettingsTarget.h"
#include "audio/Sound2D.h"
#include "audio/SoundData.h"
#include "render/EntityShadow.h"
#include "settings/Settings.h"
#include "settings/Theme.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace audiotest;

class ApplicationSettingsTargetTest : public FakeAudio {
protected:
    void SetUp() override {
        FakeAudio::SetUp();
        // Installed only once the fake audio is up, because a sound setting changed from here on
        // goes straight through to it.
        SettingsTarget::use(&ApplicationSettingsTarget::get());
    }
    void TearDown() override {
        // Taken out in the reverse order, so no setting can reach the audio while the fake goes
        // down.
        SettingsTarget::use(nullptr);
        FakeAudio::TearDown();
    }
};

TEST_F(ApplicationSettingsTargetTest, TheSoundSettingSwitchesTheAudioSystem) {
    // Settings outlives the test, so the value found is put back at the end. The ASSERT_EQ below
    // can return early, but it comes before the first change.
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
    // Both ends are set in turn, so at least one of them is a real change whatever value was
    // stored.
    Settings::get().setShadow(0);
    EXPECT_EQ(Entity::Shadow::getStrength(), 0.0f);
    Settings::get().setShadow(1);
    EXPECT_EQ(Entity::Shadow::getStrength(), 1.0f);
    Settings::get().setShadow(stored);
}

// Records the workspace's calls as text.
struct LinkRecorder : SettingsTarget {
    // Kept in call order, so back() is the latest call.
    std::vector<std::string> calls;
    void note(const std::string& call) { calls.push_back(call); }
    void setShadowStrength(float s) override { note("shadow " + std::to_string(int(s))); }
    void updateThrowInPoint(int x, int y) override { note("throwIn " + std::to_string(x) + " " + std::to_string(y)); }
    void setThrowInPointLightEnabled(int on) override { note("throwInLight " + std::to_string(on)); }
    void setFadeInFilenames(int on) override { note("fade " + std::to_string(on)); }
    // The cast drops the fraction and the six decimals that std::to_string gives a float: 200.0f
    // is recorded as "fadeDistance 200".
    void setFadeDistance(float d) override { note("fadeDistance " + std::to_string(int(d))); }
    void setDynamicPointer(int on) override { note("pointer " + std::to_string(on)); }
    void setView(int v, int d) override { note("view " + std::to_string(v) + " " + std::to_string(d)); }
    // The angles are not recorded, only whether the pointer was null: "lightDirection 2 - 1" is
    // preset 2 without angles and a last argument of 1.
    void setLightDirection(int p, const AnglePair* a, int i) override {
        note("lightDirection " + std::to_string(p) + (a ? " angles " : " - ") + std::to_string(i));
    }
    // The colour is left out of the text, so a row can check the percentage and the index but not
    // the colour.
    void setLightColor(const ColorARGB&, int percent, int i) override {
        note("lightColor " + std::to_string(percent) + " " + std::to_string(i));
    }
    void setSelectColor(const ColorARGB&) override { note("selectColor"); }
    void setMaterialStyle(int s, int f) override { note("material " + std::to_string(s) + " " + std::to_string(f)); }
    void setAtmosphere(int i, int f) override { note("atmosphere " + std::to_string(i) + " " + std::to_string(f)); }
    void setWallRepeat(int n) override { note("wallRepeat " + std::to_string(n)); }
};

TEST_F(ApplicationSettingsTargetTest, EveryDesktopValueReachesTheWorkspacesLink) {
    LinkRecorder link;
    // The singleton target is handed the address of a local, so the nullptr call below must come
    // before link goes out of scope.
    ApplicationSettingsTarget::get().forwardWorkspaceTo(&link);
    Settings& settings = Settings::get();
    // The order matters for the restoring below: the two throw-in coordinates sit side by side at
    // 1 and 2, so that stored + 1 can be passed as a two-element array.
    const int32_t stored[] = {settings.getDefCamTarget(), settings.getThrowInPoint()[0], settings.getThrowInPoint()[1],
                              settings.getThrowInPointIllumination(), settings.getShadow(), settings.getFadeInFilenames(),
                              settings.getFadeInFilenamesDist(), settings.getDynMousePointer()};
    Settings::Theme theme("Current", 0);
    const int32_t throwIn[2] = {30, 70};
    // Each row pairs one setter with the text LinkRecorder writes for it. The lambdas capture by
    // reference, so settings, theme and throwIn have to outlive the loop.
    const struct {
        std::function<void()> change;
        const char* call;
    } rows[] = {
        {[&] { settings.setDefCamTarget(5); }, "view 5 1"},
        {[&] { settings.setThrowInPoint(throwIn); }, "throwIn 30 70"},
        {[&] { settings.setThrowInPointIllumination(0); }, "throwInLight 0"},
        {[&] { settings.setShadow(1); }, "shadow 1"},
        {[&] { settings.setFadeInFilenames(1); }, "fade 1"},
        {[&] { settings.setFadeInFilenamesDist(200); }, "fadeDistance 200"},
        {[&] { settings.setDynMousePointer(0); }, "pointer 0"},
        {[&] { theme.setLightingDirection(2); }, "lightDirection 2 - 1"},
        {[&] { theme.setAmbientLighting(40); }, "lightColor 40 1"},
        {[&] { theme.setIconSelColor(ColorARGB(255, 1, 2, 3)); }, "selectColor"},
        {[&] { theme.setIconStyle(2); }, "material 2 0"},
        {[&] { theme.setAmbient(3); }, "atmosphere 3 0"},
        {[&] { theme.setWallRepeat(4); }, "wallRepeat 4"},
    };
    for (const auto& row : rows) {
        // Emptied before the change, or a setter that reaches nothing could pass on a call left by
        // the row before.
        link.calls.clear();
        row.change();
        // back() on an empty vector is undefined, so a row without a call has to end the test
        // here.
        ASSERT_FALSE(link.calls.empty()) << row.call;
        // Only the last call is compared; a setter may make others before it.
        EXPECT_EQ(link.calls.back(), row.call);
    }

    // Without a workspace the values change nothing and nothing is reached.
    ApplicationSettingsTarget::get().forwardWorkspaceTo(nullptr);
    // Emptied after the link is taken out, so anything found below was sent without a workspace.
    link.calls.clear();
    // Restoring the stored values doubles as the test: these setters run with no link, and the
    // recorder, still alive, must stay empty.
    settings.setDefCamTarget(stored[0]);
    settings.setThrowInPoint(stored + 1);
    settings.setThrowInPointIllumination(stored[3]);
    settings.setShadow(stored[4]);
    settings.setFadeInFilenames(stored[5]);
    settings.setFadeInFilenamesDist(stored[6]);
    settings.setDynMousePointer(stored[7]);
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(ApplicationSettingsTarget::get().getMaterialStrength(), -1);
}

}  // namespace
