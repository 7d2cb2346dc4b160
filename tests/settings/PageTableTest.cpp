// The settings pages' control tables against the settings store: stored values shown in the
// controls, control values committed as registry bytes, typed and dragged values limited to the
// controls' ranges; and the arithmetic of the dialog helpers.
#include "SettingsControlIds.h"
#include "settings/DialogMath.h"
#include "settings/PageTable.h"
#include "settings/Theme.h"
#include "settings/SettingsTestSupport.h"

#include <climits>
#include <map>
#include <utility>

using namespace SettingsPages;

namespace {

// A page's controls as plain values; a control never set reads as 0.
class FakeControls : public PageControls {
public:
    // Keyed by control id alone, whatever the kind, so ids must be distinct within a page. Tests
    // write here directly to play the user's input.
    std::map<int, int32_t> values;
    int32_t get(ControlKind, int id) const override {
        auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    }
    // Ignores the range in the link and keeps the value as given, so any limiting seen in a test
    // was done by the page code and not by the control.
    void set(ControlKind, int id, int32_t value, const ControlLink&) override { values[id] = value; }
};

using PageFn = const PageTable& (*)();

class PageTableTest : public SettingsTest {
protected:
    // Checks exactly one radio of a group (by its id), clearing the group's others.
    static void check(FakeControls& controls, const PageTable& table, int radioId) {
        // Any radio's id finds the row of its whole group, and the row's choices list the ids of
        // all its radios.
        const ControlLink* group = findRow(table, radioId);
        ASSERT_NE(group, nullptr);
        for (int i = 0; i < group->choiceCount; ++i) controls.values[group->choices[i].id] = 0;
        controls.values[radioId] = 1;
    }
    Settings::Theme& theme() { return *settings.getCurrentTheme(); }
};

TEST_F(PageTableTest, StoredValuesAppearInTheControls) {
    store("FadeInFilenamesDist", le32(275));
    store("DefCamTarget", le32(6));
    store("Wallpaper Waiting Time", le32(42));
    store("TakenInPoint", le32(12) + le32(88));
    store("Desktop Symbols", le32(1) + le32(0) + le32(0) + le32(1));
    // Two angles share one 32-bit value: horizontal in the low 16 bits, vertical in the high 16.
    // Here 200 and 45 give 0x002D00C8.
    store("User Lighting Direction", le32(200 | (45u << 16)));
    store("Lighting Direction", le32(3));
    store("Ambient", le32(5));
    store("Wall Repeat", le32(9));
    // The values above went to the registry only; the settings object sees them when it is started
    // again.
    restart();

    struct Row {
        PageFn page;
        int id;
        int32_t shown;
    };
    // The rows cover each way a stored value is shown: a number as it is, one number choosing a
    // radio (6 checks the down-left camera and leaves the default one at 0), one element of an
    // array, one half of a packed value, and a colour as its 32 bits. Sound and the illumination
    // were not stored and show their defaults.
    const Row rows[] = {
        {generalPage, IDC_GENERAL_FADE_DISTANCE, 275},
        {generalPage, IDC_GENERAL_CAM_DOWN_LEFT, 1},
        {generalPage, IDC_GENERAL_CAM_DEFAULT, 0},
        {generalPage, IDC_GENERAL_SOUND, 1},
        {wallpaperPage, IDC_WALLPAPER_TIME, 42},
        {throwInPointPage, IDC_THROW_X, 12},
        {throwInPointPage, IDC_THROW_Y, 88},
        {throwInPointPage, IDC_THROW_ILLUMINATE, 0},
        {desktopIconsPage, IDC_ICONS_MY_COMPUTER, 1},
        {desktopIconsPage, IDC_ICONS_MY_DOCUMENTS, 1},
        {desktopIconsPage, IDC_ICONS_NETWORK, 0},
        {lightingPage, IDC_LIGHTING_USER_DEFINED, 1},
        {lightingPage, IDC_LIGHTING_HORIZONTAL, 200},
        {lightingPage, IDC_LIGHTING_VERTICAL, 45},
        {atmospherePage, IDC_ATMOSPHERE_DEEP_FOREST, 1},
        {atmospherePage, IDC_ATMOSPHERE_WALL_REPEAT, 9},
        {selectionPage, IDC_SELECTION_ICON, int32_t(theme().getIconSelColor().value)},
    };
    for (const Row& row : rows) {
        FakeControls controls;
        loadPage(row.page(), controls);
        // The fake ignores the kind, so Check serves for radios, numbers and colours alike.
        EXPECT_EQ(controls.get(ControlKind::Check, row.id), row.shown) << "control " << row.id;
    }
}

TEST_F(PageTableTest, CommittedControlsBecomeRegistryBytes) {
    struct Row {
        PageFn page;
        int id;           // the control changed (a radio: the one checked)
        int32_t value;    // ignored for radios
        const char* valueName;
        std::vector<uint8_t> bytes;
    };
    // A value stored in parts is committed whole: changing only the y of the point writes eight
    // bytes, with x still 70 from loading the page. The wood row leaves the icon style at 1, so
    // the 4 of the black glass row is a real change and not just the default.
    const Row rows[] = {
        {generalPage, IDC_GENERAL_CAM_DOWN_LEFT, 0, "DefCamTarget", le32(6)},
        {generalPage, IDC_GENERAL_SOUND, 0, "Sound", le32(0)},
        {generalPage, IDC_GENERAL_FADE_DISTANCE, 300, "FadeInFilenamesDist", le32(300)},
        {wallpaperPage, IDC_WALLPAPER_TIME, 17, "Wallpaper Waiting Time", le32(17)},
        {throwInPointPage, IDC_THROW_Y, 33, "TakenInPoint", le32(70) + le32(33)},
        {lightingPage, IDC_LIGHTING_VERTICAL, 60, "User Lighting Direction",
         le32(0 | (60u << 16))},
        {lightingPage, IDC_LIGHTING_BEHIND_ABOVE, 0, "Lighting Direction", le32(2)},
        {lightingPage, IDC_LIGHTING_AMBIENT, 80, "Ambient Lighting", le32(80)},
        {desktopIconsPage, IDC_ICONS_WOOD, 0, "Icon Style", le32(1)},
        {desktopIconsPage, IDC_ICONS_BLACK_GLASS, 0, "Icon Style", le32(4)},
        {atmospherePage, IDC_ATMOSPHERE_FAR_OCEAN, 0, "Ambient", le32(4)},
        {atmospherePage, IDC_ATMOSPHERE_FLOOR_REPEAT, 12, "Surface Repeat", le32(12)},
        // The lasso border keeps its stored alpha (200); red, green and blue come from the button.
        {selectionPage, IDC_SELECTION_BORDER, int32_t(0xFF112233u), "LariatBorderColor",
         le32(0xC8112233u)},
    };
    for (const Row& row : rows) {
        // Starts each row from what the registry holds, including the values earlier rows
        // committed; a restart does not empty it.
        restart();
        FakeControls controls;
        const PageTable& table = row.page();
        loadPage(table, controls);
        // A radio cannot just be given a value: the one loaded as checked has to be cleared too,
        // or the group would have two checked.
        if (findRow(table, row.id)->kind == ControlKind::Radio) check(controls, table, row.id);
        else controls.values[row.id] = row.value;
        // The trackbar pair of the light: horizontal 0 so the bytes show the vertical alone.
        if (row.id == IDC_LIGHTING_VERTICAL) controls.values[IDC_LIGHTING_HORIZONTAL] = 0;
        // Commits all controls of the page, so they must have been loaded first; a control never
        // set would be committed as 0.
        commitPage(table, controls);
        EXPECT_EQ(stored(row.valueName), row.bytes) << row.valueName;
    }
}

TEST_F(PageTableTest, CommitLimitsValuesToTheControlsRanges) {
    struct Row {
        PageFn page;
        int id;
        int32_t typed;
        const char* valueName;
        uint32_t committed;
    };
    // Values below a range end at its minimum and values above at its maximum: 0 and -5 become 1
    // minute field's lowest value, 31 becomes 30. The long number is already cut to INT32_MAX by
    // parseInt and then to 999 by the commit. A check box counts as 0 or 1, so 7 is stored as 1.
    const Row rows[] = {
        {wallpaperPage, IDC_WALLPAPER_TIME, 0, "Wallpaper Waiting Time", 1},
        {wallpaperPage, IDC_WALLPAPER_TIME, DialogMath::parseInt("999999999999"), "Wallpaper Waiting Time", 999},
        {wallpaperPage, IDC_WALLPAPER_TIME, -5, "Wallpaper Waiting Time", 1},
        {generalPage, IDC_GENERAL_FADE_DISTANCE, 10, "FadeInFilenamesDist", 50},
        {atmospherePage, IDC_ATMOSPHERE_WALL_REPEAT, 31, "Wall Repeat", 30},
        {generalPage, IDC_GENERAL_SOUND, 7, "Sound", 1},
    };
    for (const Row& row : rows) {
        FakeControls controls;
        loadPage(row.page(), controls);
        // Set after loading, so that the page's own value does not overwrite the typed one.
        controls.values[row.id] = row.typed;
        commitPage(row.page(), controls);
        EXPECT_EQ(stored(row.valueName), le32(row.committed)) << row.valueName << " " << row.typed;
    }
}

TEST_F(PageTableTest, RadioGroupsWithNothingChecked) {
    store("DefCamTarget", le32(5));
    store("Lighting Direction", le32(1));
    restart();
    // The camera and the icon style keep their stored values; the light falls back to preset 0.
    for (PageFn page : {generalPage, lightingPage, desktopIconsPage}) {
        FakeControls controls;
        loadPage(page(), controls);
        // Clears the radios only and leaves the other controls as loaded, so the commit sees a
        // normal page with no choice made in its groups.
        for (auto& entry : controls.values)
            if (findRow(page(), entry.first)->kind == ControlKind::Radio) entry.second = 0;
        commitPage(page(), controls);
    }
    EXPECT_EQ(stored("DefCamTarget"), le32(5));
    // The stored value was 1, so this 0 must have been written by the commit.
    EXPECT_EQ(stored("Lighting Direction"), le32(0));
    // A newly made theme supplies the default style to compare with, since no icon style was
    // stored in this test.
    EXPECT_EQ(settings.getCurrentTheme()->getIconStyle(), Settings::Theme("x", 0).getIconStyle());
}

TEST(DialogMathTest, ParseIntReadsTheLeadingNumber) {
    // Leading blanks and a sign are accepted, and reading ends at the first character that is no
    // digit. Numbers out of range stop at the 32-bit limits. The twelve-character limit also cuts
    // the last 9 off the negative case, but what remains is still below INT32_MIN. In the case
    // with leading zeros the first twelve characters are all zeros, so 123 is never reached.
    const std::pair<const char*, int32_t> cases[] = {
        {"  42abc", 42},          {"", 0},
        {"abc", 0},               {"-17", -17},
        {"+8", 8},                {"2147483647", INT32_MAX},
        {"999999999999", INT32_MAX}, {"-999999999999", INT32_MIN},
        {"000000000000123", 0},   // only the first twelve characters count
        {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialogMath::parseInt(c.first), c.second) << (c.first ? c.first : "(null)");
}

TEST(DialogMathTest, CentredOriginRoundsBothHalvesDown) {
    // Each size is halved before subtracting: 512 - 150 = 362, where halving the difference 723
    // would give 361. Odd window sizes show which of the two is done.
    EXPECT_EQ(DialogMath::centeredOrigin(1024, 301), 362);
    EXPECT_EQ(DialogMath::centeredOrigin(768, 201), 284);
    // A window larger than the screen gets a negative origin, 400 - 500 = -100; it is not held at
    // 0.
    EXPECT_EQ(DialogMath::centeredOrigin(800, 1000), -100);
}

}  // namespace
