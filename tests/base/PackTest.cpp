// ".pack" archives: members through FileInterface::open, the directory cache, damaged archives.
#include "LogCapture.h"
#include "PackWriter.h"
#include "base/File.h"
#include "base/Pack.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The directory cache is static and outlives a single test, while the tests reuse one file name.
// It is emptied before and after each test, so no test sees the directory of an earlier archive.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override { Pack::freeDirectoryCache(); }
    void TearDown() override {
        Pack::freeDirectoryCache();
        std::remove(path.c_str());
    }
    // Opens "archive:member" through the general file layer and returns what one read delivers, at
    // most count bytes. A member that cannot be opened gives an empty string, the same as an empty
    // member, so tests that must tell these apart call isOpen themselves.
    std::string read(const std::string& member, int count = 1000) {
        FileInterface* file = FileInterface::open(text(path + ":" + member), false, true, true);
        std::string bytes;
        if (file->isOpen()) {
            std::string buffer(count, '\0');
            int n = file->read(&buffer[0], count);
            // A negative result from read signals an error and is taken as no bytes.
            bytes = buffer.substr(0, n > 0 ? n : 0);
        }
        file->close();
        return bytes;
    }
    std::string path = "filelayer_test.pack";
};

TEST_F(PackTest, MembersReadBackDecoded) {
    // The explicit length of 8 is needed because the data starts with a zero byte, which would
    // otherwise end the string at once. The 0xff byte checks that values above 127 survive the
    // substitution.
    PackWriter().add("a.txt", "first").add("bell.wav", std::string("\0\x01\xff tail", 8)).save(path);
    EXPECT_EQ(read("a.txt"), "first");
    EXPECT_EQ(read("bell.wav"), std::string("\0\x01\xff tail", 8));
    EXPECT_EQ(read("A.TXT"), "");  // names are compared exactly
}

TEST_F(PackTest, ZeroEntriesIsValidButHasNoMembers) {
    PackWriter().save(path);
    Pack pack(text(path));
    EXPECT_TRUE(pack.isValid());
    // A member that is not found gives an object that is not open, and its calls answer 0 rather
    // than fail.
    Pack::File member(&pack, "x");
    EXPECT_FALSE(member.isOpen());
    char buffer[4];
    EXPECT_EQ(member.read(buffer, 4), 0);
    EXPECT_EQ(member.seek(0, 2), 0);
    EXPECT_EQ(member.size(), 0);
}

TEST_F(PackTest, MemberPositionStaysInsideTheMember) {
    // The neighbours hold different letters, so a read that ran over either end of "ten" would
    // show a B or an A.
    PackWriter().add("before", "BBBB").add("ten", "0123456789").add("after", "AAAA").save(path);
    FileInterface* file = FileInterface::open(text(path + ":ten"), false, true, true);
    ASSERT_TRUE(file->isOpen());
    EXPECT_EQ(file->size(), 10);
    char buffer[100];
    EXPECT_EQ(file->read(buffer, 100), 10);
    EXPECT_EQ(file->read(buffer, 100), 0);

    // Origins are 0 for the start, 1 for the current position and 2 for the end. A target outside
    // 0 to 10 puts the position at the end, even when it is negative: -1 from the start gives 10,
    // not 0.
    struct Case {
        int offset, origin, position;
        const char* next;  // what a read of 100 bytes gives afterwards
    };
    const Case cases[] = {
        {0, 2, 10, ""},       {-3, 2, 7, "789"},   {4, 0, 4, "456789"}, {-2, 1, 8, "89"},
        {20, 0, 10, ""},      {-1, 0, 10, ""},     {-50, 1, 10, ""},    {1000, 2, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "," << c.origin);
        // Each case starts from a known position. Origin 1 starts from 10, so -2 leads to 8. The
        // others start from 0, which shows that a target out of range really moves the position to
        // the end.
        file->seek(0, 0);
        if (c.origin == 1) file->seek(10, 0);
        EXPECT_EQ(file->seek(c.offset, c.origin), c.position);
        EXPECT_EQ(file->tell(), c.position);
        int n = file->read(buffer, 100);
        EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), c.next);
    }
    // A null buffer is an error, -1, in contrast to the 0 returned at the end of the member.
    EXPECT_EQ(file->read(nullptr, 4), -1);
    file->close();
}

TEST_F(PackTest, TwoMembersShareOneDirectoryRead) {
    PackWriter writer;
    writer.add("one", "1111").add("two", "22");
    writer.save(path);
    EXPECT_EQ(read("one"), "1111");
    EXPECT_EQ(Pack::getCachedDirectoryCount(), 1);

    // Spoil the directory on disk: the second member still opens, from the cached directory.
    std::string damaged = writer.plain();
    // One changed byte keeps the length, so the data stay where the cached directory expects them:
    // the bytes of "two" still begin at offset 37, after 7 of magic, 4 of count, 15 for "one" and
    // 11 for the second entry's head.
    damaged[0] = 'X';
    writeBytes(path, PackWriter::encode(damaged));
    EXPECT_EQ(read("two"), "22");
    EXPECT_EQ(Pack::getCachedDirectoryCount(), 1);

    // Without the cache the directory is read again, and now it is refused.
    Pack::freeDirectoryCache();
    LogCapture log;
    EXPECT_EQ(read("two"), "");
    EXPECT_TRUE(log.contains("This is no valid .pack File!"));
}

TEST_F(PackTest, WrongMagicIsRefusedAndNotCached) {
    std::string plain = PackWriter().add("m", "data").plain();
    // Byte 6 is the zero that follows "_PACK_"; it belongs to the magic and is compared too.
    plain[6] = '!';
    writeBytes(path, PackWriter::encode(plain));
    LogCapture log;
    FileInterface* file = FileInterface::open(text(path + ":m"), false, true, true);
    EXPECT_FALSE(file->isOpen());
    // Even when the archive is refused, open returns an object: a plain File that is not open.
    // Callers therefore test isOpen and not the pointer.
    EXPECT_NE(dynamic_cast<File*>(file), nullptr);
    file->close();
    EXPECT_TRUE(log.contains("This is no valid .pack File!"));
    EXPECT_EQ(Pack::getCachedDirectoryCount(), 0);

    // The reader decodes whatever it finds, so an archive written without the substitution does
    // not show the magic and is refused.
    writeBytes(path, PackWriter().add("m", "data").plain());  // not substituted
    EXPECT_EQ(read("m"), "");
}

TEST_F(PackTest, DamagedDirectoriesAreRefused) {
    const std::string magic = std::string("_PACK_", 6) + '\0';
    // Holds 35 bytes: 11 of magic and count, 13 for "m" and 11 for "n". Cutting off 5 leaves 30,
    // which ends one byte into the data size of "n". Cutting at 13 ends two bytes into the first
    // name length.
    const std::string good = PackWriter().add("m", "data").add("n", "xy").plain();
    struct Case {
        const char* what;
        std::string plain;
    };
    const Case cases[] = {
        {"short magic", magic.substr(0, 4)},
        {"no count", magic},
        {"huge count", magic + int32(-1) + int32(1) + "m" + int32(1) + "d"},
        {"count beyond the entries", magic + int32(3) + int32(1) + "m" + int32(1) + "d"},
        {"negative name length", magic + int32(1) + int32(-8) + "m" + int32(1) + "d"},
        {"name length past the end", magic + int32(1) + int32(1 << 30) + "m" + int32(1) + "d"},
        {"negative data size", magic + int32(1) + int32(1) + "m" + int32(-2) + "dd"},
        {"data size past the end", magic + int32(1) + int32(1) + "m" + int32(99) + "d"},
        {"cut in an entry", good.substr(0, good.size() - 5)},
        {"cut in a length", good.substr(0, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty cache makes each case read its own bytes from disk.
        Pack::freeDirectoryCache();
        writeBytes(path, PackWriter::encode(c.plain));
        Pack pack(text(path));
        EXPECT_FALSE(pack.isValid());
        EXPECT_EQ(Pack::getCachedDirectoryCount(), 0);
        // One bad entry spoils the whole directory: in the cut archive "m" itself is complete, yet
        // it must not open.
        EXPECT_EQ(read("m"), "");
    }
}

TEST_F(PackTest, PathsWithoutPackOrMissingArchivesAreInvalid) {
    // Neither file is created here; the constructor reports the failure through isValid.
    EXPECT_FALSE(Pack("filelayer_archive.zip").isValid());
    EXPECT_FALSE(Pack("filelayer_missing.pack").isValid());
}

}  // namespace
