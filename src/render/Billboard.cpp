// Billboard settings, the global billboard list and the texture-coordinate rotation.
#include "render/Billboard.h"

#include <cmath>

namespace {

const float kQuad[4 * 5] = {
    -0.5f, 0.5f,  0.0f, 0.0f, 0.0f,  //
    0.5f,  0.5f,  0.0f, 1.0f, 0.0f,  //
    -0.5f, -0.5f, 0.0f, 0.0f, 1.0f,  //
    0.5f,  -0.5f, 0.0f, 1.0f, 1.0f,
};

// Billboards still listed at exit are left alone: their owners delete them (the environment map
// its sky sprite), so the list is never a second owner. The list itself lives until the end.
List<Billboard*>& billboardList() {
    static List<Billboard*>* list = new List<Billboard*>();
    return *list;
}

}  // namespace

Billboard::Billboard() { listNode = instances().pushBack(this); }

Billboard::~Billboard() {
    if (listNode) instances().removeNode(listNode, false);
    listNode = nullptr;
    firstTexture.release();
    secondTexture.release();
}

List<Billboard*>& Billboard::instances() { return billboardList(); }

const float* Billboard::quadVertices() { return kQuad; }

matrix4d Billboard::textureRotation(float degrees) {
    matrix4d m;
    if (degrees == 0.0f) return m;
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    m.m[2][0] = 0.5f - 0.5f * c + 0.5f * s;
    m.m[2][1] = 0.5f - 0.5f * s - 0.5f * c;
    m.m[2][2] = 1.0f;
    m.m[2][3] = 0.0f;
    return m;
}
