// The mirror plane and its reflection.
#include "render/Mirror.h"

void Mirror::set(const Plane& p) {
    plane = p;
    reflectedPlane.setDistance(p, -p.d);
    reflection.setReflection(reflectedPlane);
}
