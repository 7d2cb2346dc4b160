// Panel rectangle, keep-on-screen clamp, texture corners and the hit-test texel.
#include "widgets/PanelGeometry.h"

#include <cmath>

namespace {
// Converts a panel's position, anchor, crop and texture size into a pixel rectangle and four
// texture corners, and maps pixels back to texels. The lookup reads the rectangle stored by the
// last compute together with the crop and texture size, so these must still be the values that
// compute used.
float clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// One axis of the keep-on-screen clamp. low/high are the rectangle's edges on that axis, size
// the unrounded screen size, limit the back-buffer size, virtualSize 1600 or 1200.
void keepAxis(int32_t& low, int32_t& high, int32_t& position, float size, float anchor, uint32_t limit,
              int32_t virtualSize, bool virtualPosition) {
    // The position may be in virtual units, so the size is converted to match: 200 pixels on an
    // 800 pixel wide buffer are 200 * (1600 / 800) = 400 units.
    const float sizeInPositionUnits =
        virtualPosition ? size * (static_cast<float>(virtualSize) / static_cast<float>(limit)) : size;
    const int32_t last = static_cast<int32_t>(limit) - 1;
    // The low edge is tested first and wins when the panel overruns both edges.
    if (low <= 0) {
        low = 0;
        high = PanelGeometry::round(size);
        // The anchor's distance from edge 0: a size of 400 units with anchor 0.5 gives position
        // 200.
        position = static_cast<int32_t>(anchor * sizeInPositionUnits);
    } else if (high > last) {
        high = last;
        low = PanelGeometry::round(static_cast<float>(high) - size);
        const int32_t whole = virtualPosition ? virtualSize : static_cast<int32_t>(limit);
        // The same panel at the far edge gets 1600 - 400 * 0.5 = 1400.
        position = whole - static_cast<int32_t>(sizeInPositionUnits * (1.0f - anchor));
    }
}
}  // namespace

int32_t PanelGeometry::round(float value) {
    // Starting from floor gives negative values the same rule: -1.5 has floor -2 and fraction 0.5
    // and stays -2, while -1.25 has fraction 0.75 and becomes -1.
    const float whole = std::floor(value);
    return static_cast<int32_t>(whole) + (value - whole > 0.5f ? 1 : 0);
}

void PanelGeometry::compute(int32_t& x, int32_t& y, uint32_t backBufferWidth, uint32_t backBufferHeight) {
    // A size of 0 would become a divisor in the keep-on-screen clamp.
    if (backBufferWidth == 0) backBufferWidth = 1;
    if (backBufferHeight == 0) backBufferHeight = 1;
    // Crops of 0.7 and 0.6 add up to 1.3; clamped to 1 they give a width of 0 instead of a
    // negative one.
    const float horizontal = clamp01(cropLeft + cropRight);
    const float vertical = clamp01(cropTop + cropBottom);
    screenWidth = (1.0f - horizontal) * textureWidth;
    screenHeight = (1.0f - vertical) * textureHeight;
    const float toScreenX = static_cast<float>(backBufferWidth) / 1600.0f;
    const float toScreenY = static_cast<float>(backBufferHeight) / 1200.0f;
    if (sizeInVirtualUnits) {
        screenWidth *= toScreenX;
        screenHeight *= toScreenY;
    }
    positionX = positionInVirtualUnits ? static_cast<float>(x) * toScreenX : static_cast<float>(x);
    positionY = positionInVirtualUnits ? static_cast<float>(y) * toScreenY : static_cast<float>(y);

    rect.left = round(positionX - anchorX * screenWidth);
    rect.top = round(positionY - anchorY * screenHeight);
    // Built from the rounded left edge, so the pixel width does not change with the fraction of
    // the position.
    rect.right = round(static_cast<float>(rect.left) + screenWidth);
    rect.bottom = round(static_cast<float>(rect.top) + screenHeight);

    if (keepOnScreen) {
        keepAxis(rect.left, rect.right, x, screenWidth, anchorX, backBufferWidth, 1600, positionInVirtualUnits);
        keepAxis(rect.top, rect.bottom, y, screenHeight, anchorY, backBufferHeight, 1200, positionInVirtualUnits);
    }

    // The middle of the visible range. With cropLeft 0.2 and cropRight 0 the centre is 0.6 and the
    // half width 0.4, so identity axes give u from 0.2 to 1. The axes act on the half widths,
    // which makes the transform turn and scale about this centre.
    const float centreU = 0.5f * (1.0f - cropRight + cropLeft);
    const float centreV = 0.5f * (1.0f - cropBottom + cropTop);
    const float halfU = centreU - cropLeft;
    const float halfV = centreV - cropTop;
    const float baseU = centreU + offset[0];
    const float baseV = centreV + offset[1];
    const float au = halfU * axisA[0], av = halfU * axisA[1];
    const float bu = halfV * axisB[0], bv = halfV * axisB[1];
    corners[0] = {baseU - au - bu, baseV - av - bv};
    corners[1] = {baseU + au - bu, baseV + av - bv};
    corners[2] = {baseU + au + bu, baseV + av + bv};
    corners[3] = {baseU - au + bu, baseV - av + bv};
}

bool PanelGeometry::texelAt(int32_t px, int32_t py, int32_t& u, int32_t& v) const {
    if (px < rect.left || px > rect.right || py < rect.top || py > rect.bottom) return false;
    // The quad spans left..right in pixels and the visible part of the texture across it, so the
    // pixel maps back through the same scale and crop the drawing used.
    const float visibleWidth = (1.0f - clamp01(cropLeft + cropRight)) * textureWidth;
    const float visibleHeight = (1.0f - clamp01(cropTop + cropBottom)) * textureHeight;
    const int32_t spanX = rect.right - rect.left;
    const int32_t spanY = rect.bottom - rect.top;
    // A 64 texel wide picture drawn over 128 pixels maps the pixel 32 from the left edge to 32 *
    // 64 / 128 = 16. A span of 0 skips the division.
    const float fu = cropLeft * textureWidth +
                     (spanX > 0 ? static_cast<float>(px - rect.left) * visibleWidth / static_cast<float>(spanX) : 0.0f);
    const float fv = cropTop * textureHeight +
                     (spanY > 0 ? static_cast<float>(py - rect.top) * visibleHeight / static_cast<float>(spanY) : 0.0f);
    const int32_t lastU = static_cast<int32_t>(textureWidth) - 1;
    const int32_t lastV = static_cast<int32_t>(textureHeight) - 1;
    u = static_cast<int32_t>(std::floor(fu));
    v = static_cast<int32_t>(std::floor(fv));
    // The right edge counts as inside, so its pixel can map one past the end: 64 comes back to 63.
    if (u > lastU) u = lastU;
    if (v > lastV) v = lastV;
    // The zero clamp comes last because a texture size of 0 makes lastU -1.
    if (u < 0) u = 0;
    if (v < 0) v = 0;
    return true;
}
