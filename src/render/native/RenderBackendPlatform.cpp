// Native builds have no device: the platform backend does nothing.
#include "render/RenderBackend.h"

RenderBackend& RenderBackend::platform() {
    static RenderBackend none;
    return none;
}
