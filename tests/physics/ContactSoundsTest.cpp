// Contact sounds of physics objects on a fake sound device: the listener hears each step's
// contacts and follows its owner, and a block dropped on the floor sounds its impact.
#include "../audio/AudioTestSupport.h"
#include "PhysicsFixture.h"
#include "audio/Sound3D.h"
#include "audio/SoundData.h"
#include "physics/ContactSounds.h"

namespace {

using namespace audiotest;

class PhysicsSounds : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        device = startFakeAudio(true);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        stopFakeAudio();
    }
    Entity::Physics::ContactSounds* giveSounds(Entity* entity) {
        SoundDef hit = definition(simpleWav(1, 22050, 2510), "Icon_Hit");
        SoundDef drag = definition(simpleWav(1, 44100, 20000), "Icon_Dragging");
        entity->physics->setContactSounds(hit, drag, true, 10000.0f);
        if (hit.source) hit.source->close();
        if (drag.source) drag.source->close();
        return static_cast<Entity::Physics::ContactSounds*>(entity->physics->getContactSounds());
    }
    // The impact copies that played: duplicates of the impact master that were started.
    std::vector<FakeBuffer*> impacts(Entity::Physics::ContactSounds* sounds) {
        std::vector<FakeBuffer*> found;
        FakeBuffer* master = static_cast<FakeBuffer*>(sounds->getSounds().getImpactData()->getMaster());
        std::lock_guard<std::mutex> g(device->mutex);
        for (auto& b : device->buffers)
            if (b.get() != master && b->memory == master->memory && b->plays > 0) found.push_back(b.get());
        return found;
    }
    // How often impact copies were started in all.
    int plays(Entity::Physics::ContactSounds* sounds) {
        return device->copiesPlayed(sounds->getSounds().getImpactData()->getMaster());
    }
    FakeDevice* device = nullptr;
};

TEST_F(PhysicsSounds, ListenerHearsContactsAndFollowsItsOwner) {
    Entity* block = makeEntity(vec3d(0.85f, 0.85f, 0.1275f), 0.614f);
    block->world.m[3][0] = 1.0f;
    block->world.m[3][1] = 2.0f;
    block->world.m[3][2] = 3.0f;
    Entity::Physics::ContactSounds* sounds = giveSounds(block);
    ASSERT_NE(sounds, nullptr);
    Entity::Physics::Contact contact{vec3d(), vec3d(), vec3d(0, 0, 3), vec3d(0, 0, 1), 1, nullptr};
    sounds->beginStep();
    sounds->onContact(contact);
    sounds->update();
    std::vector<FakeBuffer*> hits = impacts(sounds);
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_EQ(hits[0]->controls3D.size(), 1u);
    EXPECT_EQ(hits[0]->controls3D[0]->position.y, 2.0f);

    // Sliding: the looping sound becomes audible and follows the block as it moves.
    block->world.m[3][0] = 4.0f;
    sounds->beginStep();
    sounds->onContact(Entity::Physics::Contact{vec3d(), vec3d(), vec3d(30, 0, 0), vec3d(0, 0, 1), 1, nullptr});
    sounds->update();
    Audio::SoundInterface* sliding = sounds->getSounds().getSlidingSound();
    EXPECT_EQ(sliding->getState(), Audio::SoundInterface::playing);
    EXPECT_EQ(sounds->getPosition().x, 4.0f);
    // The next step without contacts: the target starts from nothing again.
    sounds->beginStep();
    EXPECT_EQ(sounds->getSounds().getSlideTarget(), 0.0f);
}

// A flat landing touches the floor with all four corners at once: one impact for the pair, not
// one per contact point.
TEST_F(PhysicsSounds, BlockDroppedFlatOnTheFloorSoundsOneImpact) {
    addFloor(1.0f);
    Entity* block = makeEntity(vec3d(0.85f, 0.85f, 0.1275f), 0.614f);
    block->physics->setPosition(vec3d(0, 0, -1.0f));
    Entity::Physics::ContactSounds* sounds = giveSounds(block);
    run(3);
    EXPECT_EQ(plays(sounds), 0) << "an impact while falling";
    for (int frame = 0; frame < 60 && plays(sounds) == 0; ++frame) run(1);
    EXPECT_EQ(plays(sounds), 1) << "copies at the landing";
    run(60);
    EXPECT_TRUE(block->physics->isIdle());
    EXPECT_EQ(plays(sounds), 1) << "copies until the block rests";
}

}  // namespace
