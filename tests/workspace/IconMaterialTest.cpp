// The icon material: the reflection alphas, which shell pictures an icon texture asks for, that
// every icon handle taken is given back, and when a style change rebuilds the icons.
#include "workspace/IconMaterial.h"

#include "workspace/DesktopItem.h"
#include "workspace/IconImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

using DesktopItem = Workspace::DesktopItem;
using IconImages = Workspace::IconImages;
using IconMaterial = Workspace::IconMaterial;

namespace {

// Hands out numbered fake icon handles and remembers which are still out.
struct CountingImages : IconImages {
    bool list = true;
    std::set<std::string> links;
    std::set<uintptr_t> out;
    int handedOut = 0;
    int fileIconRequests = 0, overlayRequests = 0, listIconRequests = 0;

    // Installs itself through use() for as long as it lives, so the shared IconMaterial asks this
    // fake for its pictures. The destructor takes it out again, because the material outlives the
    // test and would otherwise be left with a pointer to a dead object.
    CountingImages() { use(this); }
    ~CountingImages() override { use(nullptr); }

    HICON__* fresh() {
        ++handedOut;
        out.insert(static_cast<uintptr_t>(handedOut));
        return reinterpret_cast<HICON__*>(static_cast<uintptr_t>(handedOut));
    }
    bool openImageList() override { return list; }
    bool hasImageList() override { return list; }
    void closeImageList() override {}
    Image getFileIndex(const String& path) override {
        Image image;
        image.index = path == String("C:\\d\\Site.URL") ? 8 : 7;
        image.link = links.count(path.c_str()) != 0;
        return image;
    }
    Image getFileImage(const String&) override {
        Image image;
        image.index = 99;  // the index of the icon call, which the texture does not keep
        ++fileIconRequests;
        image.icon = fresh();
        return image;
    }
    Image getSpecialImage(int type, bool wantIcon) override {
        Image image;
        image.index = 20 + type;
        if (wantIcon) image.icon = fresh();
        return image;
    }
    HICON__* getListIcon(int32_t) override {
        ++listIconRequests;
        return list ? fresh() : nullptr;
    }
    HICON__* getLinkOverlay() override {
        ++overlayRequests;
        return fresh();
    }
    void destroyIcon(HICON__* icon) override {
        EXPECT_EQ(out.erase(reinterpret_cast<uintptr_t>(icon)), 1u) << "a handle destroyed twice or never made";
    }
};

// Replaces the texture build by a counter, so a style change can be observed per icon without
// asking the fake shell for pictures.
struct CountingItem : DesktopItem {
    using DesktopItem::DesktopItem;
    void updateTexture() override { ++updates; }
    int updates = 0;
};

TEST(IconMaterialTest, ReflectionStrengthGivesTheTwoAlphas) {
    const struct {
        int32_t strength;
        int material, image;
    } rows[] = {{0, 0, 0}, {1, 2, 0}, {50, 127, 21}, {100, 254, 43}, {-20, 0, 0}, {400, 255, 43}};
    // The image alpha is computed from the material alpha, not from the strength: 50 gives 127,
    // and 127 gives 21. Strength 1 still gives a material alpha of 2, but its image alpha falls to
    // 0. A strength of -20 is held at 0 and 400 at 255, so neither wraps around in the uint8_t.
    for (const auto& row : rows) {
        const uint8_t a = IconMaterial::materialAlpha(row.strength);
        EXPECT_EQ(a, row.material) << "strength " << row.strength;
        EXPECT_EQ(IconMaterial::imageAlpha(a), row.image) << "strength " << row.strength;
    }
}

TEST(IconMaterialTest, EachKindOfItemAsksForItsPictureAndGivesEveryHandleBack) {
    CountingImages images;
    IconMaterial::get().free();  // no picture of an earlier test is kept
    images.links = {"C:\\d\\report.lnk"};
    const struct {
        const char* name;
        const char* path;
        int type;
        bool list;
        int fileIcons, overlays, listIcons;
        int32_t index;
        const char* message;
    } rows[] = {
        {"notes.txt", "C:\\d\\notes.txt", 1, true, 0, 0, 1, 7, "a file takes the large list's picture"},
        {"report.lnk", "C:\\d\\report.lnk", 1, true, 0, 1, 1, 7,
         "a shortcut takes the list's picture of its index under the link overlay"},
        {"Site.URL", "C:\\d\\Site.URL", 1, true, 0, 1, 1, 8,
         "an internet shortcut, which the shell may not call a link, shows the overlay too"},
        {"notes.txt", "C:\\d\\notes.txt", 1, false, 1, 0, 0, 7, "no list: the standard icon"},
        {"My Computer", "My Computer", 2, true, 0, 0, 1, 22, "a special item through its own image"},
        {"My Computer", "My Computer", 2, false, 0, 0, 0, 22, "a special item without a list"},
    };
    for (const auto& row : rows) {
        images.list = row.list;
        images.fileIconRequests = images.overlayRequests = images.listIconRequests = 0;
        DesktopItem item(row.name, row.path, row.type);
        StructTexture texture;
        const IconMaterial::IconTexture made = IconMaterial::get().buildIconTexture(item, texture);
        EXPECT_EQ(made.imageIndex, row.index) << row.message;
        EXPECT_EQ(images.fileIconRequests, row.fileIcons) << row.message;
        EXPECT_EQ(images.overlayRequests, row.overlays) << row.message;
        EXPECT_EQ(images.listIconRequests, row.listIcons) << row.message;
        EXPECT_TRUE(images.out.empty()) << row.message << ": " << images.out.size() << " handles left";
    }

    // Many rebuilds, with and without the list, leave nothing behind either.
    DesktopItem link("report.lnk", "C:\\d\\report.lnk", 1), file("a.txt", "C:\\d\\a.txt", 1),
        site("b.url", "C:\\d\\b.url", 1);
    StructTexture texture;
    images.handedOut = images.listIconRequests = 0;
    for (int i = 0; i < 100; ++i) {
        images.list = true;
        IconMaterial::get().buildIconTexture(link, texture);
        IconMaterial::get().buildIconTexture(file, texture);
        IconMaterial::get().buildIconTexture(site, texture);
        images.list = false;
        IconMaterial::get().buildIconTexture(file, texture);
    }
    images.list = true;
    EXPECT_TRUE(images.out.empty());
    EXPECT_EQ(images.handedOut, 100) << "without the list the standard icon is asked for every time";
    EXPECT_EQ(images.listIconRequests, 0)
        << "the list's picture 7 was made once with the overlay and once without, for all three";
    // A reload asks for it again.
    IconMaterial::get().reloadIcons();
    IconMaterial::get().buildIconTexture(file, texture);
    EXPECT_EQ(images.listIconRequests, 1);
}

TEST(IconMaterialTest, StyleChangesRebuildEveryIconUnlessNothingChanged) {
    CountingImages images;
    IconMaterial& material = IconMaterial::get();
    CountingItem a("a.txt", "C:\\a.txt", 1), b("b.txt", "C:\\b.txt", 1);
    const std::vector<DesktopItem*> icons{&a, &b};
    // The material uses these icons in later setStyle() calls, so both items must stay alive until
    // setIcons(nullptr) below.
    material.setIcons(&icons);
    // Forced, because the shared material may already have this style from earlier use and would
    // then rebuild nothing.
    material.setStyle(IconMaterial::wood, 1);
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);
    material.setStyle(IconMaterial::wood, 0);
    EXPECT_EQ(a.updates, 1) << "the same style again without force changes nothing";
    material.setStrength(80);
    EXPECT_EQ(a.updates, 1) << "a strength alone rebuilds nothing";

    // Pictures named by theme files: missing, empty, or a style outside the table leave the
    // default texture and still rebuild the icons over it.
    material.setTexturePath("C:\\no such folder\\picture.jpg");
    // No force is needed, since the style differs from wood. This is the second rebuild.
    material.setStyle(IconMaterial::userFile, 0);
    EXPECT_TRUE(material.getTexture().isDefault());
    material.setTexturePath(String());
    // The style stays userFile and only the path has changed, so the rebuild has to be forced; it
    // is the third, and style 9 gives the fourth.
    material.setStyle(IconMaterial::userFile, 1);
    EXPECT_TRUE(material.getTexture().isDefault());
    material.setStyle(9, 0);
    EXPECT_TRUE(material.getTexture().isDefault());
    EXPECT_EQ(a.updates, 4);
    // Detaches the icons before they go out of scope. The forced change to metal then has nothing
    // to rebuild, so the count stays at 4.
    material.setIcons(nullptr);
    material.setStyle(IconMaterial::metal, 1);
    EXPECT_EQ(a.updates, 4);
    // The strength of 80 would otherwise stay in the shared material for the tests that follow.
    material.setStrength(0);
}

TEST(IconMaterialTest, InternetShortcutsByExtensionInAnyCase) {
    const struct {
        const char* name;
        bool expected;
    } rows[] = {{"site.url", true}, {"SITE.URL", true}, {"a.b.Url", true}, {".url", false},
                {"url", false}, {"site.urlx", false}, {"site.lnk", false}};
    // Only the last extension counts, so a.b.Url passes and site.urlx does not. A name that is
    // nothing but the extension, such as .url, is no shortcut either.
    for (const auto& row : rows) EXPECT_EQ(IconMaterial::isInternetShortcut(row.name), row.expected) << row.name;
}

}  // namespace
