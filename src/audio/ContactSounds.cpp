// Contact sounds: the strength of an impact from the contact's velocity along its normal, the
// sliding level from the tangential speed, and the smoothing of that level into a volume.
#include "audio/ContactSounds.h"

#include "audio/Sound2D.h"
#include "audio/Sound3D.h"
#include "audio/SoundData.h"

#include <algorithm>
#include <cmath>

Audio::ContactSounds::ContactSounds(const vec3d* ownerPosition, SoundDef& impact, SoundDef& slidingDef,
                                    bool use3D, float soundRange)
    : owner(ownerPosition), is3D(use3D ? 1 : 0), range(soundRange) {
    impactData = SoundData::get(impact, 32, 32, 32)->setupBuffers(use3D);
    SoundData* slidingData = SoundData::get(slidingDef, 0, 2, 1)->setupBuffers(use3D);
    SoundInterface* sound;
    if (use3D) {
        sliding3D = new Sound3D(slidingData);
        sliding3D->setRange(range);
        sliding3D->attachPosition(owner);
        sound = sliding3D;
    } else {
        sliding2D = new Sound2D(slidingData);
        sound = sliding2D;
    }
    sound->setVolume(0.0f);
    sound->play(true);
}

Audio::ContactSounds::~ContactSounds() {
    delete sliding2D;
    delete sliding3D;
}

Audio::SoundInterface* Audio::ContactSounds::getSlidingSound() const {
    return sliding3D ? static_cast<SoundInterface*>(sliding3D) : sliding2D;
}

void Audio::ContactSounds::onContact(const vec3d& v, const vec3d& n, const void* other) {
    if (!Audio::get().isEnabled()) return;
    const vec3d i(v.x * n.x, v.y * n.y, v.z * n.z);
    // Approaching is told by i . |n| (componentwise magnitudes of n): i . n would be the sum of
    // v_k n_k^2, whose sign follows v alone, so walls whose normal points along a negative axis
    // would never sound. For normals without negative components both are the same.
    const vec3d magnitude(std::fabs(n.x), std::fabs(n.y), std::fabs(n.z));
    if ((i.x != 0.0f || i.y != 0.0f || i.z != 0.0f) && i.dot(magnitude) > 0.0f) {
        const float strength = (std::sqrt(i.dot(i)) - 0.55f) * 0.2f;
        if (strength > 0.0f) {
            auto same = std::find_if(pending.begin(), pending.end(),
                                     [other](const PendingImpact& p) { return p.other == other; });
            if (same == pending.end())
                pending.push_back(PendingImpact{other, strength});
            else if (strength > same->strength)
                same->strength = strength;
        }
    }
    const vec3d t = v - n * v.dot(n);
    if (t.x == 0.0f && t.y == 0.0f && t.z == 0.0f) return;
    float level = (std::sqrt(t.dot(t)) - 0.05f) * 0.1f;
    level = level < 0.0f ? 0.0f : (level > 1.0f ? 1.0f : level);
    level = std::pow(level, 0.55f);
    if (level > slideTarget) slideTarget = level;
}

void Audio::ContactSounds::playImpact(float strength) {
    SoundInterface* sound;
    if (is3D) {
        Sound3D* copy = Sound3D::create();
        copy->init(impactData);
        copy->setAutoRecycle(true);
        copy->setRange(range);
        // A copy of the position: the impact may still play when its owner is gone.
        if (owner) copy->placeAt(*owner);
        sound = copy;
    } else {
        Sound2D* copy = Sound2D::create();
        copy->init(impactData);
        copy->setAutoRecycle(true);
        sound = copy;
    }
    sound->setVolume(std::pow(strength < 1.0f ? strength : 1.0f, 0.65f));
    sound->play(false);
}

void Audio::ContactSounds::update(float frameFactor) {
    if (Audio::get().isEnabled())
        for (const PendingImpact& impact : pending) playImpact(impact.strength);
    pending.clear();
    if (muted) return;
    slideLevel += (slideTarget - slideLevel) * 0.7f * frameFactor;
    getSlidingSound()->setVolume(slideLevel > 0.11f ? slideLevel + 0.4f : 0.0f);
}

void Audio::ContactSounds::mute() {
    if (muted) return;
    getSlidingSound()->setVolume(0.0f);
    muted = 1;
}
