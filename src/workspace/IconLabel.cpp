// Label text and placement rules.
#include "workspace/IconLabel.h"

#include "workspace/DesktopItem.h"
#include "workspace/Shell.h"

#include <algorithm>
#include <cmath>

namespace {

// The position of the dot that starts the extension, -1 when there is none.
int extensionDot(const String& name) {
    const char* text = name.c_str();
    // The scan runs from the end, so the last dot wins: "a.tar.gz" gives 5. Index 0 is not looked
    // at, and a dot in last place, as in "notes.", gives -1, so no caller gets an empty extension.
    for (int i = name.getLength() - 1; i > 0; --i)
        if (text[i] == '.') return i + 1 < name.getLength() ? i : -1;
    return -1;
}

}  // namespace

bool Workspace::IconLabel::hidesExtension(const String& name, int type, bool extensionsShown) {
    if (type != DesktopItem::file) return false;
    const int dot = extensionDot(name);
    if (dot < 0) return false;
    const String extension(name.c_str() + dot + 1, name.getLength() - dot - 1);
    return !extensionsShown || Shell::samePath(extension, "lnk") ||
           Shell::samePath(extension, "url");
}

String Workspace::IconLabel::displayName(const String& name, int type, bool extensionsShown) {
    if (!hidesExtension(name, type, extensionsShown)) return name;
    // hidesExtension has already ruled out -1 here. The dot's position is also the length that
    // stays: "photo.jpg" has its dot at 5 and shows "photo".
    return String(name.c_str(), extensionDot(name));
}

vec3d Workspace::IconLabel::anchor(const vec3d& position, const OrientedBox& box) {
    return vec3d(position.x, position.y - 0.525f * box.getSizeY(), position.z);
}

vec3d Workspace::IconLabel::project(const vec3d& p, const matrix4d& vp) {
    const auto& m = vp.m;
    const float X = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
    const float Y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
    const float W = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    // The zero z makes place() hide the label. A negative W passes this test, but its negative z
    // hides the label as well.
    if (W == 0.0f || !std::isfinite(W)) return vec3d(0.0f, 0.0f, 0.0f);
    return vec3d((X / W + 1.0f) * 0.5f, 1.0f - (Y / W + 1.0f) * 0.5f, 1.0f / W);
}

Workspace::IconLabel::Placement Workspace::IconLabel::place(const vec3d& projected,
                                                            const View& view, bool showFilename) {
    Placement result;
    const float sx = float(view.width) * projected.x;
    const float sy = float(view.height) * projected.y;
    // On a back buffer 800 wide, a textWidth of 100 covers 50 pixels, so x lies 25 left of the
    // anchor.
    result.x = int(sx - view.textWidth * (float(view.width) / 1600.0f) * 0.5f);
    result.y = int(sy);
    const int full = std::min(255, std::max(0, view.themeAlpha));
    if (view.fade && view.fadeDistance > 0.0f) {
        const float d = std::hypot(view.cursor.x - sx, view.cursor.y - sy);
        // With fadeDistance 300 and full 255, a cursor 200 pixels away gives 100 / 200 x 255,
        // stored as 127. The clamp below holds the ends.
        const float a = (view.fadeDistance - d) / (view.fadeDistance * 0.6666667f) * float(full);
        result.alpha = int(std::min(float(full), std::max(0.0f, a)));
    } else {
        result.alpha = full;
    }
    result.visible = projected.z > 0.0f && result.alpha != 0 && showFilename;
    return result;
}
