// The device reset rule of a window size change.
#include "app/ResizeRule.h"

namespace ResizeRule {

bool resetsDevice(bool deviceExists, bool minimised, int clientWidth, int clientHeight) {
    return deviceExists && !minimised && clientWidth > 0 && clientHeight > 0;
}

}  // namespace ResizeRule
