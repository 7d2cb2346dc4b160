// Positional sound objects: the 3D buffer's position and distances, and their pool.
#include "audio/Sound3D.h"

#include "audio/Device.h"

#include <cmath>

Audio::Sound3D::Sound3D() : SoundInterface() { setRange(100.0f); }

Audio::Sound3D::Sound3D(SoundData* soundData) : SoundInterface(soundData) { setRange(100.0f); }

Audio::Sound3D::~Sound3D() {
    shutdown();
    lock.enter();
    // Must happen in this destructor: once it ends, base class code can no longer reach the 3D
    // part of the release.
    releaseBuffer();
    lock.leave();
}

void Audio::Sound3D::init(SoundData* soundData) {
    lock.enter();
    SoundInterface::init(soundData);
    // A reused object must not follow its previous owner's position, so range and position are set
    // again after init, as playImpact does.
    position = nullptr;
    setRange(100.0f);
    lock.leave();
}

void Audio::Sound3D::recycle() { MemoryFactory<Sound3D>::release(this); }

void Audio::Sound3D::setRange(float range) {
    lock.enter();
    maxDistance = range;
    // The tenth root grows slowly: range 100 gives about 1.58, range 1024 gives 2. It stays below
    // the maximum for ranges above 1.
    minDistance = std::pow(range, 0.1f);
    if (buffer3D) {
        buffer3D->setMinDistance(minDistance);
        buffer3D->setMaxDistance(maxDistance);
    }
    lock.leave();
}

void Audio::Sound3D::attachPosition(const vec3d* where) {
    lock.enter();
    // Only the pointer is kept and update() reads through it, so the target must outlive its use
    // here.
    position = where;
    applyPosition();
    lock.leave();
}

void Audio::Sound3D::placeAt(const vec3d& where) {
    lock.enter();
    ownPosition = where;
    position = &ownPosition;
    applyPosition();
    lock.leave();
}

void Audio::Sound3D::update() {
    lock.enter();
    applyPosition();
    lock.leave();
}

void Audio::Sound3D::applyPosition() {
    if (buffer3D && position) buffer3D->setPosition(*position);
}

bool Audio::Sound3D::acquireBuffer() {
    if (!SoundInterface::acquireBuffer()) return false;
    // Null means no 3D controls; the buffer is still usable, so the result stays true.
    buffer3D = buffer->get3D();
    if (buffer3D) {
        applyPosition();
        buffer3D->setMinDistance(minDistance);
        buffer3D->setMaxDistance(maxDistance);
    }
    return true;
}

void Audio::Sound3D::releaseBuffer() {
    if (buffer3D) {
        buffer3D->release();
        buffer3D = nullptr;
    }
    SoundInterface::releaseBuffer();
}
