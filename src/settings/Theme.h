// A theme: a named set of seventeen appearance values (light, selection and lasso colours, icon
// surface, room atmosphere and textures). The current theme ("Current") mirrors its values in the
// registry and its setters write and apply at once; the other themes form the theme list: three
// built-ins and one per ".theme" file (read and written in ThemeFile.cpp).
#pragma once

#include "base/AnglePair.h"
#include "base/Color.h"
#include "base/String.h"
#include "settings/Settings.h"

#include <cstdint>

class File;

class Settings::Theme {
public:
    // The value sets the program makes itself.
    enum class Preset { Named, FromFile, ColdIron, Sunset };

    // A named theme ("_DEF_", "Cold Iron", "Sunset", "Current") with the named-theme values.
    Theme(const String& name, int32_t builtIn);
    // The theme of a ".theme" file, unread: its name is the file name without extension.
    explicit Theme(const String& path);
    ~Theme();
    Theme(const Theme& other) = default;
    Theme& operator=(const Theme& other) = default;

    // The seventeen values of other (whole colours); name, path and the flags stay.
    void copyAppearance(const Theme& other);
    void setPresetValues(Preset preset);

    // "_DEF_" shows as the text of "ThemeDefault"; every other theme by its name.
    String getDisplayName() const;
    int32_t isBuiltIn() const { return builtIn; }
    const String& getName() const { return name; }
    const String& getPath() const { return path; }

    // The Themes folder + separator + name + ".theme".
    static String makePath(const String& name);
    // A name that makes a file inside the Themes folder: not empty, no folder separators, no
    // drive or stream colon, no "." or "..".
    static bool isValidName(const String& name);
    // A path under the program folder loses that folder's part (compared case-insensitively; the
    // folder must be strictly shorter than the path); any other path stays as it is.
    static String makeRelativePath(const String& path);
    static String makeRelativePath(const String& path, const String& programDirectory);

    // The current theme's seventeen registry values over the named-theme defaults; a value that
    // is missing, wrongly sized or out of range keeps its default; the four alphas of the
    // selection and lasso colours always get their defaults back.
    void readFromRegistry();

    // Store, write the registry value, apply. Called on the current theme only.
    void setLightingDirection(int32_t value);
    void setUserLightingDirection(const AnglePair& angles);
    // The four colour setters keep the stored alpha and take red, green and blue.
    void setIconSelColor(const ColorARGB& color);
    void setIconTextSelColor(const ColorARGB& color);
    void setLariatFillColor(const ColorARGB& color);
    void setLariatBorderColor(const ColorARGB& color);
    void setIconStyle(int32_t value);
    void setCustomIconStyle(const String& texturePath);
    void setIconReflection(int32_t value);
    void setAmbient(int32_t value);
    void setCustomWall(const String& texturePath);
    void setCustomFloor(const String& texturePath);
    void setWallRepeat(int32_t value);
    void setSurfaceRepeat(int32_t value);
    void setSurfaceReflection(int32_t value);
    // The whole colour, alpha included.
    void setLightingColor(const ColorARGB& color);
    void setAmbientLighting(int32_t value);

    // All seventeen values to the scene; nothing is written.
    void apply() const;

    int32_t getLightingDirection() const { return lightingDirection; }
    AnglePair getUserLightingDirection() const { return userLightingDirection; }
    ColorARGB getIconSelColor() const { return iconSelColor; }
    ColorARGB getIconTextSelColor() const { return iconTextSelColor; }
    ColorARGB getLariatFillColor() const { return lariatFillColor; }
    ColorARGB getLariatBorderColor() const { return lariatBorderColor; }
    int32_t getIconStyle() const { return iconStyle; }
    String getCustomIconStyle() const { return customIconStyle; }
    int32_t getIconReflection() const { return iconReflection; }
    int32_t getAmbient() const { return ambient; }
    String getCustomWall() const { return customWall; }
    String getCustomFloor() const { return customFloor; }
    int32_t getWallRepeat() const { return wallRepeat; }
    int32_t getSurfaceRepeat() const { return surfaceRepeat; }
    int32_t getSurfaceReflection() const { return surfaceReflection; }
    ColorARGB getLightingColor() const { return lightingColor; }
    int32_t getAmbientLighting() const { return ambientLighting; }

    // Renames the theme's file to the new name's file (never over an existing file); on success
    // the theme takes the new name and path.
    bool rename(const String& newName);
    bool removeFile();

    // The theme file: tagged records, textures embedded (ThemeFile.cpp).
    void saveToFile();
    void loadFromFile();

    // The tags of the records, which also order the registry values.
    enum Tag {
        TagLightingDirection = 1, TagUserLightingDirection, TagIconSelColor, TagIconTextSelColor,
        TagLariatFillColor, TagLariatBorderColor, TagIconStyle, TagCustomIconStyle,
        TagIconReflection, TagAmbient, TagCustomWall, TagCustomFloor, TagWallRepeat,
        TagSurfaceRepeat, TagSurfaceReflection, TagLightingColor, TagAmbientLighting, TagCount = 17
    };
    // The registry value name of a tag; null for a tag that names no value.
    static const char* getValueName(int tag);

private:
    // The four bytes of a tag's value (int32, the two angles, a colour); 0 for path tags.
    uint32_t getRaw(int tag) const;
    void setRaw(int tag, uint32_t raw);
    // The path field of tags 8, 11 and 12; null for every other tag.
    String* pathField(int tag);
    const String* pathField(int tag) const;
    // Whether raw is a value the tag may hold (indices, repeats and percentages in range).
    static bool isValid(int tag, uint32_t raw);
    void writeRegistry(int tag) const;
    String unpackTexture(File& file, const String* unpacked, int unpackedCount) const;

    String name;
    String path;
    int32_t builtIn;
    int32_t endMarker;
    int32_t lightingDirection;
    AnglePair userLightingDirection;
    ColorARGB iconSelColor;
    ColorARGB iconTextSelColor;
    ColorARGB lariatFillColor;
    ColorARGB lariatBorderColor;
    int32_t iconStyle;
    String customIconStyle;
    int32_t iconReflection;
    int32_t ambient;
    String customWall;
    String customFloor;
    int32_t wallRepeat;
    int32_t surfaceRepeat;
    int32_t surfaceReflection;
    ColorARGB lightingColor;
    int32_t ambientLighting;
};
