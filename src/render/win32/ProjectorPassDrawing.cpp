// The projector pass on the device: per projector its render callback (a moving caster's shadow
// map), then every part FramePass listed for it drawn once more with the projector on stage 0,
// alike parts in one call.
#include "render/win32/BackendDrawing.h"

#include "render/CD3D.h"
#include "render/EntityMeshPart.h"
#include "render/MeshGroup.h"
#include "render/Projector.h"
#include "render/win32/PartDrawing.h"

namespace {

void setCull(IDirect3DDevice9* d, const Entity::MeshPart& part) {
    CD3D& engine = CD3D::get();
    const DWORD cull = part.twoSided ? static_cast<DWORD>(D3DCULL_NONE)
                                     : static_cast<DWORD>(part.reversedCull ? engine.reversedCullMode : engine.cullMode);
    d->SetRenderState(D3DRS_CULLMODE, cull);
}

}  // namespace

void drawProjectorPass(IDirect3DDevice9* d, const std::vector<ProjectedDrawList>& projected) {
    CD3D& engine = CD3D::get();
    engine.setProjectiveTextureStage(0);
    for (const ProjectedDrawList& entry : projected) {
        Projector* p = entry.projector;
        if (p->renderCallback) {
            Projector::setDefaultStates(0);
            d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(engine.cullMode));
            p->renderCallback(p->renderContext);
            engine.setProjectiveTextureStage(0);
        }
        if (entry.parts.runs().empty()) continue;
        // The projector's states hold for all its parts: only the cull mode changes between
        // draws, and the alike parts of one cull mode share a draw.
        Projector::applyStates(0, p);
        for (const PartBatcher::Draw& draw : partBatcher().projectedDraws(entry.parts, p)) {
            setCull(d, *draw.parts.front());
            drawBatched(d, draw);
        }
    }
    Projector::setDefaultStates(0);
    d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(engine.cullMode));
}
