// The installed room backend.
#include "workspace/SurfaceBackend.h"

using SurfaceBackend = Workspace::SurfaceBackend;

namespace {
SurfaceBackend*& installed() {
    static SurfaceBackend* backend = nullptr;
    return backend;
}
}  // namespace

SurfaceBackend& SurfaceBackend::current() {
    SurfaceBackend* backend = installed();
    return backend ? *backend : platform();
}

// Only the pointer is stored, so the backend must stay alive until another one or null replaces it
// here.
void SurfaceBackend::use(SurfaceBackend* backend) { installed() = backend; }

