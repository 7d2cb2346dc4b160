// Resources of the built program, loaded as a data file: reading and seeking a Resource, and the
// four language packages as the application registers them.
#include "../LogCapture.h"
#include "base/Language.h"
#include "base/Resource.h"
#include "ResourceIds.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

// All tests read through one module handle, which Resource holds only while a test runs.
class ProgramResourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        module = LoadLibraryExA(VELDANA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(module, nullptr) << "cannot load " << VELDANA_EXE;
        Resource::setModule(module);
    }
    void TearDown() override { Resource::setModule(nullptr); }

    static HMODULE module;
};
HMODULE ProgramResourceTest::module = nullptr;

TEST_F(ProgramResourceTest, VersionResourceSeeksWithinItsBytes) {
    Resource version(VS_VERSION_INFO, MAKEINTRESOURCEA(16));  // RT_VERSION
    ASSERT_TRUE(version.isOpen());
    const int size = version.size();
    ASSERT_GT(size, 8);
    // The ten spare bytes let the read ask for more than there is: it must stop at the resource's
    // size, and the next read must give 0.
    std::vector<char> all(size + 10);
    EXPECT_EQ(version.read(all.data(), size + 10), size);
    EXPECT_EQ(version.read(all.data(), 1), 0);
    // VS_VERSIONINFO begins with its own length.
    EXPECT_EQ((unsigned char)all[0] | (unsigned char)all[1] << 8, size);

    struct Case {
        int offset, origin, expected;
    };
    // Each case starts where the one before ended. Origin 0 counts from the start, 1 from the
    // current position, 2 from the end: after {3, 0} the position is 3, so {2, 1} gives 5, and the
    // unknown origin 9 leaves it there. Targets beyond the end or before the start both land on
    // the end.
    const Case cases[] = {{0, 2, size}, {-4, 2, size - 4}, {20000, 0, size}, {-1, 0, size},
                          {3, 0, 3},    {2, 1, 5},         {0, 9, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(version.seek(c.offset, c.origin), c.expected) << c.offset << "," << c.origin;
        EXPECT_EQ(version.tell(), c.expected);
    }
    char tail[8];
    version.seek(-4, 2);
    // Only four bytes are left after the seek, so asking for eight gives four.
    EXPECT_EQ(version.read(tail, 8), 4);
    EXPECT_EQ(std::string(tail, 4), std::string(all.data() + size - 4, 4));
}

TEST_F(ProgramResourceTest, MissingResourceIsNotOpen) {
    Resource missing(31999, Resource::rcData);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.size(), 0);
}

TEST_F(ProgramResourceTest, FourLanguagesLoadWithTheSameKeys) {
    struct Package {
        int id;
        const char* name;
    };
    const Package packages[] = {{IDR_LANGUAGE_GERMAN, "Deutsch"},
                                {IDR_LANGUAGE_ENGLISH, "English"},
                                {IDR_LANGUAGE_SWEDISH, "Svenska"},
                                {IDR_LANGUAGE_HUNGARIAN, "Hungarian"}};
    // The capture must exist before the packages load, so that it sees the warnings of loading.
    LogCapture log;
    Language store;
    std::vector<std::set<std::string>> keys;
    for (const Package& p : packages) {
        int index = store.addLanguage(p.name);
        store.loadFromResource(p.id, index);
        std::set<std::string> names;
        for (auto* node = store.getRelations(index)->first(); node; node = node->next) {
            EXPECT_FALSE(node->element->text.isEmpty()) << p.name << " " << node->element->key.c_str();
            names.insert(node->element->key.c_str());
        }
        // A set drops repeated keys, so a key listed twice in a package makes it smaller than the
        // list's count.
        EXPECT_EQ(int(names.size()), store.getRelations(index)->getCount()) << p.name;
        keys.push_back(names);
    }
    // Without a minimum, four packages that loaded nothing would pass as equal. Index 1 is
    // English, the package the others are compared with.
    EXPECT_GT(keys[1].size(), 100u);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], keys[1]) << packages[i].name;
    EXPECT_FALSE(log.contains("Warning")) << log.lines();

    store.setCurrent(store.findLanguage("Deutsch"));
    EXPECT_STRNE(store.getText("App_Already_Running").c_str(), "==>Error<==");
}

}  // namespace
