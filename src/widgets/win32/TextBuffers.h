// The shared glyph geometry on the device: the dynamic vertex buffer (default pool) and the quad
// index buffer (managed pool) that every text draws from.
#pragma once

#include <d3d9.h>

IDirect3DVertexBuffer9*& textVertexBuffer();
IDirect3DIndexBuffer9*& textIndexBuffer();
