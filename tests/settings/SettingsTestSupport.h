// Test support for the settings tests, natively over the in-memory registry and under Wine over
// the real one: a recorder of everything applied to the running program, a fixture with a fresh
// program key and empty theme folders, and helpers for registry bytes, theme-file records and
// folders.
#pragma once

#include "base/Registry.h"
#include "base/String.h"
#include "settings/Settings.h"
#include "settings/SettingsTarget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Every apply as one line of text, in call order.
class TargetRecorder : public SettingsTarget {
public:
    std::vector<std::string> calls;
    int strength = -1;  // what getMaterialStrength answers

    void setShadowStrength(float value) override;
    void updateThrowInPoint(int x, int y) override;
    void setThrowInPointLightEnabled(int on) override;
    void setFadeInFilenames(int on) override;
    void setFadeDistance(float distance) override;
    void setDynamicPointer(int on) override;
    void setView(int view, int makeDefault) override;
    void setAudioEnabled(int on) override;
    void setLightDirection(int preset, const AnglePair* angles, int initial) override;
    void setLightColor(const ColorARGB& color, int ambient, int initial) override;
    void setSelectColor(const ColorARGB& color) override;
    void setMaterialTexturePath(const String& path) override;
    void setMaterialStyle(int style, int force) override;
    int getMaterialStrength() override { return strength; }
    void setMaterialStrength(int value) override;
    void reloadIcons() override;
    void setCustomWall(const String& path) override;
    void setCustomFloor(const String& path) override;
    void setAtmosphere(int index, int force) override;
    void setWallRepeat(int n) override;
    void setSurfaceRepeat(int n) override;
    void setSurfaceReflection(int percent) override;
};

namespace TestRegistry {
// A key name of this test process; removeKey deletes HKEY_CURRENT_USER\Software\<name>.
std::string uniqueName();
void removeKey(const std::string& name);
}  // namespace TestRegistry

// A fresh program key and empty theme folders for every test; the recorder is the apply target.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The raw bytes of a value of the test key; empty when it does not exist.
    std::vector<uint8_t> stored(const char* valueName) const;
    void store(const char* valueName, const std::vector<uint8_t>& bytes) const;
    // Reads the settings again from the test key, as at the next start.
    void restart();

    Settings& settings = Settings::get();
    TargetRecorder target;
    std::string keyName;
    Registry::Key key = nullptr;
};

std::vector<uint8_t> le32(uint32_t value);
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b);
// Theme-file records: a tag with four value bytes; a tag with an embedded file.
std::string record(int tag, uint32_t value);
std::string embedded(int tag, const std::string& name, const std::string& data);
std::string int32le(uint32_t value);

std::string str(const String& s);
String operator""_s(const char* text, size_t);
// The program folder, the theme folders and the separator of this build.
std::string programFolder();
std::string themesFolder();
std::string tempFolder();
std::string sep();
// Removes a folder with everything in it.
void removeTree(const std::string& path);
// The names of the files and folders in a folder, sorted.
std::vector<std::string> listFolder(const std::string& path);
