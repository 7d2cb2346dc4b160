// The native build has no device: its room backend draws nothing.
#include "workspace/SurfaceBackend.h"

Workspace::SurfaceBackend& Workspace::SurfaceBackend::platform() {
    static SurfaceBackend backend;
    return backend;
}
