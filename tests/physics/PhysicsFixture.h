// A physics world on a clock the test advances by hand, with the room's gravity (+z down) and
// floor material, and helpers for boxes and walls.
#pragma once

#include "physics/CollisionBody.h"
#include "physics/EntityPhysics.h"
#include "physics/bullet/KitSimulator.h"
#include "physics/Spring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr int64_t kTicksPerSecond = 1000000;
    static int64_t& ticks() {
        static int64_t value = 0;
        return value;
    }
    static int64_t frequency() { return kTicksPerSecond; }
    static int64_t counter() { return ticks(); }
    static uint32_t milliseconds() { return (uint32_t)(ticks() / 1000); }

    void SetUp() override {
        ticks() = 0;
        Entity::Physics::initWorld(FrameTimer::Clock{frequency, counter, milliseconds});
        Entity::Physics::setGravity(vec3d(0.0f, 0.0f, 9.81f));
        Entity::Physics::setMaterial(0, 0.45f, 0.05f);
    }
    void TearDown() override {
        walls.clear();
        entities.clear();
        Entity::Physics::freeWorld();
    }

    // Frames of the given measured length (seconds); the world simulates 3.2 times that.
    void run(int frames, double seconds = 1.0 / 30.0) {
        for (int i = 0; i < frames; ++i) {
            ticks() += (int64_t)(seconds * kTicksPerSecond);
            Entity::Physics::advance();
        }
    }

    // An entity whose local bounds are a box of the given size around its origin.
    Entity* makeEntity(const vec3d& size, float mass, Entity::CollisionBody* shapes = nullptr) {
        auto entity = std::make_unique<Entity>(1);
        entity->bounds.min = size * -0.5f;
        entity->bounds.max = size * 0.5f;
        entity->bounds.updateCentre();
        entity->createPhysics(mass, 0, shapes);
        entities.push_back(std::move(entity));
        return entities.back().get();
    }

    // A static box wall whose top face (smallest z, since +z points down) is at z = top.
    void addFloor(float top) { addWall(vec3d(0, 0, top + 0.5f), vec3d(40, 40, 1)); }
    // A static box of the given size around its centre.
    void addWall(const vec3d& centre, const vec3d& size) {
        auto shapes = std::make_unique<Entity::CollisionBody>();
        Entity::CollisionBody::addBox(shapes.get(), size.x, size.y, size.z, 0, 0, 0, 0, 0, 0);
        Entity::Physics::StaticBody* wall = Entity::Physics::createStaticBody(shapes.get());
        wall->setPosition(centre);
        walls.push_back(Wall{std::move(shapes), std::unique_ptr<Entity::Physics::StaticBody>(wall)});
    }

    static vec3d position(const Entity* e) { return vec3d(e->world.m[3][0], e->world.m[3][1], e->world.m[3][2]); }

    struct Wall {
        std::unique_ptr<Entity::CollisionBody> shapes;
        std::unique_ptr<Entity::Physics::StaticBody> body;  // goes before its shapes
    };
    std::vector<Wall> walls;
    std::vector<std::unique_ptr<Entity>> entities;
};
