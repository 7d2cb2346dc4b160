// The engine's texture handle. A handle never shows a null texture: an empty handle shows the
// default texture (a 32 x 32 red and blue checkerboard, "default.bmp"). Handles share
// reference-counted StoredTexture records that own the Direct3D 2D or cube texture; a record
// knows every handle that uses it and is deleted when the last of them lets go. Textures loaded
// from files are shared by file name; the names of the engine's own records ("Render Texture",
// "EnvMap", resource textures) are another name space, so a file named like one of them loads
// the file.
//
// The handle and record bookkeeping is portable; everything that touches Direct3D (filling,
// binding, the texel operations on locked levels) is defined in win32/. The few of those that
// portable code calls (loading, creating, the texel operations) have native stand-ins that create
// or change nothing (native/StructTextureDevice.cpp);
// the rest are declared under "Windows build only" and have no native definition. Formats, pools
// and usages are Direct3D's D3DFORMAT, D3DPOOL and D3DUSAGE values.
#pragma once

#include "base/Color.h"
#include "base/List.h"
#include "base/String.h"

#include <cstdint>

struct IDirect3DTexture9;
struct IDirect3DCubeTexture9;
struct HICON__;
struct _D3DSURFACE_DESC;

namespace CImage {
class Bitmap;
}

class StructTexture {
public:
    static constexpr uint32_t formatA8R8G8B8 = 21;  // D3DFMT_A8R8G8B8
    static constexpr uint32_t poolDefault = 0;      // D3DPOOL_DEFAULT
    static constexpr uint32_t poolManaged = 1;      // D3DPOOL_MANAGED

    class StoredTexture {
    public:
        List<StructTexture*> users;
        List<StoredTexture*>::Node* listNode = nullptr;
        IDirect3DTexture9* texture = nullptr;
        IDirect3DCubeTexture9* cubeTexture = nullptr;
        String* name = nullptr;
        int32_t alphaBorderCorrected = 0;
        int32_t beingRendered = 0;
        // Set on records loaded from a file; only these are shared by name.
        int32_t fromFile = 0;
        // A number no earlier record had: a record made anew where a freed one lay (an icon's
        // picture is released and created again) is told from the old one by it.
        const uint32_t serial = nextSerial();

        StoredTexture() = default;
        // Releases the textures, deletes the name and detaches every handle still registered.
        ~StoredTexture();
        StoredTexture(const StoredTexture&) = delete;
        StoredTexture& operator=(const StoredTexture&) = delete;

        List<StructTexture*>::Node* addUser(StructTexture* handle);
        // Unlinks the node; a listed record without users is then deleted.
        void removeUser(List<StructTexture*>::Node* node);
        // Every handle falls back to the default texture; the record is deleted.
        void destroy();
        void setName(const String& text);
        bool hasName(const String& text) const { return name && !name->isEmpty() && *name == text; }

        // Every record but the default one, in creation order.
        static List<StoredTexture*>& storedTextures();
        // A new record appended to the list.
        static StoredTexture* append();
        // The first listed record loaded from the file named fileName byte for byte, or null.
        static StoredTexture* findFile(const String& fileName);
        static void freeAll();
        // Releases the Direct3D objects (win32/); natively there are none.
        void releaseTextures();
        // Texel levels locked for writing since the start, over all records: pictures changed
        // in place, which the records' serials do not show.
        static uint32_t& writes();

    private:
        static uint32_t nextSerial();
    };

    StructTexture();
    // Registers with the other handle's record.
    StructTexture(const StructTexture& other);
    ~StructTexture();
    // Shows the other handle's record; assigning a handle to itself changes nothing.
    StructTexture& operator=(const StructTexture& other);

    bool isDefault() const { return userNode == nullptr; }
    void release();
    void destroyTexture();
    StoredTexture* getStored() const { return stored; }
    static StoredTexture* getDefault();

    // Filling; each returns the handle, which keeps what it showed before on a failure.
    StructTexture& load(const String& fileName, ColorKey* key = nullptr, uint32_t levels = 0, int32_t powerOfTwo = 1,
                        uint32_t pool = poolManaged);
    StructTexture& loadFromResource(const String& name, const String& type, uint32_t resourceId, ColorKey* key = nullptr,
                                    uint32_t levels = 0, int32_t powerOfTwo = 1, uint32_t pool = poolManaged);
    StructTexture& create(const String& name, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                          uint32_t format, uint32_t pool);
    // Fills the texture with an icon's picture.
    StructTexture& load(HICON__* icon, const String& name, ColorARGB* background, uint32_t levels = 0,
                        int32_t useMask = 0);

    // Texel operations on the record's texture (every handle of the record sees them). Handles
    // that show the default texture never change it.
    StructTexture& setAlphaFromChannel(int32_t mode);
    using TexelFunction = void (*)(void* texel, uint32_t x, uint32_t y, _D3DSURFACE_DESC* description);
    StructTexture& forEachTexel(TexelFunction function);
    StructTexture& genMipmaps();
    StructTexture& copy(StructTexture& target);
    StructTexture& correctAlphaBorder();
    StructTexture& fill(ColorARGB* colour);
    StructTexture& drawRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, ColorARGB* colour);
    StructTexture& operator*=(const Color& factor);
    StructTexture& mult(StructTexture& source, int32_t alpha = -1);
    ColorARGB getAverageColor();
    StructTexture& resize(int32_t width, int32_t height);

    // Windows build only: the device side that only Windows code calls.
    StructTexture(const String& name, const String& type, uint32_t resourceId, ColorKey* key = nullptr,
                  uint32_t levels = 0, int32_t powerOfTwo = 1, uint32_t pool = poolManaged);
    StructTexture(const String& name, HICON__* icon, ColorARGB* background, uint32_t levels = 0,
                  int32_t useMask = 0);
    void bind(uint32_t stage);
    StructTexture& initDefaultTexture();
    StructTexture& create(const String& name, CImage::Bitmap& picture, ColorKey* key = nullptr, uint32_t levels = 0,
                          int32_t powerOfTwo = 1, uint32_t pool = poolManaged);
    StructTexture& createCubeMap(const String& name, uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                 uint32_t pool);

private:
    friend class StoredTexture;
    // Releases this handle and registers it with record (the default record: only released).
    void showRecord(StoredTexture* record);
    // Loading by file name: registers with an already loaded record of that name.
    bool shareLoaded(const String& fileName);
    void detach();

    List<StructTexture*>::Node* userNode = nullptr;
    StoredTexture* stored;
};
