// Locks one level of a 2D texture for the texel operations and unlocks it when it goes out of
// scope; the view carries the lock's pitch. A lock for writing counts in the records' writes.
#pragma once

#include "render/StructTexture.h"
#include "render/TexelView.h"

#include <d3d9.h>

class TextureLock {
public:
    TextureLock(IDirect3DTexture9* texture, UINT level, bool readOnly = false) : texture(texture), level(level) {
        D3DSURFACE_DESC desc;
        if (!texture || FAILED(texture->GetLevelDesc(level, &desc))) return;
        description = desc;
        D3DLOCKED_RECT rect;
        if (FAILED(texture->LockRect(level, &rect, nullptr, readOnly ? D3DLOCK_READONLY : 0))) return;
        locked = true;
        if (!readOnly) ++StructTexture::StoredTexture::writes();
        view = TexelView{static_cast<uint8_t*>(rect.pBits), int(rect.Pitch), int(desc.Width), int(desc.Height)};
    }
    ~TextureLock() {
        if (locked) texture->UnlockRect(level);
    }
    TextureLock(const TextureLock&) = delete;
    TextureLock& operator=(const TextureLock&) = delete;

    bool isLocked() const { return locked; }
    // A locked A8R8G8B8 or X8R8G8B8 level, the layout of the texel operations.
    bool isTexel32() const {
        return locked && (description.Format == D3DFMT_A8R8G8B8 || description.Format == D3DFMT_X8R8G8B8);
    }

    TexelView view;
    D3DSURFACE_DESC description = {};

private:
    IDirect3DTexture9* texture;
    UINT level;
    bool locked = false;
};

// Bytes per texel of the formats the engine locks; 0 for every other format.
inline int texelSize(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5: return 2;
    default: return 0;
    }
}
