// Themes: the value sets the program makes itself, the current theme's registry values and
// setters, apply, and the theme's file name operations.
#include "settings/Theme.h"

#include "base/Language.h"
#include "base/Log.h"
#include "settings/FileOps.h"
#include "settings/SettingsTarget.h"
#include "settings/ValueBytes.h"

#include <cstring>

namespace {

// Registry size of a path value: the text, a zero, zero bytes up to the end.
const int kPathValueSize = 260;

// Indexed by tag, so the order must follow the Tag constants; entry 0 is null because tags start
// at 1. Reading and writing share these names, so a changed one leaves the value stored under the
// old name unread.
const char* const kValueNames[Settings::Theme::TagCount + 1] = {
    nullptr,           "Lighting Direction", "User Lighting Direction", "IconSelColor",
    "IconTextSelColor", "LariatFillColor",   "LariatBorderColor",       "Icon Style",
    "Custom Icon Style", "Icon Reflection",  "Ambient",                 "Custom Wall",
    "Custom Floor",     "Wall Repeat",       "Surface Repeat",          "Surface Reflection",
    "Lighting Color",   "Ambient Lighting"};

// The alphas of the selection and lasso colours (tags 3 to 6) that every theme keeps.
const int kDefaultAlpha[4] = {104, 215, 100, 200};

// Joins the top byte of the stored colour with the lower three bytes of the new one. Stored
// 0x68316AC5 and new 0x00FF0000 give 0x68FF0000, so a colour picked without an alpha cannot make
// the highlight or the lasso vanish.
uint32_t keepAlpha(ColorARGB stored, const ColorARGB& color) {
    return (stored.value & 0xFF000000u) | (color.value & 0x00FFFFFFu);
}

}  // namespace

// Leaves path empty, which is how rename later knows that the theme has no file of its own.
Settings::Theme::Theme(const String& themeName, int32_t isBuiltIn)
    : name(themeName), builtIn(isBuiltIn), endMarker(0) {
    setPresetValues(Preset::Named);
}

// Takes the name from the file, so "Blue.theme" in any folder becomes "Blue". The file is not
// opened here: the values are the FromFile preset until something else fills them.
Settings::Theme::Theme(const String& filePath) : path(filePath), builtIn(0), endMarker(0) {
    filePath.getFilename(name);
    name.removeExtension();
    setPresetValues(Preset::FromFile);
}

Settings::Theme::~Theme() = default;

// Assigns all the tagged values before the switch, so a repeated call leaves nothing over from an
// earlier preset. It changes fields only, with no registry write and no call to the target.
void Settings::Theme::setPresetValues(Preset preset) {
    // The named theme first; the others differ from it only where they set a value.
    lightingDirection = 1;
    userLightingDirection.set(30, 45);
    iconSelColor = ColorARGB(104, 49, 106, 197);
    iconTextSelColor = ColorARGB(215, 49, 106, 197);
    lariatFillColor = ColorARGB(100, 128, 255, 60);
    lariatBorderColor = ColorARGB(200, 128, 255, 60);
    iconStyle = 4;
    customIconStyle = String();
    iconReflection = 85;
    ambient = 0;
    customWall = String();
    customFloor = String();
    wallRepeat = 1;
    surfaceRepeat = 1;
    surfaceReflection = 19;
    lightingColor = ColorARGB(255, 255, 255, 255);
    ambientLighting = 70;

    switch (preset) {
    case Preset::Named: break;
    // The remaining values stay as in the named theme, for example surface reflection 19 and
    // ambient lighting 70.
    case Preset::FromFile:
        lightingDirection = 2;
        iconStyle = 0;
        iconReflection = 50;
        break;
    case Preset::ColdIron:
        lightingDirection = 3;
        userLightingDirection.set(315, 32);
        iconSelColor = ColorARGB(104, 200, 200, 200);
        iconTextSelColor = ColorARGB(215, 180, 180, 180);
        lariatFillColor = ColorARGB(100, 190, 190, 190);
        lariatBorderColor = ColorARGB(200, 150, 150, 150);
        iconReflection = 90;
        ambient = 1;
        surfaceReflection = 25;
        break;
    case Preset::Sunset:
        lightingDirection = 3;
        userLightingDirection.set(295, 22);
        iconSelColor = ColorARGB(104, 250, 172, 150);
        iconTextSelColor = ColorARGB(215, 140, 140, 140);
        lariatFillColor = ColorARGB(100, 248, 91, 16);
        lariatBorderColor = ColorARGB(200, 147, 51, 4);
        iconStyle = 2;
        iconReflection = 75;
        surfaceReflection = 12;
        lightingColor = ColorARGB(255, 252, 166, 141);
        ambientLighting = 92;
        break;
    }
}

// Copies by tag, so a new value is included once TagCount and the tag switches know it. Paths go
// across as strings, because getRaw gives 0 for them. Name, file path and the built-in flag stay,
// and nothing is written or shown until the caller does so.
void Settings::Theme::copyAppearance(const Theme& other) {
    for (int tag = 1; tag <= TagCount; ++tag) {
        if (const String* source = other.pathField(tag))
            *pathField(tag) = *source;
        else
            setRaw(tag, other.getRaw(tag));
    }
}

String Settings::Theme::getDisplayName() const {
    // Only the built-in default is shown translated; a file "_DEF_.theme" keeps its file name.
    if (builtIn && name == String("_DEF_")) return Language::get().getText("ThemeDefault");
    return name;
}

// Adds ".theme" to the bare name and does not check it; rename runs isValidName first. The
// separator is made into a two-character array so that it can be joined as a C string.
String Settings::Theme::makePath(const String& themeName) {
    const char separator[2] = {FileOps::separator(), 0};
    return Settings::get().getThemesDirectory() + separator + themeName + ".theme";
}

// Accepts a name that can stand as one file name: "a.b" passes, while an empty name, "." and ".."
// fail because the last two mean folders.
bool Settings::Theme::isValidName(const String& themeName) {
    const int length = themeName.getLength();
    const char* text = themeName.c_str();
    if (length == 0 || !std::strcmp(text, ".") || !std::strcmp(text, "..")) return false;
    for (int i = 0; i < length; ++i) {
        // Unsigned, so that bytes from 128 up are not taken for negative numbers and refused as
        // control characters.
        const unsigned char c = (unsigned char)text[i];
        // The test below 32 must come first: it also catches a zero byte, which strchr would
        // otherwise find as the end of its list.
        if (c < 32 || std::strchr(":/\\<>\"|?*", c)) return false;
    }
    return true;
}

String Settings::Theme::makeRelativePath(const String& texturePath) {
    String program;
    getProgramDirectory(program);
    return makeRelativePath(texturePath, program);
}

// Compares text only and does not look at the disk. With the program directory "C:\App\",
// "C:\App\wood.bmp" becomes "wood.bmp", while a path outside that directory comes back unchanged.
String Settings::Theme::makeRelativePath(const String& texturePath,
                                         const String& programDirectory) {
    if (!String::isPrefixOf(programDirectory, texturePath)) return texturePath;
    const int start = programDirectory.getLength();
    return String(texturePath.c_str() + start, texturePath.getLength() - start);
}

// Tag 0, negative tags and tags above TagCount give null instead of reading outside the table.
const char* Settings::Theme::getValueName(int tag) {
    return tag >= 1 && tag <= TagCount ? kValueNames[tag] : nullptr;
}

// Gives a value as the 32 bits that the registry stores and setRaw takes back. Path tags fall to
// the default and give 0, so callers ask pathField first.
uint32_t Settings::Theme::getRaw(int tag) const {
    switch (tag) {
    case TagLightingDirection: return uint32_t(lightingDirection);
    case TagUserLightingDirection:
        // Horizontal takes the low 16 bits and vertical the high 16: 30 and 45 become 0x002D001E.
        // isValid and setRaw rely on the same layout.
        return uint32_t(userLightingDirection.horizontal) |
               uint32_t(userLightingDirection.vertical) << 16;
    case TagIconSelColor: return iconSelColor.value;
    case TagIconTextSelColor: return iconTextSelColor.value;
    case TagLariatFillColor: return lariatFillColor.value;
    case TagLariatBorderColor: return lariatBorderColor.value;
    case TagIconStyle: return uint32_t(iconStyle);
    case TagIconReflection: return uint32_t(iconReflection);
    case TagAmbient: return uint32_t(ambient);
    case TagWallRepeat: return uint32_t(wallRepeat);
    case TagSurfaceRepeat: return uint32_t(surfaceRepeat);
    case TagSurfaceReflection: return uint32_t(surfaceReflection);
    case TagLightingColor: return lightingColor.value;
    case TagAmbientLighting: return uint32_t(ambientLighting);
    default: return 0;
    }
}

// The reverse of getRaw, without a range check, a registry write or a call to the target. Bits
// from outside must pass isValid first, as readFromRegistry does; path tags and unknown tags are
// ignored.
void Settings::Theme::setRaw(int tag, uint32_t raw) {
    switch (tag) {
    case TagLightingDirection: lightingDirection = int32_t(raw); break;
    case TagUserLightingDirection:
        userLightingDirection.set(uint16_t(raw), uint16_t(raw >> 16));
        break;
    case TagIconSelColor: iconSelColor.value = raw; break;
    case TagIconTextSelColor: iconTextSelColor.value = raw; break;
    case TagLariatFillColor: lariatFillColor.value = raw; break;
    case TagLariatBorderColor: lariatBorderColor.value = raw; break;
    case TagIconStyle: iconStyle = int32_t(raw); break;
    case TagIconReflection: iconReflection = int32_t(raw); break;
    case TagAmbient: ambient = int32_t(raw); break;
    case TagWallRepeat: wallRepeat = int32_t(raw); break;
    case TagSurfaceRepeat: surfaceRepeat = int32_t(raw); break;
    case TagSurfaceReflection: surfaceReflection = int32_t(raw); break;
    case TagLightingColor: lightingColor.value = raw; break;
    case TagAmbientLighting: ambientLighting = int32_t(raw); break;
    default: break;
    }
}

// Reuses the const version so that the list of path tags exists once. Casting const away is
// allowed because this object is not const here.
String* Settings::Theme::pathField(int tag) {
    return const_cast<String*>(static_cast<const Theme*>(this)->pathField(tag));
}

// A null result is how the copy, read and write code tells a number or colour from a path, so a
// new path value must be added here to be stored as text.
const String* Settings::Theme::pathField(int tag) const {
    switch (tag) {
    case TagCustomIconStyle: return &customIconStyle;
    case TagCustomWall: return &customWall;
    case TagCustomFloor: return &customFloor;
    default: return nullptr;
    }
}

// Judges raw bits before they reach a field. They are compared as signed numbers, so 0xFFFFFFFF
// counts as -1 and fails the ranges that start at 0 or 1.
bool Settings::Theme::isValid(int tag, uint32_t raw) {
    const int32_t value = int32_t(raw);
    switch (tag) {
    case TagLightingDirection: return value >= 0 && value <= 3;
    // The two angles as the dialog's sliders give them: 0..360 around, 20..89 up.
    case TagUserLightingDirection: {
        // For 0x002D001E the halves are 30 and 45, which pass; a vertical half of 19 fails the
        // whole pair, so one good angle is not kept alone.
        const uint32_t vertical = raw >> 16;
        return (raw & 0xFFFFu) <= 360 && vertical >= 20 && vertical <= 89;
    }
    case TagIconStyle: return value >= 0 && value <= 4;
    case TagAmbient: return value >= 0 && value <= 8;
    case TagWallRepeat:
    case TagSurfaceRepeat: return value >= 1 && value <= 30;
    case TagIconReflection:
    case TagSurfaceReflection:
    case TagAmbientLighting: return value >= 0 && value <= 100;
    // Colours may have any bits, so for them only the tag itself is checked.
    default: return tag >= 1 && tag <= TagCount;
    }
}

// Overlays the stored values on those the theme already holds, so call it after a preset has
// filled the fields. A missing or refused value leaves its field alone and the loop goes on.
// Nothing is shown until apply.
void Settings::Theme::readFromRegistry() {
    const Registry::Key key = Settings::get().getRegistryKey();
    for (int tag = 1; tag <= TagCount; ++tag) {
        const char* valueName = kValueNames[tag];
        if (String* field = pathField(tag)) {
            // The stored text ends at its first zero byte; the program always writes one, so a
            // value without any is damaged and the default path stays.
            char text[kPathValueSize];
            const int count = Registry::readRecord(valueName, text, kPathValueSize, key);
            if (count <= 0) continue;
            // The search stops at count, since the bytes after it in the buffer were not read. A
            // zero in the first byte is a valid empty path and replaces the one held.
            const void* zero = std::memchr(text, 0, size_t(count));
            if (!zero) {
                Log::info("Stored value [%s] of %i bytes has no end, the default stays.",
                          valueName, count);
                continue;
            }
            field->assign(text, int(static_cast<const char*>(zero) - text));
            continue;
        }
        uint32_t raw = 0;
        if (!ValueBytes::readInt(valueName, raw, key)) continue;
        if (isValid(tag, raw))
            setRaw(tag, raw);
        else
            Log::info("Stored value [%s] %i is out of range, the default stays.", valueName,
                      int32_t(raw));
    }
    // Done after the loop because a stored colour brings its own top byte. The setters keep
    // whatever alpha the field has, so a wrong one would otherwise persist: a stored 0x00FF0000
    // for the icon colour becomes 0x68FF0000. The lighting colour is left as read.
    ColorARGB* colors[4] = {&iconSelColor, &iconTextSelColor, &lariatFillColor, &lariatBorderColor};
    for (int i = 0; i < 4; ++i)
        colors[i]->value = (colors[i]->value & 0x00FFFFFFu) | uint32_t(kDefaultAlpha[i]) << 24;
}

// Writes the field as it stands, so setters must assign it before calling this.
void Settings::Theme::writeRegistry(int tag) const {
    const Registry::Key key = Settings::get().getRegistryKey();
    if (const String* field = pathField(tag)) {
        // Zero-filled, so nothing but the text and zeros is ever stored; cut to 259 characters.
        char bytes[kPathValueSize] = {0};
        int length = field->getLength();
        // A text of 300 characters is cut to 259, which leaves the last byte zero. Without that
        // zero readFromRegistry would refuse the value.
        if (length > kPathValueSize - 1) length = kPathValueSize - 1;
        if (length > 0) std::memcpy(bytes, field->c_str(), size_t(length));
        Registry::writeBinary(kValueNames[tag], bytes, kPathValueSize, key);
        return;
    }
    ValueBytes::writeInt(kValueNames[tag], getRaw(tag), key);
}

// Passes no angles, even for direction 3; setUserLightingDirection supplies those. Commit the
// direction first, because that setter looks at it.
void Settings::Theme::setLightingDirection(int32_t value) {
    lightingDirection = value;
    writeRegistry(TagLightingDirection);
    SettingsTarget::current().setLightDirection(value, nullptr, 1);
}

void Settings::Theme::setUserLightingDirection(const AnglePair& angles) {
    userLightingDirection = angles;
    writeRegistry(TagUserLightingDirection);
    // The angles are stored in any case but shown only under direction 3, so that saving them does
    // not replace a chosen preset on screen.
    if (lightingDirection == 3)
        SettingsTarget::current().setLightDirection(3, &userLightingDirection, 1);
}

void Settings::Theme::setIconSelColor(const ColorARGB& color) {
    iconSelColor.value = keepAlpha(iconSelColor, color);
    writeRegistry(TagIconSelColor);
    // The target gets the merged colour from the field, as the argument may lack the stored alpha.
    SettingsTarget::current().setSelectColor(iconSelColor);
}

void Settings::Theme::setIconTextSelColor(const ColorARGB& color) {
    iconTextSelColor.value = keepAlpha(iconTextSelColor, color);
    writeRegistry(TagIconTextSelColor);
}

void Settings::Theme::setLariatFillColor(const ColorARGB& color) {
    lariatFillColor.value = keepAlpha(lariatFillColor, color);
    writeRegistry(TagLariatFillColor);
}

void Settings::Theme::setLariatBorderColor(const ColorARGB& color) {
    lariatBorderColor.value = keepAlpha(lariatBorderColor, color);
    writeRegistry(TagLariatBorderColor);
}

void Settings::Theme::setIconStyle(int32_t value) {
    iconStyle = value;
    writeRegistry(TagIconStyle);
    // Force is 0, so committing the style already in use asks for no reload.
    SettingsTarget::current().setMaterialStyle(value, 0);
}

// The shortened path is what is stored and what the target receives. Setting it reloads nothing,
// so the picture appears only with a later style call.
void Settings::Theme::setCustomIconStyle(const String& texturePath) {
    customIconStyle = makeRelativePath(texturePath);
    writeRegistry(TagCustomIconStyle);
    SettingsTarget::current().setMaterialTexturePath(customIconStyle);
}

void Settings::Theme::setIconReflection(int32_t value) {
    iconReflection = value;
    writeRegistry(TagIconReflection);
    SettingsTarget& target = SettingsTarget::current();
    // A preview may have set this strength already, and then the icons need no second reload. With
    // no material the target reports -1, which differs from any strength from 0 to 100, so both
    // calls are made.
    if (target.getMaterialStrength() != value) {
        target.setMaterialStrength(value);
        target.reloadIcons();
    }
}

void Settings::Theme::setAmbient(int32_t value) {
    ambient = value;
    writeRegistry(TagAmbient);
    SettingsTarget::current().setAtmosphere(value, 0);
}

// Setting the picture does not reload the room, so this belongs before setAmbient when both
// change.
void Settings::Theme::setCustomWall(const String& texturePath) {
    customWall = makeRelativePath(texturePath);
    writeRegistry(TagCustomWall);
    SettingsTarget::current().setCustomWall(customWall);
}

void Settings::Theme::setCustomFloor(const String& texturePath) {
    customFloor = makeRelativePath(texturePath);
    writeRegistry(TagCustomFloor);
    SettingsTarget::current().setCustomFloor(customFloor);
}

void Settings::Theme::setWallRepeat(int32_t value) {
    wallRepeat = value;
    writeRegistry(TagWallRepeat);
    SettingsTarget::current().setWallRepeat(value);
}

void Settings::Theme::setSurfaceRepeat(int32_t value) {
    surfaceRepeat = value;
    writeRegistry(TagSurfaceRepeat);
    SettingsTarget::current().setSurfaceRepeat(value);
}

void Settings::Theme::setSurfaceReflection(int32_t value) {
    surfaceReflection = value;
    writeRegistry(TagSurfaceReflection);
    SettingsTarget::current().setSurfaceReflection(value);
}

void Settings::Theme::setLightingColor(const ColorARGB& color) {
    lightingColor = color;
    writeRegistry(TagLightingColor);
    // The target takes colour and brightness together, so this setter and setAmbientLighting each
    // send the other's current value along.
    SettingsTarget::current().setLightColor(lightingColor, ambientLighting, 1);
}

void Settings::Theme::setAmbientLighting(int32_t value) {
    ambientLighting = value;
    writeRegistry(TagAmbientLighting);
    SettingsTarget::current().setLightColor(lightingColor, value, 1);
}

// Shows the whole theme without writing it to the registry. The steps are ordered: picture paths
// go before the style or atmosphere that loads them.
void Settings::Theme::apply() const {
    SettingsTarget& target = SettingsTarget::current();
    target.setLightDirection(lightingDirection, nullptr, 1);
    // The call before this one passes no angles, so a user direction needs this second call to
    // bring them.
    if (lightingDirection == 3) target.setLightDirection(3, &userLightingDirection, 1);
    target.setSelectColor(iconSelColor);
    // The user's texture and the user's room are loaded again even when the style or the
    // atmosphere stays: the theme may name other pictures than the ones on screen.
    target.setMaterialTexturePath(customIconStyle);
    target.setMaterialStyle(iconStyle, iconStyle == 3 ? 1 : 0);
    if (target.getMaterialStrength() != iconReflection) {
        target.setMaterialStrength(iconReflection);
        target.reloadIcons();
    }
    target.setCustomWall(customWall);
    target.setCustomFloor(customFloor);
    // Atmosphere 8 is the user's room, the one that uses the two pictures set just above.
    target.setAtmosphere(ambient, ambient == 8 ? 1 : 0);
    target.setWallRepeat(wallRepeat);
    target.setSurfaceRepeat(surfaceRepeat);
    target.setSurfaceReflection(surfaceReflection);
    target.setLightColor(lightingColor, ambientLighting, 1);
}

// Renames the file first and changes name and path only on success, so a refusal or failure leaves
// the object matching the disk. The registry is not touched.
bool Settings::Theme::rename(const String& newName) {
    if (!isValidName(newName)) {
        Log::info("Theme name [%s] cannot name a file in the Themes folder.", newName.c_str());
        return false;
    }
    const String newPath = makePath(newName);
    // The theme's own file: a built-in has none, so it cannot be renamed.
    if (path.getLength() == 0 || !FileOps::renameFile(path, newPath)) return false;
    name = newName;
    path = newPath;
    return true;
}

// Passes on the result of the removal. The object keeps its name, path and values, so it still
// names the removed file.
bool Settings::Theme::removeFile() { return FileOps::removeFile(path); }
