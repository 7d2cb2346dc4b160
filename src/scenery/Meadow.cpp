// The meadow: construction, release and the near-list bookkeeping.
#include "scenery/Meadow.h"

#include "scenery/SceneryDevice.h"

#include <cmath>

// Owns the grass layers and projector registrations, keeps the list of registrations within range,
// and computes the world bounds of an entity's scenery record. A registration in range is held by
// its nearList node, otherwise by the caller's record pointer; updateNearRange and leaveNearList
// move it between the two. free drops the buffers, layers and projector registrations but leaves
// nearList to the destructor.
Meadow::Meadow() : defaults{322, 322, 1024, 4096, 4, 2}, defaultFlag(1) {}

Meadow::~Meadow() {
    clearLayers();
    clearRegistrations();
    SceneryDevice::release(vertexBuffer);
    SceneryDevice::release(indexBuffer);
    nearList.clear(true);
}

Meadow& Meadow::get() {
    static Meadow meadow;
    return meadow;
}

namespace {

[[maybe_unused]] const Meadow& constructedAtStart = Meadow::get();

}  // namespace

Meadow::GrasLayer::~GrasLayer() {
    // Drops only the list's nodes; the patches themselves are deleted by the next call.
    visiblePatches.clear(false);
    patches.clear(true);
    grid.freeData();
    drawList.freeData();
    // Has to follow patches.clear, since each patch's destructor gives its block back to the chain
    // of a buffer record.
    buffers.clear();
    texture.release();
    delete[] block;
    block = nullptr;
}

Meadow::GrasLayer::Patch::~Patch() {
    if (bufferPart) BufferPool::free(bufferPart, bufferRecord);
    bufferPart = nullptr;
    delete[] block;
    block = nullptr;
    for (int i = 0; i < grasCount; ++i) delete gras[i];
    gras.freeData();
    grasCount = 0;
    // The registrations keep their links; they must no longer point into this patch.
    for (List<ProjectorLink*>::Node* n = links.first(); n; n = n->next) n->element->node = nullptr;
    links.clear(false);
}

void Meadow::clearLayers() { layers.clear(true); }

void Meadow::clearRegistrations() { ProjectorRegistration::clear(registrations); }

void Meadow::registerProjector(Projector* projector) { ProjectorRegistration::add(registrations, projector); }

void Meadow::unregisterEntity(Projector* projector) { ProjectorRegistration::remove(registrations, projector); }

void Meadow::free() {
    SceneryDevice::release(vertexBuffer);
    SceneryDevice::release(indexBuffer);
    clearLayers();
    clearRegistrations();
}

// Ignores height and skips the square root, for comparison with a squared range: (3, 9, 4) and the
// origin give 9 + 16 = 25.
float Meadow::squaredHorizontalDistance(const vec3d& a, const vec3d& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Returns false only on the call that takes the registration out of the list. A distance equal to
// the range is outside: with squaredRange 25, a d2 of 25 leaves and 24 enters.
bool Meadow::updateNearRange(List<Registration*>::Node*& node, Registration*& record, float d2) {
    if (node) {
        if (node->element->squaredRange <= d2) {
            // Saved before the node goes, or the registration would be lost.
            record = node->element;
            nearList.removeNode(node, false);
            node = nullptr;
            return false;
        }
        return true;
    }
    if (record && record->squaredRange > d2) {
        node = nearList.pushBack(record);
        record = nullptr;
    }
    return true;
}

void Meadow::leaveNearList(List<Registration*>::Node*& node, Registration*& record) {
    if (!node) return;
    record = node->element;
    nearList.removeNode(node, false);
    node = nullptr;
}

void Meadow::removeEntity(List<Registration*>::Node*& node, Registration*& record) {
    // Passing true deletes the registration with its node; record is null in that state, so the
    // delete below does nothing.
    if (node) nearList.removeNode(node, true);
    node = nullptr;
    delete record;
    record = nullptr;
}

// Without a world matrix the items keep their last centres and axes, and the box is rebuilt from
// those. With no items the box stays unchanged.
void Entity::SceneryRecord::update() {
    if (world) {
        const matrix4d& m = *world;
        for (List<BoxItem*>::Node* n = boxes.first(); n; n = n->next) {
            BoxItem* item = n->element;
            item->centre = item->local.transform(m);
            // Matrix rows 0 to 2 are the box's axes in world space; any scale in them carries into
            // the extents.
            for (int i = 0; i < 3; ++i) item->axis[i] = vec3d(m.m[i][0], m.m[i][1], m.m[i][2]);
        }
        for (List<SphereItem*>::Node* n = spheres.first(); n; n = n->next) {
            SphereItem* item = n->element;
            item->centre = item->local.transform(m);
            item->squaredRadius = item->radius * item->radius;
        }
    }
    bool first = true;
    auto grow = [&](const vec3d& lo, const vec3d& hi) {
        // The first item replaces the old box, which otherwise could never shrink.
        if (first) {
            box.min = lo;
            box.max = hi;
            first = false;
        } else {
            box.min.minimize(lo);
            box.max.maximize(hi);
        }
        box.updateCentre();
    };
    for (List<BoxItem*>::Node* n = boxes.first(); n; n = n->next) {
        const BoxItem* item = n->element;
        vec3d extent;
        for (int i = 0; i < 3; ++i) {
            const float h[3] = {item->halfSize.x, item->halfSize.y, item->halfSize.z};
            // Summing absolute axis parts gives the enclosing upright box: half sizes (2, 1, 1)
            // turned 45 degrees about y reach 0.707 * 2 + 0.707 * 1 = 2.12 on x.
            extent.x += std::fabs(item->axis[i].x) * h[i];
            extent.y += std::fabs(item->axis[i].y) * h[i];
            extent.z += std::fabs(item->axis[i].z) * h[i];
        }
        grow(item->centre - extent, item->centre + extent);
    }
    for (List<SphereItem*>::Node* n = spheres.first(); n; n = n->next) {
        const SphereItem* item = n->element;
        const vec3d r(item->radius, item->radius, item->radius);
        grow(item->centre - r, item->centre + r);
    }
}
