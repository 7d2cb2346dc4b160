// The rules of an icon's name label: the text shown for a name, where the label hangs under the
// icon on screen, and how opaque it is near the cursor.
#pragma once

#include "base/OrientedBox.h"
#include "base/String.h"
#include "base/matrix4d.h"
#include "base/vec2d.h"
#include "base/vec3d.h"
#include "workspace/Workspace.h"

class Workspace::IconLabel {
public:
    // The label text: a file's extension is left out (with its dot) when Explorer hides
    // extensions, and always for shortcuts ("lnk") and internet shortcuts ("url"), whatever the
    // letter case. A leading dot (".profile") starts no extension. Folders and special items
    // show their name unchanged.
    static String displayName(const String& name, int type, bool extensionsShown);
    // Whether the file name's extension is hidden by the rule above.
    static bool hidesExtension(const String& name, int type, bool extensionsShown);

    // The point just below the icon on screen: its position moved along y by 0.525 x the box's
    // full extent along its second axis.
    static vec3d anchor(const vec3d& position, const OrientedBox& box);
    // Screen fractions of a point under the view-projection matrix: x' = (X/W + 1) / 2,
    // y' = 1 - (Y/W + 1) / 2, z' = 1/W; z' = 0 (behind the camera) when W is 0.
    static vec3d project(const vec3d& point, const matrix4d& viewProjection);

    struct Placement {
        int x = 0;  // back-buffer pixels of the label's top left
        int y = 0;
        int alpha = 0;
        bool visible = false;
    };
    struct View {
        int width = 0;          // back buffer
        int height = 0;
        float textWidth = 0;    // the label's width in the toolkit's 1600-unit virtual screen
        vec2d cursor;           // back-buffer pixels
        bool fade = false;      // "FadeInFilenames"
        float fadeDistance = 0; // "FadeInFilenamesDist", pixels
        int themeAlpha = 255;   // alpha byte of "IconTextSelColor"
    };
    // The label centred under the projected anchor; with fading, full alpha within a third of
    // the fade distance from the cursor and none beyond it.
    static Placement place(const vec3d& projected, const View& view, bool showFilename);
};
