// Draws one mesh part's triangles in its own scene, inside the part's clip plane when it has
// one: the plane takes the next free user clip plane of the engine and is given back afterwards,
// so nested passes keep the planes their callers set. Also the buffer binding those passes share.
#pragma once

#include "render/EntityMeshPart.h"

#include <d3d9.h>

void drawPartGeometry(IDirect3DDevice9* device, const Entity::MeshPart& part);

// Binds a mesh group's vertex and index buffers and the entity vertex format (32-byte vertices).
void bindPartBuffers(IDirect3DDevice9* device, const MeshGroup& group);
