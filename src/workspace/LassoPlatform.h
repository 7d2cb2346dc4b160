// The platform side of the lasso: drawing its closed outline and its filled area on the device.
#pragma once

#include "base/Color.h"
#include "workspace/Selection.h"

namespace LassoPlatform {
// dots holds count + 1 vertices, the last equal to the first: count lines in the border colour,
// then count - 2 fan triangles in the fill colour.
void draw(const Workspace::Selection::Dot* dots, int count, const ColorARGB& border, const ColorARGB& fill);
}
