// The projector pass: each registered projector applied to the mesh parts it reaches, walking
// every mesh group's part octree against the projector's frustum.
#include "render/Projector.h"

#include "render/CD3D.h"
#include "render/EntityMeshPart.h"
#include "render/MeshGroup.h"
#include "render/win32/D3DConvert.h"
#include "render/win32/PartDrawing.h"

namespace {

// Expects the part's group to be bound already. A two-sided part ignores reversedCull; otherwise
// the mode is read from the engine at each draw, which lets a mirror's swapped modes take effect
// here.
void drawPart(IDirect3DDevice9* d, Entity::MeshPart& part) {
    CD3D& engine = CD3D::get();
    const DWORD cull = part.twoSided ? static_cast<DWORD>(D3DCULL_NONE)
                                     : static_cast<DWORD>(part.reversedCull ? engine.reversedCullMode : engine.cullMode);
    d->SetRenderState(D3DRS_CULLMODE, cull);
    d->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(part.drawMatrix));
    drawPartGeometry(d, part);
}

// A node outside the projector's frustum drops its whole subtree, so a node's box has to enclose
// what its children hold. Parts may sit at inner nodes as well as leaves, hence the elements are
// drawn before the descent.
void walk(IDirect3DDevice9* d, MeshGroup::PartTree::Node* node, Projector* p) {
    if (!node || Frustum::testBox(node->box, p->frustum) == Frustum::kOutside) return;
    const uint32_t hiddenGroups = CD3D::get().hiddenGroups;
    for (auto* n = node->elements.first(); n; n = n->next) {
        Entity::MeshPart* part = n->element;
        const Entity* entity = part->entity;
        // The cheap flag tests come first and the box test last. One shared bit is enough to hide
        // an entity: group bits 6 against hidden groups 4 give 4, so it is skipped. The
        // projector's owner doesn't receive its own projection.
        if (entity->hidden || (entity->groupBits & hiddenGroups) != 0 || part->hidden || entity == p->owner ||
            entity->visibility == Frustum::kOutside ||
            Frustum::testOrientedBox(entity->box, p->frustum) == Frustum::kOutside)
            continue;
        // Set after the tests, so a projector that reaches no part in a group causes no state
        // changes there.
        Projector::applyStates(0, p);
        drawPart(d, *part);
    }
    for (MeshGroup::PartTree::Node* child : node->children) walk(d, child, p);
}

}  // namespace

void Projector::renderPass() {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!d) return;
    CD3D& engine = CD3D::get();
    engine.setProjectiveTextureStage(0);
    for (auto* r = registry().first(); r; r = r->next) {
        Projector* p = r->element;
        if (p->disabled) continue;
        // Runs before the groups are bound, because a callback that draws may leave other buffers
        // on the device.
        if (p->renderCallback) {
            setDefaultStates(0);
            d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(engine.cullMode));
            p->renderCallback(p->renderContext);
            engine.setProjectiveTextureStage(0);
        }
        for (auto* g = MeshGroup::instances().first(); g; g = g->next) {
            MeshGroup* group = g->element;
            if (!group->octree || !group->vertexBuffer || !group->indexBuffer) continue;
            // One binding serves the group's whole octree, since walk sets just states, cull mode
            // and world matrix between parts.
            d->SetStreamSource(0, group->vertexBuffer, 0, 32);
            d->SetIndices(group->indexBuffer);
            d->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
            walk(d, group->octree, p);
        }
    }
    // Leaves stage 0 without the last projector's blending and addressing for whatever is drawn
    // next.
    setDefaultStates(0);
}
