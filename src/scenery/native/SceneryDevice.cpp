// The native build holds no Direct3D buffers: releasing only clears the pointer.
#include "scenery/SceneryDevice.h"

void SceneryDevice::release(IDirect3DVertexBuffer9*& buffer) { buffer = nullptr; }
void SceneryDevice::release(IDirect3DIndexBuffer9*& buffer) { buffer = nullptr; }
