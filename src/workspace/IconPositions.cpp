// Loading and saving of the icon position records.
#include "workspace/IconPositions.h"

#include "base/Log.h"
#include "workspace/Shell.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

using DesktopItem = Workspace::DesktopItem;
using IconRecord = Workspace::IconRecord;
using Shell = Workspace::Shell;

namespace {

const char* const kCountName = "Icon Count";

int readCount(Registry::Key key) {
    uint8_t bytes[4] = {};
    if (Registry::readValue(kCountName, bytes, 4, key) != 4) return 0;
    const int32_t n = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                              uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    if (n < 0 || n > IconPositions::kMaxRecords) {
        Log::info("IconPositions: stored count %i refused, at most %i records read", n,
                  n < 0 ? 0 : IconPositions::kMaxRecords);
        return n < 0 ? 0 : IconPositions::kMaxRecords;
    }
    return n;
}

void writeCount(int n, Registry::Key key) {
    const uint8_t bytes[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    Registry::writeBinary(kCountName, bytes, 4, key);
}

bool hasItemWithPath(const IconPositions::Items& items, const String& path) {
    return std::any_of(items.begin(), items.end(), [&](const DesktopItem* item) {
        return !item->getPath().isEmpty() && Shell::samePath(item->getPath(), path);
    });
}

}  // namespace

DesktopItem* IconPositions::findIcon(const Items& items, int n) {
    if (n == -1) return nullptr;
    for (DesktopItem* item : items)
        if (item->getRecordIndex() == n) return item;
    return nullptr;
}

void IconPositions::load(const Items& items) {
    if (!key) return;
    const int n = readCount(key);
    std::vector<IconRecord> records(size_t(n) + 1);
    std::vector<bool> valid(size_t(n) + 1, false);
    for (int k = 1; k <= n; ++k) valid[size_t(k)] = records[size_t(k)].read(k, key);

    // The first icon of each path, looked up by the path's key: the matching stays linear in
    // the number of icons and records.
    std::unordered_map<std::string, DesktopItem*> byPath;
    byPath.reserve(items.size());
    for (DesktopItem* item : items) {
        item->setRecordIndex(-1);
        if (!item->getPath().isEmpty()) byPath.emplace(Shell::pathKey(item->getPath()), item);
    }
    // Numbering: the first icon whose path matches a record takes its number (a later record of
    // the same path takes it over).
    for (int k = 1; k <= n; ++k) {
        if (!valid[size_t(k)]) continue;
        const auto found = byPath.find(Shell::pathKey(records[size_t(k)].path));
        if (found != byPath.end()) found->second->setRecordIndex(k);
    }
    std::vector<DesktopItem*> byNumber(size_t(n) + 1, nullptr);
    for (DesktopItem* item : items) {
        const int k = item->getRecordIndex();
        if (k >= 1 && k <= n && !byNumber[size_t(k)]) byNumber[size_t(k)] = item;
    }
    // Poses by number; a record no icon took is kept once per path when no icon has that path.
    kept.clear();
    std::unordered_set<std::string> keptPaths;
    for (int k = 1; k <= n; ++k) {
        if (!valid[size_t(k)]) continue;
        IconRecord& record = records[size_t(k)];
        if (DesktopItem* item = byNumber[size_t(k)]) {
            record.pose.m[3][2] -= kLoadLift;
            item->applyRecord(record);
            continue;
        }
        std::string path = Shell::pathKey(record.path);
        if (!byPath.count(path) && keptPaths.insert(std::move(path)).second) kept.push_back(record);
    }
    loaded = true;
}

bool IconPositions::restore(DesktopItem& item) {
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (!item.getPath().isEmpty() && Shell::samePath(it->path, item.getPath())) {
            IconRecord record = *it;
            record.pose.m[3][2] -= kLoadLift;
            item.applyRecord(record);
            kept.erase(it);
            return true;
        }
    }
    return false;
}

void IconPositions::save(const Items& items) {
    if (!loaded || !key) return;
    int number = 0;
    // Only icons whose record can be written take a number: a number used up without a record
    // would leave an older record under it for another icon to take at the next start.
    for (DesktopItem* item : items) {
        const IconRecord record = item->makeRecord();
        if (record.write(number + 1, key)) {
            item->setRecordIndex(++number);
        } else {
            item->setRecordIndex(-1);
        }
    }
    if (!listingComplete) {
        for (const IconRecord& record : kept)
            if (!hasItemWithPath(items, record.path) && record.write(number + 1, key)) ++number;
    } else {
        kept.clear();
    }
    writeCount(number, key);
}
