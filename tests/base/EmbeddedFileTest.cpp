// The embedded-file record of theme files: exact bytes, the round trip, and hostile records.
#include "LogCapture.h"
#include "TestFiles.h"
#include "base/File.h"
#include "base/FileArray.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// No trailing separator here: tests add "/" themselves, except the one that checks a folder given
// without it.
const std::string kFolder = "filelayer_extract";
const std::string kTheme = "filelayer_theme.bin";

// Gives a test an empty extraction folder and clears it afterwards. A test that extracts a new
// file name must add it to created, or the file stays behind and keeps the folder from being
// empty.
class EmbeddedFileTest : public ::testing::Test {
protected:
    void SetUp() override { makeFolder(kFolder); }
    void TearDown() override {
        // std::remove on a missing file merely returns an error, so a test need not produce all of
        // these names.
        for (const char* name : created) std::remove((kFolder + "/" + name).c_str());
        std::remove(kTheme.c_str());
        std::remove("filelayer_src/wood.bmp");
        std::remove("filelayer_src/b.jpg");
        removeFolder("filelayer_src");
        removeFolder(kFolder);
    }
    std::vector<const char*> created = {"x.jpg", "wood.bmp", "b.jpg", "next.jpg", "inside.jpg"};
};

// Byte i is i * 7 + 3 modulo 256: 3, 10, 17 and so on. As 7 is odd, 256 values pass before any
// repeats, so shifted data shows up. Byte 219 is zero (1536 = 6 * 256), so a copy that stops at a
// zero byte fails too.
std::string pattern(int n) {
    std::string bytes(n, '\0');
    for (int i = 0; i < n; ++i) bytes[i] = char(i * 7 + 3);
    return bytes;
}

// Name length, name, data length, data, with no terminators; the lengths are taken from the
// strings, so damaged lengths have to be built by hand.
std::string record(const std::string& name, const std::string& data) {
    return int32(int(name.size())) + name + int32(int(data.size())) + data;
}

TEST_F(EmbeddedFileTest, EmbedWritesTheRecordBytes) {
    makeFolder("filelayer_src");
    std::string data = pattern(1000);
    writeBytes("filelayer_src/wood.bmp", data);
    {
        File theme(text(kTheme), true, true, false);
        // The result counts the data alone, not the whole record of 4 + 8 + 4 + 1000 bytes.
        EXPECT_EQ(theme.embedFile("filelayer_src/wood.bmp"), 1000);
        theme.close();
    }
    EXPECT_EQ(readBytes(kTheme), record("wood.bmp", data));
    // The data length sits at 12, after the 4-byte name length and the 8 characters of "wood.bmp".
    // 1000 is 0x3E8, low byte first. Spelling the bytes out checks the order without the int32
    // helper, and the explicit 4 keeps the zero bytes in the string.
    EXPECT_EQ(readBytes(kTheme).substr(12, 4), std::string("\xE8\x03\x00\x00", 4));
}

TEST_F(EmbeddedFileTest, EmbedThenExtractRoundTrip) {
    makeFolder("filelayer_src");
    writeBytes("filelayer_src/wood.bmp", pattern(3000));
    writeBytes("filelayer_src/b.jpg", pattern(17));
    {
        File theme(text(kTheme), true, true, false);
        // Four bytes ahead of the records, so that they do not begin at the start of the file and
        // extraction has to work from the current position.
        char tag[4] = {8, 0, 0, 0};
        theme.write(tag, 4);
        EXPECT_EQ(theme.embedFile("filelayer_src/wood.bmp"), 3000);
        EXPECT_EQ(theme.embedFile("filelayer_src/b.jpg"), 17);
        theme.close();
    }
    File theme(text(kTheme), false, true, true);
    theme.seek(4, 0);
    EXPECT_EQ(std::string(theme.extractFile(text(kFolder + "/")).c_str()), kFolder + "/wood.bmp");
    EXPECT_EQ(std::string(theme.extractFile(text(kFolder + "/")).c_str()), kFolder + "/b.jpg");
    // Both records are consumed exactly: 4 + (4 + 8 + 4 + 3000) + (4 + 5 + 4 + 17) = 3050 bytes.
    EXPECT_EQ(theme.tell(), theme.size());
    EXPECT_EQ(readBytes(kFolder + "/wood.bmp"), pattern(3000));
    EXPECT_EQ(readBytes(kFolder + "/b.jpg"), pattern(17));
    theme.close();
}

struct HostileCase {
    const char* what;
    std::string bytes;       // the record, followed by a good record "next.jpg"
    bool nextIsReadable;     // the damaged record is consumed exactly, so the next one follows
};

TEST_F(EmbeddedFileTest, HostileRecordsWriteNothingAndReportFailure) {
    const std::string good = record("next.jpg", "NEXT");
    // The true cases have sound lengths and a name that must be refused; the false cases have
    // lengths that cannot be followed, so there is no telling where a next record would begin.
    const HostileCase cases[] = {
        {"empty name", record("", "data"), true},
        {"dot", record(".", "data"), true},
        {"dot dot", record("..", "data"), true},
        {"trailing separator", record("dir\\", "data"), true},
        {"parent ending in dot dot", record("a/..", "data"), true},
        {"drive or stream colon", record("C:x.jpg", "data"), true},
        {"device", record("CON", "data"), true},
        {"device with extension", record("nul.txt", "data"), true},
        {"port device", record("com1.jpg", "data"), true},
        {"printer port device", record("LPT9", "data"), true},
        {"trailing dot", record("x.jpg.", "data"), true},
        {"wildcard", record("x*.jpg", "data"), true},
        {"negative name length", int32(-5) + "abcdefgh", false},
        {"name length past the end", int32(100000) + "abc", false},
        {"negative data length", int32(5) + "x.jpg" + int32(-1) + "data", false},
        {"data length past the end", int32(5) + "x.jpg" + int32(1 << 30) + "data", false},
        {"record cut in its length", std::string("\x05\x00", 2), false},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(kTheme, c.bytes + (c.nextIsReadable ? good : std::string()));
        LogCapture log;
        File theme(text(kTheme), false, true, true);
        EXPECT_STREQ(theme.extractFile(text(kFolder + "/")).c_str(), "");
        // The record cut to two bytes has no complete name length; for that one a log line is not
        // required.
        EXPECT_TRUE(log.contains("extractFile") || c.bytes.size() < 4);
        // Looks in the target folder and in the working directory, since a badly handled name
        // could land in either.
        EXPECT_FALSE(fileExists(kFolder + "/x.jpg"));
        EXPECT_FALSE(fileExists("x.jpg"));
        if (c.nextIsReadable) {
            // Succeeds only if the refused record's data was skipped as well as its name.
            EXPECT_EQ(std::string(theme.extractFile(text(kFolder + "/")).c_str()), kFolder + "/next.jpg");
            std::remove((kFolder + "/next.jpg").c_str());
        }
        theme.close();
    }
}

// Both kinds of slash end a folder part, and the last part is what remains. Here that is a usable
// "x.jpg"; in the hostile case "a/.." it is "..", which is refused.
TEST_F(EmbeddedFileTest, StoredFolderPartsAreDropped) {
    const std::string names[] = {"..\\..\\x.jpg", "../x.jpg", "C:\\Windows\\x.jpg", "a\\b/x.jpg"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        writeBytes(kTheme, record(name, "JPEG"));
        File theme(text(kTheme), false, true, true);
        EXPECT_EQ(std::string(theme.extractFile(text(kFolder + "/")).c_str()), kFolder + "/x.jpg");
        EXPECT_EQ(readBytes(kFolder + "/x.jpg"), "JPEG");
        theme.close();
        // Removed so that the next name cannot pass on the file left by this one.
        std::remove((kFolder + "/x.jpg").c_str());
    }
}

TEST_F(EmbeddedFileTest, FolderWithoutSeparatorStillHoldsTheFile) {
    writeBytes(kTheme, record("inside.jpg", "1"));
    File theme(text(kTheme), false, true, true);
    // The separator is put in by extractFile; plain joining would give
    // "filelayer_extractinside.jpg" beside the folder.
    EXPECT_EQ(std::string(theme.extractFile(text(kFolder)).c_str()), kFolder + "/inside.jpg");
    EXPECT_TRUE(fileExists(kFolder + "/inside.jpg"));
    theme.close();
}

TEST_F(EmbeddedFileTest, EmptyRecordAndUnusableSourcesGiveNoPath) {
    writeBytes(kTheme, record("x.jpg", "") + record("next.jpg", "N"));
    File theme(text(kTheme), false, true, true);
    EXPECT_STREQ(theme.extractFile(text(kFolder + "/")).c_str(), "");
    EXPECT_FALSE(fileExists(kFolder + "/x.jpg"));
    // An empty folder is refused without consuming a record: the next call still finds "next.jpg".
    EXPECT_STREQ(theme.extractFile("").c_str(), "");
    EXPECT_EQ(std::string(theme.extractFile(text(kFolder + "/")).c_str()), kFolder + "/next.jpg");
    theme.close();
    EXPECT_STREQ(theme.extractFile(text(kFolder + "/")).c_str(), "");

    char bytes[16] = {};
    FileArray memory(bytes, 16, false);
    EXPECT_STREQ(memory.extractFile(text(kFolder + "/")).c_str(), "");
    // The theme file exists on disk at this point, so -1 comes from the memory file and not from a
    // missing source.
    EXPECT_EQ(memory.embedFile(text(kTheme)), -1);
}

}  // namespace
