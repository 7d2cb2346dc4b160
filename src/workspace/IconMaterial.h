// The material every desktop icon shows under its shell image (metal, wood, ultraviolet, black
// glass or a user picture), the reflection strength carried in the icon texture's alpha, and
// the making of one icon's 64 x 64 texture: the material, the shell's picture of the item laid
// over it by the picture's own alpha, and the border colour the block's sides show. One object,
// reached through get() (also as Workspace::Icon::Material).
//
// The shell's pictures come through IconImages; every icon handle taken for a texture is
// destroyed again, so repeated reloads leave the process's object counts where they were.
// Icons with the same picture from the system image list share one finished texture (shortcuts
// one of their own, with the shell's link overlay laid over the picture).
#pragma once

#include "base/Color.h"
#include "base/String.h"
#include "render/StructTexture.h"
#include "workspace/Workspace.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class Workspace::IconMaterial {
public:
    enum Style { metal = 0, wood = 1, ultraviolet = 2, userFile = 3, blackGlass = 4 };
    static constexpr int32_t kEdge = 64;
    // A user picture larger than this is not decoded (theme files name it: outside input).
    static constexpr int kMaxPictureBytes = 16 * 1024 * 1024;

    // What buildIconTexture made.
    struct IconTexture {
        int32_t imageIndex = -1;
        ColorARGB border;
    };

    static IconMaterial& get();

    // The current theme's "Custom Icon Style", "Icon Style" (always reloaded) and "Icon Reflection".
    void load();
    // Loads style s unless it is shown already and force is 0, then rebuilds every icon. A style
    // outside 0..4 loads nothing (the default texture shows).
    void setStyle(int32_t s, int32_t force);
    int32_t getStyle() const { return style; }
    void setTexturePath(const String& path) { texturePath = path; }
    const String& getTexturePath() const { return texturePath; }
    // Rebuilds nothing; the callers reload the icons after a change.
    void setStrength(int32_t percent) { strength = percent; }
    int32_t getStrength() const { return strength; }
    StructTexture& getTexture() { return texture; }
    ColorARGB getAverageColor() const { return averageColor; }
    // Every icon of the registered list rebuilds its texture, in list order.
    void reloadIcons();
    // The icons reloadIcons reaches (the workspace's icon list); null for none.
    void setIcons(const std::vector<DesktopItem*>* list) { icons = list; }
    const std::vector<DesktopItem*>* getIcons() const { return icons; }
    void free();

    // The texture's alpha for a reflection strength in percent (0..100): truncated strength x
    // 2.55 in single precision, so 100 gives 254.
    static uint8_t materialAlpha(int32_t strength);
    // The weaker reflection where the shell picture covers the material: truncated A x 0.17.
    static uint8_t imageAlpha(uint8_t materialAlpha);
    // Internet shortcuts ("url", any case) show the link overlay as other shortcuts do, also
    // where the shell does not call them links.
    static bool isInternetShortcut(const String& name);

    // Makes target the icon texture of item; the image index the shell gave.
    IconTexture buildIconTexture(const DesktopItem& item, StructTexture& target);
    // Makes target the texture of an icon whose shell image is still to come: the material alone
    // (as an item without a shell picture shows it); no shell call, image index -1. Every such
    // icon shows one shared texture, made again after a change of material or strength.
    IconTexture buildMaterialTexture(StructTexture& target);
    // The item's current system image index (for a reload after a shell change).
    int32_t imageIndexOf(const DesktopItem& item);

private:
    IconMaterial() = default;
    void loadUserPicture();
    // target := the material over its average colour, alpha a.
    void buildFace(StructTexture& target, uint8_t a);

    int32_t style = metal;
    String texturePath;
    int32_t strength = 0;
    StructTexture texture;
    ColorARGB averageColor;
    StructTexture materialFace;
    int32_t faceAlpha = -1;  // the alpha materialFace was made with; -1 when it is to be made
    // Finished icon textures by system image index and link overlay, all made with the alpha
    // sharedAlpha. A map: a handle must stay where it is while its record knows it.
    std::map<std::pair<int32_t, bool>, StructTexture> shared;
    int32_t sharedAlpha = -1;
    const std::vector<DesktopItem*>* icons = nullptr;
};
