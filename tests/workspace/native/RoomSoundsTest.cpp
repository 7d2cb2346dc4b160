// The room's contact sounds on a fake sound device: every icon's body and the wastebasket's carry
// the desktop's knock and rustle, and a dropped icon knocks when it lands.
#include "audio/AudioTestSupport.h"
#include "workspace/WorkspaceFixture.h"

#include "audio/Audio.h"
#include "audio/SoundData.h"
#include "audio/SoundInterface.h"
#include "physics/ContactSounds.h"
#include "workspace/Wastebasket.h"

namespace {

class RoomSounds : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        device = audiotest::startFakeAudio(true);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        WorkspaceTest::TearDown();
        audiotest::stopFakeAudio();
    }

    static Entity::Physics::ContactSounds* soundsOf(Entity& entity) {
        return entity.getPhysics() ? dynamic_cast<Entity::Physics::ContactSounds*>(entity.getPhysics()->getContactSounds())
                                   : nullptr;
    }
    // How often copies of the impact sound were started.
    int impactPlays(Entity::Physics::ContactSounds* sounds) {
        return device->copiesPlayed(sounds->getSounds().getImpactData()->getMaster());
    }

    FakeDevice* device = nullptr;
};

TEST_F(RoomSounds, EveryBodyOfTheRoomKnocksWithTheDesktopsSoundsAndADroppedIconLands) {
    start({{"a.txt", false}, {"Pictures", true}});
    settle();
    Entity::Physics::ContactSounds* basket = soundsOf(workspace->getWastebasket());
    ASSERT_NE(basket, nullptr);
    for (Workspace::DesktopItem* item : workspace->getIcons()) {
        Entity::Physics::ContactSounds* sounds = soundsOf(*roomIcon(item->getName().c_str()));
        ASSERT_NE(sounds, nullptr) << item->getName().c_str();
        // One sound data per name: the icons knock with the basket's "Icon_Hit" and rustle with
        // its "Icon_Dragging".
        EXPECT_EQ(sounds->getSounds().getImpactData(), basket->getSounds().getImpactData());
        EXPECT_EQ(sounds->getSounds().getImpactData()->getName(), String("Icon_Hit"));
        EXPECT_EQ(sounds->getSounds().getSlidingSound()->getSoundData()->getName(), String("Icon_Dragging"));
        EXPECT_GT(sounds->getSounds().getImpactData()->getDataLength(), 0);
    }

    Workspace::Icon* dropped = roomIcon("a.txt");
    const int before = impactPlays(soundsOf(*dropped));
    matrix4d high = dropped->getPose();
    high.m[3][2] -= 3.0f;  // up is -z
    dropped->setPose(high);
    settle();
    EXPECT_GT(impactPlays(soundsOf(*dropped)), before) << "no knock at the landing";
}

}  // namespace
