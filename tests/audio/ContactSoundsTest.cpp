// Contact sounds: impact volumes and thresholds, the sliding level and its smoothing, the
// larger of two contacts, sound switched off, and muting.
#include "AudioTestSupport.h"
#include "audio/ContactSounds.h"
#include "audio/Sound3D.h"
#include "audio/SoundData.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace audiotest;

namespace {

int32_t attenuationOf(float volume) { return int32_t(10000.0f * std::sqrt(volume)) - 10000; }
// The sliding speed whose level is target.
float speedFor(float target) { return std::pow(target, 1.0f / 0.55f) / 0.1f + 0.05f; }

class Contacts : public FakeAudio {
protected:
    void make(bool use3D) {
        SoundDef hit = definition(simpleWav(1, 22050, 2510), "Icon_Hit");
        SoundDef drag = definition(simpleWav(1, 44100, 20000), "Icon_Dragging");
        sounds = std::make_unique<Audio::ContactSounds>(&owner, hit, drag, use3D, 10000.0f);
        if (hit.source) hit.source->close();
        if (drag.source) drag.source->close();
    }
    void TearDown() override {
        sounds.reset();
        FakeAudio::TearDown();
    }
    // The impact copies started so far: each duplicate of the impact sound's master with the
    // number of times it was played and its last volume.
    std::vector<std::pair<int, int32_t>> impacts() {
        std::vector<std::pair<int, int32_t>> found;
        FakeBuffer* master = static_cast<FakeBuffer*>(sounds->getImpactData()->getMaster());
        std::lock_guard<std::mutex> g(device->mutex);
        for (auto& b : device->buffers)
            if (b.get() != master && b->memory == master->memory) found.emplace_back(b->plays, b->attenuation);
        return found;
    }
    // The volumes of the copies started since before.
    static std::vector<int32_t> started(const std::vector<std::pair<int, int32_t>>& before,
                                        const std::vector<std::pair<int, int32_t>>& now) {
        std::vector<int32_t> result;
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i].first > (i < before.size() ? before[i].first : 0)) result.push_back(now[i].second);
        return result;
    }
    vec3d owner{1, 2, 3};
    std::unique_ptr<Audio::ContactSounds> sounds;
};

TEST_F(Contacts, ImpactsAndSlidingTable) {
    const vec3d up(0, 0, 1);
    const struct {
        const char* name;
        vec3d velocity;
        float impactVolume;  // 0: no impact
        float slideTarget;
    } table[] = {
        {"moving apart", vec3d(0, 0, -3), 0.0f, 0.0f},
        {"impact", vec3d(0, 0, 3), std::pow(0.49f, 0.65f), 0.0f},
        {"too soft", vec3d(0, 0, 0.5f), 0.0f, 0.0f},
        {"hard impact, full volume", vec3d(0, 0, 10), 1.0f, 0.0f},
        {"sliding", vec3d(5.05f, 0, 0), 0.0f, std::pow(0.5f, 0.55f)},
        {"sliding fast", vec3d(0, 30, 0), 0.0f, 1.0f},
        {"sliding too slowly", vec3d(0.04f, 0, 0), 0.0f, 0.0f},
        {"impact while sliding", vec3d(5.05f, 0, 3), std::pow(0.49f, 0.65f), std::pow(0.5f, 0.55f)},
    };
    for (bool use3D : {true, false}) {
        make(use3D);
        for (const auto& row : table) {
            SCOPED_TRACE(row.name);
            sounds->resetSlideTarget();
            const auto before = impacts();
            sounds->onContact(row.velocity, up);
            sounds->update();
            std::vector<int32_t> now = started(before, impacts());
            if (row.impactVolume > 0.0f) {
                ASSERT_EQ(now.size(), 1u);
                EXPECT_NEAR(now[0], attenuationOf(row.impactVolume), 2);
            } else {
                EXPECT_TRUE(now.empty());
            }
            EXPECT_NEAR(sounds->getSlideTarget(), row.slideTarget, 1e-4f);
        }
        EXPECT_NEAR(std::pow(0.49f, 0.65f), 0.629f, 0.001f);
        sounds.reset();
    }
}

// A body hitting a wall on any side of the room sounds; moving away from it does not.
TEST_F(Contacts, ImpactsOnEverySide) {
    make(false);
    const vec3d normals[] = {vec3d(1, 0, 0), vec3d(-1, 0, 0), vec3d(0, 1, 0),
                             vec3d(0, -1, 0), vec3d(0, 0, 1), vec3d(0, 0, -1)};
    for (const vec3d& n : normals) {
        SCOPED_TRACE(testing::Message() << "normal " << n.x << " " << n.y << " " << n.z);
        auto before = impacts();
        sounds->onContact(n * 3.0f, n);  // approaching: v . n > 0
        sounds->update();
        std::vector<int32_t> now = started(before, impacts());
        ASSERT_EQ(now.size(), 1u);
        EXPECT_NEAR(now[0], attenuationOf(std::pow(0.49f, 0.65f)), 2);
        before = impacts();
        sounds->onContact(n * -3.0f, n);
        sounds->update();
        EXPECT_TRUE(started(before, impacts()).empty());
    }
}

// The contact points of one step play one impact per touched body, at the strongest point's
// volume, after the step; nothing is left over for the next step.
TEST_F(Contacts, OneImpactPerTouchedBodyAndStep) {
    make(false);
    const vec3d up(0, 0, 1);
    int floor = 0, wall = 0;
    const auto before = impacts();
    sounds->onContact(vec3d(0, 0, 3), up, &floor);
    sounds->onContact(vec3d(0, 0, 10), up, &floor);
    sounds->onContact(vec3d(0, 0, 5), up, &floor);
    sounds->onContact(vec3d(0, 0, 3), up, &wall);
    EXPECT_TRUE(started(before, impacts()).empty()) << "played before the step ended";
    sounds->update();
    std::vector<int32_t> now = started(before, impacts());
    std::sort(now.begin(), now.end());
    ASSERT_EQ(now.size(), 2u);
    EXPECT_NEAR(now[0], attenuationOf(std::pow(0.49f, 0.65f)), 2);
    EXPECT_NEAR(now[1], attenuationOf(1.0f), 2);
    const auto after = impacts();
    sounds->update();
    EXPECT_TRUE(started(after, impacts()).empty());
}

TEST_F(Contacts, ImpactCopyKeepsThePositionAndOutlivesItsOwner) {
    make(true);
    sounds->onContact(vec3d(0, 0, 3), vec3d(0, 0, 1));
    sounds->update();
    FakeBuffer* master = static_cast<FakeBuffer*>(sounds->getImpactData()->getMaster());
    FakeBuffer* copy = nullptr;
    for (auto& b : device->buffers)
        if (b.get() != master && b->memory == master->memory && b->isPlaying()) copy = b.get();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->controls3D.size(), 1u);
    EXPECT_EQ(copy->controls3D[0]->position.z, 3.0f);
    EXPECT_EQ(copy->controls3D[0]->maxDistance, 10000.0f);
    sounds.reset();
    owner.set(-1, -1, -1);  // the owner is gone; the copy keeps its own position
    Audio::get().update(vec3d(), vec3d(0, 0, 1), vec3d(0, -1, 0));
    EXPECT_EQ(copy->controls3D[0]->position.z, 3.0f);
    copy->finish();
    EXPECT_TRUE(waitFor([&] { return Audio::Sound3D::getFreeCount() >= 1; }));
}

TEST_F(Contacts, SlidingLevelSmoothingAndTwoContacts) {
    make(true);
    Audio::SoundInterface* sliding = sounds->getSlidingSound();
    EXPECT_EQ(sliding->getState(), Audio::SoundInterface::pending);  // looping, silent at first
    const vec3d up(0, 0, 1);
    // The larger of two contacts in one step.
    sounds->onContact(vec3d(speedFor(0.2f / 0.7f), 0, 0), up);
    sounds->onContact(vec3d(speedFor(0.1f / 0.7f), 0, 0), up);
    EXPECT_NEAR(sounds->getSlideTarget(), 0.2f / 0.7f, 1e-4f);
    sounds->update();
    EXPECT_NEAR(sounds->getSlideLevel(), 0.2f, 1e-4f);
    EXPECT_NEAR(sliding->getVolume(), 0.6f, 1e-4f);
    EXPECT_EQ(sliding->getState(), Audio::SoundInterface::playing);
    // A level of 0.1 is silence.
    sounds->resetSlideTarget();
    sounds->update();
    EXPECT_NEAR(sounds->getSlideLevel(), 0.06f, 1e-4f);
    EXPECT_EQ(sliding->getVolume(), 0.0f);
    EXPECT_EQ(sliding->getState(), Audio::SoundInterface::pending);
    sounds->onContact(vec3d(speedFor((0.1f - 0.3f * 0.06f) / 0.7f), 0, 0), up);
    sounds->update();
    EXPECT_NEAR(sounds->getSlideLevel(), 0.1f, 1e-4f);
    EXPECT_EQ(sliding->getVolume(), 0.0f);
}

TEST_F(Contacts, SoundOffAndMuted) {
    make(true);
    Audio::SoundInterface* sliding = sounds->getSlidingSound();
    const vec3d up(0, 0, 1);
    sounds->onContact(vec3d(30, 0, 0), up);
    sounds->update();
    EXPECT_EQ(sliding->getState(), Audio::SoundInterface::playing);
    const auto before = impacts();

    // Switched off: no impacts, no slide target, the level decays, nothing plays meanwhile.
    Audio::get().setEnabled(false);
    sounds->resetSlideTarget();
    sounds->onContact(vec3d(30, 0, 3), up);
    EXPECT_EQ(sounds->getSlideTarget(), 0.0f);
    EXPECT_TRUE(started(before, impacts()).empty());
    for (int frame = 0; frame < 10; ++frame) {
        sounds->update();
        EXPECT_EQ(device->buffersPlaying(), 0);
    }
    EXPECT_LT(sounds->getSlideLevel(), 0.001f);
    Audio::get().setEnabled(true);

    // Muted: silent whatever it touches, until unmuted.
    sounds->onContact(vec3d(30, 0, 0), up);
    sounds->update();
    EXPECT_EQ(sliding->getState(), Audio::SoundInterface::playing);
    sounds->mute();
    EXPECT_TRUE(sounds->isMuted());
    EXPECT_EQ(sliding->getVolume(), 0.0f);
    for (int frame = 0; frame < 3; ++frame) {
        sounds->resetSlideTarget();
        sounds->onContact(vec3d(30, 0, 0), up);
        sounds->update();
        EXPECT_EQ(sliding->getVolume(), 0.0f);
    }
    sounds->unmute();
    sounds->update();
    EXPECT_GT(sliding->getVolume(), 0.4f);
}

}  // namespace
