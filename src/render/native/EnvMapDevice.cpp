// Native half of EnvMap's device members that portable code calls (split class; new device code
// uses RenderBackend): nothing is created or drawn.
#include "render/EnvMap.h"

bool EnvMap::hasCubeTexture() const { return false; }
void EnvMap::createDeviceObjects(EnvMap*) {}
void EnvMap::releaseDeviceObjects(EnvMap* map) { map->depthSurface = nullptr; }
void EnvMap::draw(EnvMap*) {}
void EnvMap::drawSky(EnvMap*) {}
