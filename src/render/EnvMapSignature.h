// A cheap fingerprint of what a dynamic environment map would show, taken every frame and
// compared with the one of the map's last redraw (EnvMap::update): FNV-1a over the inputs of
// the face passes. It errs towards a change: every listed entity enters, seen or not, with all
// its parts' drawn state. Texture records enter by serial, never by address, since a record
// made anew often lands where a freed one lay.
#pragma once

#include "base/matrix4d.h"
#include "base/vec3d.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class Entity;
class EnvMap;
class StructTexture;

class EnvMapSignature {
public:
    void addBytes(const void* data, size_t size);
    // Values of plain types whose every byte is part of the value (ints, pointers, float records).
    template <typename T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        addBytes(&value, sizeof value);
    }
    // What the handle shows: its record's serial (0 for the default texture).
    void addTexture(const StructTexture& texture);
    // The world matrix, box, hidden state and render groups, and every part's transform, states,
    // material, clip plane, mesh group, four textures and draw callbacks.
    void addEntity(const Entity& entity);
    // Every listed entity but the one the map leaves out of its faces (its owner; null: none).
    void addEntities(const Entity* except);
    // The states the entity pass reads beyond the parts: the light, the camera's fog and mip bias,
    // the cull modes and hidden groups, texel writes anywhere, and the redraws of the other maps
    // (an icon's reflection is one).
    void addPassStates(const EnvMap& map);

    uint64_t value() const { return hash; }

private:
    uint64_t hash = 14695981039346656037ull;
};
