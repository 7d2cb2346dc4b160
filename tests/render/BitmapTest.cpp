// Decoder tests: pictures built byte by byte in every supported variant, decoded from memory,
// and a table of truncated and malformed files that must fail cleanly.
#include "render/Bitmap.h"

#include "../base/TestFiles.h"
#include "ImageWriter.h"
#include "base/LogCapture.h"
#include "base/FileArray.h"
#include "render/PictureTexels.h"

#include <gtest/gtest.h>

using namespace ImageWriter;

namespace {

// The string is taken by value because FileArray gets a writable pointer to it. The buffer is gone
// when this returns, yet the tests go on reading the picture, so its pixels and palette must not
// point into the file bytes.
bool decode(std::string bytes, const char* extension, CImage::Bitmap& picture) {
    FileArray file(bytes.empty() ? nullptr : &bytes[0], int(bytes.size()), false);
    return CImage::Bitmap::load(file, picture, extension);
}

// Bytes of one pixel of the bottom-up picture at (x, row from the top).
std::string pixelAt(const CImage::Bitmap& p, int x, int top) {
    int depth = p.bitsPerPixel / 8;
    // Rows are stored bottom first, so the row counted from the top is turned round: at height 2,
    // top 0 is stored row 1 and top 1 is stored row 0.
    const uint8_t* at = p.pixels + size_t(p.rowBytes()) * size_t(p.height - 1 - top) + size_t(x * depth);
    return std::string(reinterpret_cast<const char*>(at), size_t(depth));
}

int occurrences(const std::string& lines, const std::string& part) {
    int n = 0;
    // The search resumes one byte after the last hit, so overlapping matches would count too.
    // Callers use the count to prove that a message was logged once, which a plain contains()
    // cannot show.
    for (size_t at = lines.find(part); at != std::string::npos; at = lines.find(part, at + 1)) ++n;
    return n;
}

std::string bgr(int b, int g, int r) { return std::string{char(b), char(g), char(r)}; }

}  // namespace

TEST(Bitmap, FormatByLowerCasedExtension) {
    // Only extensionOf lowers the case; formatOf compares exactly. A path therefore has to go
    // through extensionOf first, or "BMP" ends up as 0, the same answer as an unknown type.
    EXPECT_EQ(CImage::Bitmap::formatOf(CImage::Bitmap::extensionOf("C:\\x\\Wall.BMP")), 1);
    EXPECT_EQ(CImage::Bitmap::formatOf("dib"), 1);
    EXPECT_EQ(CImage::Bitmap::formatOf("res_bmp"), 2);
    EXPECT_EQ(CImage::Bitmap::formatOf("pcx"), 3);
    EXPECT_EQ(CImage::Bitmap::formatOf("tga"), 4);
    EXPECT_EQ(CImage::Bitmap::formatOf("tif"), 5);
    EXPECT_EQ(CImage::Bitmap::formatOf("jpeg"), 6);
    EXPECT_EQ(CImage::Bitmap::formatOf("png"), 0);
    // Resource type strings are compared as given: "BMP" is no bitmap type.
    EXPECT_EQ(CImage::Bitmap::formatOf("BMP"), 0);
}

TEST(Bitmap, Bmp24BitThreeWideDropsRowPadding) {
    // Bottom row first in the file.
    std::string bottom = bgr(1, 2, 3) + bgr(4, 5, 6) + bgr(7, 8, 9);
    std::string top = bgr(10, 11, 12) + bgr(13, 14, 15) + bgr(16, 17, 18);
    CImage::Bitmap p;
    ASSERT_TRUE(decode(bmp(3, 2, 24, {bottom, top}), "bmp", p));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.bitsPerPixel, 24);
    // Each file row is 9 bytes of colour padded to 12. The picture keeps 2 * 9 = 18 bytes with no
    // gap, so the padding must be skipped between rows and not copied.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p.pixels), 18), bottom + top);
}

TEST(Bitmap, BmpVariantsDecodeTheRightWayUp) {
    std::string bottom = bgr(1, 2, 3) + bgr(4, 5, 6);
    std::string top = bgr(7, 8, 9) + bgr(10, 11, 12);
    // Each case describes the same 2 x 2 picture, so one pair of checks serves them all. The
    // 32-bit rows give their length explicitly because they contain zero bytes, at which a plain
    // literal would end.
    struct Case {
        const char* name;
        std::string file;
        const char* extension;
    } cases[] = {
        {"info header 40", bmp(2, 2, 24, {bottom, top}), "bmp"},
        {"V4 header 108", bmp(2, 2, 24, {bottom, top}, {}, 108), "bmp"},
        {"V5 header 124", bmp(2, 2, 24, {bottom, top}, {}, 124), "bmp"},
        {"top-down", bmp(2, -2, 24, {top, bottom}), "bmp"},
        {"resource without file header", bmp(2, 2, 24, {bottom, top}, {}, 40, false), "res_bmp"},
        {"32 bits, fourth byte unused", bmp(2, 2, 32, {std::string("\4\5\6\0\4\5\6\0", 8), std::string("\7\x8\x9\0\xA\xB\xC\0", 8)}), "bmp"},
    };
    for (const Case& c : cases) {
        CImage::Bitmap p;
        ASSERT_TRUE(decode(c.file, c.extension, p)) << c.name;
        ASSERT_EQ(p.bitsPerPixel, 24) << c.name;
        // Opposite corners are enough to catch a flip: upside down, the top left would be 1, 2, 3
        // instead of 7, 8, 9, and mirrored it would be 10, 11, 12.
        EXPECT_EQ(pixelAt(p, 0, 0), bgr(7, 8, 9)) << c.name;
        EXPECT_EQ(pixelAt(p, 1, 1), bgr(4, 5, 6)) << c.name;
    }
}

TEST(Bitmap, Bmp8BitWithSixteenColoursReadsOnlyThosePaletteEntries) {
    std::vector<uint32_t> palette;
    // Entry i has red 10 * i, green 11 * i and blue 12 * i. The largest is 15 * 12 = 180, so no
    // channel carries into its neighbour and each can be checked alone.
    for (uint32_t i = 0; i < 16; ++i) palette.push_back(i * 0x000A0B0Cu);
    CImage::Bitmap p;
    ASSERT_TRUE(decode(bmp(3, 1, 8, {"\x0F\x01\x02"}, palette, 40, true, 16), "bmp", p));
    ASSERT_EQ(p.bitsPerPixel, 8);
    ASSERT_NE(p.palette, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p.pixels), 3), "\x0F\x01\x02");
    // A palette entry takes four bytes, blue first: entry 15 starts at byte 60, with blue 180
    // there and red 150 at byte 62.
    EXPECT_EQ(p.palette[4 * 15 + 0], 15 * 0x0C);
    EXPECT_EQ(p.palette[4 * 15 + 2], 15 * 0x0A);
    // This reads past the 16 entries in the file, so the palette buffer has to be larger than the
    // colour count and zeroed where the file supplies nothing.
    EXPECT_EQ(p.palette[4 * 16], 0);  // beyond the colour count
}

TEST(Bitmap, Bmp4BitAnd1BitExpandToIndices) {
    CImage::Bitmap four, one;
    // Two pixels share a byte, high half first: 0x12 0x30 gives 1, 2, 3, and the last half byte
    // belongs to no pixel.
    ASSERT_TRUE(decode(bmp(3, 1, 4, {"\x12\x30"}, std::vector<uint32_t>(16, 0x00FFFFFF)), "bmp", four));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(four.pixels), 3), "\x01\x02\x03");
    // The highest bit is the leftmost pixel. 0xA0 is 10100000 and supplies eight pixels; the other
    // two are the top bits of 0x40, 0 and 1.
    ASSERT_TRUE(decode(bmp(10, 1, 1, {"\xA0\x40"}, {0, 0xFFFFFF}), "bmp", one));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(one.pixels), 10), std::string("\1\0\1\0\0\0\0\0\0\1", 10));
}

TEST(Bitmap, PcxThreePlanesTakeEachChannelFromItsPlane) {
    // Width 3, 4 bytes per line: red plane, green plane, blue plane, all literal bytes below 192.
    std::string line = std::string("\x01\x02\x03\x00", 4) + std::string("\x11\x12\x13\x00", 4) +
                       std::string("\x21\x22\x23\x00", 4);
    std::string second = std::string("\x31\x32\x33\x00", 4) + std::string("\x41\x42\x43\x00", 4) +
                         std::string("\x51\x52\x53\x00", 4);
    CImage::Bitmap p;
    ASSERT_TRUE(decode(pcxHeader(3, 2, 3, 4) + line + second, "pcx", p));
    ASSERT_EQ(p.bitsPerPixel, 24);
    // The file's first line is the top row.
    EXPECT_EQ(pixelAt(p, 0, 0), bgr(0x21, 0x11, 0x01));
    // Pixel 2 takes the third byte of each plane: red 0x03, green 0x13, blue 0x23. The fourth byte
    // of each plane is filler, and reading it as a pixel would shift the planes that follow.
    EXPECT_EQ(pixelAt(p, 2, 0), bgr(0x23, 0x13, 0x03));
    EXPECT_EQ(pixelAt(p, 1, 1), bgr(0x52, 0x42, 0x32));
}

TEST(Bitmap, PcxRunsAndPalette) {
    // One plane, a run of 4 (0xC4) of index 7 over a 4-byte line, a run cut at the line's end.
    std::string data = "\xC4\x07" "\xC6\x09";
    // The colour table is the last 769 bytes of the file: the marker 12, then 256 entries of red,
    // green and blue. Entry 7 thus starts at 1 + 21 = 22.
    std::string palette = "\x0C" + std::string(768, '\0');
    palette[1 + 3 * 7] = '\x50';      // red of entry 7
    palette[1 + 3 * 7 + 2] = '\x60';  // blue of entry 7
    CImage::Bitmap p;
    ASSERT_TRUE(decode(pcxHeader(4, 2, 1, 4) + data + palette, "pcx", p));
    // The first line in the file is the top row, so in bottom-up storage the nines of the second
    // line come first. Its run of 6 meets a 4-byte line, and the two surplus copies are dropped.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p.pixels), 8), "\x09\x09\x09\x09\x07\x07\x07\x07");
    // The file stores red first and the picture blue first, so the two channels swap ends: 0x60 is
    // at byte 28 and 0x50 at byte 30.
    EXPECT_EQ(p.palette[4 * 7], 0x60);
    EXPECT_EQ(p.palette[4 * 7 + 2], 0x50);

    // Version 5 without the marker 12: no palette from the file, the indices show as grey.
    std::string noMarker = "\x0B" + std::string(768, '\x33');
    CImage::Bitmap grey;
    ASSERT_TRUE(decode(pcxHeader(4, 2, 1, 4) + data + noMarker, "pcx", grey));
    EXPECT_EQ(grey.palette[4 * 7], 7);
}

TEST(Bitmap, TgaRunLengthPacketsAndOrigins) {
    CImage::Bitmap p;
    // 0x83: four copies of one pixel; 0x01: two literal pixels.
    std::string packets = "\x83" + bgr(1, 2, 3) + "\x01" + bgr(4, 5, 6) + bgr(7, 8, 9);
    ASSERT_TRUE(decode(tga(10, 3, 2, 24, packets), "tga", p));
    // Bottom-left origin: the file's first row is the bottom row.
    EXPECT_EQ(pixelAt(p, 0, 1), bgr(1, 2, 3));
    EXPECT_EQ(pixelAt(p, 2, 1), bgr(1, 2, 3));
    // A packet may cross a row: four copies in a row of three leave one for the start of the next
    // row. A decoder that restarted its packets at each row would lose it.
    EXPECT_EQ(pixelAt(p, 0, 0), bgr(1, 2, 3));
    EXPECT_EQ(pixelAt(p, 1, 0), bgr(4, 5, 6));
    EXPECT_EQ(pixelAt(p, 2, 0), bgr(7, 8, 9));

    // The first file row is pixels 1 and 2, the second 3 and 4. Descriptor bit 0x20 says the rows
    // run from the top, bit 0x10 that the pixels run from the right; with 0x10 alone, pixel 1
    // lands at the bottom right and 4 at the top left.
    std::string rows = bgr(1, 1, 1) + bgr(2, 2, 2) + bgr(3, 3, 3) + bgr(4, 4, 4);
    struct Case {
        int descriptor;
        std::string topLeft, bottomRight;
    } origins[] = {
        {0x00, bgr(3, 3, 3), bgr(2, 2, 2)},  // bottom-left
        {0x20, bgr(1, 1, 1), bgr(4, 4, 4)},  // top-left
        {0x10, bgr(4, 4, 4), bgr(1, 1, 1)},  // bottom-right
        {0x30, bgr(2, 2, 2), bgr(3, 3, 3)},  // top-right
    };
    for (const Case& c : origins) {
        CImage::Bitmap o;
        ASSERT_TRUE(decode(tga(2, 2, 2, 24, rows, c.descriptor), "tga", o)) << c.descriptor;
        EXPECT_EQ(pixelAt(o, 0, 0), c.topLeft) << c.descriptor;
        EXPECT_EQ(pixelAt(o, 1, 1), c.bottomRight) << c.descriptor;
    }
}

TEST(Bitmap, TgaSkipsIdAndColourMapAndReadsGreyAndAlpha) {
    CImage::Bitmap p;
    // Type 2 holds true colour and needs no colour map, but a file may carry one. Both the id and
    // the map stand before the pixels, so skipping too little would return their bytes as colour.
    ASSERT_TRUE(decode(tga(2, 1, 1, 24, bgr(9, 8, 7), 0, "id!", 2), "tga", p));
    EXPECT_EQ(pixelAt(p, 0, 0), bgr(9, 8, 7));

    CImage::Bitmap grey;
    ASSERT_TRUE(decode(tga(3, 2, 1, 8, "\x10\x80"), "tga", grey));
    ASSERT_EQ(grey.bitsPerPixel, 8);
    ASSERT_NE(grey.palette, nullptr);
    // Grey pictures come out as 8-bit indices with a palette in which entry n is grey n, so later
    // code can treat them like any other palette picture.
    EXPECT_EQ(grey.palette[4 * 0x80 + 1], 0x80);
    EXPECT_EQ(grey.pixels[1], 0x80);

    CImage::Bitmap greyPackets;
    // 0x82 is a run of 2 + 1 = 3 copies, here of a single byte, because the packet unit is one
    // pixel and not three bytes.
    ASSERT_TRUE(decode(tga(11, 3, 1, 8, "\x82\x44"), "tga", greyPackets));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(greyPackets.pixels), 3), "\x44\x44\x44");

    CImage::Bitmap alpha;
    // The low four bits of the descriptor give the number of alpha bits, so 0x08 makes the fourth
    // byte count as alpha.
    ASSERT_TRUE(decode(tga(2, 1, 1, 32, "\1\2\3\x80", 0x08), "tga", alpha));
    EXPECT_EQ(alpha.bitsPerPixel, 32);
    EXPECT_EQ(pixelAt(alpha, 0, 0), "\1\2\3\x80");
    // Without alpha bits in the descriptor the fourth byte is no alpha.
    CImage::Bitmap noAlpha;
    ASSERT_TRUE(decode(tga(2, 1, 1, 32, "\1\2\3\x80", 0x00), "tga", noAlpha));
    // The stored 0x80 gives way to 0xFF, so that a file which declares no alpha is shown opaque
    // and not half transparent.
    EXPECT_EQ(pixelAt(noAlpha, 0, 0), "\1\2\3\xFF");
}

TEST(Bitmap, TiffLittleEndianRgbAndGreyInStrips) {
    // Rows top-down in the file, red-green-blue per pixel.
    std::string rgb = "\x01\x02\x03\x04\x05\x06" "\x07\x08\x09\x0A\x0B\x0C" "\x0D\x0E\x0F\x10\x11\x12";
    // One row per strip gives three strips, two give a full strip and a short one of a single row,
    // and three give one strip. The short last strip is the edge case: its size follows from the
    // rows left over, not from the rows per strip.
    for (int stripRows : {1, 2, 3}) {
        CImage::Bitmap p;
        ASSERT_TRUE(decode(tiff(2, 3, 3, rgb, stripRows), "tif", p)) << stripRows;
        ASSERT_EQ(p.bitsPerPixel, 24);
        EXPECT_EQ(pixelAt(p, 0, 0), bgr(3, 2, 1)) << stripRows;
        EXPECT_EQ(pixelAt(p, 1, 2), bgr(0x12, 0x11, 0x10)) << stripRows;
    }
    CImage::Bitmap grey, inverted, alpha;
    ASSERT_TRUE(decode(tiff(2, 1, 1, "\x20\x40", 1), "tiff", grey));
    EXPECT_EQ(grey.palette[4 * 0x40], 0x40);
    // Here 0 means white. The inversion shows up in the palette, where entry 0x40 becomes 255 - 64
    // = 191.
    ASSERT_TRUE(decode(tiff(2, 1, 1, "\x20\x40", 1, false, 0), "tiff", inverted));
    EXPECT_EQ(inverted.palette[4 * 0x40], 255 - 0x40);
    // With four samples, red and blue still change places while alpha keeps its position at the
    // end.
    ASSERT_TRUE(decode(tiff(1, 1, 4, "\x01\x02\x03\x80", 1), "tiff", alpha));
    EXPECT_EQ(pixelAt(alpha, 0, 0), "\x03\x02\x01\x80");
}

TEST(Bitmap, TiffBigEndianAndOtherLayoutsAreLeftToD3DX) {
    LogCapture log;
    CImage::Bitmap p;
    EXPECT_FALSE(decode(tiff(2, 1, 3, "\1\2\3\4\5\6", 1, true), "tif", p));
    EXPECT_TRUE(log.contains("4949.H (Motorola big-endian is currently not supported"));
    EXPECT_TRUE(log.contains("The .tiff File is damaged."));
    EXPECT_FALSE(p.isDecoded());

    // A compressed file is not damaged, only not decoded here.
    CImage::Bitmap lzw;
    // A true result does not promise pixels: load also returns true for an intact file it does not
    // decode. Callers have to ask isDecoded() before they touch the picture.
    EXPECT_TRUE(decode(tiff(2, 1, 3, "\1\2\3\4\5\6", 1, false, -1, 5), "tif", lzw));
    EXPECT_FALSE(lzw.isDecoded());
    EXPECT_TRUE(log.contains("Format is not supportet"));
    // The one message is from the big-endian file above; a second would mean that the compressed
    // file had been reported as damaged too.
    EXPECT_EQ(occurrences(log.lines(), "The .tiff File is damaged."), 1);
}

TEST(Bitmap, TgaAndJpegMessages) {
    LogCapture log;
    CImage::Bitmap p;
    EXPECT_FALSE(decode(tga(2, 1, 1, 16, "\1\2"), "tga", p));
    // The logged text is compared letter for letter, so rewording a message in the decoder means
    // changing it here as well.
    EXPECT_TRUE(log.contains("16-Bit .tga Files currently not supportet"));
    EXPECT_TRUE(log.contains("The .tga File is damaged."));
    EXPECT_FALSE(decode(tga(1, 1, 1, 8, "\1"), "tga", p));
    EXPECT_TRUE(log.contains("palettes are currently not supportet"));
    EXPECT_FALSE(decode(jpeg(0xE0, 0, 0xC0, 5, 7), "jpg", p));
    EXPECT_TRUE(log.contains("Fileformat jpg not supportet"));
    // Depth -1 is the level outside any trace. The three failed decodes leave by early exits, and
    // each must close the levels it opened or later log lines would be indented wrongly.
    EXPECT_EQ(Log::getDepth(), -1);
}

TEST(Bitmap, JpegResolutionFromAnyFrameHeader) {
    struct Case {
        const char* name;
        std::string file;
        int width, height;
    } cases[] = {
        {"JFIF baseline", jpeg(0xE0, 0, 0xC0, 640, 480), 640, 480},
        {"JFIF progressive", jpeg(0xE0, 0, 0xC2, 1920, 1080), 1920, 1080},
        {"Exif baseline", jpeg(0xE1, 3000, 0xC0, 4000, 3000), 4000, 3000},
        {"Exif progressive", jpeg(0xE1, 10, 0xC2, 33, 65535), 33, 65535},
        {"zero height", jpeg(0xE0, 0, 0xC0, 640, 0), 0, 0},
        {"no start marker", jpeg(0xE0, 0, 0xC0, 640, 480).substr(2), 0, 0},
        {"cut before the frame", jpeg(0xE0, 0, 0xC0, 640, 480).substr(0, 40), 0, 0},
        {"BMP", bmp(3, -5, 24, {"abcdefghi", "abcdefghi", "abcdefghi", "abcdefghi", "abcdefghi"}), 3, 5},
    };
    for (const Case& c : cases) {
        // getResolution takes a path, so each case goes through a real file in the working
        // directory. The extension depends on the first letter of the case's name: a JPEG case
        // renamed to start with B would be written as a .bmp.
        std::string path = std::string("resolution_test.") + (c.name[0] == 'B' ? "bmp" : "jpg");
        writeBytes(path, c.file);
        // Starting from -1 exposes a call that returns without setting its outputs, since a
        // failure has to report 0 by 0.
        int width = -1, height = -1;
        CImage::Bitmap::getResolution(text(path), width, height);
        // Exif data can put thousands of bytes before the frame header, so segments must be
        // skipped by their length. Both sizes are 16-bit, hence 65535 as the upper end. The BMP
        // height of -5 only marks top-down rows and is reported as 5.
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        std::remove(path.c_str());
    }
    int width = -1, height = -1;
    CImage::Bitmap::getResolution("no_such_picture.jpg", width, height);
    EXPECT_EQ(width + height, 0);
}

TEST(Bitmap, FromFilesAndMissingFiles) {
    // The upper-case extension checks that loading by path lowers the case before choosing a
    // decoder.
    writeBytes("decoder_test.BMP", bmp(1, 1, 24, {bgr(5, 6, 7)}));
    CImage::Bitmap fromFile(text("decoder_test.BMP"));
    ASSERT_TRUE(fromFile.isDecoded());
    EXPECT_EQ(pixelAt(fromFile, 0, 0), bgr(5, 6, 7));
    std::remove("decoder_test.BMP");

    LogCapture log;
    CImage::Bitmap missing(text("no_such_file.bmp"));
    EXPECT_FALSE(missing.isDecoded());
    EXPECT_TRUE(log.contains("File does not exist."));
    CImage::Bitmap empty(text(""));
    EXPECT_FALSE(empty.isDecoded());
    EXPECT_EQ(Log::getDepth(), -1);
}

// Every damaged file must fail with an empty picture, read nothing outside its bytes (the
// sanitizers watch) and leave the trace levels balanced.
TEST(Bitmap, TruncatedAndMalformedFilesFailCleanly) {
    std::string good24 = bmp(3, 2, 24, {"abcdefghi", "jklmnopqr"});
    // Headers of 14 + 40 bytes are followed by 256 entries of 4 bytes. The palette case below
    // keeps 500 bytes of those 1024, so the file ends after entry 124.
    std::string good8 = bmp(2, 1, 8, {"\x01\x02"}, std::vector<uint32_t>(256, 0x112233));
    std::string pcx3 = pcxHeader(3, 1, 3, 4) + std::string(12, '\x05');
    // One run of four fills the 2 x 2 picture exactly, so removing a single byte is enough to
    // damage it. The other samples are also complete before they are altered, which ties each
    // failure to the one change made.
    std::string tgaRle = tga(10, 2, 2, 24, "\x83" + bgr(1, 2, 3));
    std::string tif = tiff(2, 2, 3, std::string(12, '\x07'), 1);
    // Both helpers work on a copy, so the samples stay intact for the next case. In a BMP the
    // offsets used are 10 for the pixel data, 14 for the header size, 18 for the width, 22 for the
    // height, 28 for the bits per pixel, 30 for the compression and 46 for the colour count.
    auto with32 = [](std::string s, size_t at, uint32_t v) { return s.replace(at, 4, int32(int(v))); };
    auto with16 = [](std::string s, size_t at, uint32_t v) { return s.replace(at, 2, int32(int(v)).substr(0, 2)); };
    // Several sizes aim at the arithmetic. 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and
    // would pass for a tiny picture. The height 0x80000000 has no positive counterpart in a 32-bit
    // int, so it cannot simply be negated. 16000 * 16000 * 3 is 768,000,000 bytes, which fits but
    // far exceeds what the file holds. The wide TIFF does carry its full 40000 * 3 = 120000 bytes,
    // so lack of data is not what makes it fail.
    struct Case {
        const char* name;
        std::string file;
        const char* extension;
    } cases[] = {
        {"empty bmp", "", "bmp"},
        {"bmp file header only", good24.substr(0, 14), "bmp"},
        {"bmp cut in the info header", good24.substr(0, 30), "bmp"},
        {"bmp cut in the pixels", good24.substr(0, good24.size() - 1), "bmp"},
        {"bmp cut in the palette", good8.substr(0, 14 + 40 + 500), "bmp"},
        {"bmp zero width", with32(good24, 18, 0), "bmp"},
        {"bmp huge width", with32(good24, 18, 0x7FFFFFFF), "bmp"},
        {"bmp most negative height", with32(good24, 22, 0x80000000u), "bmp"},
        {"bmp 65536 x 65536", with32(with32(good24, 18, 65536), 22, 65536), "bmp"},
        {"bmp 16000 x 16000", with32(with32(good24, 18, 16000), 22, 16000), "bmp"},
        {"bmp header size 2^31", with32(good24, 14, 0x80000000u), "bmp"},
        {"bmp header size 20", with32(good24, 14, 20), "bmp"},
        {"bmp data offset past the end", with32(good24, 10, 0xFFFFFFF0u), "bmp"},
        {"bmp 16 bits", with16(good24, 28, 16), "bmp"},
        {"bmp run-length compressed", with32(good8, 30, 1), "bmp"},
        {"bmp 300 colours", with32(good8, 46, 300), "bmp"},
        {"pcx cut in the header", pcx3.substr(0, 100), "pcx"},
        {"pcx cut in the data", pcx3.substr(0, pcx3.size() - 1), "pcx"},
        {"pcx run without its value", pcxHeader(3, 1, 1, 4) + "\xC3", "pcx"},
        {"pcx inverted window", with16(pcx3, 8, 0xFFF0), "pcx"},
        {"pcx width above bytes per line", with16(pcx3, 66, 2), "pcx"},
        {"pcx 4 planes", pcxHeader(1, 1, 4, 1) + "\1\2\3\4", "pcx"},
        {"pcx wrong manufacturer", "\x0B" + pcx3.substr(1), "pcx"},
        {"tga header only", tgaRle.substr(0, 18), "tga"},
        {"tga cut header", tgaRle.substr(0, 10), "tga"},
        {"tga rle cut in a packet", tgaRle.substr(0, tgaRle.size() - 1), "tga"},
        {"tga rle too few packets", tga(10, 4, 4, 24, "\x83" + bgr(1, 2, 3)), "tga"},
        {"tga raw cut", tga(2, 2, 2, 24, bgr(1, 2, 3)), "tga"},
        {"tga zero width", tga(2, 0, 2, 24, bgr(1, 2, 3)), "tga"},
        {"tga id past the end", "\xFF" + tga(2, 1, 1, 24, bgr(1, 2, 3)).substr(1), "tga"},
        {"tga type 3 at 24 bits", tga(3, 1, 1, 24, bgr(1, 2, 3)), "tga"},
        {"tga type 7", tga(7, 1, 1, 24, bgr(1, 2, 3)), "tga"},
        {"tga type 0", tga(0, 1, 1, 24, bgr(1, 2, 3)), "tga"},
        {"tiff header only", tif.substr(0, 8), "tif"},
        {"tiff cut in the strips", tif.substr(0, 20), "tif"},
        {"tiff directory past the end", with32(tif, 4, 0x7FFFFFF0), "tif"},
        {"tiff unknown byte order", "XX" + tif.substr(2), "tif"},
        {"tiff huge width", tiff(40000, 1, 3, std::string(120000, '\1'), 1), "tif"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CImage::Bitmap p;
        EXPECT_FALSE(decode(c.file, c.extension, p)) << c.name;
        EXPECT_FALSE(p.isDecoded()) << c.name;
        // A decoder may have set up its palette before it meets the damage, as with a file cut in
        // the pixels; failing then includes giving the palette back.
        EXPECT_EQ(p.palette, nullptr) << c.name;
        EXPECT_EQ(Log::getDepth(), -1) << c.name;
    }
}

// Damaged copies of valid files (bytes overwritten with small and extreme values, files cut
// short): whatever a decoder makes of them, it stays inside the bytes it was given (the
// sanitizers watch), and a decoded picture is one the texture conversion can take.
TEST(Bitmap, RandomlyDamagedFilesNeverReadOutOfBounds) {
    std::vector<uint32_t> palette(16, 0x00808080);
    std::string rows24[] = {"abcdefghijklmno", "pqrstuvwxyzABCD", "EFGHIJKLMNOPQRS"};
    struct Sample {
        std::string file;
        const char* extension;
    } samples[] = {
        {bmp(5, 3, 24, {rows24[0], rows24[1], rows24[2]}), "bmp"},
        {bmp(5, -3, 8, {"\1\2\3\4\5", "\6\7\x8\x9\xA", "\xB\xC\xD\xE\xF"}, palette, 124, true, 16), "bmp"},
        {bmp(5, 2, 4, {"\x12\x34\x50", "\x67\x89\xA0"}, palette, 40, false, 16), "res_bmp"},
        {pcxHeader(5, 2, 1, 6) + "\xC6\x01\xC6\x02" + "\x0C" + std::string(768, '\x40'), "pcx"},
        {pcxHeader(3, 2, 3, 4) + "\xC4\x01\xC4\x02\xC4\x03\xC4\x04\xC4\x05\xC4\x06", "pcx"},
        {tga(2, 3, 2, 24, std::string(18, '\x21'), 0x20), "tga"},
        {tga(10, 4, 3, 32, "\x8B\1\2\3\4", 0, "id"), "tga"},
        {tga(11, 4, 3, 8, "\x05\1\2\3\4\5\6\x85\x07"), "tga"},
        {tiff(3, 4, 3, std::string(36, '\x33'), 1), "tif"},
        {tiff(4, 2, 1, std::string(8, '\x44'), 2), "tiff"},
    };
    // The fixed seed makes each run repeat the same damage, so a failure can be reproduced. The
    // state carries on from sample to sample, so adding or reordering samples changes the damage
    // done to those after it.
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, the lowest merely alternating between 0
        // and 1. Dropping eight of them keeps the small remainders taken below from following a
        // pattern.
        return state >> 8;
    };
    const uint8_t extremes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    for (const Sample& sample : samples) {
        for (int round = 0; round < 400; ++round) {
            std::string damaged = sample.file;
            // One to four bytes change per round. The same position may be drawn twice, so fewer
            // may differ in the end.
            int changes = 1 + int(next() % 4);
            for (int i = 0; i < changes; ++i) {
                size_t at = next() % damaged.size();
                // About half the writes use boundary values, which in size and count fields reach
                // limits and sign changes far more often than evenly spread bytes would.
                damaged[at] = char(next() % 2 ? extremes[next() % 6] : next() & 0xFF);
            }
            // About one round in four also cuts the file, to any length from 0 to one byte short.
            // This comes after the overwriting, so the positions above are drawn from the full
            // length and never from an empty string.
            if (next() % 4 == 0) damaged.resize(next() % damaged.size());
            CImage::Bitmap p;
            bool loaded = decode(damaged, sample.extension, p);
            // The result of load alone is not judged, as damage may turn a file into an intact one
            // of a kind that is not decoded. Only the reverse is ruled out: pixels present
            // although load reported failure.
            if (p.isDecoded()) {
                EXPECT_TRUE(loaded);
                // These checks stop the test at once instead of carrying on, because the
                // conversion below relies on positive sizes and one of the three pixel depths.
                ASSERT_GT(p.width, 0);
                ASSERT_GT(p.height, 0);
                ASSERT_TRUE(p.bitsPerPixel == 8 || p.bitsPerPixel == 24 || p.bitsPerPixel == 32);
                PictureTexels texels;
                EXPECT_TRUE(loadPicture(p, true, nullptr, true, 64, texels));
            }
        }
    }
}
