// One stored vertex of a mesh: the payload in the vertex buffer layout V, plus pointers to the
// components that the mesh's vertex format gives it. The pointers aim into the object's own
// payload, so copies re-aim them at their own payload (arrays move their elements when they grow).
#pragma once

#include "render/VertexFormats.h"
#include "render/VertexInterface.h"

#include <cstddef>
#include <cstdint>

template <typename V>
class VertexData : public VertexInterface {
public:
    V payload{};

    VertexData() = default;
    VertexData(const VertexData& other) : VertexInterface(), payload(other.payload) { aimLike(other); }
    VertexData& operator=(const VertexData& other) {
        payload = other.payload;
        aimLike(other);
        return *this;
    }

    // Binds the component pointers for an FVF code, walking the payload from its start: position
    // (12 bytes), normal (12), diffuse colour (4), then the texture coordinate. A component the
    // format lacks keeps its pointer; one that would lie beyond the payload is left unbound.
    void bind(uint32_t format) {
        size_t offset = 0;
        if ((format & VertexFormat::positionMask) == VertexFormat::xyz) {
            position = at<vec3d>(offset);
            offset += 12;
        }
        if (format & VertexFormat::normal) {
            normal = at<vec3d>(offset);
            offset += 12;
        }
        if (format & VertexFormat::diffuse) {
            color = at<uint32_t>(offset);
            offset += 4;
        }
        if (format & VertexFormat::texCountMask) texCoord = at<vec2d>(offset);
    }

    vec3d& getPosition() override { return position ? *position : defaultPosition(); }
    vec3d* positionPtr() override { return position; }
    vec3d& getNormal() override { return normal ? *normal : defaultNormal(); }
    vec3d* normalPtr() override { return normal; }
    vec2d& getTexCoord() override { return texCoord ? *texCoord : defaultTexCoord(); }
    vec2d* texCoordPtr() override { return texCoord; }
    uint32_t& getColor() override { return color ? *color : defaultColor(); }
    uint32_t* colorPtr() override { return color; }

private:
    template <typename C>
    C* at(size_t offset) {
        if (offset + sizeof(C) > sizeof(V)) return nullptr;
        return reinterpret_cast<C*>(reinterpret_cast<unsigned char*>(&payload) + offset);
    }

    template <typename C>
    C* same(C* theirs, const VertexData& other) {
        if (!theirs) return nullptr;
        const size_t offset = reinterpret_cast<const unsigned char*>(theirs) -
                              reinterpret_cast<const unsigned char*>(&other.payload);
        return reinterpret_cast<C*>(reinterpret_cast<unsigned char*>(&payload) + offset);
    }

    void aimLike(const VertexData& other) {
        position = same(other.position, other);
        normal = same(other.normal, other);
        texCoord = same(other.texCoord, other);
        color = same(other.color, other);
    }

    vec3d* position = nullptr;
    vec3d* normal = nullptr;
    vec2d* texCoord = nullptr;
    uint32_t* color = nullptr;
};
