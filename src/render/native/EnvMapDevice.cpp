// Native stand-in for the environment maps' device side: nothing is created or drawn.
#include "render/EnvMap.h"

bool EnvMap::hasCubeTexture() const { return false; }
void EnvMap::createDeviceObjects(EnvMap*) {}
void EnvMap::releaseDeviceObjects(EnvMap* map) { map->depthSurface = nullptr; }
void EnvMap::draw(EnvMap*) {}
void EnvMap::drawSky(EnvMap*) {}
