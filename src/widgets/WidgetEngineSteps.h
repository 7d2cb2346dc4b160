// The widgets' shared pieces (the font buffers, the layered list, the fonts) start and end with
// the engine at the places CD3D gives its modules; the program and the device tests fill them
// the same way.
#pragma once

#include "render/CD3D.h"

namespace WidgetEngineSteps {

void install(CD3D::ModuleSteps& steps);

}  // namespace WidgetEngineSteps
