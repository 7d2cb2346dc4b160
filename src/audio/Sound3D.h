// A sound object placed in the room: its 3D buffer follows a position that someone else owns,
// or a copy of a position that it keeps itself (for one-shot sounds that may outlive whoever
// made them). One-shot copies come from a pool of pre-built objects.
#pragma once

#include "audio/SoundInterface.h"
#include "base/MemoryFactory.h"
#include "base/vec3d.h"

class Audio::Sound3D final : public Audio::SoundInterface, public MemoryFactory<Audio::Sound3D> {
public:
    Sound3D();
    explicit Sound3D(SoundData* data);
    ~Sound3D() override;

    void init(SoundData* data) override;
    void recycle() override;
    void update() override;

    // Maximum distance r, minimum distance r^0.1.
    void setRange(float range);
    // Follows the position (owned by the caller, who must outlive this object or detach it).
    void attachPosition(const vec3d* position);
    // Keeps its own copy of the position.
    void placeAt(const vec3d& position);

    float getMinDistance() const { return minDistance; }
    float getMaxDistance() const { return maxDistance; }

protected:
    bool acquireBuffer() override;
    void releaseBuffer() override;

private:
    void applyPosition();

    Buffer3D* buffer3D = nullptr;
    const vec3d* position = nullptr;
    vec3d ownPosition;
    float minDistance = 1.0f;
    float maxDistance = 100.0f;
};
