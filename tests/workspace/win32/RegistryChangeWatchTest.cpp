// The registry's change signal of one key: set up at the first poll, set by each write of a
// value, armed again after each report.
#include "workspace/win32/RegistryChangeWatch.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const char* const kScratch = "Software\\VeldanaTests\\RegistryChangeWatch";

void setValue(const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

}  // namespace

TEST(RegistryChangeWatch, ReportsEachWriteOnceAndNothingElse) {
    RegDeleteKeyA(HKEY_CURRENT_USER, kScratch);
    {
        RegistryChangeWatch watch(kScratch);
        EXPECT_EQ(watch.poll(), WatchedSetting::changed);  // a missing key is made and watched
        EXPECT_EQ(watch.poll(), WatchedSetting::unchanged);
        setValue("A", 1);
        EXPECT_EQ(watch.poll(), WatchedSetting::changed);
        EXPECT_EQ(watch.poll(), WatchedSetting::unchanged);
        // Two writes between polls are one change; a write after the report is another.
        setValue("A", 2);
        setValue("B", 2);
        EXPECT_EQ(watch.poll(), WatchedSetting::changed);
        EXPECT_EQ(watch.poll(), WatchedSetting::unchanged);
        setValue("A", 3);
        EXPECT_EQ(watch.poll(), WatchedSetting::changed);
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, kScratch);
}
