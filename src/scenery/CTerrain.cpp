// The terrain object: construction with its start values, projector registrations and release.
#include "scenery/CTerrain.h"

#include "base/FrameTimer.h"
#include "base/Log.h"
#include "scenery/SceneryDevice.h"

namespace {

// Creates the one terrain object, gives it a millisecond clock that yields 0 when the platform has
// none, and tears it down. A non-null blockTable marks a loaded terrain: free only logs an error
// without it, while the destructor releases everything regardless. Both reset the owned pointers
// to null, so destruction after free deletes nothing twice.
uint32_t systemMilliseconds() {
    const FrameTimer::Clock& clock = FrameTimer::platformClock();
    return clock.milliseconds ? clock.milliseconds() : 0;
}

}  // namespace

CTerrain::CTerrain()
    : defaults{5, 17424, 6144, 8192, 2048, 12288, 4, 8, 7}, defaultFlag(1), clock(systemMilliseconds) {
    material.diffuse = Color(1.0f, 1.0f, 1.0f, 1.0f);
    material.ambient = Color(1.0f, 0.3f, 0.3f, 0.3f);
    material.specular = Color();
    material.emissive = Color();
    material.power = 0.0f;
}

CTerrain::~CTerrain() {
    // Done without testing blockTable, since projectors can be registered while no terrain is
    // loaded.
    ProjectorRegistration::clear(registrations);
    cache.clear(true);
    vertexBuffers.clear();
    indexBuffers.clear();
    deletePatchTree(patchTree);
    patchTree = nullptr;
    delete[] blockTable;
    blockTable = nullptr;
    delete[] heightGrid;
    heightGrid = nullptr;
    freeBasisTables();
    textures[0].release();
    textures[1].release();
}

CTerrain& CTerrain::get() {
    static CTerrain terrain;
    return terrain;
}

namespace {

// Built during static initialisation like the engine's other modules.
[[maybe_unused]] const CTerrain& constructedAtStart = CTerrain::get();

}  // namespace

// One vector shared by all callers; copy it if it must outlast the next ray hit.
vec3d& CTerrain::hitNormal() {
    static vec3d normal;
    return normal;
}

void CTerrain::registerProjector(Projector* projector) { ProjectorRegistration::add(registrations, projector); }

void CTerrain::unregisterEntity(Projector* projector) { ProjectorRegistration::remove(registrations, projector); }

// Deletes depth first, because the node holds the only pointers followed to its children; a null
// child ends the recursion.
void CTerrain::deletePatchTree(PatchNode* node) {
    if (!node) return;
    for (PatchNode* child : node->children) deletePatchTree(child);
    SceneryDevice::release(node->buffer);
    delete[] node->data;
    delete node;
}

void CTerrain::freeBasisTables() {
    // The reference lets the null reach the array itself, so a second call is harmless.
    for (float*& table : basisTables) {
        delete[] table;
        table = nullptr;
    }
}

void CTerrain::free() {
    Log::enter("CTerrain", "free");
    if (!blockTable) {
        Log::error("No Terrain Available");
        return;
    }
    cache.clear(true);
    deletePatchTree(patchTree);
    patchTree = nullptr;
    delete[] blockTable;
    blockTable = nullptr;
    delete[] heightGrid;
    heightGrid = nullptr;
    freeBasisTables();
    // Projectors have to register again after this, even if a terrain is loaded later.
    ProjectorRegistration::clear(registrations);
    vertexBuffers.clear();
    indexBuffers.clear();
    Log::leave();
}
