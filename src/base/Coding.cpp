// Inverse of the archive substitution.
#include "base/Coding.h"

void Coding::buildInverse() {
    for (int i = 0; i < 256; ++i) inverse[encode((unsigned char)i)] = (unsigned char)i;
}
