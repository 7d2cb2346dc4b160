// The icon record codec: exact bytes, records of older versions, damaged records, long paths.
#include "workspace/IconRecord.h"

#include "WorkspaceTestSupport.h"
#include "base/CodePagePlatform.h"
#include "base/LogCapture.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using IconRecord = Workspace::IconRecord;

namespace {

// The values are exact in binary, so the encoded bytes can be compared one by one. The path has 6
// characters, which puts the matrix at byte 10, after the 4 bytes of the length, and makes the
// record 4 + 6 + 64 + 4 + 4 = 82 bytes long.
IconRecord sample() {
    IconRecord record;
    record.path = "C:\\D\\a";
    record.pose.m[3][0] = 1.0f;
    record.pose.m[3][1] = 2.0f;
    record.pose.m[3][2] = 3.0f;
    record.showFilename = 0;
    record.size = 1.5f;
    return record;
}

// Writes the bit pattern with the lowest byte first, whatever the order of the machine. at()
// throws on an offset outside the record, so a wrong offset in a case cannot pass unnoticed.
void putFloat(std::vector<uint8_t>& bytes, size_t at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = uint8_t(bits >> (8 * i));
}

TEST(IconRecord, EncodesTheExactBytes) {
    const std::vector<uint8_t> one = {0x00, 0x00, 0x80, 0x3F}, zero = {0, 0, 0, 0};
    // The path is stored with its length in front and no zero byte behind it.
    std::vector<uint8_t> expected = {6, 0, 0, 0, 'C', ':', '\\', 'D', '\\', 'a'};
    // The matrix follows row by row. These are its first three rows, twelve floats of an upright
    // rotation.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            expected.insert(expected.end(), (row == col ? one : zero).begin(),
                            (row == col ? one : zero).end());
    // The fourth row with the position comes next, then the label flag and the size, the last two
    // fields of a record.
    const std::vector<uint8_t> last = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40,
                                       0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x3F,
                                       0, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F};
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(sample().encode(), expected);
    // The number is padded to three digits but not limited to them.
    EXPECT_EQ(IconRecord::valueName(1), String("Icon 001"));
    EXPECT_EQ(IconRecord::valueName(1000), String("Icon 1000"));
}

TEST(IconRecord, OlderRecordsTakeTheDefaultsOfTheMissingFields) {
    const std::vector<uint8_t> bytes = sample().encode();
    IconRecord noFlag;
    // Fields can only be missing from the end. Cutting 8 bytes removes the label flag and the
    // size, cutting 4 removes the size alone; what comes before is still read.
    ASSERT_TRUE(noFlag.decode(bytes.data(), int(bytes.size()) - 8));
    EXPECT_EQ(noFlag.showFilename, 1);
    EXPECT_FLOAT_EQ(noFlag.size, 0.85f);
    EXPECT_FLOAT_EQ(noFlag.pose.m[3][2], 3.0f);
    IconRecord noSize;
    ASSERT_TRUE(noSize.decode(bytes.data(), int(bytes.size()) - 4));
    EXPECT_EQ(noSize.showFilename, 0);
    EXPECT_FLOAT_EQ(noSize.size, 0.85f);
}

TEST(IconRecord, DamagedRecordsAreRefusedAndChangeNothing) {
    LogCapture log;
    const std::vector<uint8_t> good = sample().encode();
    // Holds only for the path of 6 characters in the good record: 4 bytes of length and 6 of path.
    const size_t matrixAt = 10;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Each case starts from a new copy of the good record, so it contains just the damage that its
    // name tells.
    auto with = [&](const char* what, auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        cases.push_back({what, bytes});
    };
    with("negative length", [](std::vector<uint8_t>& b) { b[0] = b[1] = b[2] = b[3] = 0xFF; });
    with("huge length", [](std::vector<uint8_t>& b) { b[3] = 0x7F; });
    with("zero length", [](std::vector<uint8_t>& b) { b[0] = 0; });
    // One byte short of the 64 that a matrix takes, the closest case to a whole one.
    with("matrix cut short", [](std::vector<uint8_t>& b) { b.resize(10 + 63); });
    // A path of 20 bytes ends at byte 24, which leaves 58 of the 82 bytes, too few for the matrix.
    with("length past the matrix", [](std::vector<uint8_t>& b) { b[0] = 20; });
    with("zero byte in the path", [](std::vector<uint8_t>& b) { b[5] = 0; });
    // The length field is raised along with the path, from 6 to 306: the low byte becomes 6 + 44 =
    // 50 and the next one 1, and 256 + 50 = 306. The record is consistent in itself, so only the
    // limit on the path can refuse it.
    with("path longer than the shell's", [](std::vector<uint8_t>& b) {
        b.insert(b.begin() + 4, 300, uint8_t('x'));
        b[0] = uint8_t(b[0] + 300 % 256), b[1] = uint8_t(b[1] + 300 / 256);
    });
    with("three bytes", [](std::vector<uint8_t>& b) { b.resize(3); });
    with("no bytes", [](std::vector<uint8_t>& b) { b.clear(); });
    // Entry n of the matrix is row n / 4, column n % 4, so entry 5 is the middle of the diagonal
    // and entries 12 to 14 are the position.
    with("NaN entry", [&](std::vector<uint8_t>& b) {
        putFloat(b, matrixAt + 4 * 5, std::numeric_limits<float>::quiet_NaN());
    });
    with("infinite position", [&](std::vector<uint8_t>& b) {
        putFloat(b, matrixAt + 4 * 12, std::numeric_limits<float>::infinity());
    });
    with("stretched axis", [&](std::vector<uint8_t>& b) { putFloat(b, matrixAt + 4 * 10, 2.0f); });
    with("sheared axes", [&](std::vector<uint8_t>& b) { putFloat(b, matrixAt + 4 * 1, 0.5f); });
    // The axes keep their length and stay perpendicular, so only the sign of the determinant gives
    // this one away.
    with("mirrored", [&](std::vector<uint8_t>& b) { putFloat(b, matrixAt + 4 * 10, -1.0f); });
    with("projective column", [&](std::vector<uint8_t>& b) { putFloat(b, matrixAt + 4 * 3, 1.0f); });
    with("position far away", [&](std::vector<uint8_t>& b) { putFloat(b, matrixAt + 4 * 13, 1e30f); });
    with("singular", [&](std::vector<uint8_t>& b) {
        for (int i = 0; i < 12; ++i) putFloat(b, matrixAt + 4 * size_t(i), 0.0f);
    });
    for (const Case& c : cases) {
        IconRecord record;
        // A marker: decode() may write to the record only after the whole of it has been checked,
        // so a refused record leaves the path as it was.
        record.path = "unchanged";
        EXPECT_FALSE(record.decode(c.bytes.data(), int(c.bytes.size()))) << c.what;
        EXPECT_EQ(record.path, String("unchanged")) << c.what;
    }
    // Each refusal leaves exactly one log line, so a record can neither vanish silently nor flood
    // the log.
    EXPECT_EQ(log.count("IconRecord: record of"), int(cases.size()));
}

TEST(IconRecord, SizesOutsideTheRangeAreClampedOrDefaulted) {
    const struct {
        float stored, used;
    } cases[] = {{0.0f, 0.5f},  {-3.0f, 0.5f},
                 {1e9f, 2.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.85f},
                 {-std::numeric_limits<float>::infinity(), 0.85f},  {1.2f, 1.2f}};
    // Unlike a bad matrix, a bad size does not cost the whole record. Finite values are held
    // between 0.5 and 2, so -3 becomes 0.5, while NaN and the infinities say nothing usable and
    // give the default of 0.85.
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = sample().encode();
        putFloat(bytes, bytes.size() - 4, c.stored);
        IconRecord record;
        ASSERT_TRUE(record.decode(bytes.data(), int(bytes.size())));
        EXPECT_FLOAT_EQ(record.size, c.used) << c.stored;
    }
}

TEST(IconRecord, SmallRoundingOfTheRotationIsAcceptedAndRemoved) {
    IconRecord record = sample();
    record.pose.setRotation(30.0f, 40.0f, 50.0f);
    // Stretches one entry by 0.4 percent, as rounding might, far below the factor of 2 that is
    // refused above. decode() accepts it and makes the axes a true rotation again, which the
    // determinant shows; the entry itself may move by no more than 0.003.
    record.pose.m[0][0] *= 1.004f;
    const std::vector<uint8_t> bytes = record.encode();
    IconRecord read;
    ASSERT_TRUE(read.decode(bytes.data(), int(bytes.size())));
    EXPECT_NEAR(determinant3(read.pose), 1.0f, 1e-5f);
    EXPECT_NEAR(read.pose.m[0][0], record.pose.m[0][0], 3e-3f);
}

TEST(IconRecord, LongPathsAndForwardSlashesGoThroughTheRegistry) {
    Registry::Key key = testKey("records");
    ASSERT_NE(key, nullptr);
    for (int length : {1, 256, 257, 259}) {
        IconRecord record = sample();
        std::string path = "C:/Desktop/";
        path.resize(size_t(length), 'x');
        if (length == 1) path = "x";
        record.path = path.c_str();
        ASSERT_TRUE(record.write(7, key)) << length;
        IconRecord read;
        ASSERT_TRUE(read.read(7, key)) << length;
        for (char& c : path)
            if (c == '/') c = '\\';
        EXPECT_EQ(std::string(read.path.c_str()), path) << length;
        EXPECT_FLOAT_EQ(read.size, 1.5f);
    }
    IconRecord tooLong = sample();
    tooLong.path = std::string(260, 'x').c_str();
    EXPECT_FALSE(tooLong.write(8, key));

    // The limit counts the shell's units: 250 Japanese characters are 750 bytes of UTF-8.
    std::string japanese = "C:\\D\\";
    for (int i = 0; i < 250; ++i) japanese += "\xE6\x97\xA5";
    IconRecord wide = sample();
    wide.path = japanese.c_str();
    ASSERT_TRUE(wide.write(9, key));
    IconRecord read;
    ASSERT_TRUE(read.read(9, key));
    EXPECT_EQ(read.path, wide.path);
    japanese += "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5";
    wide.path = japanese.c_str();
    ASSERT_TRUE(wide.write(10, key)) << "259 units";
    wide.path = (japanese + "\xE6\x97\xA5").c_str();
    EXPECT_FALSE(wide.write(11, key)) << "260 units";
    Registry::closeKey(key);
}

TEST(IconRecord, AnAnsiPathOfAnEarlierVersionIsReadInTheCodePage) {
    const char* ansi = "C:\\Desk\\B\xE4r.txt";
    IconRecord old = sample();
    old.path = ansi;  // as an earlier version wrote it: the system's code page, not UTF-8
    const std::vector<uint8_t> bytes = old.encode();
    ASSERT_FALSE(bytes.empty());
    IconRecord read;
    ASSERT_TRUE(read.decode(bytes.data(), int(bytes.size())));
    EXPECT_EQ(read.path, CodePagePlatform::ansiToUtf8(ansi, int(std::strlen(ansi))));
    EXPECT_TRUE(Utf8::isValid(read.path));
    // Saved again it is UTF-8, and reads as itself.
    const std::vector<uint8_t> again = read.encode();
    IconRecord second;
    ASSERT_TRUE(second.decode(again.data(), int(again.size())));
    EXPECT_EQ(second.path, read.path);
}

}  // namespace
