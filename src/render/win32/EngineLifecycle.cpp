// The engine's start-up after the device exists and its one shutdown sequence. Both run the
// modules of the engine and of the program in a fixed order. Engine modules are called directly;
// modules built on top of the engine are reached through CD3D::ModuleSteps, which the program
// fills in.
#include "render/CD3D.h"

#include "base/Language.h"
#include "base/Log.h"
#include "base/Pack.h"
#include "render/Billboard.h"
#include "render/CVertexLight.h"
#include "render/Entity.h"
#include "render/EntityShadow.h"
#include "render/EnvMap.h"
#include "render/Projector.h"
#include "render/RenderTexture.h"
#include "render/SunSprite.h"
#include "render/StructTexture.h"
#include "render/win32/D3DConvert.h"

namespace {

void run(CD3D::ModuleSteps::Step step) {
    if (step) step();
}

}  // namespace

void CD3D::startEngineModules() {
    // Render targets: the stack's base entry, the default pool entry, the shared depth surface.
    RenderTexture::setBaseTarget(defaultRenderTarget, defaultDepthSurface);
    RenderTexture::getEntry(128, 128, RenderTexture::kKindShadow);
    if (!RenderTexture::sharedDepth()) RenderTexture::createSharedDepth();
    Log::leave();

    StructTexture().initDefaultTexture();
    CVertexLight::initialize(static_cast<int>(getCaps().MaxActiveLights));
    run(moduleSteps.initFonts);
    run(moduleSteps.initParticles);
    run(moduleSteps.initPhysics);
    Billboard::initQuad();
    Entity::Shadow::installHooks();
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
    run(moduleSteps.removeWidgets);
    run(moduleSteps.freeFonts);
    run(moduleSteps.freeScenery);
    // The sun sprites belong to the scenery step's place; clearing them twice changes nothing.
    SunSprite::freeAll();
    Entity::Shadow::freeVisibleBaked();
    // The shared mesh groups and the entity list, without deleting the entities; the projector
    // registry's entries.
    Entity::freeScene();
    Projector::clearRegistry();
    run(moduleSteps.freeWater);
    run(moduleSteps.freePhysics);
    Billboard::releaseQuad();
    CVertexLight::release();
    RenderTexture::releaseSharedDepth();
    RenderTexture::freePool();
    RenderTexture::clearTargetStack();
    EnvMap::freeAll();
    StructTexture::StoredTexture::freeAll();
    StructTexture::getDefault()->releaseTextures();
    delete StructTexture::getDefault()->name;
    StructTexture::getDefault()->name = nullptr;
    run(moduleSteps.freeAudio);
    run(moduleSteps.releaseInput);
    Pack::freeDirectoryCache();
    // The geometry routines' scratch arrays live in function-local statics until exit.
}
