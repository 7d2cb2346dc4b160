// StructTexture's texel operations on the record's Direct3D texture: each locks the levels it
// needs (rows at the lock's pitch) and runs the matching operation on their views. Handles that
// show the default texture never change it.
#include "render/StructTexture.h"

#include "base/Log.h"
#include "render/CD3D.h"
#include "render/TexelOps.h"
#include "render/win32/D3DConvert.h"
#include "render/win32/TextureLock.h"

#include <cstring>

// Edits the texels of the texture in the handle's stored record, through TextureLock views that
// unlock when their scope ends. drawRectangle, copy and resize write level 0 and then call
// genMipmaps, which derives each further level from the one above it; operator*=, mult and
// correctAlphaBorder work on the levels directly instead. A method's writing lock has to end
// before genMipmaps runs, because that locks level 0 again. The 32-bit operations skip a level
// whose lock fails or whose format is not A8R8G8B8 or X8R8G8B8.
StructTexture& StructTexture::genMipmaps() {
    Log::enter("StructTexture", "genMipmaps");
    IDirect3DTexture9* texture = stored->texture;
    if (isDefault() || !texture) {
        Log::leave();
        return *this;
    }
    const DWORD levels = texture->GetLevelCount();
    // Ascending order matters, since each pass reads the level the previous pass wrote. With 4
    // levels the pairs are 0-1, 1-2 and 2-3; a texture with one level is left alone.
    for (DWORD level = 0; level + 1 < levels; ++level) {
        TextureLock source(texture, level, true);
        TextureLock target(texture, level + 1);
        // Other layouts keep the levels Direct3D gave them.
        if (!source.isTexel32() || !target.isTexel32()) break;
        TexelOps::mipLevel(source.view, target.view);
    }
    Log::leave();
    return *this;
}

StructTexture& StructTexture::copy(StructTexture& target) {
    Log::enter("StructTexture", "copy");
    IDirect3DTexture9* texture = stored->texture;
    D3DSURFACE_DESC desc;
    if (isDefault() || !texture || FAILED(texture->GetLevelDesc(0, &desc))) {
        Log::error("tex is a default texture");
        return target;
    }
    // This has to come before create, which would otherwise run on the very handle being copied
    // from.
    if (&target == this) {
        Log::leave();
        return target;
    }
    // Size, format and level count match the source, so one row length fits both sides.
    target.create("", desc.Width, desc.Height, texture->GetLevelCount(), desc.Usage, desc.Format, desc.Pool);
    if (target.isDefault()) {
        Log::leave();
        return target;
    }
    {
        // The block ends both locks before genMipmaps needs level 0 of the target.
        TextureLock from(texture, 0, true);
        TextureLock to(target.stored->texture, 0);
        // An A8R8G8B8 row 256 texels wide gives 4 * 256 = 1024 bytes. The two pitches may be
        // larger and may differ, so rows are copied singly. A format unknown to texelSize gives 0
        // and nothing is copied.
        const size_t rowBytes = size_t(texelSize(desc.Format)) * desc.Width;
        if (from.isLocked() && to.isLocked() && rowBytes > 0)
            for (UINT y = 0; y < desc.Height; ++y)
                std::memcpy(to.view.bits + size_t(to.view.pitch) * y, from.view.bits + size_t(from.view.pitch) * y,
                            rowBytes);
    }
    target.genMipmaps();
    Log::leave();
    return target;
}

// Changes level 0 only; the further levels keep their alpha until genMipmaps runs. A null texture
// leaves the lock unlocked, so nothing happens.
StructTexture& StructTexture::setAlphaFromChannel(int32_t mode) {
    if (isDefault()) return *this;
    TextureLock lock(stored->texture, 0);
    if (lock.isTexel32()) TexelOps::setAlphaFromChannel(lock.view, mode);
    return *this;
}

// Works once per stored record: the flag set at the end sends later calls down the error path.
StructTexture& StructTexture::correctAlphaBorder() {
    Log::enter("StructTexture", "correctAlphaBorder");
    IDirect3DTexture9* texture = stored->texture;
    if (isDefault() || !texture || stored->alphaBorderCorrected) {
        Log::error("this is a default Texture or the AlphaBorder was just been sucessfully corrected");
        return *this;
    }
    D3DSURFACE_DESC desc;
    // Stricter than isTexel32: X8R8G8B8 is refused because it has no alpha channel.
    if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Format != D3DFMT_A8R8G8B8) {
        Log::error("Format is not D3DFMT_A8R8G8B8");
        return *this;
    }
    for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
        TextureLock lock(texture, level);
        if (lock.isTexel32()) TexelOps::correctAlphaBorder(lock.view);
    }
    stored->alphaBorderCorrected = 1;
    Log::leave();
    return *this;
}

// Visits level 0 row by row and passes each texel's first byte, its position and the level's
// description. The lock is a writing one, so the function may change the texel in place, but the
// pointer is valid only during the call.
StructTexture& StructTexture::forEachTexel(TexelFunction function) {
    if (isDefault() || !function) return *this;
    TextureLock lock(stored->texture, 0);
    const int size = texelSize(lock.description.Format);
    if (!lock.isLocked() || size == 0) return *this;
    for (int y = 0; y < lock.view.height; ++y) {
        // Each row starts from the pitch, not from where the last row ended: 5 texels of 3 bytes
        // use 15 bytes, while the pitch may be 16 or more.
        uint8_t* texel = lock.view.bits + intptr_t(lock.view.pitch) * y;
        for (int x = 0; x < lock.view.width; ++x, texel += size)
            function(texel, uint32_t(x), uint32_t(y), &lock.description);
    }
    return *this;
}

// Passes -1 for all four coordinates through to TexelOps::drawRectangle; a null colour is rejected
// on the way.
StructTexture& StructTexture::fill(ColorARGB* colour) {
    Log::enter("StructTexture", "fill");
    drawRectangle(-1, -1, -1, -1, colour);
    Log::leave();
    return *this;
}

StructTexture& StructTexture::drawRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, ColorARGB* colour) {
    Log::enter("StructTexture", "drawRectangle");
    if (isDefault() || !stored->texture || !colour) {
        Log::error("Texture is not valid.");
        return *this;
    }
    {
        TextureLock lock(stored->texture, 0);
        if (lock.isTexel32()) TexelOps::drawRectangle(lock.view, x0, y0, x1, y1, colour->value);
    }
    genMipmaps();
    Log::leave();
    return *this;
}

StructTexture& StructTexture::operator*=(const Color& factor) {
    Log::enter("StructTexture", "operator*=");
    IDirect3DTexture9* texture = stored->texture;
    if (isDefault() || !texture) {
        Log::error("Own Texture is not valid.");
        return *this;
    }
    // Each 32-bit level is multiplied on its own, so no genMipmaps call follows.
    for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
        TextureLock lock(texture, level);
        if (lock.isTexel32()) TexelOps::multiply(lock.view, factor);
    }
    Log::leave();
    return *this;
}

StructTexture& StructTexture::mult(StructTexture& source, int32_t alpha) {
    Log::enter("StructTexture", "mult");
    IDirect3DTexture9* texture = stored->texture;
    if (isDefault() || !texture) {
        Log::error("Own Texture is not valid.");
        return *this;
    }
    IDirect3DTexture9* sourceTexture = source.stored->texture;
    if (source.isDefault() || !sourceTexture) {
        Log::error("Source Texture is not valid.");
        return *this;
    }
    // Level by level as far as both textures have levels; within a level only where both have
    // texels.
    const DWORD levels = texture->GetLevelCount(), sourceLevels = sourceTexture->GetLevelCount();
    // With 5 levels here and 3 in the source, levels 0 to 2 are multiplied and levels 3 and 4 stay
    // as they are.
    for (DWORD level = 0; level < levels && level < sourceLevels; ++level) {
        // One texture on both sides would need the same level locked twice at once, which Direct3D
        // refuses; the texture is left unchanged.
        if (sourceTexture == texture) break;
        TextureLock own(texture, level);
        TextureLock from(sourceTexture, level, true);
        if (own.isTexel32() && from.isTexel32()) TexelOps::mult(own.view, from.view, alpha);
    }
    Log::leave();
    return *this;
}

// Reads level 0 through a read-only lock, so it does not count as a write and the default texture
// may be read too. All zeros also stands for a missing texture, a failed lock or another format.
ColorARGB StructTexture::getAverageColor() {
    TextureLock lock(stored->texture, 0, true);
    if (!lock.isTexel32()) return ColorARGB(0, 0, 0, 0);
    return TexelOps::averageColor(lock.view);
}

StructTexture& StructTexture::resize(int32_t width, int32_t height) {
    Log::enter("StructTexture", "resize");
    IDirect3DTexture9* texture = stored->texture;
    D3DSURFACE_DESC desc;
    // Sizes below 1 are refused here, before the casts to UINT would turn a negative value into a
    // huge one.
    if (isDefault() || !texture || FAILED(texture->GetLevelDesc(0, &desc)) || width < 1 || height < 1) {
        Log::error("Texture is not valid.");
        return *this;
    }
    if (UINT(width) == desc.Width && UINT(height) == desc.Height) {
        Log::info("Textur is always at the size %ix%i", width, height);
        Log::leave();
        return *this;
    }
    // Holds the level 0 texels in memory, so the old texture need not stay locked while the new
    // one is made and filled.
    TexelImage old(int(desc.Width), int(desc.Height));
    {
        TextureLock lock(texture, 0, true);
        if (!lock.isTexel32()) {
            Log::error("Format is not D3DFMT_A8R8G8B8");
            return *this;
        }
        for (int y = 0; y < old.height; ++y)
            std::memcpy(old.view().row(y), lock.view.row(y), size_t(old.width) * 4);
    }
    // The new texture is made before the old one goes, so a failure keeps the texture as it was.
    IDirect3DTexture9* resized = nullptr;
    IDirect3DDevice9* device = CD3D::getDevice();
    // A single-level texture stays single-level; 0 asks Direct3D for the full chain, so 128 x 128
    // gets 8 levels.
    const UINT levels = texture->GetLevelCount() == 1 ? 1 : 0;
    if (!device || FAILED(device->CreateTexture(UINT(width), UINT(height), levels, desc.Usage, desc.Format, desc.Pool,
                                                &resized, nullptr)) ||
        !resized) {
        Log::error("in CreateTexture");
        return *this;
    }
    {
        TextureLock lock(resized, 0);
        if (lock.isTexel32()) TexelOps::resample(old.view(), lock.view, TexelOps::Edges::wrap);
    }
    // The local pointer must not be used after this; genMipmaps fetches the new texture from the
    // stored record.
    releaseCom(stored->texture);
    stored->texture = resized;
    genMipmaps();
    Log::leave();
    return *this;
}
