// Contact sounds of a physics object on the audio system's contact-sound unit.
#include "physics/ContactSounds.h"

// Feeds one entity's contacts to the audio unit, which is built on the address of position. That
// member is refreshed from the translation row of the owner's world matrix before a contact or an
// update is passed on, and is declared ahead of sounds so that it holds a value by then.
Entity::Physics::ContactSounds::ContactSounds(Entity* entity, SoundDef& impact, SoundDef& sliding,
                                              bool use3D, float range)
    : owner(entity),
      position(entity->world.m[3][0], entity->world.m[3][1], entity->world.m[3][2]),
      sounds(&position, impact, sliding, use3D, range) {}

void Entity::Physics::ContactSounds::follow() {
    position.set(owner->world.m[3][0], owner->world.m[3][1], owner->world.m[3][2]);
}

void Entity::Physics::ContactSounds::onContact(const Contact& contact) {
    follow();
    sounds.onContact(contact.relativeVelocity, contact.normal, contact.otherBody);
}

void Entity::Physics::ContactSounds::update() {
    follow();
    sounds.update();
}

void Entity::Physics::setContactSounds(SoundDef& impact, SoundDef& sliding, bool use3D, float range) {
    setContactSounds(new ContactSounds(owner, impact, sliding, use3D, range));
}
