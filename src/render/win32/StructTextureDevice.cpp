// StructTexture on the device: the default checkerboard, loading from files (the engine's own
// decoders first, D3DX for everything else), from resources and decoded pictures, empty and cube
// textures, binding, and releasing a record's Direct3D objects.
#include "render/StructTexture.h"

#include "base/Log.h"
#include "render/Bitmap.h"
#include "render/CD3D.h"
#include "render/PictureTexels.h"
#include "render/win32/D3DConvert.h"
#include "render/win32/TextureLock.h"

#include <d3dx9.h>

#include <cstring>

// Formats and pools arrive as plain integers and are cast straight to the Direct3D enums, so the
// engine's constants must have the same values.
static_assert(StructTexture::formatA8R8G8B8 == D3DFMT_A8R8G8B8, "format value");
static_assert(StructTexture::poolDefault == D3DPOOL_DEFAULT, "pool value");
static_assert(StructTexture::poolManaged == D3DPOOL_MANAGED, "pool value");

using StoredTexture = StructTexture::StoredTexture;

namespace {

// A missing device is reported as a failed call, which lets callers treat it like a refused
// creation.
HRESULT createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                      uint32_t pool, IDirect3DTexture9** texture) {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return D3DERR_INVALIDCALL;
    return device->CreateTexture(width, height, levels, usage, D3DFORMAT(format), D3DPOOL(pool), texture, nullptr);
}

}  // namespace

void StoredTexture::releaseTextures() {
    releaseCom(texture);
    releaseCom(cubeTexture);
}

// Starts on the default record, so a failed load leaves the handle with something to bind.
StructTexture::StructTexture(const String& name, const String& type, uint32_t resourceId, ColorKey* key,
                             uint32_t levels, int32_t powerOfTwo, uint32_t pool)
    : stored(getDefault()) {
    loadFromResource(name, type, resourceId, key, levels, powerOfTwo, pool);
}

void StructTexture::bind(uint32_t stage) {
    // Direct3D can't sample a texture while rendering into it. The stage keeps whatever was bound
    // before.
    if (stored->beingRendered) return;
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return;
    // A record with neither kind of texture passes null, which unbinds the stage.
    if (stored->texture)
        device->SetTexture(stage, stored->texture);
    else
        device->SetTexture(stage, stored->cubeTexture);
}

// Rebuilds the default record in place, so handles that already show it get the new texture
// without being changed. The old textures are released first because the creation overwrites the
// pointer.
StructTexture& StructTexture::initDefaultTexture() {
    Log::enter("StructTexture", "initDefaultTexture");
    StoredTexture* record = getDefault();
    record->releaseTextures();
    if (FAILED(createTexture(32, 32, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &record->texture)) ||
        !record->texture) {
        record->texture = nullptr;
        Log::error("in CreateTexture");
        return *this;
    }
    record->setName("default.bmp");
    for (UINT level = 0; level < 3; ++level) {
        TextureLock lock(record->texture, level);
        if (!lock.isLocked()) continue;
        // Keeps the pattern at 8 by 8 squares on each level: 32 texels with squares of 4, 16 with
        // squares of 2, 8 with squares of 1. On level 0 the bit is 2, so texel (0, 0) is red and
        // (4, 0), where the bits differ, is dark blue.
        const int bit = 2 - int(level);
        for (int j = 0; j < lock.view.height; ++j)
            for (int k = 0; k < lock.view.width; ++k)
                lock.view.at(k, j) = ((j >> bit) & 1) != ((k >> bit) & 1) ? 0xFF000084u : 0xFFFF0000u;
    }
    Log::leave();
    return *this;
}

// Tries the cheapest source first: a texture shared under this file name, then the engine's
// decoder, then D3DX. On failure the handle goes on showing its earlier record.
StructTexture& StructTexture::load(const String& fileName, ColorKey* key, uint32_t levels, int32_t powerOfTwo,
                                   uint32_t pool) {
    Log::enter("StructTexture", "load");
    if (fileName.isEmpty()) {
        Log::error("There is no image name given...");
        return *this;
    }
    Log::info("Image Filename [%s]", fileName.c_str());
    if (shareLoaded(fileName)) {
        Log::leave();
        return *this;
    }
    Log::info("Load from harddisc...");
    {
        CImage::Bitmap picture(fileName);
        // Once the picture is decoded, its result is final: if create then fails, D3DX isn't
        // tried.
        if (picture.isDecoded()) {
            const StoredTexture* before = stored;
            create(fileName, picture, key, levels, powerOfTwo, pool);
            // A new record means the picture became a texture (a failure keeps the old one).
            if (stored != before) stored->fromFile = 1;
            Log::leave();
            return *this;
        }
    }
    StoredTexture* record = StoredTexture::append();
    // D3DX compares alpha too, so the key is made opaque: red 255, green 0, blue 255 becomes
    // 0xFFFF00FF. Without a key, 0 turns colour keying off.
    const D3DCOLOR colourKey = key ? D3DCOLOR(0xFF000000u | uint32_t(key->red) << 16 | uint32_t(key->green) << 8 |
                                              uint32_t(key->blue))
                                   : 0;
    IDirect3DDevice9* device = CD3D::getDevice();
    // D3DX_DEFAULT takes the size from the file, rounded up to powers of two.
    HRESULT hr = device ? D3DXCreateTextureFromFileExA(device, fileName.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, levels,
                                                       0, D3DFMT_A8R8G8B8, D3DPOOL(pool), D3DX_DEFAULT, D3DX_DEFAULT,
                                                       colourKey, nullptr, nullptr, &record->texture)
                        : D3DERR_INVALIDCALL;
    if (FAILED(hr) || !record->texture) {
        // Nulled first so that destroy doesn't meet a pointer left by the failed call.
        record->texture = nullptr;
        record->destroy();
        Log::error("in D3DXCreateTextureFromFileEx(): Unknown Error");
        return *this;
    }
    record->setName(fileName);
    record->fromFile = 1;
    showRecord(record);
    Log::leave();
    return *this;
}

// An unreadable resource isn't tested for here; create finds out when it turns the picture into
// texels.
StructTexture& StructTexture::loadFromResource(const String& name, const String& type, uint32_t resourceId,
                                               ColorKey* key, uint32_t levels, int32_t powerOfTwo, uint32_t pool) {
    Log::enter("StructTexture", "loadFromResource");
    CImage::Bitmap picture(resourceId, type);
    create(name, picture, key, levels, powerOfTwo, pool);
    Log::leave();
    return *this;
}

StructTexture& StructTexture::create(const String& name, CImage::Bitmap& picture, ColorKey* key, uint32_t levels,
                                     int32_t powerOfTwo, uint32_t pool) {
    Log::enter("StructTexture", "create");
    Log::info("sTextureName: \"%s\"", name.c_str());
    CD3D& d3d = CD3D::get();
    PictureTexels texels;
    // Conversion, keying and the limit on the edge length are dealt with in system memory before a
    // record is appended, so a bad picture leaves no record behind.
    if (!loadPicture(picture, powerOfTwo != 0, key, d3d.clampTextures != 0, d3d.textureLimits.maxTextureEdge,
                     texels)) {
        Log::error("in loadPicture(): File was not Found!");
        return *this;
    }
    StoredTexture* record = StoredTexture::append();
    if (FAILED(createTexture(uint32_t(texels.width), uint32_t(texels.height), levels, 0, D3DFMT_A8R8G8B8, pool,
                             &record->texture)) ||
        !record->texture) {
        record->texture = nullptr;
        record->destroy();
        Log::error("in CreateTexture(): Unknown Error");
        return *this;
    }
    {
        // Rows are copied one by one because the driver may pad them: a row of 100 texels is 400
        // bytes, but the next may start further on. The block ends the lock before the mipmaps are
        // made from level 0.
        TextureLock lock(record->texture, 0);
        if (lock.isLocked())
            for (int y = 0; y < texels.height && y < lock.view.height; ++y)
                std::memcpy(lock.view.row(y), texels.texels.data() + size_t(y) * size_t(texels.width),
                            size_t(texels.width) * 4);
    }
    record->setName(name);
    showRecord(record);
    // Has to follow showRecord, as it takes no record and works on the one this handle shows.
    genMipmaps();
    Log::leave();
    return *this;
}

// Makes a texture without writing its texels. Both edges must be at least 2, so 1 x 256 is
// refused, and that happens before a record exists.
StructTexture& StructTexture::create(const String& name, uint32_t width, uint32_t height, uint32_t levels,
                                     uint32_t usage, uint32_t format, uint32_t pool) {
    Log::enter("StructTexture", "create");
    if (width < 2 || height < 2) {
        Log::error("invalid size: 0 or 1");
        return *this;
    }
    StoredTexture* record = StoredTexture::append();
    if (FAILED(createTexture(width, height, levels, usage, format, pool, &record->texture)) || !record->texture) {
        record->texture = nullptr;
        record->destroy();
        Log::error("in CreateTexture");
        return *this;
    }
    record->setName(name);
    showRecord(record);
    Log::leave();
    return *this;
}

// Fills cubeTexture and leaves the record's texture alone, which is how bind tells the two kinds
// apart. The edge isn't checked here; a size the device refuses ends in the failure branch.
StructTexture& StructTexture::createCubeMap(const String& name, uint32_t edge, uint32_t levels, uint32_t usage,
                                            uint32_t format, uint32_t pool) {
    Log::enter("StructTexture", "createCubeMap");
    StoredTexture* record = StoredTexture::append();
    IDirect3DDevice9* device = CD3D::getDevice();
    HRESULT hr = device ? device->CreateCubeTexture(edge, levels, usage, D3DFORMAT(format), D3DPOOL(pool),
                                                    &record->cubeTexture, nullptr)
                        : D3DERR_INVALIDCALL;
    if (FAILED(hr) || !record->cubeTexture) {
        record->cubeTexture = nullptr;
        record->destroy();
        Log::error("in CreateCubeTexture");
        return *this;
    }
    record->setName(name);
    showRecord(record);
    Log::leave();
    return *this;
}
