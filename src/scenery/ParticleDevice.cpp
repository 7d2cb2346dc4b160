// Selection of the particle buffers' device.
#include "scenery/ParticleDevice.h"

namespace {
// Keeps the chosen device in one static slot returned by reference, so use() writes what current()
// reads; null selects platform().
ParticleDevice*& installed() {
    static ParticleDevice* device = nullptr;
    return device;
}
}  // namespace

ParticleDevice& ParticleDevice::current() {
    ParticleDevice* device = installed();
    return device ? *device : platform();
}

void ParticleDevice::use(ParticleDevice* device) { installed() = device; }
