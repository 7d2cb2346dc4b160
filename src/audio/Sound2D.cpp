// Plain sound objects and their pool.
#include "audio/Sound2D.h"

Audio::Sound2D::Sound2D() : SoundInterface() {}

Audio::Sound2D::Sound2D(SoundData* soundData) : SoundInterface(soundData) {}

// shutdown() runs here, while the object is still a Sound2D and its overrides can be reached.
Audio::Sound2D::~Sound2D() { shutdown(); }

void Audio::Sound2D::recycle() { MemoryFactory<Sound2D>::release(this); }
