// Native implementation of the SceneryDevice functions: the native build holds no Direct3D
// buffers, so releasing only clears the pointer.
#include "scenery/SceneryDevice.h"

void SceneryDevice::release(IDirect3DVertexBuffer9*& buffer) { buffer = nullptr; }
void SceneryDevice::release(IDirect3DIndexBuffer9*& buffer) { buffer = nullptr; }
