// Rectangle and cross through the widget platform.
#include "widgets/Draw2D.h"

#include "widgets/Widget.h"
#include "widgets/WidgetPlatform.h"

#include <cmath>

// Snaps debug shapes to whole pixels and passes them to the current platform. Virtual corners
// refer to a 1600 by 1200 screen: at 800 by 600 a left edge of 101 becomes floor(50.5) = 50.
void Draw2D::drawRect(bool virtualUnits, float left, float top, float right, float bottom, uint32_t colour,
                      bool filled) {
    float fx = 1.0f, fy = 1.0f;
    if (virtualUnits) {
        fx = static_cast<float>(Widget::input().backBufferWidth) / 1600.0f;
        fy = static_cast<float>(Widget::input().backBufferHeight) / 1200.0f;
    }
    WidgetPlatform::current().drawRect(std::floor(left * fx), std::floor(top * fy), std::floor(right * fx),
                                       std::floor(bottom * fy), colour, filled);
}

void Draw2D::drawCross(float x, float y, uint32_t colour, float halfSize) {
    // Truncation goes toward zero, unlike the floor above: -0.5 becomes 0, not -1.
    WidgetPlatform::current().drawCross(std::trunc(x), std::trunc(y), colour, halfSize);
}
