// A plain (non-positional) sound object; one-shot copies come from a pool of pre-built objects.
#pragma once

#include "audio/SoundInterface.h"
#include "base/MemoryFactory.h"

class Audio::Sound2D final : public Audio::SoundInterface, public MemoryFactory<Audio::Sound2D> {
public:
    Sound2D();
    explicit Sound2D(SoundData* data);
    ~Sound2D() override;
    void recycle() override;
};
