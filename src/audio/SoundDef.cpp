// Sound definitions over the program's own resources.
#include "audio/Audio.h"
#include "base/Resource.h"

SoundDef SoundDef::fromResource(int id, int kind, const char* name) {
    Resource* source = new Resource(id, Resource::rcData);
    source->setDeleteOnClose(true);
    return SoundDef{source, kind, String(name)};
}
