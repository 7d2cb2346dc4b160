// Releasing the scenery modules' Direct3D buffers.
#include "scenery/SceneryDevice.h"

#include <d3d9.h>

namespace {

// One template serves both buffer types: it drops the reference if there is one, then nulls the
// caller's own pointer, so a second release does nothing.
template <typename T>
void releaseObject(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

}  // namespace

void SceneryDevice::release(IDirect3DVertexBuffer9*& buffer) { releaseObject(buffer); }
void SceneryDevice::release(IDirect3DIndexBuffer9*& buffer) { releaseObject(buffer); }
