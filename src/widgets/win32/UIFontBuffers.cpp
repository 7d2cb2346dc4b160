// The fonts' shared buffers on the engine's device: created by init, the vertex buffer released
// and created again around a device reset, both released by free and, when still there, at exit.
#include "widgets/UIFont.h"

#include "base/ArrayStack.h"
#include "base/Log.h"
#include "render/CD3D.h"
#include "render/DefaultPool.h"
#include "widgets/GlyphBatcher.h"
#include "widgets/win32/TextBuffers.h"

namespace {
constexpr DWORD kGlyphFVF = D3DFVF_XYZRHW | D3DFVF_TEX1;
// 0x004 for the transformed position plus 0x100 for one texture coordinate set gives 260.
static_assert(kGlyphFVF == 260, "pre-transformed vertex with one texture coordinate");

// Declared early because recreateDefault calls it, while its body needs buffers() and so the
// complete Buffers type.
bool makeVertexBuffer();

// The dynamic vertex buffer lives in the default pool: a device reset releases it through the
// pool's list and creates it again afterwards, while the managed index buffer stays.
struct Buffers : DefaultPool::Object {
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    bool registered = false;
    // Releases only what free has not already released and set to null.
    ~Buffers() override {
        if (vertices) vertices->Release();
        vertices = nullptr;
        if (indices) indices->Release();
        indices = nullptr;
    }
    void releaseDefault() override { UIFont::releaseVertexBuffer(); }
    // An existing buffer counts as success, so a repeated call neither leaks nor replaces it.
    bool recreateDefault() override {
        if (vertices || makeVertexBuffer()) return true;
        Log::write("Error in UIFont: DVB could not be created again after the reset.\n");
        return false;
    }
    bool holdsDefault() const override { return vertices != nullptr; }
};

Buffers& buffers() {
    static Buffers shared;
    return shared;
}

bool makeVertexBuffer() {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return false;
    IDirect3DVertexBuffer9* buffer = nullptr;
    // The discard and no-overwrite locks of lockGlyphs need a dynamic buffer, and Direct3D 9 does
    // not allow dynamic buffers in the managed pool; hence the default pool and the work around a
    // reset. Write-only means the mapped vertices must not be read back.
    const HRESULT hr = device->CreateVertexBuffer(GlyphBatcher::kBufferVertices * sizeof(GlyphVertex),
                                                  D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kGlyphFVF, D3DPOOL_DEFAULT,
                                                  &buffer, nullptr);
    if (FAILED(hr) || !buffer) return false;
    buffers().vertices = buffer;
    return true;
}
}  // namespace

IDirect3DVertexBuffer9*& textVertexBuffer() { return buffers().vertices; }
IDirect3DIndexBuffer9*& textIndexBuffer() { return buffers().indices; }

// Can be called again: each part is made only when it is missing. Without a vertex buffer it stops
// before registering with the pool or making the indices.
void UIFont::init() {
    Log::enter("UIFont", "init");
    if (!buffers().vertices && !makeVertexBuffer()) {
        Log::error("DVB could not be initialized!");
        return;
    }
    // The flag keeps the object from being added to the pool's list twice.
    if (!buffers().registered) {
        DefaultPool::add(&buffers());
        buffers().registered = true;
    }
    Log::info("DVB: OK");
    if (!buffers().indices) {
        ArrayStack<int16_t, 6> pattern;
        // Two triangles, 0-1-2 and 2-3-0, share the diagonal between corners 0 and 2, so a quad
        // needs four vertices instead of six.
        const int16_t quad[6] = {0, 1, 2, 2, 3, 0};
        for (int i = 0; i < 6; ++i) pattern[i] = quad[i];
        buffers().indices = CD3D::get().createRepeatedIndexBuffer(pattern, kQuads);
    }
    if (!buffers().indices) {
        Log::error("IB could not be initialized!");
        return;
    }
    Log::info("IB: OK");
    Log::leave();
}

void UIFont::releaseVertexBuffer() {
    if (buffers().vertices) buffers().vertices->Release();
    buffers().vertices = nullptr;
    // The write position belongs to the buffer just released; a new buffer has to be filled from
    // its beginning.
    GlyphBatcher::batchStart() = 0;
}

// Failure is not reported here; hasVertexBuffer tells whether the buffer exists.
void UIFont::createVertexBuffer() {
    if (!buffers().vertices) makeVertexBuffer();
}

// Leaves the pool's list first, so that no later reset creates the vertex buffer again. With the
// pointers and the flag cleared, a second call does nothing more and init can start over.
void UIFont::free() {
    if (buffers().registered) {
        DefaultPool::remove(&buffers());
        buffers().registered = false;
    }
    releaseVertexBuffer();
    if (buffers().indices) buffers().indices->Release();
    buffers().indices = nullptr;
}

bool UIFont::hasVertexBuffer() { return buffers().vertices != nullptr; }
