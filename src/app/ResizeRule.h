// Whether a change of the main window's size resets the device to the new size. A minimised
// window, or one without a client area (the shell's desktop while the screen mode changes), keeps
// the old back buffer: a reset to 0 x 0 would leave the device without one.
#pragma once

namespace ResizeRule {

bool resetsDevice(bool deviceExists, bool minimised, int clientWidth, int clientHeight);

}  // namespace ResizeRule
