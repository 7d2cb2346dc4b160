// The engine's start-up after the device exists and its one shutdown sequence. Both run the
// modules of the engine (and some of the application) in a fixed order; each step names its
// module, and a step whose module is not part of the program yet stays as a comment at its place.
#include "render/CD3D.h"

#include "base/Language.h"
#include "base/Log.h"
#include "base/Pack.h"
#include "render/CVertexLight.h"
#include "render/RenderTexture.h"
#include "render/StructTexture.h"
#include "render/win32/D3DConvert.h"

void CD3D::startEngineModules() {
    // Render targets: the stack's base entry, the default pool entry, the shared depth surface.
    RenderTexture::setBaseTarget(defaultRenderTarget, defaultDepthSurface);
    RenderTexture::getEntry(128, 128, RenderTexture::kKindShadow);
    if (!RenderTexture::sharedDepth()) RenderTexture::createSharedDepth();
    Log::leave();

    StructTexture().initDefaultTexture();
    CVertexLight::initialize(static_cast<int>(getCaps().MaxActiveLights));
    // Then, in this order: the font renderer's buffers (UIFont::init), the particle buffers
    // (ParticleSwarm::init), the physics world (Entity::Physics::initPhysicsKit) and the
    // billboard quad (Billboard::initQuad).
}

void CD3D::free() {
    Log::enter("CD3D", "free");
    stopEngineModules();
    // The device goes last; every reference the engine held was released above.
    releaseCom(defaultRenderTarget);
    releaseCom(defaultDepthSurface);
    if (device) {
        const ULONG references = device->Release();
        device = nullptr;
        Log::info("Device references left: %lu", static_cast<unsigned long>(references));
    }
    resetPending = 0;
    Language::get().clear();
    Log::leave();
    Log::close();
}

void CD3D::stopEngineModules() {
    // 1. The widget list is emptied without deleting the widgets (Widget::removeAll).
    // 2. The font renderer's shared buffers; every registered font (UIFont::deleteAll).
    // 3. The particle buffers (ParticleSwarm::freeAll), the terrain (CTerrain::free), the sky
    //    (AnimatedSky::free), the sun sprites (SunSprite::freeAll), the engine object list, the
    //    meadow and the level-of-detail sprites (StaticEntity::freeAll).
    // 4. The array of visible shadows.
    // 5. The shared mesh groups, the entity list (entities are not deleted), the projector
    //    registry's entries.
    // 6. The water object.
    // 7. The physics world (Entity::Physics::freePhysicsKit).
    // 8. The billboards' quad vertex buffer.
    // 9. The free light indices.
    CVertexLight::release();
    // 10. The shared depth surface and the render-target pool.
    RenderTexture::releaseSharedDepth();
    RenderTexture::freePool();
    RenderTexture::clearTargetStack();
    // 11. The environment maps' textures and depth surfaces; the map list is emptied.
    // 12. Every stored texture and the default texture.
    StructTexture::StoredTexture::freeAll();
    StructTexture::getDefault()->releaseTextures();
    delete StructTexture::getDefault()->name;
    StructTexture::getDefault()->name = nullptr;
    // 13. The audio system (Audio::free).
    // 14. The input holder (InputHolder::release).
    // 15. The ".pack" directory cache.
    Pack::freeDirectoryCache();
    // 16. The geometry routines' scratch arrays live in function-local statics until exit.
}
