// StructTexture from a Windows icon: the icon's colour and mask bitmaps read as 32-bit rows,
// composed over a background colour (through the mask, or through the icon's own alpha when it
// has any) and resampled into a power-of-two texture.
#include "render/StructTexture.h"

#include "base/Log.h"
#include "render/CD3D.h"
#include "render/PictureTexels.h"
#include "render/TexelOps.h"
#include "render/win32/TextureLock.h"

#include <windows.h>

namespace {

// Icons larger than this are not what GetIconInfo delivers for real icons.
constexpr LONG maxIconEdge = 1024;

// Lets GDI convert either bitmap to 32 bits, so a one-bit mask and a colour bitmap come out in the
// same layout. Rows of 32-bit texels need no padding, so the image's array can be filled in one
// go. Success means that each row arrived: 32 for an image 32 high.
bool readBitmap(HDC screen, HBITMAP bitmap, TexelImage& image) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return GetDIBits(screen, bitmap, 0, UINT(image.height), image.texels.data(), &info, DIB_RGB_COLORS) ==
           image.height;
}

}  // namespace

// The default record is set first, because load returns early on failure and leaves the handle as
// it was.
StructTexture::StructTexture(const String& name, HICON__* icon, ColorARGB* background, uint32_t levels,
                             int32_t useMask)
    : stored(getDefault()) {
    load(icon, name, background, levels, useMask);
}

StructTexture& StructTexture::load(HICON__* icon, const String& name, ColorARGB* background, uint32_t levels,
                                   int32_t useMask) {
    Log::enter("StructTexture", "load");
    if (!icon) {
        Log::error("hIcon is not a valid parameter!");
        return *this;
    }
    Log::info("hIcon: 0x%0x", unsigned(reinterpret_cast<uintptr_t>(icon)));
    ICONINFO iconInfo = {};
    // GetIconInfo also accepts cursors, which fIcon rules out. It may have created bitmaps by
    // then, and they are deleted by hand because the guard below doesn't exist yet.
    if (!GetIconInfo(icon, &iconInfo) || !iconInfo.fIcon) {
        if (iconInfo.hbmMask) DeleteObject(iconInfo.hbmMask);
        if (iconInfo.hbmColor) DeleteObject(iconInfo.hbmColor);
        Log::error("in !iconInfo.fIcon");
        return *this;
    }
    // GetIconInfo gives the caller its own copies of both bitmaps. This guard deletes them on each
    // return from here on; it refers to iconInfo, which is declared earlier and so outlives it.
    struct Bitmaps {
        ICONINFO& info;
        ~Bitmaps() {
            if (info.hbmMask) DeleteObject(info.hbmMask);
            if (info.hbmColor) DeleteObject(info.hbmColor);
        }
    } bitmaps{iconInfo};
    Log::info("fIcon: %i", int(iconInfo.fIcon));
    Log::info("xHotspot: %i", int(iconInfo.xHotspot));
    Log::info("yHotspot: %i", int(iconInfo.yHotspot));
    Log::info("hbmMask: 0x%0x", unsigned(reinterpret_cast<uintptr_t>(iconInfo.hbmMask)));
    Log::info("hbmColor: 0x%0x", unsigned(reinterpret_cast<uintptr_t>(iconInfo.hbmColor)));
    BITMAP bitmap = {};
    // A black-and-white icon has no colour bitmap and is refused here. The size limit is tested
    // before images of that size are allocated: an edge of 1024 passes, 1025 doesn't.
    if (!iconInfo.hbmColor || !GetObjectA(iconInfo.hbmColor, sizeof(bitmap), &bitmap) || bitmap.bmWidth < 1 ||
        bitmap.bmHeight < 1 || bitmap.bmWidth > maxIconEdge || bitmap.bmHeight > maxIconEdge) {
        Log::error("in GetObject()");
        return *this;
    }
    // Appended after the icon has passed its checks; the one failure that can follow destroys it
    // again.
    StoredTexture* record = StoredTexture::append();
    Log::info("Bitmap.bmWidth = %i", int(bitmap.bmWidth));
    Log::info("Bitmap.bmHeight = %i", int(bitmap.bmHeight));
    IDirect3DDevice9* device = CD3D::getDevice();
    const UINT width = UINT(nearestPowerOfTwo(int(bitmap.bmWidth)));
    const UINT height = UINT(nearestPowerOfTwo(int(bitmap.bmHeight)));
    if (!device || FAILED(device->CreateTexture(width, height, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                &record->texture, nullptr)) ||
        !record->texture) {
        record->texture = nullptr;
        record->destroy();
        Log::error("in CreateTexture");
        return *this;
    }
    // The mask is read at the colour bitmap's size, so both images match texel for texel.
    TexelImage colour(int(bitmap.bmWidth), int(bitmap.bmHeight)), mask(colour.width, colour.height);
    HDC screen = GetDC(nullptr);
    const bool haveColour = readBitmap(screen, iconInfo.hbmColor, colour);
    const bool haveMask = iconInfo.hbmMask && readBitmap(screen, iconInfo.hbmMask, mask);
    ReleaseDC(nullptr, screen);
    // A failed read may have filled some rows, so a fresh image replaces them.
    if (!haveColour) colour = TexelImage(colour.width, colour.height);
    // Icons without an alpha channel have zero alpha throughout and would vanish if it were used,
    // so they go through the mask. A non-zero useMask forces the mask even for icons with alpha.
    bool throughMask = useMask != 0 || !TexelOps::hasAlpha(colour.view());
    // Without a readable mask every texel counts as opaque.
    if (throughMask && !haveMask) mask = TexelImage(colour.width, colour.height);
    TexelImage composed(colour.width, colour.height);
    // Composed at the icon's own size, before scaling, so that the mask's hard edges still line up
    // with the colours. No background counts as the value 0.
    TexelOps::composeIcon(colour.view(), mask.view(), background ? background->value : 0u, throughMask,
                          composed.view());
    {
        // Scales the result to the texture's power-of-two size; clamping keeps texels of the
        // opposite side from bleeding in at the borders. The lock ends with this block, before
        // genMipmaps needs level 0.
        TextureLock lock(record->texture, 0);
        if (lock.isTexel32()) TexelOps::resample(composed.view(), lock.view, TexelOps::Edges::clamp);
    }
    record->setName(name);
    showRecord(record);
    genMipmaps();
    Log::leave();
    return *this;
}
