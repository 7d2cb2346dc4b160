// Native stand-in for the shadow maps' device side: nothing is drawn or copied; the device is
// taken to blend alpha separately.
#include "render/EntityShadow.h"

void Entity::Shadow::drawMap(Shadow*) {}
void Entity::Shadow::copyMap(Shadow*) {}
bool Entity::Shadow::deviceSeparateAlpha() { return true; }
