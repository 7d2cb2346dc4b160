// Selection of the backend in use.
#include "render/RenderBackend.h"

namespace {

// Picks the backend on each call, the installed pointer or else platform(), so a switch takes
// effect at once.
RenderBackend*& installed() {
    static RenderBackend* backend = nullptr;
    return backend;
}

}  // namespace

RenderBackend& RenderBackend::current() {
    RenderBackend* backend = installed();
    return backend ? *backend : platform();
}

void RenderBackend::use(RenderBackend* backend) { installed() = backend; }
