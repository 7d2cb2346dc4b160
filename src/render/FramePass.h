// The portable front end of the entity render: it walks the mesh groups' part octrees, applies
// the one visibility filter of the entity passes and fills the list each pass draws. The device's
// back end (RenderBackend::drawMeshPass, drawProjectorPass) only sets states and draws the lists,
// so culling and pass order are decided here, in code that runs natively.
#pragma once

#include "render/DrawList.h"
#include "render/MeshGroup.h"

#include <cstdint>
#include <vector>

class Frustum;
class Projector;

class FramePass {
public:
    // The entity is drawn: not hidden, no render-group bit among the hidden groups, and not
    // outside the camera frustum at its last test (an entity never tested counts as inside).
    static bool isShown(const Entity& entity, uint32_t hiddenGroups);
    // The filter of every entity pass: the part's entity is shown and the part is not hidden.
    static bool isShown(const Entity::MeshPart& part, uint32_t hiddenGroups);

    // The mesh pass: every group with a part octree, in load order; an octree node outside the
    // camera frustum is skipped with its subtree, one wholly inside spares its subtree the tests.
    static void collectMeshPass(DrawList& out, const Frustum& camera, uint32_t hiddenGroups);
    // One projector's share of the projector pass: every group's octree against the projector's
    // frustum (no inside shortcut), leaving out the projector's own entity and any entity whose
    // box lies outside that frustum.
    static void collectProjected(DrawList& out, const Projector& projector, uint32_t hiddenGroups);
    // Every projector of the registry that is not disabled, in registration order, each with its
    // parts (possibly none: a projector's render callback still runs in the pass). The pass runs
    // projector by projector, so a projector's render callback (a moving caster's shadow map in
    // the shared pool texture) runs once per pass, not once per receiving part.
    static void collectProjectorPass(std::vector<ProjectedDrawList>& out, uint32_t hiddenGroups);
};
