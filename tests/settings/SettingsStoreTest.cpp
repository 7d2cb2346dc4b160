// The settings store: first-start defaults, the registry bytes of every setter and what it
// applies, stored values read at the next start, and stored values that must not be trusted.
#include "settings/SettingsTestSupport.h"

#include "base/DamagedValues.h"

#include "settings/Theme.h"

#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

// Follows values between the registry, the settings object and a target that records what gets
// applied. The tests store raw bytes and restart to see what is read, or call setters and compare
// the bytes written and the calls recorded. Stored bytes reach the getters only through a restart
// or an explicit read, and reading applies nothing to the target. A value of the wrong size or
// outside its range must leave the default in place, which the later tests check by comparing
// every setting at once.
TEST_F(SettingsTest, FirstStartGivesEveryDefault) {
    EXPECT_EQ(settings.getActivateWallpaper(), 1);
    EXPECT_EQ(settings.getWallpaperWaitingTime(), 6);
    EXPECT_EQ(settings.getShadow(), 1);
    EXPECT_EQ(settings.getThrowInPointIllumination(), 0);
    EXPECT_EQ(settings.getThrowInPoint()[0], 70);
    EXPECT_EQ(settings.getThrowInPoint()[1], 65);
    EXPECT_EQ(settings.getFadeInFilenames(), 1);
    EXPECT_EQ(settings.getDynMousePointer(), 1);
    EXPECT_EQ(settings.getFadeInFilenamesDist(), 150);
    EXPECT_EQ(settings.getShowNewVersion(), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(settings.getDesktopSymbols()[i], 0) << i;
    EXPECT_EQ(settings.getDefCamTarget(), 1);
    EXPECT_EQ(settings.getSound(), 1);
    // Reading applies nothing and writes nothing.
    EXPECT_TRUE(target.calls.empty());
    // An empty result means that no such value exists: defaults stay in memory until a setter
    // writes them.
    EXPECT_TRUE(stored("Shadow").empty());

    const Settings::Theme& theme = *settings.getCurrentTheme();
    EXPECT_EQ(str(theme.getName()), "Current");
    EXPECT_EQ(theme.isBuiltIn(), 0);
    EXPECT_EQ(theme.getLightingDirection(), 1);
    EXPECT_EQ(theme.getUserLightingDirection().horizontal, 30);
    EXPECT_EQ(theme.getUserLightingDirection().vertical, 45);
    // The arguments run alpha, red, green, blue, so the selection colour has alpha 104 and is
    // partly transparent.
    EXPECT_EQ(theme.getIconSelColor().value, ColorARGB(104, 49, 106, 197).value);
    EXPECT_EQ(theme.getIconTextSelColor().value, ColorARGB(215, 49, 106, 197).value);
    EXPECT_EQ(theme.getLariatFillColor().value, ColorARGB(100, 128, 255, 60).value);
    EXPECT_EQ(theme.getLariatBorderColor().value, ColorARGB(200, 128, 255, 60).value);
    EXPECT_EQ(theme.getIconStyle(), 4);
    EXPECT_EQ(theme.getIconReflection(), 85);
    EXPECT_EQ(theme.getAmbient(), 0);
    EXPECT_EQ(theme.getWallRepeat(), 1);
    EXPECT_EQ(theme.getSurfaceRepeat(), 1);
    EXPECT_EQ(theme.getSurfaceReflection(), 19);
    EXPECT_EQ(theme.getLightingColor().value, 0xFFFFFFFFu);
    EXPECT_EQ(theme.getAmbientLighting(), 70);
    // Empty paths, not any other text.
    EXPECT_EQ(theme.getCustomIconStyle().getLength(), 0);
    EXPECT_EQ(theme.getCustomWall().getLength(), 0);
    EXPECT_EQ(theme.getCustomFloor().getLength(), 0);

    // The themes folder is given without a separator at its end and the temporary folder with one,
    // so code that appends a file name must treat the two differently.
    EXPECT_EQ(str(settings.getThemesDirectory()), programFolder() + "Themes");
    EXPECT_EQ(str(settings.getTempDirectory()), programFolder() + "Themes" + sep() + "Temp" + sep());
    // The first start has made the Temp folder, marked as a folder by the slash, and nothing else
    // inside the themes folder.
    EXPECT_EQ(listFolder(themesFolder()), std::vector<std::string>{"Temp/"});
}

TEST_F(SettingsTest, EverySetterWritesItsBytesAndAppliesAtOnce) {
    struct Case {
        const char* valueName;
        std::function<void()> set;
        Bytes bytes;
        // The exact calls expected on the target, in order. An empty list means that the setter
        // only stores its value, and an unexpected call fails the comparison too.
        std::vector<std::string> applied;
    };
    // The two coordinates are stored as one value of eight bytes, x first, each as a little-endian
    // 32-bit number.
    const int32_t point[2] = {12, 34};
    // The cases run in order on one settings object, so each starts from what the ones before have
    // set. The distance 0x190 is 400 and shows the byte order, 0x90 before 0x01; it reaches the
    // target as a float, while the registry holds the integer.
    const Case cases[] = {
        {"Activate Wallpaper", [&] { settings.setActivateWallpaper(0); }, {0, 0, 0, 0}, {}},
        {"Wallpaper Waiting Time", [&] { settings.setWallpaperWaitingTime(30); }, {30, 0, 0, 0}, {}},
        {"Shadow", [&] { settings.setShadow(0); }, {0, 0, 0, 0}, {"shadow 0.0"}},
        // Written even though 1 is the value it already has.
        {"Shadow", [&] { settings.setShadow(1); }, {1, 0, 0, 0}, {"shadow 1.0"}},
        {"TakenInPoint", [&] { settings.setThrowInPoint(point); }, {12, 0, 0, 0, 34, 0, 0, 0},
         {"throwInPoint 12 34"}},
        {"TakenInPoint Illumination", [&] { settings.setThrowInPointIllumination(1); },
         {1, 0, 0, 0}, {"throwInPointLight 1"}},
        {"FadeInFilenames", [&] { settings.setFadeInFilenames(0); }, {0, 0, 0, 0}, {"fadeIn 0"}},
        {"FadeInFilenamesDist", [&] { settings.setFadeInFilenamesDist(0x190); }, {0x90, 1, 0, 0},
         {"fadeDistance 400.0"}},
        {"DynMousePointer", [&] { settings.setDynMousePointer(0); }, {0, 0, 0, 0}, {"dynPointer 0"}},
        {"ShowNewVersion", [&] { settings.setShowNewVersion(0); }, {0, 0, 0, 0}, {}},
        {"DefCamTarget", [&] { settings.setDefCamTarget(5); }, {5, 0, 0, 0}, {"view 5 1"}},
        {"Sound", [&] { settings.setSound(0); }, {0, 0, 0, 0}, {"audio 0"}},
    };
    for (const Case& c : cases) {
        // Forgets the calls of the case before, so that the comparison below sees this setter's
        // calls alone.
        target.calls.clear();
        c.set();
        EXPECT_EQ(stored(c.valueName), c.bytes) << c.valueName;
        EXPECT_EQ(target.calls, c.applied) << c.valueName;
    }
    // The setters must also change the values in memory, so that the getters agree with the
    // registry without a restart.
    EXPECT_EQ(settings.getThrowInPoint()[0], 12);
    EXPECT_EQ(settings.getFadeInFilenamesDist(), 400);
    EXPECT_EQ(settings.getDefCamTarget(), 5);
}

TEST_F(SettingsTest, DesktopSymbolsAreOneSixteenByteValueInTheirOrder) {
    // Points into the settings object's own array, so writing through it changes the settings at
    // once, but nothing is stored until writeDesktopSymbols.
    int32_t* symbols = settings.getDesktopSymbols();
    symbols[0] = 1;  // My Computer
    symbols[3] = 1;  // My Documents
    settings.writeDesktopSymbols();
    // Four 32-bit flags in sequence: element 0 begins at byte 0 and element 3 at byte 12.
    EXPECT_EQ(stored("Desktop Symbols"), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));

    // The dialog's in-place edits are undone by reading the stored array again.
    symbols[1] = 1;
    symbols[3] = 0;
    // Overwrites all four elements from the registry, so both the flag switched on and the one
    // switched off since the write go back.
    settings.readDesktopSymbols();
    EXPECT_EQ(symbols[1], 0);
    EXPECT_EQ(symbols[3], 1);
}

TEST_F(SettingsTest, StoredValuesAreReadAtTheNextStart) {
    // Every value here differs from its default, so a value that was not read would show. Several
    // sit on the edge of what is accepted: 999 for the waiting time, 50 for the distance, 0 and
    // 100 for the point and 7 for the camera.
    store("Activate Wallpaper", le32(0));
    store("Wallpaper Waiting Time", le32(999));
    store("Shadow", le32(0));
    store("TakenInPoint", le32(0) + le32(100));
    store("TakenInPoint Illumination", le32(1));
    store("FadeInFilenames", le32(0));
    store("FadeInFilenamesDist", le32(50));
    store("DynMousePointer", le32(0));
    store("ShowNewVersion", le32(0));
    store("Desktop Symbols", le32(0) + le32(1) + le32(1) + le32(0));
    store("DefCamTarget", le32(7));
    store("Sound", le32(0));
    restart();
    EXPECT_EQ(settings.getActivateWallpaper(), 0);
    EXPECT_EQ(settings.getWallpaperWaitingTime(), 999);
    EXPECT_EQ(settings.getShadow(), 0);
    EXPECT_EQ(settings.getThrowInPoint()[0], 0);
    EXPECT_EQ(settings.getThrowInPoint()[1], 100);
    EXPECT_EQ(settings.getThrowInPointIllumination(), 1);
    EXPECT_EQ(settings.getFadeInFilenames(), 0);
    EXPECT_EQ(settings.getFadeInFilenamesDist(), 50);
    EXPECT_EQ(settings.getDynMousePointer(), 0);
    EXPECT_EQ(settings.getShowNewVersion(), 0);
    EXPECT_EQ(settings.getDesktopSymbols()[1], 1);
    EXPECT_EQ(settings.getDesktopSymbols()[2], 1);
    EXPECT_EQ(settings.getDefCamTarget(), 7);
    EXPECT_EQ(settings.getSound(), 0);
    // Even values that differ from the defaults are only read at a start; bringing them to the
    // target is not part of reading.
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(SettingsTest, UntrustworthyStoredValuesKeepTheirDefaults) {
    // Each case breaks one rule: a number just outside its range, such as 1000 where 999 is the
    // highest, a negative number, a camera number within the span that is still no valid choice,
    // such as 2, or a wrong byte count. A record is taken whole or not at all, so x = 101 also
    // discards the valid y = 50, and three desktop flags in place of four discard all of them.
    struct Case {
        const char* valueName;
        Bytes bytes;
    } cases[] = {
        {"Wallpaper Waiting Time", le32(0)},
        {"Wallpaper Waiting Time", le32(1000)},
        {"Wallpaper Waiting Time", le32(uint32_t(-6))},
        {"TakenInPoint", le32(101) + le32(50)},
        {"TakenInPoint", le32(50) + le32(uint32_t(-1))},
        {"TakenInPoint", le32(50)},  // four bytes where eight belong
        {"FadeInFilenamesDist", le32(0)},
        {"FadeInFilenamesDist", le32(401)},
        {"DefCamTarget", le32(0)},
        {"DefCamTarget", le32(2)},
        {"DefCamTarget", le32(8)},
        {"Shadow", {0, 0}},
        {"Sound", le32(0) + le32(0)},
        {"Desktop Symbols", le32(1) + le32(1) + le32(1)},
    };
    for (const auto& c : cases) {
        store(c.valueName, c.bytes);
        restart();
        // All these settings are checked after every case, so a bad value that spoils a different
        // setting is found as well.
        EXPECT_EQ(settings.getWallpaperWaitingTime(), 6) << c.valueName;
        EXPECT_EQ(settings.getThrowInPoint()[0], 70) << c.valueName;
        EXPECT_EQ(settings.getThrowInPoint()[1], 65) << c.valueName;
        EXPECT_EQ(settings.getFadeInFilenamesDist(), 150) << c.valueName;
        EXPECT_EQ(settings.getDefCamTarget(), 1) << c.valueName;
        EXPECT_EQ(settings.getShadow(), 1) << c.valueName;
        EXPECT_EQ(settings.getSound(), 1) << c.valueName;
        EXPECT_EQ(settings.getDesktopSymbols()[0], 0) << c.valueName;
        store(c.valueName, {});  // an empty value reads as missing
    }
}

// Everything the store and the current theme read, as one text, so that one comparison shows
// which value a damaged registry value reached.
std::string everyValue(Settings& s) {
    // A setting added to the store needs an entry here; otherwise the damage test cannot see
    // whether its good value was taken or its damaged one refused.
    std::string text;
    // The wide integer takes signed settings and unsigned 32-bit colours without loss: 0xFFFFFFFF
    // appears as 4294967295 and not as -1.
    auto add = [&](const char* name, long long value) {
        text += std::string(name) + "=" + std::to_string(value) + " ";
    };
    add("wallpaper", s.getActivateWallpaper());
    add("waiting", s.getWallpaperWaitingTime());
    add("shadow", s.getShadow());
    add("point.x", s.getThrowInPoint()[0]);
    add("point.y", s.getThrowInPoint()[1]);
    add("illumination", s.getThrowInPointIllumination());
    add("fade", s.getFadeInFilenames());
    add("fadeDist", s.getFadeInFilenamesDist());
    add("pointer", s.getDynMousePointer());
    add("newVersion", s.getShowNewVersion());
    // The four flags share one name and are told apart by their position in the text.
    for (int i = 0; i < 4; ++i) add("symbol", s.getDesktopSymbols()[i]);
    add("view", s.getDefCamTarget());
    add("sound", s.getSound());
    const Settings::Theme& t = *s.getCurrentTheme();
    add("direction", t.getLightingDirection());
    add("angle.h", t.getUserLightingDirection().horizontal);
    add("angle.v", t.getUserLightingDirection().vertical);
    add("selColor", t.getIconSelColor().value);
    add("textSelColor", t.getIconTextSelColor().value);
    add("lassoFill", t.getLariatFillColor().value);
    add("lassoBorder", t.getLariatBorderColor().value);
    add("iconStyle", t.getIconStyle());
    add("reflection", t.getIconReflection());
    add("ambient", t.getAmbient());
    add("wallRepeat", t.getWallRepeat());
    add("surfaceRepeat", t.getSurfaceRepeat());
    add("surfaceReflection", t.getSurfaceReflection());
    add("lightColor", t.getLightingColor().value);
    add("ambientLighting", t.getAmbientLighting());
    // Paths are text and cannot go through the helper, which takes numbers.
    text += "iconPath=" + str(t.getCustomIconStyle()) + " wall=" + str(t.getCustomWall()) +
            " floor=" + str(t.getCustomFloor());
    return text;
}

TEST_F(SettingsTest, EveryStoredValueDamagedKeepsEveryDefault) {
    // Taken before anything is stored, so this is the text of a first start.
    const std::string defaults = everyValue(settings);
    // A shorter path value with its zero is a path like any other; cut by one byte, this one
    // loses its only zero.
    Bytes path(260, 'x');
    // Gives 259 characters and the closing zero, the full 260 bytes.
    path.back() = 0;
    // One row for each registry value. The light's angles pack as before: 100 | 50 << 16 shifts
    // first and gives horizontal 100 and vertical 50.
    struct Value {
        const char* name;
        Bytes good;  // a value the reader takes, other than the default
        // No content of the right size can be recognised as damage in a colour, so for these rows
        // the flag is handed to damagedForms negated.
        bool anyBytes;  // colours: every four bytes are a colour
    } values[] = {
        {"Activate Wallpaper", le32(0), false},
        {"Wallpaper Waiting Time", le32(9), false},
        {"Shadow", le32(0), false},
        {"TakenInPoint", le32(1) + le32(2), false},
        {"TakenInPoint Illumination", le32(1), false},
        {"FadeInFilenames", le32(0), false},
        {"FadeInFilenamesDist", le32(60), false},
        {"DynMousePointer", le32(0), false},
        {"ShowNewVersion", le32(0), false},
        {"Desktop Symbols", le32(1) + le32(1) + le32(1) + le32(1), false},
        {"DefCamTarget", le32(3), false},
        {"Sound", le32(0), false},
        {"Lighting Direction", le32(2), false},
        {"User Lighting Direction", le32(100 | 50 << 16), false},
        {"IconSelColor", le32(0x01020304), true},
        {"IconTextSelColor", le32(0x01020304), true},
        {"LariatFillColor", le32(0x01020304), true},
        {"LariatBorderColor", le32(0x01020304), true},
        {"Icon Style", le32(1), false},
        {"Custom Icon Style", path, false},
        {"Icon Reflection", le32(5), false},
        {"Ambient", le32(3), false},
        {"Custom Wall", path, false},
        {"Custom Floor", path, false},
        {"Wall Repeat", le32(7), false},
        {"Surface Repeat", le32(7), false},
        {"Surface Reflection", le32(5), false},
        {"Lighting Color", le32(0x01020304), true},
        {"Ambient Lighting", le32(5), false},
    };
    for (const Value& v : values) {
        store(v.name, v.good);
        restart();
        // Guards the checks below: with a misspelt name or a refused good value, every damaged
        // form would leave the defaults and the test would pass without testing anything.
        EXPECT_NE(everyValue(settings), defaults) << v.name << ": the good value is taken";
        for (const DamagedValue& d : damagedForms(v.good, !v.anyBytes)) {
            // Replaces the good value under the same name, so the restart has only the damaged
            // bytes to read.
            store(v.name, d.bytes);
            restart();
            // Comparing the whole text demands more than a refused value: no other setting may
            // have changed either.
            EXPECT_EQ(everyValue(settings), defaults) << v.name << ", " << d.form;
        }
        // Takes the last damaged form away, so that the next row starts from defaults in
        // everything but its own value.
        store(v.name, {});
    }
}

TEST_F(SettingsTest, WithoutAKeyTheDefaultsStayAndSettersStillApply) {
    store("Sound", le32(0));
    // A null key stands for a registry that could not be opened. It must be accepted, and leaves
    // the settings usable in memory.
    settings.readFromRegistry(nullptr);
    // The registry holds 0, so a 1 here shows that nothing was read from it.
    EXPECT_EQ(settings.getSound(), 1);
    settings.setSound(0);
    EXPECT_EQ(settings.getSound(), 0);
    // Exactly one call: the read without a key applied nothing, and the setter reached the target
    // although it had no key.
    EXPECT_EQ(target.calls, std::vector<std::string>{"audio 0"});
    EXPECT_EQ(stored("Sound"), le32(0));  // the key was not written to
    // Starting again reads with a key once more, so the stored 0 is found.
    restart();
    EXPECT_EQ(settings.getSound(), 0);
}

// The autostart entry "Veldana" under the user's Run key holds the quoted program path.
TEST_F(SettingsTest, AutostartGoesThroughTheRunKey) {
    // Starts from a known state, and also shows that switching off is accepted when there may be
    // no entry to remove.
    settings.setAutostart(false);
    EXPECT_FALSE(settings.isAutostart());
    settings.setAutostart(true);
    EXPECT_TRUE(settings.isAutostart());
    Registry::Key run =
        Registry::openKey("Microsoft\\Windows\\CurrentVersion\\Run", false);
    ASSERT_NE(run, nullptr);
    // Filled with zeros and read with one byte less than its size, so at least one zero always
    // follows the data and it can be used as a string even if the record has none.
    char data[1100] = {0};
    const int count = Registry::readRecord("Veldana", data, int(sizeof data) - 1, run);
    // Closed before the checks, because a failing ASSERT leaves the test at once and would keep
    // the key open.
    Registry::closeKey(run);
    // An empty path in quotes would be two characters, so more than two are needed for there to be
    // a path.
    ASSERT_GT(count, 2);
    EXPECT_EQ(data[0], '"');
    // The running program is this test, so its own name has to appear in the stored path.
    EXPECT_NE(std::string(data).find("test_settings"), std::string::npos) << data;
    // Checks the removal of an existing entry and leaves no autostart of the test program in the
    // user's registry.
    settings.setAutostart(false);
    EXPECT_FALSE(settings.isAutostart());
}

}  // namespace
