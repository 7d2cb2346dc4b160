// Water areas: construction, the area query and release.
#include "scenery/Water.h"

#include "scenery/SceneryDevice.h"

// Keeps the one shared Water object, which the destructor empties through free(). Box queries go
// to findArea, which walks only surfaceAreas and stops at the first match, so list order decides
// between overlapping areas.
Water::Water() { reflection.reflection.setReflection(Plane(vec3d(0.0f, 1.0f, 0.0f), vec3d(0.0f, 0.0f, 0.0f))); }

Water::~Water() { free(); }

Water& Water::get() {
    static Water water;
    return water;
}

namespace {

// Calling get() here builds the object during this unit's static initialisation instead of at the
// first query.
[[maybe_unused]] const Water& constructedAtStart = Water::get();

}  // namespace

Water::Area::~Area() {
    SceneryDevice::release(vertexBuffer);
    SceneryDevice::release(indexBuffer);
    delete surface;
    surface = nullptr;
}

bool Water::findArea(const BoundingBox& box, Plane* planeOut) const {
    for (List<Area*>::Node* n = surfaceAreas.first(); n; n = n->next) {
        const Area* area = n->element;
        if (area->surfaceHeight < box.min.y) continue;
        if (area->bounds.min.x > box.max.x || area->bounds.max.x < box.min.x) continue;
        if (area->bounds.min.z > box.max.z || area->bounds.max.z < box.min.z) continue;
        // A matching area without a surface still answers true but leaves planeOut as the caller
        // set it.
        if (planeOut && area->surface) *planeOut = area->surface->plane;
        return true;
    }
    return false;
}

void Water::clear() { cells.freeData(); }

void Water::clearAreas(List<Area*>& list) { list.clear(true); }

void Water::free() {
    clear();
    reflection.flag = 0;
    clearAreas(areas);
    clearAreas(surfaceAreas);
    vertexBuffers.clear();
    indexBuffers.clear();
}
