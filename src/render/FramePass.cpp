// Octree walks and the visibility filter of the entity passes.
#include "render/FramePass.h"

#include "render/EntityMeshPart.h"
#include "render/Frustum.h"
#include "render/Projector.h"

namespace {

using Node = MeshGroup::PartTree::Node;

// Once a node tests wholly inside, the flag goes down to its whole subtree and no box there is
// tested again. Parts are not tested by their own boxes, so those of an intersecting node are
// listed even if they lie outside.
void walkCamera(DrawList& out, const Node* node, const Frustum& camera, uint32_t hiddenGroups, bool inside) {
    if (!inside) {
        const int test = Frustum::testBox(node->box, camera);
        if (test == Frustum::kOutside) return;
        inside = test == Frustum::kInside;
    }
    // Inner nodes can hold parts too, so a node's own parts are listed before those of its
    // children.
    for (const List<Entity::MeshPart*>::Node* n = node->elements.first(); n; n = n->next)
        if (FramePass::isShown(*n->element, hiddenGroups)) out.add(n->element);
    for (const Node* child : node->children)
        if (child) walkCamera(out, child, camera, hiddenGroups, inside);
}

void walkProjector(DrawList& out, const Node* node, const Projector& p, uint32_t hiddenGroups) {
    // An intersecting and an inside node are treated alike: the walk goes on and the children are
    // tested again.
    if (Frustum::testBox(node->box, p.frustum) == Frustum::kOutside) return;
    for (const List<Entity::MeshPart*>::Node* n = node->elements.first(); n; n = n->next) {
        Entity::MeshPart* part = n->element;
        const Entity* entity = part->entity;
        // The cheap tests run before the box test. The box is the entity's, so parts of one entity
        // pass or fail it together. isShown also applies the camera's last result, so a receiver
        // outside the view is dropped even when the projector reaches it.
        if (!FramePass::isShown(*part, hiddenGroups) || entity == p.owner ||
            Frustum::testOrientedBox(entity->box, p.frustum) == Frustum::kOutside)
            continue;
        out.add(part);
    }
    for (const Node* child : node->children)
        if (child) walkProjector(out, child, p, hiddenGroups);
}

}  // namespace

// One shared bit is enough to hide: groupBits 6 with hiddenGroups 4 gives 4, so the entity is left
// out. An intersecting entity still counts as shown.
bool FramePass::isShown(const Entity& entity, uint32_t hiddenGroups) {
    return (entity.groupBits & hiddenGroups) == 0 && entity.hidden == 0 && entity.visibility != Frustum::kOutside;
}

bool FramePass::isShown(const Entity::MeshPart& part, uint32_t hiddenGroups) {
    return part.hidden == 0 && isShown(*part.entity, hiddenGroups);
}

void FramePass::collectMeshPass(DrawList& out, const Frustum& camera, uint32_t hiddenGroups) {
    for (List<MeshGroup*>::Node* g = MeshGroup::instances().first(); g; g = g->next) {
        MeshGroup* group = g->element;
        if (!group->octree) continue;
        // Must come before the walk, so that the parts added next fall under this group. It is
        // called even when the walk then adds none.
        out.beginGroup(group);
        walkCamera(out, group->octree, camera, hiddenGroups, false);
    }
}

void FramePass::collectProjected(DrawList& out, const Projector& projector, uint32_t hiddenGroups) {
    for (List<MeshGroup*>::Node* g = MeshGroup::instances().first(); g; g = g->next) {
        MeshGroup* group = g->element;
        if (!group->octree) continue;
        out.beginGroup(group);
        walkProjector(out, group->octree, projector, hiddenGroups);
    }
}

// Appends without clearing, so the caller passes an empty vector for a new pass.
void FramePass::collectProjectorPass(std::vector<ProjectedDrawList>& out, uint32_t hiddenGroups) {
    for (List<Projector*>::Node* r = Projector::registry().first(); r; r = r->next) {
        Projector* p = r->element;
        if (p->disabled) continue;
        out.push_back(ProjectedDrawList{p, {}});
        // The entry is pushed first and filled in place, which spares copying a full list. The
        // reference from back() is used up before the next push_back can move the elements.
        collectProjected(out.back().parts, *p, hiddenGroups);
    }
}
