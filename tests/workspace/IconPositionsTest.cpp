// The position store over the registry: round trip, record order, failed listings, numbering.
#include "workspace/IconPositions.h"
#include "workspace/Shell.h"

#include "WorkspaceTestSupport.h"
#include "base/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using DesktopItem = Workspace::DesktopItem;
using IconRecord = Workspace::IconRecord;

namespace {

// owned keeps the icons alive, while items is the list of plain pointers that the store works on.
struct Desk {
    std::vector<std::unique_ptr<DesktopItem>> owned;
    IconPositions::Items items;
    // The returned reference stays valid when more icons are added, because the vector moves only
    // the owning pointers and not the icons. The name is the last part of the path.
    DesktopItem& add(const char* path, int type = DesktopItem::file) {
        owned.push_back(std::make_unique<DesktopItem>(Workspace::Shell::fileNamePart(path), path, type));
        items.push_back(owned.back().get());
        return *owned.back();
    }
};

// The height is fixed at 7.9, so an icon that has been loaded once can be expected at 7.89.
matrix4d poseAt(float x, float y, float turn) {
    matrix4d m;
    m.setRotation(turn, 0.0f, 0.0f);
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = 7.9f;
    return m;
}

// Starts at -1, so that a count that was never written is not mistaken for a stored 0.
int32_t storedCount(Registry::Key key) {
    int32_t n = -1;
    Registry::readValue("Icon Count", &n, 4, key);
    return n;
}

// Writes one record past the store and leaves "Icon Count" alone. The caller has to write the
// count as well, since the store reads no further than it says. Records are numbered from 1.
void writeRecord(Registry::Key key, int number, const char* path, float x) {
    IconRecord record;
    record.path = path;
    record.pose = poseAt(x, 0.0f, 0.0f);
    record.write(number, key);
}

TEST(IconPositions, PosesLabelsAndSizesComeBackAHairHigher) {
    Registry::Key key = testKey("roundtrip");
    {
        Desk desk;
        desk.add("C:\\Desk\\a.txt").setPose(poseAt(1, 2, 30));
        DesktopItem& b = desk.add("C:\\Desk\\b");
        b.setPose(poseAt(-3, 4, 90));
        b.setShowFilename(0);
        b.setSize(1.7f);
        IconPositions store(key);
        // Loads from a key without records, which must leave the poses set above as they are,
        // because the save right after it stores them.
        store.load(desk.items);
        store.save(desk.items);
    }
    Desk desk;
    // The icons are added in the opposite order this time, so the records can only find them by
    // path and not by position in the list.
    DesktopItem& b = desk.add("C:\\Desk\\b");
    DesktopItem& a = desk.add("C:\\Desk\\a.txt");
    IconPositions store(key);
    store.load(desk.items);
    EXPECT_NEAR(a.getPose().m[3][0], 1.0f, 1e-6f);
    // Loading raises an icon by 0.01 towards -z, from 7.9 to 7.89.
    EXPECT_NEAR(a.getPose().m[3][2], 7.89f, 1e-5f);
    EXPECT_NEAR(b.getPose().m[0][2], poseAt(-3, 4, 90).m[0][2], 1e-5f);
    EXPECT_EQ(b.getShowFilename(), 0);
    EXPECT_FLOAT_EQ(b.getSize(), 1.7f);
    EXPECT_EQ(a.getShowFilename(), 1);
    Registry::closeKey(key);
}

TEST(IconPositions, ShuffledAndOlderSlashedRecordsGiveTheSamePoses) {
    const char* paths[] = {"C:\\Desk\\a", "C:\\Desk\\b", "C:\\Desk\\c", "C:\\Desk\\d"};
    const int orders[][4] = {{0, 1, 2, 3}, {3, 1, 0, 2}, {2, 3, 1, 0}};
    for (int o = 0; o < 3; ++o) {
        Registry::Key key = testKey("shuffled " + std::to_string(o));
        // The x position of each record is the index of its path, whatever its number. In the
        // second order record 1 belongs to d with x = 3, and record 3 to a with x = 0, written
        // with forward slashes. The icons must still end at x = 0, 1, 2 and 3.
        for (int k = 0; k < 4; ++k) {
            std::string path = paths[orders[o][k]];
            if (k == 2) std::replace(path.begin(), path.end(), '\\', '/');  // an earlier run's form
            writeRecord(key, k + 1, path.c_str(), float(orders[o][k]));
        }
        const int32_t count = 4;
        Registry::writeBinary("Icon Count", &count, 4, key);
        Desk desk;
        for (const char* path : paths) desk.add(path);
        IconPositions store(key);
        store.load(desk.items);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(desk.items[size_t(i)]->getPose().m[3][0], float(i)) << o << " " << i;
        Registry::closeKey(key);
    }
}

TEST(IconPositions, DamagedRecordsAreSkippedAndTheOthersStillApply) {
    LogCapture log;
    Registry::Key key = testKey("damaged");
    writeRecord(key, 1, "C:\\Desk\\a", 5.0f);
    // Eight bytes cannot hold the sixteen floats of a pose, so this record has to be refused
    // before its matrix is read.
    const uint8_t damaged[8] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4};
    Registry::writeBinary("Icon 002", damaged, 8, key);
    writeRecord(key, 3, "C:\\Desk\\c", 6.0f);
    const int32_t count = -5;
    Registry::writeBinary("Icon Count", &count, 4, key);
    {
        Desk desk;
        desk.add("C:\\Desk\\a");
        IconPositions store(key);
        store.load(desk.items);  // a negative count reads nothing
        // Record 1 would have put the icon at x = 5; staying at 0 shows that it was not read.
        EXPECT_FLOAT_EQ(desk.items[0]->getPose().m[3][0], 0.0f);
    }
    // Now the damaged record 2 lies between two good ones and must not end the reading. The icons
    // are listed in the opposite order to their records.
    const int32_t three = 3;
    Registry::writeBinary("Icon Count", &three, 4, key);
    Desk desk;
    desk.add("C:\\Desk\\c");
    desk.add("C:\\Desk\\a");
    IconPositions store(key);
    store.load(desk.items);
    EXPECT_FLOAT_EQ(desk.items[0]->getPose().m[3][0], 6.0f);
    EXPECT_FLOAT_EQ(desk.items[1]->getPose().m[3][0], 5.0f);
    Registry::closeKey(key);
}

TEST(IconPositions, ASaveAfterAFailedListingKeepsTheStoredLayout) {
    Registry::Key key = testKey("failed listing");
    for (int k = 1; k <= 3; ++k) writeRecord(key, k, ("C:\\Desk\\f" + std::to_string(k)).c_str(), float(k));
    const int32_t count = 3;
    Registry::writeBinary("Icon Count", &count, 4, key);
    {
        // The folders could not be read: only a special item exists.
        Desk desk;
        desk.add("My Computer", DesktopItem::myComputer);
        IconPositions store(key);
        // Has to be set before the save. It tells the store that icons missing from the list may
        // still exist, so their records are kept: three files and the new special item give 4.
        store.setListingComplete(false);
        store.load(desk.items);
        store.save(desk.items);
        EXPECT_EQ(storedCount(key), 4);
    }
    Desk desk;
    // Adds f3 first, so the icon at index i is expected at x = 3 - i.
    for (int k = 3; k >= 1; --k) desk.add(("C:\\Desk\\f" + std::to_string(k)).c_str());
    IconPositions store(key);
    store.load(desk.items);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(desk.items[size_t(i)]->getPose().m[3][0], float(3 - i)) << i;
    // With the whole desktop seen, vanished icons leave the count.
    desk.items.pop_back();
    // This store was not told of an incomplete listing, so only icons in the list keep a record.
    // f1 was just taken off and My Computer was never on this desk, which leaves f3 and f2 of the
    // four.
    store.save(desk.items);
    EXPECT_EQ(storedCount(key), 2);
    Registry::closeKey(key);
}

TEST(IconPositions, AnIconWithoutPathLeavesNoStaleRecordForAnother) {
    Registry::Key key = testKey("empty path");
    // An earlier run stored "b" as record 2.
    writeRecord(key, 1, "C:\\Desk\\a", 1.0f);
    // The position 99 marks the stale record. If the icon without a path took number 2 and could
    // not be written, this record would survive, and b would have a second one as number 3.
    writeRecord(key, 2, "C:\\Desk\\b", 99.0f);
    {
        Desk desk;
        desk.add("C:\\Desk\\a").setPose(poseAt(1, 0, 0));
        desk.add("", DesktopItem::myComputer);  // a special item without display name
        desk.add("C:\\Desk\\b").setPose(poseAt(2, 0, 0));
        IconPositions store(key);
        const int32_t two = 2;
        Registry::writeBinary("Icon Count", &two, 4, key);
        store.load(desk.items);
        // Loading has just moved b to the stored 99, so its new position is set again before the
        // save.
        desk.items[2]->setPose(poseAt(2, 0, 0));
        store.save(desk.items);
        // -1 means no record: the icon without a path uses up no number, so b takes number 2 and
        // overwrites the old one.
        EXPECT_EQ(desk.items[1]->getRecordIndex(), -1);
    }
    Desk desk;
    desk.add("C:\\Desk\\b");
    IconPositions store(key);
    store.load(desk.items);
    EXPECT_FLOAT_EQ(desk.items[0]->getPose().m[3][0], 2.0f);
    Registry::closeKey(key);
}

TEST(IconPositions, WithoutAKeyNothingIsLoadedOrSaved) {
    Desk desk;
    desk.add("C:\\Desk\\a");
    IconPositions store(nullptr);
    store.load(desk.items);
    // Without a key the store never counts as loaded, and the save after it gives the icon no
    // record number.
    EXPECT_FALSE(store.isLoaded());
    store.save(desk.items);
    EXPECT_EQ(desk.items[0]->getRecordIndex(), -1);
}

}  // namespace
