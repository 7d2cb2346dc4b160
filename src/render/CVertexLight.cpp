// The pool of free light indices.
#include "render/CVertexLight.h"

#include "base/ArrayHeap.h"
#include "base/Log.h"

#include <memory>

// Keeps the light indices 1 to lightCount in a heap that exists from a successful initialize until
// release. Outside that span freeIndices answers with a shared array of size 0, so its callers get
// a valid reference at any time.
int CVertexLight::lightCount = 0;

namespace {

std::unique_ptr<ArrayHeap<uint32_t>>& indexPool() {
    static std::unique_ptr<ArrayHeap<uint32_t>> pool;
    return pool;
}

}  // namespace

Array<uint32_t>& CVertexLight::freeIndices() {
    static ArrayHeap<uint32_t> empty(0);
    return indexPool() ? static_cast<Array<uint32_t>&>(*indexPool()) : empty;
}

void CVertexLight::initialize(int maxActiveLights) {
    Log::enter("CVertexLight", "initialize");
    // One light is set aside for index 0: 8 active lights give lightCount 7 and the indices 1 to
    // 7.
    lightCount = maxActiveLights - 1;
    if (lightCount < 1) {
        lightCount = 0;
        indexPool().reset();
        Log::error("No active lights available");
        return;
    }
    Log::info("Active lights: %i", lightCount);
    indexPool().reset(new ArrayHeap<uint32_t>(lightCount));
    for (int j = 0; j < indexPool()->getSize(); ++j)
        (*indexPool())[j] = static_cast<uint32_t>(j + 1);
    Log::leave();
}

void CVertexLight::release() { indexPool().reset(); }
