// Projector maths and the projector registry.
#include "render/Projector.h"

#include "base/OrientedBox.h"
#include "render/Camera.h"
#include "render/Light.h"

namespace {

// Builds the matrices and clip volume that cast a projector's texture, and keeps the list of
// registered projectors. The pose comes from setDirection or fitToBox; updateView and
// updateTextureMatrix derive from it and must run again after it changes. The list is never
// deleted, so it outlives static objects.
List<Projector*>& registryList() {
    static List<Projector*>* list = new List<Projector*>();
    return *list;
}

}  // namespace

Projector::Projector() { projection.set(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

Projector::~Projector() { texture.release(); }

void Projector::releaseTexture() { texture.release(); }

bool Projector::leavesNoTraceOutside() const {
    // With these states the border texel takes 0 from the target colour and multiplies the target
    // alpha by 1.
    return addressU == kAddressBorder && addressV == kAddressBorder && borderColour == 0xFF000000u &&
           srcBlend == kBlendDestAlpha && destBlend == kBlendOne && blendOp == kOpRevSubtract && separateAlphaBlend &&
           srcBlendAlpha == kBlendDestAlpha && destBlendAlpha == kBlendZero && blendOpAlpha == kOpAdd;
}

void Projector::setDirection(const vec3d& d) {
    // This is world +y minus d.y times d. For d = (0.6, 0.8, 0) it gives (-0.48, 0.36, 0),
    // normalised to (-0.8, 0.6, 0).
    vec3d up(-d.y * d.x, 1.0f - d.y * d.y, -d.y * d.z);
    up.normalize();
    const vec3d side = up.cross(d);
    pose.set(side.x, side.y, side.z, 0.0f, up.x, up.y, up.z, 0.0f, d.x, d.y, d.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Projector::updateView() { view.setRigidInverse(pose); }

void Projector::updateTextureMatrix() { updateTextureMatrix(Camera::get().view); }

void Projector::updateTextureMatrix(const matrix4d& cameraView) {
    // A disabled projector keeps its old matrix and its pending footprint state.
    if (disabled) return;
    matrix4d inverse;
    inverse.setInverse(pose * cameraView);
    textureMatrix = inverse * projection * biasMatrix();
    if (footprintChange == 1)
        footprintChange = 2;
    else if (footprintChange == 2)
        footprintChange = 0;
}

void Projector::fitToBox(const OrientedBox& box, Projector& p, float a, float b, float c, float e) {
    fitToBox(box, p, a, b, c, e, Light::get().position);
}

// The light vector is not normalised here, so a, b and c are true distances only when it has unit
// length.
void Projector::fitToBox(const OrientedBox& box, Projector& p, float a, float b, float c, float e,
                         const vec3d& light) {
    const vec3d s = box.centre + vec3d(0.0f, e, 0.0f);
    const vec3d& L = light;

    // The sides follow the box's first axis; when the light runs along it the cross product
    // vanishes and the next axis that is not parallel to the light takes its place.
    vec3d across = L.cross(box.axis[0]);
    for (int k = 1; k < 3; ++k) {
        // Scaling by both lengths makes the test depend on the angle alone: the sine must exceed
        // 0.00001.
        const float scale = box.axis[k - 1].length() * L.length();
        if (across.length() > 1e-5f * scale) break;
        across = L.cross(box.axis[k]);
    }
    vec3d u = across;
    vec3d v = L.cross(across);
    u.normalize();
    v.normalize();

    // Both offsets run along the light's travel from the centre: the near offset of a caster is
    // negative, so the volume starts on the light's side of it and takes in a floor or a
    // neighbour right below, and the far plane lies c beyond the centre.
    Frustum& f = p.frustum;
    // Planes 0 and 1 are near and far, 2 to 5 the sides, with opposite sides two apart. The
    // normals point into the volume.
    f.count = 6;
    f.planes[0].normal = -L;
    f.planes[0].point = s - L * b;
    f.planes[1].normal = L;
    f.planes[1].point = s - L * c;
    const vec3d sides[4] = {u, v, -u, -v};
    for (int i = 0; i < 4; ++i) {
        f.planes[2 + i].normal = sides[i];
        f.planes[2 + i].point = s;
    }

    p.pose.set(u.x, u.y, u.z, 0.0f, v.x, v.y, v.z, 0.0f, -L.x, -L.y, -L.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    const vec3d position = s + L * a;
    p.pose.m[3][0] = position.x;
    p.pose.m[3][1] = position.y;
    p.pose.m[3][2] = position.z;

    const vec3d x = box.axis[0] * box.halfSize[0], y = box.axis[1] * box.halfSize[1],
                z = box.axis[2] * box.halfSize[2];
    const vec3d corners[8] = {box.centre + x + y + z, box.centre - x + y + z, box.centre + x - y + z,
                              box.centre - x - y + z, box.centre + x + y - z, box.centre - x + y - z,
                              box.centre + x - y - z, box.centre - x - y - z};
    // The side planes start through s and move out to each corner found behind them, so they end
    // at the outermost corners. The d values are filled in once the points are final.
    for (int i = 2; i < 6; ++i)
        for (const vec3d& corner : corners)
            if (f.planes[i].classify(corner) == Plane::kBehind) f.planes[i].point = corner;
    for (int i = 0; i < 6; ++i) f.planes[i].d = f.planes[i].normal.dot(f.planes[i].point);

    // Width and height are measured between opposite planes, so they need the final points and d
    // values.
    const float w = f.planes[4].distance(f.planes[2].point);
    const float h = f.planes[5].distance(f.planes[3].point);
    const float far = a + c;
    // Depth runs from 0 at distance 1 to 1 at distance far: with a = 10 and c = 2, far is 12 and
    // depth is (z - 1) / 11. far must not be 1.
    p.projection.set(2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 1.0f / (far - 1.0f), 0, 0, 0,
                     1.0f / (1.0f - far), 1.0f);
}

uint32_t Projector::textureFactor(float intensity) {
    // Values above 1 wrap instead of saturating: 1.01 gives 257, whose low byte is 1.
    const uint32_t g = static_cast<uint32_t>(static_cast<int32_t>(intensity * 255.0f)) & 0xFFu;
    return g | g << 8 | g << 16;
}

const matrix4d& Projector::biasMatrix() {
    static const matrix4d bias = [] {
        matrix4d m;
        // Clip (-1, 1) becomes texture (0, 0) and (1, -1) becomes (1, 1); y is flipped because
        // texture rows run downwards. The zero third row drops the depth.
        m.set(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1.0f, 1.0f);
        return m;
    }();
    return bias;
}

List<Projector*>& Projector::registry() { return registryList(); }

// Duplicates are not checked, so two registrations need two removals. The destructor does not
// unregister, so that must happen before a projector is destroyed.
void Projector::registerProjector(Projector* p) { registry().pushBack(p); }

void Projector::unregisterProjector(Projector* p) {
    for (auto* n = registry().first(); n; n = n->next) {
        if (n->element == p) {
            registry().removeNode(n, false);
            return;
        }
    }
}

void Projector::clearRegistry() { registry().clear(false); }
