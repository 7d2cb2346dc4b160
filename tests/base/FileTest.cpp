// Disk files, memory files and FileInterface::open: sizes, seek and tell, the failure steps.
#include "LogCapture.h"
#include "TestFiles.h"
#include "base/File.h"
#include "base/FileArray.h"
#include "base/Pack.h"
#include "base/Resource.h"
#include "ResourceIds.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// One seek and the position it must give. Origins 0, 1 and 2 count from the start, the current
// position and the end. The cases of a table run in order on one file, so origin 1 depends on the
// case before it.
struct SeekCase {
    int offset, origin, expected;
};

TEST(FileTest, CreateTruncatesAndSizeFollowsWrites) {
    const char* path = "filelayer_create.bin";
    // 500 old bytes, so that a size of 0 after opening proves the truncation.
    writeBytes(path, std::string(500, 'x'));
    File file(path, true, true, false);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 0);
    char data[100] = {};
    EXPECT_EQ(file.write(data, 100), 100);
    // Asked before close, so the size has to follow writes while the file is still open.
    EXPECT_EQ(file.size(), 100);
    file.close();
    EXPECT_EQ(readBytes(path).size(), 100u);
    std::remove(path);
}

TEST(FileTest, DiskSeekAndTellFollowTheRuntime) {
    const char* path = "filelayer_seek.bin";
    writeBytes(path, "0123456789");
    File file(path, false, true, true);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 10);
    // Traced: 3, then 3 + 2 = 5, the end at 10, 10 - 4 = 6, and 6 - 1 = 5.
    const SeekCase cases[] = {{3, 0, 3}, {2, 1, 5}, {0, 2, 10}, {-4, 2, 6}, {-1, 1, 5}};
    for (const SeekCase& c : cases) {
        EXPECT_EQ(file.seek(c.offset, c.origin), c.expected) << c.offset << "," << c.origin;
        EXPECT_EQ(file.tell(), c.expected);
    }
    char byte = 0;
    EXPECT_EQ(file.read(&byte, 1), 1);
    // Each digit equals its own offset, so '5' confirms that the read began at position 5.
    EXPECT_EQ(byte, '5');
    file.close();
    std::remove(path);
}

TEST(FileTest, MissingFileLogsItsStepAndAnswersZero) {
    // Must stand before the File, whose constructor writes the message.
    LogCapture log;
    File file("filelayer_missing.bin", false, true, true);
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(log.contains("Error in File(): File or path not found."));
    char buffer[4];
    // Calls on a file that did not open answer 0, not a negative error, so callers have to ask
    // isOpen to tell it from an empty file.
    EXPECT_EQ(file.read(buffer, 4), 0);
    EXPECT_EQ(file.write(buffer, 4), 0);
    EXPECT_EQ(file.seek(2, 0), 0);
    EXPECT_EQ(file.tell(), 0);
    EXPECT_EQ(file.size(), 0);
}

TEST(FileTest, FileInfoNamesThePath) {
    makeFolder("filelayer_info");
    writeBytes("filelayer_info/a.txt", "x");
    File file("filelayer_info/a.txt", false, true, true);
    EXPECT_STREQ(file.name.c_str(), "a.txt");
    EXPECT_STREQ(file.directory.c_str(), "filelayer_info/");
    std::string absolute = file.absoluteDirectory.c_str();
    EXPECT_EQ(absolute.find('\\'), std::string::npos) << absolute;
    // Longer than the relative folder, so something stands in front of it; the tail compared next
    // is the 15 characters of "filelayer_info/".
    EXPECT_GT(absolute.size(), std::string("filelayer_info/").size());
    EXPECT_EQ(absolute.substr(absolute.size() - 15), "filelayer_info/");
    file.close();
    std::remove("filelayer_info/a.txt");
    removeFolder("filelayer_info");
}

TEST(FileTest, OpenSplitsArchivePathsCaseSensitively) {
    // A missing archive gives a file that is not open and frees itself on close (ASan checks).
    FileInterface* member = FileInterface::open("filelayer_none.pack:x", false, true, true);
    // A failed open still gives an object, so callers test isOpen rather than null. ASSERT stops
    // here because the next line uses the pointer.
    ASSERT_NE(member, nullptr);
    EXPECT_FALSE(member->isOpen());
    member->close();

    // ".PACK:" is no archive path: a disk file of exactly that name is asked for.
    FileInterface* disk = FileInterface::open("filelayer_notes.PACK:x", false, true, true);
    EXPECT_NE(dynamic_cast<File*>(disk), nullptr);
    EXPECT_FALSE(disk->isOpen());
    disk->close();

    const char* path = "filelayer_plain.bin";
    writeBytes(path, "abc");
    FileInterface* plain = FileInterface::open(path, false, true, true);
    EXPECT_TRUE(plain->isOpen());
    EXPECT_EQ(plain->size(), 3);
    // Closing also frees an object that came from open, so the pointer must not be used or deleted
    // afterwards.
    plain->close();
    std::remove(path);
}

TEST(FileTest, FileArraySeekStaysInsideTheBuffer) {
    char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // With false the array stays the test's own; true would have a stack buffer freed.
    FileArray file(bytes, 10, false);
    // The end is the size, like a disk file; anything outside 0..size (negative counts as too
    // large) gives the size.
    const SeekCase cases[] = {{3, 0, 3},  {2, 1, 5},  {0, 2, 10}, {-3, 2, 7},  {3, 2, 10},
                              {20, 0, 10}, {-1, 0, 10}, {-20, 1, 10}, {0, 7, 10}, {0, 0, 0}};
    // Traced for the less plain cases: {3, 2} asks for 13 and gives 10; {-20, 1} starts at 10,
    // asks for -10 and gives 10; {0, 7} has an unknown origin and gives 10. The last case shows
    // that seeking back from the end still works.
    for (const SeekCase& c : cases) {
        EXPECT_EQ(file.seek(c.offset, c.origin), c.expected) << c.offset << "," << c.origin;
        EXPECT_EQ(file.tell(), c.expected);
    }
    char out[20];
    file.seek(10, 0);
    EXPECT_EQ(file.read(out, 1), 0);
    file.seek(7, 0);
    // From 7 there are 10 - 7 = 3 bytes left, so a request for 20 is cut short.
    EXPECT_EQ(file.read(out, 20), 3);
    EXPECT_EQ(out[0], 7);
    file.seek(8, 0);
    char in[5] = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(file.write(in, 5), 2);  // never grows
    EXPECT_EQ(file.size(), 10);
    // 'a' and 'b' fill offsets 8 and 9 and the other three are dropped. Reading the test's own
    // array shows that writes go straight to it.
    EXPECT_EQ(bytes[9], 'b');
}

TEST(FileTest, OwnedFileArrayFreesItsBufferOnClose) {
    FileArray* file = new FileArray(new char[8](), 8, true);
    // Two separate ownerships: true above hands over the buffer, which must come from new[], and
    // this makes close delete the object itself.
    file->setDeleteOnClose(true);
    EXPECT_EQ(file->size(), 8);
    file->close();  // ASan reports a leak or a wrong delete otherwise
}

TEST(FileTest, NativeResourceIsNotOpen) {
    Resource resource(IDR_LANGUAGE_ENGLISH, Resource::rcData);
#ifndef _WIN32
    EXPECT_FALSE(resource.isOpen());
#endif
    Resource missing(32000, Resource::rcData);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.size(), 0);
    char buffer[4];
    EXPECT_EQ(missing.read(buffer, 4), 0);
    // A null buffer gives -1 even though the resource is not open, while a real buffer gives 0, so
    // the buffer is checked first.
    EXPECT_EQ(missing.read(nullptr, 4), -1);
}

TEST(FileTest, FilesAreDeletedThroughTheInterface) {
    const char* path = "filelayer_delete.bin";
    writeBytes(path, "abc");
    // Held by the base type on purpose: delete reaches File's destructor through a virtual one.
    // Windows would normally refuse to remove a file whose descriptor was still open.
    FileInterface* file = new File(path, false, true, true);
    delete file;  // the descriptor is closed by File's destructor
    std::remove(path);
    EXPECT_FALSE(fileExists(path));
}

}  // namespace
