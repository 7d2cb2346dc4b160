// StructTexture's bookkeeping: records shared by handles, release with the last user, destroy,
// copies and self-assignment, sharing by exact file name and never with the engine's own records.
#include "render/StructTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Stored = StructTexture::StoredTexture;

struct Records : ::testing::Test {
    void TearDown() override { Stored::freeAll(); }
};

// A listed record as loading the file would leave it.
Stored* fileRecord(const char* fileName) {
    Stored* record = Stored::append();
    record->setName(fileName);
    record->fromFile = 1;
    return record;
}

}  // namespace

TEST_F(Records, EmptyHandleShowsTheDefaultRecord) {
    StructTexture handle;
    EXPECT_TRUE(handle.isDefault());
    EXPECT_EQ(handle.getStored(), StructTexture::getDefault());
    handle.release();
    handle.destroyTexture();
    EXPECT_EQ(handle.getStored(), StructTexture::getDefault());
    EXPECT_EQ(Stored::storedTextures().getCount(), 0);
}

TEST_F(Records, SharingByExactNameAndReleaseWithTheLastUser) {
    Stored* record = fileRecord("Wall.bmp");
    auto first = std::make_unique<StructTexture>();
    auto second = std::make_unique<StructTexture>();
    first->load("Wall.bmp");
    second->load("Wall.bmp");
    EXPECT_EQ(first->getStored(), record);
    EXPECT_EQ(second->getStored(), record);
    EXPECT_EQ(record->users.getCount(), 2);
    // Another letter case is another texture.
    StructTexture other;
    other.load("wall.bmp");
    EXPECT_TRUE(other.isDefault());

    first.reset();
    EXPECT_EQ(Stored::storedTextures().getCount(), 1);
    EXPECT_EQ(record->users.getCount(), 1);
    second.reset();
    EXPECT_EQ(Stored::storedTextures().getCount(), 0);
}

TEST_F(Records, CopiesAndAssignmentShareTheRecord) {
    Stored* record = fileRecord("a.tga");
    StructTexture original;
    original.load("a.tga");
    {
        StructTexture copied(original);
        EXPECT_EQ(copied.getStored(), record);
        EXPECT_EQ(record->users.getCount(), 2);
        StructTexture assigned;
        assigned = copied;
        assigned = original;  // same record: the count stays
        EXPECT_EQ(record->users.getCount(), 3);
    }
    EXPECT_EQ(record->users.getCount(), 1);

    // Self-assignment of the last user keeps the record.
    StructTexture& alias = original;
    original = alias;
    EXPECT_EQ(original.getStored(), record);
    EXPECT_EQ(Stored::storedTextures().getCount(), 1);

    // Assigning an empty handle releases.
    original = StructTexture();
    EXPECT_TRUE(original.isDefault());
    EXPECT_EQ(Stored::storedTextures().getCount(), 0);

    // Copies of an empty handle stay empty and register nowhere.
    StructTexture empty;
    StructTexture emptyCopy(empty);
    EXPECT_TRUE(emptyCopy.isDefault());
    EXPECT_EQ(StructTexture::getDefault()->users.getCount(), 0);
}

TEST_F(Records, HandlesInAGrowingArrayStayRegistered) {
    Stored* record = fileRecord("b.pcx");
    StructTexture source;
    source.load("b.pcx");
    std::vector<StructTexture> handles;
    for (int i = 0; i < 20; ++i) handles.push_back(source);
    EXPECT_EQ(record->users.getCount(), 21);
    for (const StructTexture& h : handles) EXPECT_EQ(h.getStored(), record);
    handles.clear();
    EXPECT_EQ(record->users.getCount(), 1);
}

TEST_F(Records, DestroyTextureResetsEveryHandleOfTheRecord) {
    fileRecord("c.bmp");
    Stored* kept = fileRecord("d.bmp");
    StructTexture a, b, c, d;
    a.load("c.bmp");
    b = a;
    c = a;
    d.load("d.bmp");
    b.destroyTexture();
    for (StructTexture* h : {&a, &b, &c}) {
        EXPECT_TRUE(h->isDefault());
        EXPECT_EQ(h->getStored(), StructTexture::getDefault());
    }
    EXPECT_EQ(Stored::storedTextures().getCount(), 1);
    EXPECT_EQ(d.getStored(), kept);
    // freeAll detaches the handles that are still registered.
    Stored::freeAll();
    EXPECT_TRUE(d.isDefault());
}

TEST_F(Records, UnnamedRecordsAreNeverShared) {
    Stored::append();
    StructTexture handle;
    handle.load("");
    EXPECT_TRUE(handle.isDefault());
    EXPECT_EQ(Stored::findFile(""), nullptr);
}

TEST_F(Records, FilesNeverShowTheEngineOwnRecords) {
    // Records the engine names itself, as render targets, environment maps and resource
    // textures are named.
    for (const char* name : {"Render Texture", "EnvMap", "SunTex"}) Stored::append()->setName(name);
    for (const char* name : {"Render Texture", "EnvMap", "SunTex"}) {
        StructTexture picture;
        picture.load(name);
        EXPECT_TRUE(picture.isDefault()) << name;
        EXPECT_EQ(Stored::findFile(name), nullptr) << name;
    }
    // A file loaded under such a name is shared as a file, beside the engine's record.
    Stored* file = fileRecord("EnvMap");
    StructTexture first, second;
    first.load("EnvMap");
    second.load("EnvMap");
    EXPECT_EQ(first.getStored(), file);
    EXPECT_EQ(second.getStored(), file);
    EXPECT_EQ(Stored::storedTextures().getCount(), 4);
}
