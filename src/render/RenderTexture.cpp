// The render-target pool and stack.
#include "render/RenderTexture.h"

#include "base/Log.h"
#include "render/RenderBackend.h"

namespace {

// Keeps one render texture per exact width, height and kind, and a fixed stack of colour and depth
// pairs. A new entry joins both the pool and DefaultPool before its surfaces are created. The
// stack starts with setBaseTarget; a successful useRenderTarget is undone by usePrevRenderTarget,
// which binds the pair below again. Slots at or above targetCount hold stale pairs and are not
// read.
RenderTexture::TargetPair targets[RenderTexture::kStackCapacity];
int targetCount = 0;

}  // namespace

RenderTexture::RenderTexture(int width_, int height_, int kind_)
    : width(width_),
      height(height_),
      kind(kind_),
      colourSurface(nullptr),
      lockSurface(nullptr) {}

RenderTexture::~RenderTexture() {
    DefaultPool::remove(this);
    releaseColour();
    releaseLock();
}

List<RenderTexture*>& RenderTexture::pool() {
    static List<RenderTexture*> entries;
    return entries;
}

RenderTexture* RenderTexture::getEntry(int width, int height, int kind) {
    for (auto* n = pool().first(); n; n = n->next) {
        RenderTexture* e = n->element;
        if (e->width == width && e->height == height && e->kind == kind) return e;
    }
    RenderTexture* entry = new RenderTexture(width, height, kind);
    pool().pushBack(entry);
    DefaultPool::add(entry);
    // The results are not checked here: an entry whose texture could not be created is still
    // pooled and returned, with a null surface.
    entry->createColour();
    entry->createLock();
    if (!sharedDepth()) createSharedDepth();
    return entry;
}

void RenderTexture::freePool() { pool().clear(true); }

void RenderTexture::releaseDefault() { releaseColour(); }

bool RenderTexture::recreateDefault() {
    releaseColour();
    return createColour();
}

bool RenderTexture::useRenderTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth) {
    if (targetCount >= kStackCapacity) {
        Log::write("Error in RenderTexture::useRenderTarget(): dwResetRenderTargetsCount has reached "
                   "maximum of 32.");
        return false;
    }
    RenderBackend::current().bindRenderTarget(colour, depth);
    targets[targetCount++] = TargetPair{colour, depth};
    // The push that fills the last slot is logged too, but its pair is bound and kept; only the
    // next call is refused.
    if (targetCount == kStackCapacity)
        Log::write("Error in RenderTexture::useRenderTarget(): dwResetRenderTargetsCount has reached "
                   "maximum of 32.");
    return true;
}

bool RenderTexture::usePrevRenderTarget() {
    if (targetCount <= 1) {
        Log::write("Error in RenderTexture::usePrevRenderTarget(): dwResetRenderTargetsCount is "
                   "smaler than 1.");
        return false;
    }
    // With a count of 2 this leaves 1 and binds targets[0].
    --targetCount;
    const TargetPair& below = targets[targetCount - 1];
    RenderBackend::current().bindRenderTarget(below.colour, below.depth);
    return true;
}

void RenderTexture::setBaseTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth) {
    // Drops whatever was stacked above the base and only records the pair; nothing is bound here.
    targets[0] = TargetPair{colour, depth};
    targetCount = 1;
}

void RenderTexture::clearTargetStack() { targetCount = 0; }

int RenderTexture::getTargetCount() { return targetCount; }

const RenderTexture::TargetPair& RenderTexture::getTarget(int index) {
    static const TargetPair none{nullptr, nullptr};
    return index >= 0 && index < targetCount ? targets[index] : none;
}
