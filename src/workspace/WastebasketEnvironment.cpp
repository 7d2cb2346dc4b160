// The wastebasket's environment map: its scene (the room and the other entities, the basket
// hidden) and the signature that lets the map be redrawn only when that scene changed.
#include "workspace/Wastebasket.h"

#include "render/Camera.h"
#include "render/EntityMeshPart.h"
#include "render/EnvMapSignature.h"
#include "workspace/Surface.h"
#include "workspace/WastebasketPlatform.h"

using Wastebasket = Workspace::Wastebasket;

namespace {

// What the room's draw without lights reads: its look, textures and texture matrices, material,
// buffers and size (a rebuilt room may get its buffers at the old addresses).
void addRoom(EnvMapSignature& signature, Workspace::Surface& room) {
    signature.add(room.getAtmosphere());
    signature.addTexture(room.getWallTexture());
    signature.addTexture(room.getFloorTexture());
    signature.add(room.getWallTextureMatrix());
    signature.add(room.getFloorTextureMatrix());
    signature.add(room.getMaterial());
    const Workspace::SurfaceBackend::Buffers& buffers = room.getBuffers();
    signature.add(buffers.vertices);
    signature.add(buffers.indices);
    signature.add(buffers.vertexCount);
    signature.add(room.getIndexCount());
    signature.add(room.getInnerBox());
    signature.add(room.getOuterBox());
}

}  // namespace

uint64_t Wastebasket::environmentSignature(const matrix4d& cameraView, const vec3d& position) const {
    EnvMapSignature signature;
    signature.add(cameraView);
    signature.add(position);
    Surface* room = Surface::current();
    signature.add(room != nullptr);
    if (room) addRoom(signature, *room);
    // An icon's selected look comes with its draw callback, which the parts' state holds.
    signature.addEntities(this);
    signature.addPassStates(environmentMap);
    return signature.value();
}

void Wastebasket::updateEnvironmentMap(uint32_t interval) {
    const vec3d position(world.m[3][0], world.m[3][1], world.m[3][2]);
    EnvMap::update(&environmentMap, position, interval, environmentSignature(Camera::get().view, position));
}

void Wastebasket::renderEnvironment() {
    Wastebasket* basket = current();
    WastebasketPlatform::clearDepth();
    if (Surface* room = Surface::current()) room->render(0);
    if (basket) basket->hideForEnvMap();
    Entity::renderAll(0);
    if (basket) basket->showInEnvMap();
}

void Wastebasket::hideForEnvMap() {
    hidden = 1;
    if (trashPart) trashPart->hidden = 1;
}

void Wastebasket::showInEnvMap() {
    hidden = 0;
    if (trashPart) trashPart->hidden = fill == 0.0f ? 1 : 0;
}
