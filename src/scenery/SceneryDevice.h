// Releasing the Direct3D and DirectInput objects that the scenery modules hold. Each call
// releases the object when there is one and sets the pointer to null. The native build has no
// such objects; its stand-ins only clear the pointers.
#pragma once

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

namespace SceneryDevice {
void release(IDirect3DVertexBuffer9*& buffer);
void release(IDirect3DIndexBuffer9*& buffer);
}  // namespace SceneryDevice
