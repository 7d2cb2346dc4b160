// Registry functions on the in-memory store (native) and on the real registry (Wine). Every
// case works on a key and value names of this process, removed afterwards.
#include "base/Registry.h"

#include "base/RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Path below HKEY_CURRENT_USER of the values that Windows starts at logon; the tests use it to
// look at the raw entry.
const char* const kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Each test starts without its key, even if an earlier run was stopped before it could clean up.
// The key handle starts as null and is closed before the key itself is removed.
class RegistryTest : public ::testing::Test {
protected:
    std::string keyName = RegistryTestSupport::uniqueName("Registry");
    Registry::Key key = nullptr;

    void SetUp() override { RegistryTestSupport::removeKey(keyName); }
    void TearDown() override {
        Registry::closeKey(key);
        RegistryTestSupport::removeKey(keyName);
    }
    // Creates the key and keeps the handle for TearDown to close. It returns void because the
    // ASSERT macros need that.
    void openFresh() {
        key = Registry::openKey(keyName.c_str(), true);
        ASSERT_NE(key, nullptr);
    }
};

TEST_F(RegistryTest, FirstOpenFailsAndCreatingTheKeyMakesTheFirstRun) {
    // With false, openKey just looks for the key and returns null if there is none; with true it
    // creates it. This must come before the creating call below.
    EXPECT_EQ(Registry::openKey(keyName.c_str(), false), nullptr);
    // The root is given here and left out in the next open, which must find the same key: the
    // default root is the current user.
    key = Registry::openKey(keyName.c_str(), true, Registry::currentUser());
    ASSERT_NE(key, nullptr);

    // The next run finds the key: no first run any more.
    Registry::Key again = Registry::openKey(keyName.c_str(), false);
    EXPECT_NE(again, nullptr);
    // Each successful open gives a handle of its own to close; TearDown closes just the one in
    // key.
    Registry::closeKey(again);
}

TEST_F(RegistryTest, FourBytesRoundTripAsRawBinary) {
    openFresh();
    const int32_t stored = 0x12345678;
    Registry::writeBinary("Round Trip", &stored, 4, key);
    int32_t read = 0;
    EXPECT_EQ(Registry::readValue("Round Trip", &read, 4, key), 4);
    EXPECT_EQ(read, stored);

    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    // Reads past the Registry functions to see what is really stored. The path shows that openKey
    // places its keys below Software.
    ASSERT_TRUE(RegistryTestSupport::rawValue(("Software\\" + keyName).c_str(), "Round Trip", &type,
                                              &bytes));
    EXPECT_EQ(type, 3u);  // REG_BINARY
    // The integer is stored as its bytes in memory, lowest first: 0x12345678 becomes 78 56 34 12.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
}

// readValue wants a value of exactly the size asked for. Sizes 8, 2 and 0 are refused like a
// missing value or a null key: the result is 0 and the target stays untouched. A caller can
// therefore put the default in the variable first and ignore the result.
TEST_F(RegistryTest, ReadsOfMissingOrOtherSizedValuesKeepTheDefault) {
    openFresh();
    const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t two[2] = {9, 9};
    Registry::writeBinary("Eight", eight, 8, key);
    Registry::writeBinary("Two", two, 2, key);
    Registry::writeBinary("Empty", eight, 0, key);

    struct Case {
        const char* name;
        Registry::Key key;
    } cases[] = {{"Missing", key}, {"Eight", key}, {"Two", key}, {"Empty", key}, {"Eight", nullptr}};
    for (const Case& c : cases) {
        int32_t value = 0x0BADF00D;
        EXPECT_EQ(Registry::readValue(c.name, &value, 4, c.key), 0) << c.name;
        EXPECT_EQ(value, 0x0BADF00D) << c.name;
    }
}

// Unlike readValue, readRecord accepts any size up to the capacity and returns the real one.
TEST_F(RegistryTest, RecordsOfUpToTheCapacityAreRead) {
    openFresh();
    const char record[6] = {'r', 'e', 'c', 'o', 'r', 'd'};
    Registry::writeBinary("Record", record, 6, key);

    char buffer[8];
    std::memset(buffer, '-', sizeof buffer);
    EXPECT_EQ(Registry::readRecord("Record", buffer, 8, key), 6);
    // The two bytes behind the record keep their filling, so nothing is padded or terminated.
    EXPECT_EQ(std::string(buffer, 8), "record--");

    std::memset(buffer, '-', sizeof buffer);
    // Six bytes do not fit into five. The record is refused as a whole and not cut short, which
    // the untouched buffer shows below.
    EXPECT_EQ(Registry::readRecord("Record", buffer, 5, key), 0);  // larger than the buffer
    EXPECT_EQ(Registry::readRecord("Missing", buffer, 8, key), 0);
    EXPECT_EQ(std::string(buffer, 8), "--------");
}

TEST_F(RegistryTest, ANullKeyWritesNothing) {
    const int32_t value = 7;
    Registry::writeBinary("Null Key", &value, 4, nullptr);
    // Must be checked before openFresh, which creates the key itself.
    EXPECT_EQ(Registry::openKey(keyName.c_str(), false), nullptr);  // nothing was created
    openFresh();
    int32_t read = -1;
    EXPECT_EQ(Registry::readValue("Null Key", &read, 4, key), 0);
    EXPECT_EQ(read, -1);
}

// Works in the user's real Run key when run on a real registry, so TearDown removes the value even
// if a test fails halfway. The name is unique to the process, so no other entry is touched.
class AutostartTest : public ::testing::Test {
protected:
    std::string valueName = RegistryTestSupport::uniqueName("Autostart");
    void TearDown() override { Registry::setAutostart(valueName.c_str(), false); }
};

TEST_F(AutostartTest, SetQueryAndUnset) {
    EXPECT_FALSE(Registry::isAutostart(valueName.c_str()));
    Registry::setAutostart(valueName.c_str(), true);
    EXPECT_TRUE(Registry::isAutostart(valueName.c_str()));

    // The quoted module path as a REG_SZ, terminating zero included.
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(RegistryTestSupport::rawValue(kRunKey, valueName.c_str(), &type, &bytes));
    EXPECT_EQ(type, 1u);  // REG_SZ
    // The quotes keep a path with spaces together as one program name. With the terminating zero
    // the value is three bytes longer than the path.
    const std::string expected = "\"" + RegistryTestSupport::programPath() + "\"";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected + std::string(1, '\0'));

    Registry::setAutostart(valueName.c_str(), false);
    EXPECT_FALSE(Registry::isAutostart(valueName.c_str()));
    // Both output pointers may be null when just the existence of the value matters.
    EXPECT_FALSE(RegistryTestSupport::rawValue(kRunKey, valueName.c_str(), nullptr, nullptr));
}

TEST_F(AutostartTest, RefreshRewritesAnEntryAndCreatesNone) {
    // A refresh without an entry must not switch autostart on; the user's choice stays as it was.
    Registry::refreshAutostart(valueName.c_str());
    EXPECT_FALSE(Registry::isAutostart(valueName.c_str()));

    Registry::setAutostart(valueName.c_str(), true);
    // With an entry present, the value after the refresh has to be the same quoted path and
    // terminating zero that setAutostart writes.
    Registry::refreshAutostart(valueName.c_str());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(RegistryTestSupport::rawValue(kRunKey, valueName.c_str(), nullptr, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "\"" + RegistryTestSupport::programPath() + "\"" + std::string(1, '\0'));
}

}  // namespace
