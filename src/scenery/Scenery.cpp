// The scenery modules' hooks into the engine.
#include "scenery/Scenery.h"

#include "render/Camera.h"
#include "render/CD3D.h"
#include "render/Entity.h"
#include "render/Scene.h"
#include "scenery/AnimatedSky.h"
#include "scenery/CTerrain.h"
#include "scenery/EngineObjects.h"
#include "scenery/InputHolder.h"
#include "scenery/Meadow.h"
#include "scenery/ParticleSwarm.h"
#include "scenery/StaticEntity.h"
#include "scenery/Water.h"

namespace {

// Adapts the scenery modules to the engine's function hooks: install stores the functions and the
// engine calls them later. The entity hooks pass nearNode and nearRecord by reference to Meadow,
// which moves the record between its list and the entity. freeScenery runs the modules' releases
// in a fixed order.
bool terrainRay(const vec3d& start, const vec3d& end, float& distance, int32_t option) {
    // intersectRay overwrites its end point on a hit, so it gets copies and the caller's points
    // stay unchanged.
    vec3d from = start, to = end;
    return CTerrain::get().intersectRay(&from, &to, &distance, option) != 0;
}

bool updateNearRange(Entity& entity) {
    // A listed record's items follow the entity before the distance test; a kept record is not
    // updated here.
    if (entity.nearNode) entity.nearNode->element->update();
    const float d2 = Meadow::squaredHorizontalDistance(entity.box.centre, Camera::get().position);
    return Meadow::get().updateNearRange(entity.nearNode, entity.nearRecord, d2);
}

void removeFromNearList(Entity& entity) { Meadow::get().removeEntity(entity.nearNode, entity.nearRecord); }

void leaveNearList(Entity& entity) { Meadow::get().leaveNearList(entity.nearNode, entity.nearRecord); }

void freeScenery() {
    ParticleSwarm::freeAll();
    CTerrain::get().free();
    AnimatedSky::get().free();
    // The sun sprites are the engine's own; it frees them right after this step.
    EngineObjects::list().clear(false);
    Meadow::get().free();
    StaticEntity::freeAll();
}

}  // namespace

void Scenery::install() {
    CD3D::ModuleSteps& steps = CD3D::get().moduleSteps;
    steps.initParticles = &ParticleSwarm::init;
    steps.freeScenery = &freeScenery;
    // The singleton is fetched when the step runs, not at install.
    steps.freeWater = [] { Water::get().free(); };
    steps.releaseInput = [] { InputHolder::get().release(); };

    Scene::terrainRay() = &terrainRay;
    Entity::SceneryHooks& hooks = Entity::sceneryHooks();
    hooks.updateNearRange = &updateNearRange;
    hooks.removeFromNearList = &removeFromNearList;
    hooks.leaveNearList = &leaveNearList;
}
