// Scene recorder, fixture and file helpers of the settings tests.
#include "settings/SettingsTestSupport.h"

#include "base/Directory.h"
#include "base/TestFiles.h"
#include "settings/FileOps.h"

#include <algorithm>
#include <cstdio>

namespace {
// The recorder turns the apply calls it receives into lines of text appended to calls, so a test
// can compare a whole sequence with a list of strings. The fixture opens a key under a name of its
// own, points the settings at the recorder and reads them from that key, then undoes this in
// TearDown. Free functions build the little-endian bytes from which tests assemble registry values
// and theme files, convert between the two string types, and list or delete folders.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}
std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}
}  // namespace

void TargetRecorder::setShadowStrength(float value) { calls.push_back("shadow " + num(value)); }
void TargetRecorder::updateThrowInPoint(int x, int y) {
    calls.push_back("throwInPoint " + std::to_string(x) + " " + std::to_string(y));
}
void TargetRecorder::setThrowInPointLightEnabled(int on) {
    calls.push_back("throwInPointLight " + std::to_string(on));
}
void TargetRecorder::setFadeInFilenames(int on) { calls.push_back("fadeIn " + std::to_string(on)); }
void TargetRecorder::setFadeDistance(float distance) { calls.push_back("fadeDistance " + num(distance)); }
void TargetRecorder::setDynamicPointer(int on) { calls.push_back("dynPointer " + std::to_string(on)); }
void TargetRecorder::setView(int view, int makeDefault) {
    calls.push_back("view " + std::to_string(view) + " " + std::to_string(makeDefault));
}
void TargetRecorder::setAudioEnabled(int on) { calls.push_back("audio " + std::to_string(on)); }
// Null angles become a dash, so the number of fields stays the same: preset 2 without angles gives
// "lightDirection 2 - 1", preset 3 with 300 and 20 gives "lightDirection 3 300,20 1".
void TargetRecorder::setLightDirection(int preset, const AnglePair* angles, int initial) {
    std::string text = "lightDirection " + std::to_string(preset) + " ";
    text += angles ? std::to_string(angles->horizontal) + "," + std::to_string(angles->vertical)
                   : std::string("-");
    calls.push_back(text + " " + std::to_string(initial));
}
void TargetRecorder::setLightColor(const ColorARGB& color, int ambient, int initial) {
    calls.push_back("lightColor " + hex(color.value) + " " + std::to_string(ambient) + " " +
                    std::to_string(initial));
}
void TargetRecorder::setSelectColor(const ColorARGB& color) {
    calls.push_back("selectColor " + hex(color.value));
}
void TargetRecorder::setMaterialTexturePath(const String& path) {
    calls.push_back("materialTexture " + str(path));
}
void TargetRecorder::setMaterialStyle(int style, int force) {
    calls.push_back("materialStyle " + std::to_string(style) + " " + std::to_string(force));
}
void TargetRecorder::setMaterialStrength(int value) {
    calls.push_back("materialStrength " + std::to_string(value));
}
void TargetRecorder::reloadIcons() { calls.push_back("reloadIcons"); }
void TargetRecorder::setCustomWall(const String& path) { calls.push_back("customWall " + str(path)); }
void TargetRecorder::setCustomFloor(const String& path) { calls.push_back("customFloor " + str(path)); }
void TargetRecorder::setAtmosphere(int index, int force) {
    calls.push_back("atmosphere " + std::to_string(index) + " " + std::to_string(force));
}
void TargetRecorder::setWallRepeat(int n) { calls.push_back("wallRepeat " + std::to_string(n)); }
void TargetRecorder::setSurfaceRepeat(int n) { calls.push_back("surfaceRepeat " + std::to_string(n)); }
void TargetRecorder::setSurfaceReflection(int percent) {
    calls.push_back("surfaceReflection " + std::to_string(percent));
}

void SettingsTest::SetUp() {
    removeTree(themesFolder());
    keyName = TestRegistry::uniqueName();
    TestRegistry::removeKey(keyName);
    key = Registry::openKey(keyName.c_str(), true);
    // A failure here leaves SetUp at once and GoogleTest skips the test body, but TearDown still
    // runs, then with a null key.
    ASSERT_NE(key, nullptr);
    SettingsTarget::use(&target);
    settings.readFromRegistry(key);
}

void SettingsTest::TearDown() {
    // The recorder dies with the fixture while the settings object lives on, so its pointer is
    // withdrawn here.
    SettingsTarget::use(nullptr);
    // This read comes before closeKey, so the handle the shared settings object was last given is
    // null and not a closed key.
    settings.readFromRegistry(nullptr);
    Registry::closeKey(key);
    TestRegistry::removeKey(keyName);
    removeTree(themesFolder());
}

std::vector<uint8_t> SettingsTest::stored(const char* valueName) const {
    std::vector<uint8_t> bytes(4096);
    const int count = Registry::readRecord(valueName, bytes.data(), int(bytes.size()), key);
    bytes.resize(size_t(count));
    return bytes;
}

void SettingsTest::store(const char* valueName, const std::vector<uint8_t>& bytes) const {
    Registry::writeBinary(valueName, bytes.data(), int(bytes.size()), key);
}

void SettingsTest::restart() { settings.readFromRegistry(key); }

// Shifting makes the order independent of the host: 300 gives 44, 1, 0, 0.
std::vector<uint8_t> le32(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string int32le(uint32_t value) {
    std::vector<uint8_t> bytes = le32(value);
    return std::string(bytes.begin(), bytes.end());
}

std::string record(int tag, uint32_t value) { return int32le(uint32_t(tag)) + int32le(value); }

// Both lengths count bytes and no terminator is stored. Tag 8 with "icon.bmp" and "ICONDATA" takes
// 4 + 4 + 8 + 4 + 8 = 28 bytes.
std::string embedded(int tag, const std::string& name, const std::string& data) {
    return int32le(uint32_t(tag)) + int32le(uint32_t(name.size())) + name +
           int32le(uint32_t(data.size())) + data;
}

std::string str(const String& s) { return std::string(s.c_str(), size_t(s.getLength())); }

String operator""_s(const char* text, size_t) { return String(text); }

std::string programFolder() {
    String folder;
    getProgramDirectory(folder);
    return str(folder);
}

// This path has no separator at its end, while tempFolder and programFolder have one; callers add
// sep() only here.
std::string themesFolder() { return str(Settings::get().getThemesDirectory()); }
std::string tempFolder() { return str(Settings::get().getTempDirectory()); }
std::string sep() { return std::string(1, FileOps::separator()); }

void removeTree(const std::string& path) {
    {
        // The block ends the life of the Directory before removeFolder, so nothing it may hold
        // open stands in the way.
        Directory folder(String(path.c_str()), false);
        for (auto* node = folder.getFiles().first(); node; node = node->next)
            std::remove((path + sep() + str(node->element->name)).c_str());
        // Subfolders are emptied before their parent is removed. The recursion relies on
        // getFolders leaving out the "." and ".." entries.
        for (auto* node = folder.getFolders().first(); node; node = node->next)
            removeTree(path + sep() + str(node->element->name));
    }
    removeFolder(path);
}

std::vector<std::string> listFolder(const std::string& path) {
    std::vector<std::string> names;
    Directory folder(String(path.c_str()), false);
    for (auto* node = folder.getFiles().first(); node; node = node->next)
        names.push_back(str(node->element->name));
    // The slash marks a folder and is the same on each platform, whatever sep() returns, so
    // expected lists need no variants.
    for (auto* node = folder.getFolders().first(); node; node = node->next)
        names.push_back(str(node->element->name) + "/");
    std::sort(names.begin(), names.end());
    return names;
}
