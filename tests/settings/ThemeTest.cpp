// Themes: the current theme's registry values and setters, the colours that keep their alpha,
// relative paths, apply, the built-ins, the theme list and the file name operations.
#include "settings/SettingsTestSupport.h"

#include "base/Language.h"
#include "base/TestFiles.h"
#include "settings/Theme.h"
#include "settings/ThemeActions.h"

#include <cstdio>
#include <functional>
#include <set>

namespace {

using Bytes = std::vector<uint8_t>;
using Theme = Settings::Theme;

// A theme's values are followed through three places: the getters, the bytes in the test key and
// the calls noted by the recorder. A setter on the current theme has to reach all three, a restart
// has to bring the stored bytes back through range checks, and apply sends values to the recorder
// without storing them. Paths are stored as 260 bytes filled up with zeros, which pathValue
// builds. The later tests put files into the Themes folder, build the list of built-ins and files
// from it, and rename or remove files through the listed themes.
Bytes pathValue(const std::string& text) {
    // The copy does not grow the buffer, so the text must fit in it; at most 259 characters leave
    // room for a terminating zero.
    Bytes bytes(260, 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

TEST_F(SettingsTest, ThemeSettersWriteTheirBytesAndApplyAtOnce) {
    Theme& theme = *settings.getCurrentTheme();
    const std::string relative = "Themes" + sep() + "a.jpg";
    // The setters get this absolute path, but the registry and the recorder are expected to see
    // only the part below the program folder.
    const String inProgram((programFolder() + relative).c_str());
    struct Case {
        const char* valueName;
        // The setter is kept as a function so that the loop can clear the recorder first and run
        // the cases one at a time.
        std::function<void()> set;
        Bytes bytes;
        std::vector<std::string> applied;
    };
    // The order of the cases matters, as each builds on the state left by those before it. The
    // angles reach the light only once direction 3 is set, and the last case sends the colour of
    // the case before it. Colours are stored blue, green, red, alpha, so 1, 2, 3 with the kept
    // alpha 104 becomes 3, 2, 1, 104. The angle 300 is stored as 0x2C, 1.
    const Case cases[] = {
        {"Lighting Direction", [&] { theme.setLightingDirection(2); }, le32(2),
         {"lightDirection 2 - 1"}},
        // The user angles move the light only while the preset is 3.
        {"User Lighting Direction", [&] { theme.setUserLightingDirection(AnglePair(100, 50)); },
         {100, 0, 50, 0}, {}},
        {"Lighting Direction", [&] { theme.setLightingDirection(3); }, le32(3),
         {"lightDirection 3 - 1"}},
        {"User Lighting Direction", [&] { theme.setUserLightingDirection(AnglePair(300, 20)); },
         {0x2C, 1, 20, 0}, {"lightDirection 3 300,20 1"}},
        // The selection and lasso colours take red, green and blue; the alpha stays.
        {"IconSelColor", [&] { theme.setIconSelColor(ColorARGB(10, 1, 2, 3)); }, {3, 2, 1, 104},
         {"selectColor 68010203"}},
        {"IconTextSelColor", [&] { theme.setIconTextSelColor(ColorARGB(0, 4, 5, 6)); },
         {6, 5, 4, 215}, {}},
        {"LariatFillColor", [&] { theme.setLariatFillColor(ColorARGB(255, 7, 8, 9)); },
         {9, 8, 7, 100}, {}},
        {"LariatBorderColor", [&] { theme.setLariatBorderColor(ColorARGB(1, 10, 11, 12)); },
         {12, 11, 10, 200}, {}},
        {"Icon Style", [&] { theme.setIconStyle(3); }, le32(3), {"materialStyle 3 0"}},
        {"Custom Icon Style", [&] { theme.setCustomIconStyle(inProgram); }, pathValue(relative),
         {"materialTexture " + relative}},
        {"Icon Reflection", [&] { theme.setIconReflection(40); }, le32(40),
         {"materialStrength 40", "reloadIcons"}},
        {"Ambient", [&] { theme.setAmbient(8); }, le32(8), {"atmosphere 8 0"}},
        {"Custom Wall", [&] { theme.setCustomWall("D:\\walls\\w.bmp"_s); },
         pathValue("D:\\walls\\w.bmp"), {"customWall D:\\walls\\w.bmp"}},
        {"Custom Floor", [&] { theme.setCustomFloor(inProgram); }, pathValue(relative),
         {"customFloor " + relative}},
        {"Wall Repeat", [&] { theme.setWallRepeat(5); }, le32(5), {"wallRepeat 5"}},
        {"Surface Repeat", [&] { theme.setSurfaceRepeat(6); }, le32(6), {"surfaceRepeat 6"}},
        {"Surface Reflection", [&] { theme.setSurfaceReflection(70); }, le32(70),
         {"surfaceReflection 70"}},
        // The light colour is stored whole, alpha included.
        {"Lighting Color", [&] { theme.setLightingColor(ColorARGB(12, 200, 100, 50)); },
         {50, 100, 200, 12}, {"lightColor 0CC86432 70 1"}},
        {"Ambient Lighting", [&] { theme.setAmbientLighting(40); }, le32(40),
         {"lightColor 0CC86432 40 1"}},
    };
    for (const Case& c : cases) {
        target.calls.clear();
        c.set();
        EXPECT_EQ(stored(c.valueName), c.bytes) << c.valueName;
        // An empty list counts too: the lasso and text colours must be stored without any call to
        // the target.
        EXPECT_EQ(target.calls, c.applied) << c.valueName;
    }
    EXPECT_EQ(theme.getIconSelColor().value, ColorARGB(104, 1, 2, 3).value);
    EXPECT_EQ(str(theme.getCustomIconStyle()), relative);

    // A material that already has the strength is left alone.
    target.calls.clear();
    // Until now the recorder answered -1, which differs from any percentage, so the case above
    // sent the strength and reloaded the icons. With 40 already in place both calls are left out.
    target.strength = 40;
    theme.setIconReflection(40);
    EXPECT_TRUE(target.calls.empty());

    // The next start reads every value back.
    restart();
    // The reference taken before the restart is still used, because the values are read into the
    // same current theme.
    EXPECT_EQ(theme.getLightingDirection(), 3);
    EXPECT_EQ(theme.getUserLightingDirection().horizontal, 300);
    EXPECT_EQ(theme.getLariatBorderColor().value, ColorARGB(200, 10, 11, 12).value);
    EXPECT_EQ(str(theme.getCustomWall()), "D:\\walls\\w.bmp");
    EXPECT_EQ(str(theme.getCustomFloor()), relative);
    EXPECT_EQ(theme.getLightingColor().value, ColorARGB(12, 200, 100, 50).value);
    EXPECT_EQ(theme.getAmbientLighting(), 40);
}

TEST_F(SettingsTest, StoredThemeValuesAreCheckedAndTheAlphasRestored) {
    // The stored alphas 0 and 255 are wrong on purpose. Reading must put back 104 and 100 while
    // keeping the other three bytes.
    store("IconSelColor", {3, 2, 1, 0});
    store("LariatFillColor", {9, 8, 7, 255});
    store("Icon Style", le32(5));
    store("Ambient", le32(uint32_t(-1)));
    store("Lighting Direction", le32(4));
    store("Wall Repeat", le32(0));
    store("Surface Repeat", le32(31));
    store("Icon Reflection", le32(101));
    store("Surface Reflection", le32(uint32_t(-3)));
    store("Ambient Lighting", le32(200));
    store("Lighting Color", {1, 2, 3, 0});  // restored by nobody: stored whole
    // The values were written to the key directly, so the settings know nothing of them until they
    // are read again.
    restart();
    const Theme& theme = *settings.getCurrentTheme();
    EXPECT_EQ(theme.getIconSelColor().value, ColorARGB(104, 1, 2, 3).value);
    EXPECT_EQ(theme.getLariatFillColor().value, ColorARGB(100, 7, 8, 9).value);
    // A refused number falls back to the current theme's default, here 4 for the style 5. These
    // defaults are not the unread values of a file theme, which has style 0, direction 2 and
    // reflection 50.
    EXPECT_EQ(theme.getIconStyle(), 4);
    EXPECT_EQ(theme.getAmbient(), 0);
    EXPECT_EQ(theme.getLightingDirection(), 1);
    // Repeats run from 1 to 30, so both 0 and 31 end up as 1.
    EXPECT_EQ(theme.getWallRepeat(), 1);
    EXPECT_EQ(theme.getSurfaceRepeat(), 1);
    EXPECT_EQ(theme.getIconReflection(), 85);
    EXPECT_EQ(theme.getSurfaceReflection(), 19);
    EXPECT_EQ(theme.getAmbientLighting(), 70);
    // The bytes 1, 2, 3, 0 are blue, green, red and alpha, and the alpha of 0 is kept.
    EXPECT_EQ(theme.getLightingColor().value, 0x00030201u);
}

// A value may be shorter than 260 bytes as long as it contains a zero: of a, b, 0, z, z only "ab"
// is used. The size limit is exact, so 260 bytes are still examined for a terminator.
TEST_F(SettingsTest, PathValuesAreReadUpToTheirZero) {
    struct Case {
        Bytes bytes;
        std::string expected;
    } cases[] = {
        {pathValue("Themes\\w.bmp"), "Themes\\w.bmp"},
        {Bytes{'a', 'b', 0, 'z', 'z'}, "ab"},
        // No terminator: the program always writes one, so the value is damaged and the
        // default (empty) path stays.
        {Bytes{'s', 'h', 'o', 'r', 't'}, ""},
        {Bytes(260, 'x'), ""},
        // Larger than a path value may be: not read.
        {Bytes(261, 'y'), ""},
    };
    for (const auto& c : cases) {
        store("Custom Floor", c.bytes);
        // The same value is overwritten for each case, so a refused one must also reset the path;
        // "ab" from the second case must not survive into the third.
        restart();
        EXPECT_EQ(str(settings.getCurrentTheme()->getCustomFloor()), c.expected);
    }
}

TEST_F(SettingsTest, LongPathsAreCutAndPaddedWithZeros) {
    Theme& theme = *settings.getCurrentTheme();
    // This makes 303 characters. The setter keeps the first 259, so that the last of the 260
    // stored bytes is still a zero.
    const std::string longPath = "D:\\" + std::string(300, 'p');
    theme.setCustomWall(String(longPath.c_str()));
    Bytes expected = pathValue(longPath.substr(0, 259));
    EXPECT_EQ(stored("Custom Wall"), expected);
    // A short path after a long one leaves no bytes of the long one behind.
    theme.setCustomWall("a.bmp"_s);
    EXPECT_EQ(stored("Custom Wall"), pathValue("a.bmp"));
}

// The folder is passed in, so no fixture is needed and Windows paths can be checked on each
// platform. Letter case is ignored, and the separator at the end of the folder keeps "D:\Program"
// from matching "D:\Prog". The folder alone is returned whole, as shortening it would leave an
// empty path.
TEST(ThemePathTest, PathsUnderTheProgramFolderBecomeRelative) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"D:\\PROG\\Themes\\a.jpg", "Themes\\a.jpg"},
        {"d:\\prog\\x.bmp", "x.bmp"},
        {"D:\\Prog\\", "D:\\Prog\\"},            // the folder itself stays
        {"D:\\Program\\a.jpg", "D:\\Program\\a.jpg"},
        {"E:\\Prog\\a.jpg", "E:\\Prog\\a.jpg"},
        {"Themes\\a.jpg", "Themes\\a.jpg"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(Theme::makeRelativePath(String(c.path), "D:\\Prog\\"_s)), c.expected) << c.path;
}

TEST_F(SettingsTest, ApplySendsAllValuesInItsOrderAndWritesNothing) {
    Theme sunset("Sunset"_s, 1);
    sunset.setPresetValues(Theme::Preset::Sunset);
    Theme& current = *settings.getCurrentTheme();
    // Copying takes the values but not the identity: the name and the built-in mark of the current
    // theme stay, as the next two checks show.
    current.copyAppearance(sunset);
    EXPECT_EQ(str(current.getName()), "Current");
    EXPECT_EQ(current.isBuiltIn(), 0);
    current.apply();
    // With direction 3 the light is set twice, first without and then with angles. The texture
    // path comes before the material style, and the wall and floor before the atmosphere, so the
    // paths are known when those two are set.
    const std::vector<std::string> expected = {
        "lightDirection 3 - 1",       "lightDirection 3 295,22 1", "selectColor 68FAAC96",
        "materialTexture ",           "materialStyle 2 0",         "materialStrength 75",
        "reloadIcons",                "customWall ",               "customFloor ",
        "atmosphere 0 0",             "wallRepeat 1",              "surfaceRepeat 1",
        "surfaceReflection 12",       "lightColor FFFCA68D 92 1"};
    // The recorder was not cleared since SetUp, so this also shows that neither reading the
    // settings nor copyAppearance applied anything.
    EXPECT_EQ(target.calls, expected);
    // Unlike the setters, copying and applying leave the registry alone, even on the current
    // theme.
    EXPECT_TRUE(stored("Lighting Direction").empty());

    // A theme with the user's texture and room makes the scene load its pictures even when the
    // style and the atmosphere do not change.
    Theme own("Own"_s, 0);
    current.setIconStyle(3);
    current.setAmbient(8);
    current.setCustomWall("D:\\walls\\w.bmp"_s);
    own.copyAppearance(current);
    // The three setters above applied their values at once, so their calls have to go before the
    // positions below can count from 0.
    target.calls.clear();
    own.apply();
    // The last number is the force flag. Style 3 and atmosphere 8 are sent with 1 here, while
    // Sunset's 2 and 0 were sent with 0.
    EXPECT_EQ(target.calls.at(4), "materialStyle 3 1");
    EXPECT_EQ(target.calls.at(7), "customWall D:\\walls\\w.bmp");
    EXPECT_EQ(target.calls.at(9), "atmosphere 8 1");

    // Without the user-defined preset the angles are not sent.
    target.calls.clear();
    // The constructor alone gives this built-in its values. As no angles are sent, the select
    // colour moves up from position 2 to 1.
    Theme("_DEF_"_s, 1).apply();
    EXPECT_EQ(target.calls.at(0), "lightDirection 1 - 1");
    EXPECT_EQ(target.calls.at(1), "selectColor 68316AC5");
}

TEST_F(SettingsTest, DisplayNamesFollowTheLanguage) {
    Language& language = Language::get();
    // The language table is shared by the whole process, so a language is added only when the
    // search returns a negative index.
    int english = language.findLanguage("English"_s);
    if (english < 0) english = language.addLanguage("English"_s);
    int german = language.findLanguage("Deutsch"_s);
    if (german < 0) german = language.addLanguage("Deutsch"_s);
    language.addRelation("ThemeDefault"_s, english, "Default"_s);
    language.addRelation("ThemeDefault"_s, german, "Standard"_s);
    // The current language is shared too and is put back at the end, so that later tests do not
    // run in German.
    const int before = language.getCurrent();

    language.setCurrent(english);
    EXPECT_EQ(str(Theme("_DEF_"_s, 1).getDisplayName()), "Default");
    // Only the default theme has an entry in the language table; other built-ins show their own
    // name in both languages.
    EXPECT_EQ(str(Theme("Cold Iron"_s, 1).getDisplayName()), "Cold Iron");
    // Nothing is built again after the switch except the temporary themes, so the display name has
    // to come from the language that is current.
    language.setCurrent(german);
    EXPECT_EQ(str(Theme("_DEF_"_s, 1).getDisplayName()), "Standard");
    EXPECT_EQ(str(Theme("Cold Iron"_s, 1).getDisplayName()), "Cold Iron");
    language.setCurrent(before);
}

TEST_F(SettingsTest, TheListHoldsTheBuiltInsThenTheThemeFiles) {
    for (const char* name : {"a.b.theme", "c.theme", "My.Theme", "e.theme.bak", "theme"})
        writeBytes(themesFolder() + sep() + name, "");
    // A folder with a matching name must not be taken for a theme. Together with the refused file
    // names this leaves a.b and c.
    makeFolder(themesFolder() + sep() + "d.theme");
    settings.buildThemeList();

    List<Theme*>& themes = settings.getThemes();
    // Three built-ins and two files are expected. The check is fatal because the positions up to 4
    // are used below.
    ASSERT_EQ(themes.getCount(), 5);
    std::vector<const Theme*> list;
    for (auto* node = themes.first(); node; node = node->next) list.push_back(node->element);
    EXPECT_EQ(str(list[0]->getName()), "_DEF_");
    EXPECT_EQ(str(list[1]->getName()), "Cold Iron");
    EXPECT_EQ(str(list[2]->getName()), "Sunset");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i]->isBuiltIn(), 1);
        EXPECT_EQ(list[i]->getPath().getLength(), 0);
    }
    // The order of the files follows the folder listing, which is not fixed, so they are compared
    // as a set. Only the last extension is cut off, which makes a.b.theme the theme a.b.
    std::set<std::string> files = {str(list[3]->getName()), str(list[4]->getName())};
    EXPECT_EQ(files, (std::set<std::string>{"a.b", "c"}));
    const Theme* ab = settings.findTheme("a.b"_s);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(str(ab->getPath()), themesFolder() + sep() + "a.b.theme");
    EXPECT_EQ(ab->isBuiltIn(), 0);

    // Built-in values; a file theme shows the unread values until it is loaded.
    const Theme* coldIron = settings.findTheme("Cold Iron"_s);
    EXPECT_EQ(coldIron->getLightingDirection(), 3);
    EXPECT_EQ(coldIron->getUserLightingDirection().horizontal, 315);
    EXPECT_EQ(coldIron->getIconTextSelColor().value, ColorARGB(215, 180, 180, 180).value);
    EXPECT_EQ(coldIron->getAmbient(), 1);
    EXPECT_EQ(coldIron->getSurfaceReflection(), 25);
    const Theme* sunset = settings.findTheme("Sunset"_s);
    EXPECT_EQ(sunset->getLariatBorderColor().value, ColorARGB(200, 147, 51, 4).value);
    EXPECT_EQ(sunset->getIconStyle(), 2);
    EXPECT_EQ(sunset->getAmbientLighting(), 92);
    // The file is empty and has not been loaded, so these are the values a file theme starts with,
    // not those of the default built-in.
    EXPECT_EQ(ab->getLightingDirection(), 2);
    EXPECT_EQ(ab->getIconStyle(), 0);
    EXPECT_EQ(ab->getIconReflection(), 50);
    EXPECT_EQ(ab->getUserLightingDirection().vertical, 45);

    // The search distinguishes upper and lower case.
    EXPECT_EQ(settings.findTheme("sunset"_s), nullptr);
    // Building again replaces the entries instead of adding five more. The theme pointers found
    // earlier are not used after this.
    settings.buildThemeList();
    EXPECT_EQ(themes.getCount(), 5);
}

// Theme files named like the built-ins are listed after them and stay reachable by their
// position: shown by their own names, renamed and removed as files, the built-ins untouched.
TEST_F(SettingsTest, ThemeFilesNamedLikeBuiltInsStayReachable) {
    for (const char* name : {"_DEF_", "Cold Iron", "Sunset"})
        writeBytes(themesFolder() + sep() + name + ".theme", name);
    settings.buildThemeList();
    ASSERT_EQ(settings.getThemes().getCount(), 6);
    // Positions run from 0 to 5 here, and one step outside at either end gives null instead of a
    // theme.
    EXPECT_EQ(settings.themeAt(-1), nullptr);
    EXPECT_EQ(settings.themeAt(6), nullptr);
    std::set<std::string> renamed;
    // Renaming and removing change the theme and its file but do not rebuild the list, so the
    // positions hold throughout the loop.
    for (int i = 3; i < 6; ++i) {
        Theme* file = settings.themeAt(i);
        ASSERT_NE(file, nullptr);
        // The name is copied first because the rename below changes what getName returns, while
        // the checks still need the old one.
        const std::string name = str(file->getName());
        SCOPED_TRACE(name);
        EXPECT_EQ(file->isBuiltIn(), 0);
        // A file called _DEF_ is shown as such; the translated name is for the built-in alone.
        EXPECT_EQ(str(file->getDisplayName()), name);
        EXPECT_NE(settings.findTheme(file->getName()), file);  // the built-in is found first
        ASSERT_TRUE(file->rename(String((name + " 2").c_str())));
        // Each file was filled with its own name, so the content proves that this very file was
        // moved.
        EXPECT_EQ(readBytes(themesFolder() + sep() + name + " 2.theme"), name);
        EXPECT_FALSE(fileExists(themesFolder() + sep() + name + ".theme"));
        EXPECT_TRUE(file->removeFile());
        EXPECT_FALSE(fileExists(themesFolder() + sep() + name + " 2.theme"));
        renamed.insert(name);
    }
    // This confirms that the loop met each of the three files once, in whatever order they were
    // listed.
    EXPECT_EQ(renamed, (std::set<std::string>{"_DEF_", "Cold Iron", "Sunset"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(settings.themeAt(i)->isBuiltIn(), 1);
        EXPECT_FALSE(settings.themeAt(i)->rename("Other"_s));
    }
    EXPECT_EQ(str(settings.themeAt(2)->getName()), "Sunset");
}

TEST_F(SettingsTest, RenameAndRemoveWorkOnTheThemeFile) {
    // The two contents differ, so a rename that overwrote the wrong file could be told from one
    // that changed nothing.
    writeBytes(themesFolder() + sep() + "Blue.theme", "blue");
    writeBytes(themesFolder() + sep() + "Red.theme", "red");
    settings.buildThemeList();
    Theme* blue = settings.findTheme("Blue"_s);
    ASSERT_NE(blue, nullptr);

    // Onto an existing theme, or out of the Themes folder: nothing changes.
    for (const char* name : {"Red", "..\\Green", "../Green", "C:Green", "", ".."}) {
        // Separators of both kinds and a colon are refused on each platform, as are the empty name
        // and "..". Red is refused because its file exists.
        EXPECT_FALSE(blue->rename(String(name))) << name;
        EXPECT_EQ(str(blue->getName()), "Blue") << name;
    }
    EXPECT_EQ(readBytes(themesFolder() + sep() + "Red.theme"), "red");
    EXPECT_EQ(readBytes(themesFolder() + sep() + "Blue.theme"), "blue");

    EXPECT_TRUE(blue->rename("Green"_s));
    // The theme object itself takes the new name and path, so the pointer found under "Blue" stays
    // usable without building the list again.
    EXPECT_EQ(str(blue->getName()), "Green");
    EXPECT_EQ(str(blue->getPath()), themesFolder() + sep() + "Green.theme");
    EXPECT_EQ(readBytes(themesFolder() + sep() + "Green.theme"), "blue");
    EXPECT_FALSE(fileExists(themesFolder() + sep() + "Blue.theme"));

    EXPECT_TRUE(blue->removeFile());
    EXPECT_FALSE(fileExists(themesFolder() + sep() + "Green.theme"));
    // Removing the file does not remove the theme object, which can still be asked; with the file
    // gone it reports failure.
    EXPECT_FALSE(blue->removeFile());
    // A theme whose file is gone cannot be renamed.
    EXPECT_FALSE(blue->rename("Yellow"_s));
}

std::vector<std::string> themeNames() {
    std::vector<std::string> names;
    for (auto* node = Settings::get().getThemes().first(); node; node = node->next)
        names.push_back(str(node->element->getName()));
    return names;
}

// The themes page asks before Remove and Save and acts afterwards on the stored theme of the
// selected name, in the list as it is then. Meanwhile the list may have been rebuilt (every theme
// object deleted) or the file may have gone: the answer acts on the theme of that name or on
// nothing, never on the freed object or on a built-in of the same name.
TEST_F(SettingsTest, AnAnswerActsOnTheStoredThemeOfItsNameInTheListAsItIsThen) {
    struct Case {
        const char* what;
        const char* name;
        std::function<void()> meanwhile;
        bool listed;  // whether the theme is still listed when the answer comes
    };
    const std::string folder = themesFolder() + sep();
    const Case cases[] = {
        {"nothing changed", "Blue", [] {}, true},
        {"list rebuilt", "Blue", [] { Settings::get().buildThemeList(); }, true},
        {"a file added and the list rebuilt", "Blue",
         [&] {
             writeBytes(folder + "Aqua.theme", "aqua");
             Settings::get().buildThemeList();
         },
         true},
        {"file deleted and the list rebuilt", "Blue",
         [&] {
             std::remove((folder + "Blue.theme").c_str());
             Settings::get().buildThemeList();
         },
         false},
        {"a file named like a built-in", "Sunset", [] { Settings::get().buildThemeList(); }, true},
    };
    for (bool removing : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(removing ? "remove, " : "save, ") + c.what);
            std::remove((folder + "Aqua.theme").c_str());
            for (const char* name : {"Blue", "Red", "Sunset"})
                writeBytes(folder + name + ".theme", name);
            settings.buildThemeList();
            int line = -1;
            for (int i = 0; i < settings.getThemes().getCount(); ++i)
                if (!settings.themeAt(i)->isBuiltIn() &&
                    str(settings.themeAt(i)->getName()) == c.name)
                    line = i;
            ASSERT_GE(line, 3);
            // What the page keeps over the question.
            const String name = settings.themeAt(line)->getName();
            c.meanwhile();
            std::vector<std::string> expected = themeNames();
            const int at = ThemeActions::findStored(name);
            EXPECT_EQ(at >= 0, c.listed);
            if (removing) {
                EXPECT_EQ(ThemeActions::remove(name), at);
                if (at >= 0) expected.erase(expected.begin() + at);
                EXPECT_EQ(themeNames(), expected);
                EXPECT_FALSE(fileExists(folder + c.name + ".theme"));
            } else {
                settings.getCurrentTheme()->setAmbientLighting(77);
                EXPECT_EQ(ThemeActions::save(name), c.listed);
                EXPECT_EQ(themeNames(), expected);
                EXPECT_EQ(fileExists(folder + c.name + ".theme"), c.listed);
                if (c.listed) {
                    Theme written(String((folder + c.name + ".theme").c_str()));
                    written.loadFromFile();
                    EXPECT_EQ(written.getAmbientLighting(), 77);
                }
            }
            // The built-ins and the other stored themes are untouched.
            EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.begin() + 3),
                      (std::vector<std::string>{"_DEF_", "Cold Iron", "Sunset"}));
            EXPECT_EQ(readBytes(folder + "Red.theme"), "Red");
        }
    }
}

}  // namespace
