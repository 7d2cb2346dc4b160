// The impact and sliding sounds of one physics object: hears the contacts of each physics step
// and hands them to the audio system's contact-sound unit. The sounds follow the owner's
// position, copied from its world matrix at each contact and after each step.
#pragma once

#include "audio/ContactSounds.h"
#include "physics/EntityPhysics.h"

class Entity::Physics::ContactSounds : public Entity::Physics::ContactListener {
public:
    ContactSounds(Entity* owner, SoundDef& impact, SoundDef& sliding, bool use3D, float range);

    void beginStep() override { sounds.resetSlideTarget(); }
    void onContact(const Contact& contact) override;
    void update() override;

    void mute() { sounds.mute(); }
    void unmute() { sounds.unmute(); }
    Audio::ContactSounds& getSounds() { return sounds; }
    const vec3d& getPosition() const { return position; }

private:
    void follow();

    Entity* owner;
    vec3d position;
    Audio::ContactSounds sounds;
};
