/*
 * Counts nested scopes so that BeginScene and EndScene run for the outermost one alone; a failed
 * BeginScene leaves the count unchanged, and the next scope tries to begin a scene itself.
 */
#include "render/win32/SceneScope.h"

#include "render/FrameCounters.h"

namespace {
// Scopes open on the (one, main-thread) device.
int& depth() {
    static int count = 0;
    return count;
}
}  // namespace

SceneScope::SceneScope(IDirect3DDevice9* d) : device(d) {
    if (!device) return;
    ++FrameCounters::get().drawings;
    if (depth() > 0) {
        open = true;
        ++depth();
        return;
    }
    if (FAILED(device->BeginScene())) return;
    ++FrameCounters::get().scenes;
    owner = open = true;
    ++depth();
}

SceneScope::~SceneScope() {
    if (!open) return;
    --depth();
    if (owner) device->EndScene();
}
