// Puts the scenery modules into the engine: their start and shutdown steps into CD3D's module
// steps, the terrain's ray test into picking and the meadow's near list into the entities'
// update and the physics' rest detection. The program calls it once, before the device is created.
#pragma once

namespace Scenery {
void install();
}
