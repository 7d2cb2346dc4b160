// The platform side of the picture frame: the path of the desktop wallpaper.
#pragma once

#include "base/String.h"

namespace PictureFramePlatform {
// The wallpaper file the desktop shows; empty when there is none.
String wallpaperPath();
}
