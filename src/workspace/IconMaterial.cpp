// The icon material and the making of icon textures.
#include "workspace/IconMaterial.h"

#include "ResourceIds.h"
#include "base/File.h"
#include "base/Log.h"
#include "settings/Settings.h"
#include "settings/Theme.h"
#include "workspace/DesktopItem.h"
#include "workspace/IconImages.h"
#include "workspace/StepTimes.h"
#include "workspace/Surface.h"

#include <strings.h>

using IconMaterial = Workspace::IconMaterial;

namespace {

struct BuiltIn {
    const char* name;
    uint32_t resourceId;
};
const BuiltIn kBuiltIn[5] = {
    {"Icon Material Metal", IDB_ICON_MATERIAL_METAL},
    {"Icon Material Wood", IDB_ICON_MATERIAL_WOOD},
    {"Icon Material Ultraviolet", IDB_ICON_MATERIAL_ULTRAVIOLET},
    {nullptr, 0},
    {"Icon Material Black Glass", IDB_ICON_MATERIAL_BLACK_GLASS},
};

// The shell pictures are composed over transparent white, so their soft edges do not darken.
ColorARGB transparentWhite() { return ColorARGB(0, 255, 255, 255); }

// The shell's calls and the texture work of an icon texture (traced with VELDANA_STEP_TIMES).
StepTimes::Sum linkTime("icon shell index and link"), shellTime("icon shell icon"), listIconTime("icon image list icon"),
    pictureTime("icon picture texture"), faceTime("icon material face");

// A shell picture laid over the face at the texture's edge; the picture goes back to the shell.
void layOver(StructTexture& target, HICON__* picture, const char* name, uint8_t factor,
             Workspace::IconImages& images) {
    StepTimes::Sum::Span span(pictureTime);
    ColorARGB background = transparentWhite();
    StructTexture layer;
    layer.load(picture, name, &background);
    layer.resize(Workspace::IconMaterial::kEdge, Workspace::IconMaterial::kEdge);
    target.mult(layer, factor);
    images.destroyIcon(picture);
}

}  // namespace

IconMaterial& IconMaterial::get() {
    static IconMaterial material;
    return material;
}

uint8_t IconMaterial::materialAlpha(int32_t percent) {
    const double a = static_cast<double>(percent) * static_cast<double>(2.55f);
    if (a <= 0.0) return 0;
    return a >= 255.0 ? 255 : static_cast<uint8_t>(a);
}

uint8_t IconMaterial::imageAlpha(uint8_t a) {
    return static_cast<uint8_t>(static_cast<double>(a) * static_cast<double>(0.17f));
}

bool IconMaterial::isInternetShortcut(const String& name) {
    const char* dot = name.findLast('.');
    return dot && dot != name.c_str() && strcasecmp(dot + 1, "url") == 0;
}

void IconMaterial::load() {
    if (Settings::Theme* theme = Settings::get().getCurrentTheme()) {
        texturePath = theme->getCustomIconStyle();
        setStyle(theme->getIconStyle(), 1);
        strength = theme->getIconReflection();
    } else {
        setStyle(metal, 1);
    }
}

void IconMaterial::setStyle(int32_t s, int32_t force) {
    if (s == style && !force) return;
    style = s;
    faceAlpha = -1;
    shared.clear();
    if (s == userFile) {
        loadUserPicture();
    } else if (s >= 0 && s <= blackGlass) {
        texture.loadFromResource(kBuiltIn[s].name, "bmp", kBuiltIn[s].resourceId);
    } else {
        Log::write("Workspace::Icon::Material: icon style %i is not 0 to 4; the default texture shows\n",
                   static_cast<int>(s));
        texture.release();
    }
    averageColor = texture.getAverageColor();
    reloadIcons();
}

void IconMaterial::loadUserPicture() {
    texture.release();
    if (texturePath.isEmpty()) return;
    String folder;
    getProgramDirectory(folder);
    // Drive and network paths are taken as they are, anything else beside the program.
    const String file = Surface::resolveTexturePath(texturePath, folder);
    {
        File probe(file, false, true, true);
        if (!probe.isOpen()) {
            Log::write("Workspace::Icon::Material: the icon picture %s cannot be read\n", file.c_str());
            return;
        }
        if (probe.size() > kMaxPictureBytes) {
            Log::write("Workspace::Icon::Material: the icon picture %s is larger than %i bytes; not loaded\n",
                       file.c_str(), kMaxPictureBytes);
            return;
        }
    }
    texture.load(file);
    if (!texture.isDefault()) texture.resize(kEdge, kEdge);
}

void IconMaterial::reloadIcons() {
    // A reload asks the shell again for every picture.
    shared.clear();
    if (!icons) return;
    // A texture rebuild never changes the list; a copy keeps the walk safe all the same.
    const std::vector<DesktopItem*> list = *icons;
    for (DesktopItem* icon : list) icon->updateTexture();
}

void IconMaterial::free() {
    texture.release();
    materialFace.release();
    faceAlpha = -1;
    shared.clear();
}

int32_t IconMaterial::imageIndexOf(const DesktopItem& item) {
    IconImages& images = IconImages::current();
    // The question buildIconTexture asks, so an unchanged item keeps its texture.
    IconImages::Image image = item.isSpecial() ? images.getSpecialImage(item.getType(), false)
                                               : images.getFileIndex(item.getPath());
    return image.index;
}

IconMaterial::IconTexture IconMaterial::buildMaterialTexture(StructTexture& target) {
    const uint8_t a = materialAlpha(strength);
    if (faceAlpha != a) {
        buildFace(materialFace, a);
        faceAlpha = a;
    }
    // An icon's own texture is made anew (release, create) when its image comes: the shared
    // one is never changed through the icon.
    target = materialFace;
    IconTexture result;
    result.border = ColorARGB(a, averageColor.getRed(), averageColor.getGreen(), averageColor.getBlue());
    return result;
}

void IconMaterial::buildFace(StructTexture& target, uint8_t a) {
    StepTimes::Sum::Span span(faceTime);
    // One level of 64 x 64: the material's top level laid over an opaque face of its average colour
    // (which alone shows when there is no material picture).
    target.release();
    target.create("Icon", kEdge, kEdge, 1, 0, StructTexture::formatA8R8G8B8, StructTexture::poolManaged);
    ColorARGB face(255, averageColor.getRed(), averageColor.getGreen(), averageColor.getBlue());
    target.fill(&face);
    if (!texture.isDefault()) target.mult(texture);
    target *= Color(static_cast<float>(a) / 255.0f, 1.0f, 1.0f, 1.0f);
}

IconMaterial::IconTexture IconMaterial::buildIconTexture(const DesktopItem& item, StructTexture& target) {
    IconImages& images = IconImages::current();
    const bool list = images.hasImageList();
    IconImages::Image image;
    // Under Wine the shell's icon call answers for anything it takes for a shortcut (internet
    // shortcuts included) with its own composition of picture and overlay, which keeps only the
    // overlay's alpha. With the list at hand every file and folder takes the list's picture,
    // and a shortcut's overlay is laid on here.
    const bool wantIcon = !list;
    bool overlay = false;
    if (item.isSpecial()) {
        StepTimes::Sum::Span span(shellTime);
        image = images.getSpecialImage(item.getType(), wantIcon);
    } else {
        // One question gives the index and the link attribute; the shell's own icon is asked for
        // only where it is shown. A shortcut's index is its picture without the overlay.
        {
            StepTimes::Sum::Span span(linkTime);
            image = images.getFileIndex(item.getPath());
        }
        overlay = list && (image.link || isInternetShortcut(item.getName()));
        if (wantIcon) {
            StepTimes::Sum::Span span(shellTime);
            // The index stays the one imageIndexOf compares with.
            const int32_t index = image.index;
            image = images.getFileImage(item.getPath());
            image.index = index;
        }
    }
    Log::enter("Workspace::Icon", "loadIconTex");
    Log::info("dwIconID: %i", static_cast<int>(image.index));
    const uint8_t a = materialAlpha(strength);
    const uint8_t f = imageAlpha(a);
    IconTexture result;
    result.imageIndex = image.index;
    result.border = ColorARGB(a, averageColor.getRed(), averageColor.getGreen(), averageColor.getBlue());

    // A picture of the image list depends on its index alone: the icons of one index (every
    // text file, every folder) show one texture, made once per material and strength.
    const bool fromList = !image.icon && list && image.index >= 0;
    const std::pair<int32_t, bool> key(image.index, overlay);
    if (sharedAlpha != a) {
        shared.clear();
        sharedAlpha = a;
    }
    if (fromList) {
        const auto found = shared.find(key);
        if (found != shared.end()) {
            target = found->second;
            Log::leave();
            return result;
        }
    }
    HICON__* icon = image.icon;
    if (fromList) {
        StepTimes::Sum::Span span(listIconTime);
        icon = images.getListIcon(image.index);
    }

    buildFace(target, a);
    if (icon) layOver(target, icon, "Icon", f, images);
    if (overlay)
        if (HICON__* arrow = images.getLinkOverlay()) layOver(target, arrow, "Link", f, images);
    if (fromList) shared[key] = target;
    Log::leave();
    return result;
}
