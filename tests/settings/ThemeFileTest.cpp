// Theme files: the exact bytes the writer makes, the reader's record rules, embedded textures
// unpacked into Themes\Temp only, damaged files from other users, and files that must survive.
#include "settings/SettingsTestSupport.h"

#include "base/LogCapture.h"
#include "base/TestFiles.h"
#include "settings/Theme.h"

#include <algorithm>

namespace {

using Theme = Settings::Theme;

// These tests pin down the theme file format from both sides: bytes written by a theme are
// compared with records assembled by hand, and files assembled by hand are loaded and checked
// through the getters. A file is a run of records, each a tag followed by four value bytes or by
// an embedded file, and a zero tag ends it. A load usually starts from a fresh Theme on the same
// path, whose unread values show which records took effect. The contents of the Themes and Temp
// folders are compared as well, since loading unpacks textures there.
std::string themePath(const char* name) { return themesFolder() + sep() + name + ".theme"; }

// The records of a theme with the named-theme values and no texture.
std::string namedRecords(int first, int last) {
    // The index is the tag. Entry 0 is a filler because tag 0 ends a file, and entries 8, 11 and
    // 12 are skipped below because those tags carry embedded files. The angles share one value,
    // the horizontal one in the low half: 30 and 45 give 0x002D001E.
    const uint32_t values[18] = {0,  1,          30 | 45u << 16, 0x68316AC5, 0xD7316AC5, 0x6480FF3C,
                                 0xC880FF3C, 4, 0, 85, 0, 0, 0, 1, 1, 19, 0xFFFFFFFF, 70};
    std::string bytes;
    // Both ends are included, so a test can call this in pieces, such as 1 to 10 and 13 to 17, and
    // put an embedded texture between them.
    for (int tag = first; tag <= last; ++tag)
        if (tag != 8 && tag != 11 && tag != 12) bytes += record(tag, values[tag]);
    return bytes;
}

// A theme file with a value in every record that differs from the unread file-theme values.
struct SampleFile {
    std::string bytes;
    std::vector<size_t> ends;  // where each record ends
    // Records have to go in through here to keep ends in step with bytes. A file cut to n bytes
    // holds record i in full exactly when ends[i] <= n.
    void add(const std::string& rec) {
        bytes += rec;
        ends.push_back(bytes.size());
    }
};

// The cut test refers to these records by position, so their order matters: 0 is the lighting
// direction, 3 the icon style, 4 the embedded icon, 8 the ambient lighting. The ends are 8, 16,
// 24, 32, 60, 68, 76, 84, 92 and 96.
SampleFile sampleFile() {
    SampleFile f;
    f.add(record(1, 0));
    f.add(record(2, 100 | 50u << 16));
    f.add(record(3, 0x11223344));
    f.add(record(7, 3));
    f.add(embedded(8, "icon.bmp", "ICONDATA"));
    f.add(record(9, 33));
    f.add(record(10, 8));
    f.add(record(13, 7));
    f.add(record(17, 55));
    f.add(int32le(0));
    return f;
}

class ThemeFileTest : public SettingsTest {
protected:
    // The folder lies under the program folder so that the setters shorten its paths, and outside
    // Themes so that its files cannot be mistaken for unpacked ones. It therefore needs its own
    // removal in TearDown.
    std::string sourceFolder() const { return programFolder() + "ThemeTestSource"; }
    void SetUp() override {
        SettingsTest::SetUp();
        makeFolder(sourceFolder());
    }
    void TearDown() override {
        removeTree(sourceFolder());
        SettingsTest::TearDown();
    }
};

TEST_F(ThemeFileTest, ATextureFreeThemeIsExactly116Bytes) {
    Theme theme(String(themePath("Blue").c_str()));
    // Only the appearance is taken over. The name and path stay those of Blue, so the save goes to
    // Blue.theme with the default theme's values.
    theme.copyAppearance(Theme("_DEF_"_s, 1));
    theme.saveToFile();
    const std::string bytes = readBytes(themePath("Blue"));
    // Tags 1 to 17 without the three texture tags make 14 records of 8 bytes, 112 in all, and the
    // end marker adds 4.
    EXPECT_EQ(bytes.size(), 116u);
    EXPECT_EQ(bytes, namedRecords(1, 17) + int32le(0));
}

TEST_F(ThemeFileTest, OnlyNamedTexturesAreEmbeddedAndTheyComeBackIdentical) {
    const std::string wall = sourceFolder() + sep() + "wall.bmp";
    const std::string floor = sourceFolder() + sep() + "floor.bmp";
    std::string wallData(3000, '\0');
    // The factor 13 is odd, so the pattern runs through all 256 byte values, zero included. A copy
    // that stopped at a zero or translated line ends would differ.
    for (size_t i = 0; i < wallData.size(); ++i) wallData[i] = char(i * 13 + 1);
    writeBytes(wall, wallData);
    writeBytes(floor, "FLOOR");

    Theme& current = *settings.getCurrentTheme();
    current.setCustomWall(String(wall.c_str()));
    EXPECT_EQ(str(current.getCustomWall()), "ThemeTestSource" + sep() + "wall.bmp");
    Theme theme(String(themePath("Walls").c_str()));
    // The expected bytes are the named-theme values, so this depends on the current theme still
    // holding its defaults from the empty test key, apart from the wall.
    theme.copyAppearance(current);
    theme.saveToFile();
    EXPECT_EQ(readBytes(themePath("Walls")),
              namedRecords(1, 10) + embedded(11, "wall.bmp", wallData) + namedRecords(13, 17) +
                  int32le(0));

    // An empty path leaves the record out instead of writing an empty one. The file also shrinks
    // from 3136 to 142 bytes, so the full comparison shows that nothing of the longer file remains
    // behind.
    current.setCustomWall(""_s);
    current.setCustomFloor(String(floor.c_str()));
    theme.copyAppearance(current);
    theme.saveToFile();
    EXPECT_EQ(readBytes(themePath("Walls")),
              namedRecords(1, 10) + embedded(12, "floor.bmp", "FLOOR") + namedRecords(13, 17) +
                  int32le(0));

    // A named texture that cannot be opened is embedded with no bytes.
    current.setCustomIconStyle(String((sourceFolder() + sep() + "gone.bmp").c_str()));
    current.setCustomFloor(""_s);
    current.setCustomWall(String(wall.c_str()));
    theme.copyAppearance(current);
    theme.saveToFile();
    EXPECT_EQ(readBytes(themePath("Walls")),
              namedRecords(1, 7) + embedded(8, "gone.bmp", "") + namedRecords(9, 10) +
                  embedded(11, "wall.bmp", wallData) + namedRecords(13, 17) + int32le(0));

    Theme loaded(String(themePath("Walls").c_str()));
    loaded.loadFromFile();
    EXPECT_EQ(loaded.getLightingDirection(), 1);  // the file's, not the unread 2
    EXPECT_EQ(loaded.getIconStyle(), 4);
    // The file names gone.bmp but holds no data for it, so the load sets no texture, while the
    // icon style of 4 is still taken from its own record.
    EXPECT_EQ(loaded.getCustomIconStyle().getLength(), 0);
    // A theme loaded from a file keeps the absolute path of the unpacked copy, unlike the current
    // theme, whose setter shortens it.
    EXPECT_EQ(str(loaded.getCustomWall()), tempFolder() + "wall.bmp");
    EXPECT_EQ(readBytes(tempFolder() + "wall.bmp"), wallData);
    EXPECT_EQ(str(loaded.getName()), "Walls");
    EXPECT_EQ(str(loaded.getPath()), themePath("Walls"));
    // Through the current theme's setter the unpacked copy is kept relative.
    current.setCustomWall(loaded.getCustomWall());
    EXPECT_EQ(str(current.getCustomWall()), "Themes" + sep() + "Temp" + sep() + "wall.bmp");
}

// The three numbers of a case belong to tags 1, 7 and 17. Where a file gives no usable value, the
// unread 2, 0 and 70 stay. The out-of-range case tries values just past the limits: direction 4,
// lighting 101, ambient 9, and repeats of 0 and 31.
TEST_F(ThemeFileTest, RecordsAreReadOneByOne) {
    struct Case {
        const char* what;
        std::string bytes;
        int lightingDirection, iconStyle, ambientLighting;
    } cases[] = {
        {"zero bytes", "", 2, 0, 70},
        {"other order", record(17, 20) + record(7, 1) + record(1, 3) + int32le(0), 3, 1, 20},
        {"last record wins", record(7, 1) + record(7, 2) + record(7, 4) + int32le(0), 2, 4, 70},
        {"unknown tags skipped", int32le(42) + record(7, 3) + int32le(uint32_t(-5)) + record(1, 0),
         0, 3, 70},
        {"nothing after the end marker", record(7, 1) + int32le(0) + record(1, 0), 2, 1, 70},
        {"no end marker", record(7, 2), 2, 2, 70},
        {"cut inside a value", record(7, 2) + int32le(1) + "\1\0", 2, 2, 70},
        {"out of range kept", record(1, 4) + record(7, uint32_t(-1)) + record(17, 101) +
                                  record(10, 9) + record(13, 0) + record(14, 31) + int32le(0),
         2, 0, 70},
    };
    for (const auto& c : cases) {
        writeBytes(themePath("T"), c.bytes);
        Theme theme(String(themePath("T").c_str()));
        theme.loadFromFile();
        EXPECT_EQ(theme.getLightingDirection(), c.lightingDirection) << c.what;
        EXPECT_EQ(theme.getIconStyle(), c.iconStyle) << c.what;
        EXPECT_EQ(theme.getAmbientLighting(), c.ambientLighting) << c.what;
        // These three are the same in all cases because only the out-of-range case has records for
        // them, and those are refused.
        EXPECT_EQ(theme.getAmbient(), 0) << c.what;
        EXPECT_EQ(theme.getWallRepeat(), 1) << c.what;
        EXPECT_EQ(theme.getSurfaceRepeat(), 1) << c.what;
        EXPECT_EQ(str(theme.getName()), "T") << c.what;
        // The reader never writes the theme file.
        EXPECT_EQ(readBytes(themePath("T")), c.bytes) << c.what;
    }
}

// A stored name is cut down to its last part, with both kinds of slash counting as separators on
// each platform. What remains may still be unusable, such as a device name, a name with a colon,
// ".." or nothing; then no file is made and the reader moves past the data to the next tag.
TEST_F(ThemeFileTest, EmbeddedTexturesUnpackIntoTempOnly) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string wall;  // expected file name in Temp, or "" for no texture
    } cases[] = {
        {"folders dropped", embedded(11, "..\\..\\x.jpg", "XJPG") + int32le(0), "x.jpg"},
        {"slashes dropped", embedded(11, "../../../x.jpg", "XJPG") + int32le(0), "x.jpg"},
        {"absolute dropped", embedded(11, "C:\\Windows\\x.jpg", "XJPG") + int32le(0), "x.jpg"},
        {"no data, no file", embedded(11, "empty.jpg", "") + int32le(0), ""},
        {"device name", embedded(11, "CON.jpg", "XJPG") + record(7, 2) + int32le(0), ""},
        {"stream colon", embedded(11, "a.jpg:zone", "XJPG") + record(7, 2) + int32le(0), ""},
        {"dot dot", embedded(11, "..", "XJPG") + record(7, 2) + int32le(0), ""},
        {"empty name", embedded(11, "", "XJPG") + record(7, 2) + int32le(0), ""},
    };
    for (const auto& c : cases) {
        // Temp is emptied for each case, as an x.jpg left by the previous one would hide a load
        // that unpacked nothing.
        removeTree(tempFolder());
        makeFolder(tempFolder());
        writeBytes(themePath("T"), c.bytes);
        Theme theme(String(themePath("T").c_str()));
        // Values are set before the load, so a record that is read has to replace something
        // already there.
        theme.setPresetValues(Theme::Preset::Named);
        theme.loadFromFile();
        if (c.wall.empty()) {
            EXPECT_EQ(theme.getCustomWall().getLength(), 0) << c.what;
            EXPECT_EQ(listFolder(tempFolder()), std::vector<std::string>{}) << c.what;
        } else {
            EXPECT_EQ(str(theme.getCustomWall()), tempFolder() + c.wall) << c.what;
            EXPECT_EQ(listFolder(tempFolder()), std::vector<std::string>{c.wall}) << c.what;
            EXPECT_EQ(readBytes(tempFolder() + c.wall), "XJPG") << c.what;
        }
        // A rejected record is passed over: the records after it are read.
        if (c.bytes.find(record(7, 2)) != std::string::npos) {
            EXPECT_EQ(theme.getIconStyle(), 2) << c.what;
        }
        // The whole listing is compared, so a texture unpacked next to the theme file instead of
        // into Temp would show up.
        EXPECT_EQ(listFolder(themesFolder()), (std::vector<std::string>{"T.theme", "Temp/"}))
            << c.what;
    }
    // Where the stored names would have led.
    for (const std::string& folder : {programFolder(), programFolder() + ".." + sep(), themesFolder() + sep()})
        EXPECT_FALSE(fileExists(folder + "x.jpg")) << folder;
}

TEST_F(ThemeFileTest, DamagedFilesLoadWhatTheyCanAndKeepTheRest) {
    const SampleFile sample = sampleFile();
    // Both values differ from the unread 2 and 0, which proves that the records ahead of the
    // damage were taken.
    const std::string head = record(1, 0) + record(7, 3);
    // The damaged lengths are negative, far larger than the file, or larger than what is left, as
    // with 100 announced and 16 present. The last case is complete, but its name of 300 characters
    // is too long to be accepted.
    const std::string cases[] = {
        head + int32le(8) + int32le(uint32_t(-1)) + "name",
        head + int32le(8) + int32le(0x7FFFFFFF) + "name",
        head + int32le(8) + int32le(5) + "x.jpg" + int32le(uint32_t(-2)) + "data",
        head + int32le(8) + int32le(5) + "x.jpg" + int32le(0x7FFFFFF0) + "data",
        head + int32le(8) + int32le(5) + "x.jpg" + int32le(100) + "only a few bytes",
        head + int32le(8) + int32le(300) + std::string(300, 'n') + int32le(1) + "d",
    };
    for (const std::string& bytes : cases) {
        writeBytes(themePath("T"), bytes);
        Theme theme(String(themePath("T").c_str()));
        theme.loadFromFile();
        EXPECT_EQ(theme.getLightingDirection(), 0);
        EXPECT_EQ(theme.getIconStyle(), 3);
        EXPECT_EQ(theme.getCustomIconStyle().getLength(), 0);
        // 50 is the unread value: no case has a record for it.
        EXPECT_EQ(theme.getIconReflection(), 50);
        EXPECT_EQ(listFolder(tempFolder()), std::vector<std::string>{});
    }

    // Cut at every byte: each record that is complete is read, the others keep their values.
    Theme full(String(themePath("T").c_str()));
    writeBytes(themePath("T"), sample.bytes);
    // This load has to come before the loop, which overwrites the same file with shortened copies.
    // The theme named unread is not loaded at all and supplies the values expected for records
    // that were cut.
    full.loadFromFile();
    const Theme unread(String(themePath("T").c_str()));
    // Both limits are tested: 0 gives an empty file, which is not the same as a missing one, and
    // 96 gives the whole sample.
    for (size_t cut = 0; cut <= sample.bytes.size(); ++cut) {
        removeTree(tempFolder());
        makeFolder(tempFolder());
        writeBytes(themePath("T"), sample.bytes.substr(0, cut));
        Theme theme(String(themePath("T").c_str()));
        theme.loadFromFile();
        // With the icon record ending at 60, a cut at 59 lacks one byte of its data and must leave
        // neither a path nor a file, while a cut at 60 gives both.
        const auto complete = [&](int index) { return sample.ends[size_t(index)] <= cut; };
        const Theme& light = complete(0) ? full : unread;
        EXPECT_EQ(theme.getLightingDirection(), light.getLightingDirection()) << cut;
        EXPECT_EQ(theme.getUserLightingDirection().horizontal,
                  (complete(1) ? full : unread).getUserLightingDirection().horizontal) << cut;
        EXPECT_EQ(theme.getIconSelColor().value, (complete(2) ? full : unread).getIconSelColor().value)
            << cut;
        EXPECT_EQ(theme.getIconStyle(), (complete(3) ? full : unread).getIconStyle()) << cut;
        EXPECT_EQ(str(theme.getCustomIconStyle()), complete(4) ? tempFolder() + "icon.bmp" : "")
            << cut;
        EXPECT_EQ(theme.getIconReflection(), (complete(5) ? full : unread).getIconReflection()) << cut;
        EXPECT_EQ(theme.getAmbient(), (complete(6) ? full : unread).getAmbient()) << cut;
        EXPECT_EQ(theme.getWallRepeat(), (complete(7) ? full : unread).getWallRepeat()) << cut;
        EXPECT_EQ(theme.getAmbientLighting(), (complete(8) ? full : unread).getAmbientLighting())
            << cut;
        EXPECT_EQ(listFolder(tempFolder()),
                  complete(4) ? std::vector<std::string>{"icon.bmp"} : std::vector<std::string>{})
            << cut;
    }
    // If the full load had failed, full and unread would agree and the loop would prove little.
    // These two values exist only in the sample.
    EXPECT_EQ(full.getAmbientLighting(), 55);
    EXPECT_EQ(full.getAmbient(), 8);
}

TEST_F(ThemeFileTest, OnlyAMissingFileIsWrittenFromTheThemesValues) {
    Theme theme(String(themePath("New").c_str()));
    theme.loadFromFile();
    // The load found no file and saved the theme, so the size is that of a theme without textures.
    // A file of zero bytes, by contrast, is left as it is.
    EXPECT_EQ(readBytes(themePath("New")).size(), 116u);
    EXPECT_EQ(theme.getLightingDirection(), 2);

    // A built-in has no file: nothing is written anywhere.
    Theme builtIn("Sunset"_s, 1);
    builtIn.loadFromFile();
    EXPECT_EQ(listFolder(themesFolder()), (std::vector<std::string>{"New.theme", "Temp/"}));
}

TEST_F(ThemeFileTest, EveryPathClosesItsTraceLevel) {
    writeBytes(themePath("Good"), record(7, 1) + int32le(0));
    struct Case {
        const char* what;
        std::string path;
        bool save;
        const char* line;
    } cases[] = {
        {"save", themePath("Saved"), true, "|Settings::Theme::saveToFile()"},
        {"save, no file", "", true, "|->Error: File could not be opened"},
        {"load", themePath("Good"), false, "|Settings::Theme::loadFromFile()"},
        {"load, missing", themePath("Missing"), false, "|Settings::Theme::saveToFile()"},
        {"load, built-in", "", false, "|->Error: File could not be opened"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        LogCapture log;
        // The depth is taken before the call, so a return that skipped closing its level, for
        // instance after a failed open, would leave the two numbers unequal.
        const int depth = Log::getDepth();
        Theme theme(String(c.path.c_str()));
        if (c.save)
            theme.saveToFile();
        else
            theme.loadFromFile();
        EXPECT_EQ(Log::getDepth(), depth) << c.what;
        EXPECT_TRUE(log.contains(c.line)) << c.what << "\n" << log.lines();
    }
}

TEST_F(ThemeFileTest, PreviewNeverReplacesATextureOfTheCurrentTheme) {
    // The current theme shows Temp\wall.jpg, unpacked from an earlier theme.
    writeBytes(tempFolder() + "wall.jpg", "CURRENT");
    Theme& current = *settings.getCurrentTheme();
    current.setCustomWall(String((tempFolder() + "wall.jpg").c_str()));
    // The current theme holds a relative path while the reader works with absolute ones, so
    // finding the texture in use takes more than comparing the two strings.
    EXPECT_EQ(str(current.getCustomWall()), "Themes" + sep() + "Temp" + sep() + "wall.jpg");

    // The wall and the floor share a name but not their data, and the current theme occupies that
    // name too. Three places are needed: Temp itself, Temp/1 for the wall and Temp/2 for the
    // floor.
    writeBytes(themePath("Other"), embedded(11, "wall.jpg", "OTHER") +
                                       embedded(12, "wall.jpg", "FLOOR") + int32le(0));
    Theme other(String(themePath("Other").c_str()));
    other.loadFromFile();
    EXPECT_EQ(readBytes(tempFolder() + "wall.jpg"), "CURRENT");
    EXPECT_EQ(str(other.getCustomWall()), tempFolder() + "1" + sep() + "wall.jpg");
    EXPECT_EQ(readBytes(tempFolder() + "1" + sep() + "wall.jpg"), "OTHER");
    EXPECT_EQ(str(other.getCustomFloor()), tempFolder() + "2" + sep() + "wall.jpg");
    EXPECT_EQ(readBytes(tempFolder() + "2" + sep() + "wall.jpg"), "FLOOR");

    // Loading it again reuses the same places; a name nobody shows is replaced as usual.
    writeBytes(themePath("Other"), embedded(11, "wall.jpg", "AGAIN") + int32le(0));
    other.loadFromFile();
    EXPECT_EQ(readBytes(tempFolder() + "wall.jpg"), "CURRENT");
    EXPECT_EQ(readBytes(tempFolder() + "1" + sep() + "wall.jpg"), "AGAIN");
    // Once the current theme lets go of the picture, the plain name in Temp is free, and the next
    // load overwrites CURRENT there instead of using folder 1.
    current.setCustomWall(""_s);
    other.loadFromFile();
    EXPECT_EQ(str(other.getCustomWall()), tempFolder() + "wall.jpg");
    EXPECT_EQ(readBytes(tempFolder() + "wall.jpg"), "AGAIN");
}

}  // namespace
