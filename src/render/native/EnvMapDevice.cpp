// Native stand-in for the environment maps' device side: nothing is created or drawn, and the
// device is taken to build cube mipmaps itself.
#include "render/EnvMap.h"

EnvMap::FormatCheck& EnvMap::formatCheck() {
    static FormatCheck check = [] { return kCheckOk; };
    return check;
}

bool EnvMap::hasCubeTexture() const { return false; }
void EnvMap::createDeviceObjects(EnvMap*) {}
void EnvMap::releaseDeviceObjects(EnvMap* map) { map->depthSurface = nullptr; }
void EnvMap::draw(EnvMap*) {}
void EnvMap::drawSky(EnvMap*) {}
