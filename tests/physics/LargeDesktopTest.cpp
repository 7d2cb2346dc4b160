// A desktop far larger than the body pool made with the world: every icon gets a body, falls
// from where the first run lays it out and comes to rest on the floor or on the icons below.
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

namespace {

// The room of the workspace for a 4:3 screen: 10 deep and high around (0, 0, 3.1), walls 1
// thick; +z points down, so the floor's top is at z = 8.1.
const vec3d kRoomCentre(0.0f, 0.0f, 3.1f);
const vec3d kRoomSize(10.0f * 4.0f / 3.0f, 10.0f, 10.0f);
const float kFloorTop = kRoomCentre.z + kRoomSize.z / 2;

// The desktop icon's block and body.
const vec3d kIconSize(0.85f, 0.85f, 0.85f * 0.15f);
const float kIconMass = 0.85f * 0.85f * 0.85f;

class LargeDesktop : public PhysicsTest {
protected:
    void buildRoom() {
        const vec3d s = kRoomSize, o = kRoomCentre;
        addWall(o + vec3d(0, 0, s.z / 2 + 0.5f), vec3d(s.x + 2, s.y + 2, 1));
        addWall(o - vec3d(0, 0, s.z / 2 + 0.5f), vec3d(s.x + 2, s.y + 2, 1));
        addWall(o + vec3d(s.x / 2 + 0.5f, 0, 0), vec3d(1, s.y + 2, s.z + 2));
        addWall(o - vec3d(s.x / 2 + 0.5f, 0, 0), vec3d(1, s.y + 2, s.z + 2));
        addWall(o + vec3d(0, s.y / 2 + 0.5f, 0), vec3d(s.x + 2, 1, s.z + 2));
        addWall(o - vec3d(0, s.y / 2 + 0.5f, 0), vec3d(s.x + 2, 1, s.z + 2));
    }

    // The first run's slots: columns 1.5 apart from near the left wall, ten rows 1 apart, and
    // the columns beyond the far wall in layers 0.5 above the first ones.
    static vec3d slot(int index) {
        const float originX = 1.0f - kRoomSize.x / 2;
        const int column = index / 10, row = index % 10;
        const int columns = (int)std::floor((kRoomSize.x / 2 - 0.5f - originX) / 1.5f) + 1;
        return vec3d(originX + float(column % columns) * 1.5f, 4.5f - float(row),
                     8.0f - float(column / columns) * 0.5f);
    }

    Entity* makeIcon(const vec3d& at) {
        Entity* icon = makeEntity(kIconSize, kIconMass);
        if (!icon->physics) return icon;
        icon->physics->setSleepingParameter(0.03f);
        icon->physics->setAngularDamping(0.01f);
        icon->physics->setPosition(at);
        return icon;
    }

    // The lowest and highest z of an icon's block as it lies now.
    static float reach(const Entity* e) {
        const vec3d h = kIconSize * 0.5f;
        return h.x * std::fabs(e->world.m[0][2]) + h.y * std::fabs(e->world.m[1][2]) +
               h.z * std::fabs(e->world.m[2][2]);
    }
    static float bottom(const Entity* e) { return position(e).z + reach(e); }
    static float top(const Entity* e) { return position(e).z - reach(e); }
};

TEST_F(LargeDesktop, SixHundredIconsAllGetBodiesAndRestOnTheFloorOrOnEachOther) {
    constexpr int kIcons = 600;
    static_assert(kIcons > 2 * Entity::Physics::kRigidBodyCount, "beyond two blocks of the pool");
    buildRoom();
    std::vector<Entity*> icons;
    for (int i = 0; i < kIcons; ++i) icons.push_back(makeIcon(slot(i)));
    for (int i = 0; i < kIcons; ++i) ASSERT_NE(nullptr, icons[i]->physics) << "icon " << i << " has no body";
    EXPECT_EQ(kIcons, Entity::Physics::getInstanceCount());
    // The wastebasket comes after the icons.
    Entity* basket = makeEntity(vec3d(1, 1, 1.5f), 2.0f);
    ASSERT_NE(nullptr, basket->physics);
    basket->physics->setPosition(vec3d(5.5f, -4.0f, 7.0f));

    auto awake = [&] {
        return std::count_if(icons.begin(), icons.end(), [](Entity* e) { return !e->physics->isIdle(); });
    };
    for (int frames = 0; frames < 900 && awake() > 0; frames += 10) run(10);
    ASSERT_EQ(0, awake()) << "icons still moving";

    for (int i = 0; i < kIcons; ++i) {
        const Entity* icon = icons[i];
        const vec3d p = position(icon);
        EXPECT_LT(std::fabs(p.x), kRoomSize.x / 2) << "icon " << i;
        EXPECT_LT(std::fabs(p.y), kRoomSize.y / 2) << "icon " << i;
        const float lowest = bottom(icon);
        EXPECT_LT(lowest, kFloorTop + 0.01f) << "icon " << i << " sank into the floor";
        if (std::fabs(lowest - kFloorTop) < 0.01f) continue;
        // Not on the floor: then on an icon right below it, one that reaches up to its lowest
        // point (tilted blocks lying on each other overlap a little in their extents).
        const bool supported = std::any_of(icons.begin(), icons.end(), [&](const Entity* other) {
            const vec3d q = position(other);
            return other != icon && q.z > p.z && std::fabs(q.x - p.x) < kIconSize.x &&
                   std::fabs(q.y - p.y) < kIconSize.y && top(other) < lowest + 0.02f && bottom(other) > lowest;
        });
        EXPECT_TRUE(supported) << "icon " << i << " hangs at z " << p.z << " (slot z " << slot(i).z << ")";
    }
}

}  // namespace
