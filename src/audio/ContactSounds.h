// The impact and sliding sounds of one physics object, fed with the contacts of each physics
// step: a hard enough contact plays its own one-shot impact copy, and the looping sliding sound
// follows how fast the body slides along what it touches (smoothed from frame to frame).
// The physics object owns it and hands it the relative velocity and normal of each contact.
// A landing reports every touching point of a pair, at several sub-steps: the impacts wait
// until update, which plays one copy per touched body from its strongest contact.
#pragma once

#include "audio/Audio.h"
#include "base/vec3d.h"

#include <vector>

class Audio::ContactSounds {
public:
    // ownerPosition: the owner's position, which the sliding sound follows (the owner outlives
    // this object); impact copies keep a copy of it and may outlive the owner.
    ContactSounds(const vec3d* ownerPosition, SoundDef& impact, SoundDef& sliding, bool use3D,
                  float range);
    ~ContactSounds();
    ContactSounds(const ContactSounds&) = delete;
    ContactSounds& operator=(const ContactSounds&) = delete;

    // other: what was touched (any pointer that tells bodies apart; null counts as one body).
    void onContact(const vec3d& relativeVelocity, const vec3d& normal, const void* other = nullptr);
    // After each physics step: plays the step's impacts; frameFactor scales the smoothing step.
    void update(float frameFactor = 1.0f);
    // Before each physics step: the target holds only what that step's contacts report.
    void resetSlideTarget() { slideTarget = 0.0f; }
    void mute();
    void unmute() { muted = 0; }

    bool isMuted() const { return muted != 0; }
    float getSlideTarget() const { return slideTarget; }
    float getSlideLevel() const { return slideLevel; }
    SoundInterface* getSlidingSound() const;
    SoundData* getImpactData() const { return impactData; }

private:
    struct PendingImpact {
        const void* other;
        float strength;
    };
    void playImpact(float strength);

    const vec3d* owner;
    std::vector<PendingImpact> pending;
    SoundData* impactData;
    Sound2D* sliding2D = nullptr;
    Sound3D* sliding3D = nullptr;
    float slideTarget = 0.0f;
    float slideLevel = 0.0f;
    int muted = 0;
    int is3D;
    float range;
};
