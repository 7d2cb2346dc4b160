// Draws one mesh part's triangles in its own scene, inside the part's clip plane when it has
// one: the plane takes the next free user clip plane of the engine and is given back afterwards,
// so nested passes keep the planes their callers set. Also the buffer binding those passes share,
// and the draws of the batcher the mesh and projector passes share.
#pragma once

#include "render/EntityMeshPart.h"
#include "render/PartBatch.h"

#include <d3d9.h>

void drawPartGeometry(IDirect3DDevice9* device, const Entity::MeshPart& part);

// Binds a mesh group's vertex and index buffers and the entity vertex format (32-byte vertices).
void bindPartBuffers(IDirect3DDevice9* device, const MeshGroup& group);

// The batcher of the entity passes (one per device thread: the passes run on the main thread).
PartBatcher& partBatcher();

// One draw of the batcher: a world-space draw with an identity world matrix from memory (the
// part buffers are unbound afterwards), a single part with its matrix and buffers.
void drawBatched(IDirect3DDevice9* device, const PartBatcher::Draw& draw);
