// Cross-check of the engine's own decoders against D3DX: every own_* picture in the folder given
// on the command line must decode here and give the same texels as D3DXCreateTextureFromFileExA
// (at the picture's own size, no filtering) gives for it, or for its ref_* twin when there is
// one; every d3dx_* picture must be left to D3DX and read by it; fallback_* pictures must not be
// decoded here; size_* JPEG files must give D3DX's size from the header reader. Prints one line
// per file and exits non-zero on any difference.
#include "base/Log.h"
#include "render/Bitmap.h"
#include "render/PictureTexels.h"
#include "../../support/win32/BareDevice.h"

#include <d3dx9.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// Returns the number of texels that differ in any channel by more than tolerance, or -1 when
// D3DX could not load the file.
int compareWithD3DX(IDirect3DDevice9* device, const std::string& path, const PictureTexels& own, std::string& note) {
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info = {};
    HRESULT hr = D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                              D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                              &info, nullptr, &texture);
    if (FAILED(hr) || !texture) return -1;
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    int differences = 0;
    if (int(desc.Width) != own.width || int(desc.Height) != own.height) {
        note = "size " + std::to_string(desc.Width) + "x" + std::to_string(desc.Height);
        differences = own.width * own.height;
    } else {
        D3DLOCKED_RECT rect;
        texture->LockRect(0, &rect, nullptr, D3DLOCK_READONLY);
        for (int y = 0; y < own.height; ++y)
            for (int x = 0; x < own.width; ++x) {
                DWORD theirs = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(rect.pBits) + rect.Pitch * y)[x];
                DWORD mine = own.texels[size_t(y) * size_t(own.width) + size_t(x)];
                for (int shift = 0; shift < 32; shift += 8) {
                    int a = int((theirs >> shift) & 0xFF), b = int((mine >> shift) & 0xFF);
                    if (a - b > 1 || b - a > 1) {
                        if (differences == 0) {
                            char text[96];
                            std::snprintf(text, sizeof text, "first at (%i, %i): D3DX %08lX, own %08lX", x, y,
                                          static_cast<unsigned long>(theirs), static_cast<unsigned long>(mine));
                            note = text;
                        }
                        ++differences;
                        break;
                    }
                }
            }
        texture->UnlockRect(0);
    }
    texture->Release();
    return differences;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: picture_crosscheck FOLDER\n");
        return 2;
    }
    PixelTest::BareDevice d3d;
    if (!d3d.device) {
        std::printf("no Direct3D device\n");
        return 2;
    }
    const std::string folder = argv[1];
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        std::printf("no pictures in %s\n", folder.c_str());
        return 2;
    }
    int passed = 0, failed = 0;
    do {
        const std::string name = found.cFileName;
        const std::string path = folder + "\\" + name;
        std::string note;
        bool ok;
        if (startsWith(name, "size_")) {
            D3DXIMAGE_INFO info = {};
            int width = 0, height = 0;
            CImage::Bitmap::getResolution(path.c_str(), width, height);
            ok = SUCCEEDED(D3DXGetImageInfoFromFileA(path.c_str(), &info)) && width > 0 &&
                 UINT(width) == info.Width && UINT(height) == info.Height;
            note = std::to_string(width) + "x" + std::to_string(height);
        } else if (startsWith(name, "own_") || startsWith(name, "d3dx_") || startsWith(name, "fallback_")) {
            CImage::Bitmap picture(path.c_str());
            PictureTexels texels;
            const bool decoded = loadPicture(picture, false, nullptr, false, 0, texels);
            if (startsWith(name, "fallback_")) {
                ok = !decoded;
                note = decoded ? "decoded here" : "left to the fallback";
            } else if (startsWith(name, "d3dx_")) {
                IDirect3DTexture9* texture = nullptr;
                ok = !decoded && SUCCEEDED(D3DXCreateTextureFromFileA(d3d.device, path.c_str(), &texture));
                if (texture) texture->Release();
                note = decoded ? "decoded here" : "left to D3DX";
            } else if (!decoded) {
                ok = false;
                note = "not decoded";
            } else {
                const std::string twin = folder + "\\ref_" + name + ".bmp";
                const bool hasTwin = GetFileAttributesA(twin.c_str()) != INVALID_FILE_ATTRIBUTES;
                int differences = compareWithD3DX(d3d.device, hasTwin ? twin : path, texels, note);
                if (hasTwin) note = "against its twin " + note;
                ok = differences == 0;
                if (differences < 0) note = "D3DX cannot read it";
                if (differences > 0) note = std::to_string(differences) + " texels differ, " + note;
            }
        } else {
            continue;
        }
        std::printf("%-28s %s %s\n", name.c_str(), ok ? "ok  " : "FAIL", note.c_str());
        ok ? ++passed : ++failed;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::printf("%i passed, %i failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}
