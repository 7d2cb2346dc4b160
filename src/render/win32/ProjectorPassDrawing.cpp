// The projector pass on the device: per projector its render callback (a moving caster's shadow
// map), then every part FramePass listed for it drawn once more with the projector on stage 0.
#include "render/win32/BackendDrawing.h"

#include "render/CD3D.h"
#include "render/EntityMeshPart.h"
#include "render/MeshGroup.h"
#include "render/Projector.h"
#include "render/win32/PartDrawing.h"

namespace {

void drawPart(IDirect3DDevice9* d, const Entity::MeshPart& part) {
    CD3D& engine = CD3D::get();
    const DWORD cull = part.twoSided ? static_cast<DWORD>(D3DCULL_NONE)
                                     : static_cast<DWORD>(part.reversedCull ? engine.reversedCullMode : engine.cullMode);
    d->SetRenderState(D3DRS_CULLMODE, cull);
    d->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(part.drawMatrix));
    drawPartGeometry(d, part);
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
        for (const DrawList::Run& run : entry.parts.runs()) {
            // A group without buffers has nothing to draw with the projector either.
            if (!run.group->vertexBuffer || !run.group->indexBuffer) continue;
            bindPartBuffers(d, *run.group);
            for (const Entity::MeshPart* part : run.parts) {
                Projector::applyStates(0, p);
                drawPart(d, *part);
            }
        }
    }
    Projector::setDefaultStates(0);
    d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(engine.cullMode));
}
