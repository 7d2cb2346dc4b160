// A physics world on a clock the test advances by hand, without gravity unless asked, and
// grab entities with box bodies: the grab tests drive real Bullet bodies through their springs.
#pragma once

#include "physics/EntityPhysics.h"
#include "workspace/GrabEntity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

class GrabTest : public ::testing::Test {
protected:
    static int64_t& ticks() {
        static int64_t value = 0;
        return value;
    }
    static int64_t frequency() { return 1000000; }
    static int64_t counter() { return ticks(); }
    static uint32_t milliseconds() { return static_cast<uint32_t>(ticks() / 1000); }

    void SetUp() override {
        ticks() = 0;
        Entity::Physics::initWorld(FrameTimer::Clock{frequency, counter, milliseconds});
        Entity::Physics::setGravity(vec3d());
        room.min = vec3d(-10, -10, -10);
        room.max = vec3d(10, 10, 10);
        room.updateCentre();
    }
    void TearDown() override {
        entities.clear();
        Entity::Physics::freeWorld();
    }

    // One frame: the target follows the cursor ray, every carried entity gets its target, then
    // the world steps 1/30 s.
    void frame(const GrabEntity::Frame& input, float lift = 0.0f) {
        GrabEntity::updateTarget(lift, input);
        GrabEntity::applyTargetToAll(room);
        ticks() += 1000000 / 30;
        Entity::Physics::advance();
    }

    // A ray straight down (+z) onto the point (x, y) from above the room.
    static GrabEntity::Frame rayAt(float x, float y) {
        GrabEntity::Frame f;
        f.eye = vec3d(x, y, -50);
        f.ray = vec3d(0, 0, 1);
        return f;
    }

    // A box entity of the given size centred on its origin, at the position.
    GrabEntity* makeBox(const vec3d& size, const vec3d& position, float mass = 1.0f, int type = 1) {
        auto entity = std::make_unique<GrabEntity>(type);
        entity->bounds.min = size * -0.5f;
        entity->bounds.max = size * 0.5f;
        entity->bounds.updateCentre();
        entity->world.m[3][0] = position.x;
        entity->world.m[3][1] = position.y;
        entity->world.m[3][2] = position.z;
        entity->createPhysics(mass, 0, nullptr);
        entity->physics->setTransform(entity->world);
        entity->update();
        entities.push_back(std::move(entity));
        return entities.back().get();
    }

    static vec3d position(const Entity* e) { return vec3d(e->world.m[3][0], e->world.m[3][1], e->world.m[3][2]); }

    BoundingBox room;
    std::vector<std::unique_ptr<GrabEntity>> entities;
};
