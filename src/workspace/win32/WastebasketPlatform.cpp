// The wastebasket's platform side on Windows: the sound scheme in the registry, the environment,
// the system's sound player and the reflection stage states.
#include "workspace/WastebasketPlatform.h"

#include "render/CD3D.h"

#include <windows.h>
#include <mmsystem.h>
#include <d3d9.h>

#include <vector>

namespace WastebasketPlatform {

// Reads the key's default value, hence the null value name. A value longer than size counts as
// schemeNoValue, and got stays 0 unless the read succeeds. got is in bytes and includes a
// terminator only if one was stored, so the caller goes by got for the end of the text.
SchemeResult readSchemeValue(const char* keyPath, char* buffer, uint32_t size, uint32_t& got) {
    got = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return schemeNoKey;
    DWORD length = size;
    const LONG result = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &length);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return schemeNoValue;
    got = length;
    return schemeRead;
}

// The first call returns the size needed, terminator included. If either call fails, the text
// comes back unexpanded.
String expandEnvironment(const String& text) {
    const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (needed == 0) return text;
    std::vector<char> out(needed + 1, 0);
    if (ExpandEnvironmentStringsA(text.c_str(), out.data(), needed + 1) == 0) return text;
    return String(out.data());
}

// Returns at once while the sound plays; a missing file stays silent instead of giving the
// system's default sound.
void playSoundFile(const String& path) { sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT | SND_FILENAME); }

namespace {
// Stage 1 mixes the reflection over the result of stage 0 by the factor's alpha: a reflection of
// 255 over 100 gives about 32 + 87 = 119. Its alpha operation passes on the alpha of stage 0, so
// the reflection map's own alpha has no effect.
void beginReflection(D3DTEXTUREOP baseOperation) {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return;
    device->SetTextureStageState(0, D3DTSS_COLOROP, baseOperation);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDFACTORALPHA);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    // Alpha 32 of 255: about an eighth of the reflection over the texture.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(32, 255, 255, 255));
    CD3D::get().enableReflectionTexCoords(1);
}
}  // namespace

// The two variants differ in how stage 0 combines its inputs: 0.4 and 0.6 give 2 * 0.4 * 0.6 =
// 0.48 here, and 0.4 + 0.6 - 0.5 = 0.5 with the signed add.
void beginDrawModulate(Entity::MeshPart*) { beginReflection(D3DTOP_MODULATE2X); }
void beginDrawAddSigned(Entity::MeshPart*) { beginReflection(D3DTOP_ADDSIGNED); }

// Must follow either begin call, or later draws would still get the reflection from stage 1.
void endDraw(Entity::MeshPart*) {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return;
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    CD3D::get().disableReflectionTexCoords(1);
}

// Resets depth to the farthest value and leaves the colours, so what is drawn next covers
// everything already on screen.
void clearDepth() {
    if (IDirect3DDevice9* device = CD3D::getDevice()) device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

}  // namespace WastebasketPlatform
