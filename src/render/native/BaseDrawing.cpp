// Native builds have no device: the base library's drawing members do nothing.
#include "base/OrientedBox.h"
#include "base/matrix4d.h"
#include "base/polygon3d.h"

void matrix4d::setTransform(int) const {}
void OrientedBox::render(const ColorARGB&) const {}
void polygon3d::render() {}
