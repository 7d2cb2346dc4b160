// StructTexture on a real device under Wine: the default checkerboard, loading and sharing,
// the D3DX fallback, icons, binding, and the texel operations on locked levels.
#include "render/StructTexture.h"

#include "../../base/TestFiles.h"
#include "../ImageWriter.h"
#include "base/LogCapture.h"
#include "support/win32/BareDevice.h"
#include "TextureTestResources.h"

#include <gtest/gtest.h>

#include <d3dx9.h>

namespace {

using Stored = StructTexture::StoredTexture;

// Each test starts with its own device and a fresh default checkerboard, then loads, creates or
// changes textures through StructTexture handles and reads single texels back from the Direct3D
// texture behind them. Handles share counted records in one global list, so the tests also check
// how many records and users are left. Set-up must build the checkerboard before any handle falls
// back on it, and tear-down must empty the list so that counts in the next test start from zero.
struct Textures : ::testing::Test {
    PixelTest::BareDevice d3d;
    void SetUp() override {
        ASSERT_NE(d3d.device, nullptr);
        StructTexture().initDefaultTexture();
    }
    // The handles local to a test are already destroyed here, while d3d goes only with the
    // fixture, so the textures are released before their device.
    void TearDown() override {
        Stored::freeAll();
        StructTexture::getDefault()->releaseTextures();
    }
};

IDirect3DTexture9* textureOf(const StructTexture& handle) { return handle.getStored()->texture; }

// A 24-bit BMP file of width x height whose texel (x, y) from the top is colourAt(x, y).
template <typename F>
std::string bmpFile(int width, int height, F colourAt) {
    std::vector<std::string> rows;
    // BMP stores its rows from the bottom up, so the last picture row is written first.
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            uint32_t c = colourAt(x, y);
            // The bytes go out as blue, green, red: 0xFF0000 (red) becomes 00 00 FF.
            row += char(c & 0xFF);
            row += char((c >> 8) & 0xFF);
            row += char((c >> 16) & 0xFF);
        }
        rows.push_back(row);
    }
    return ImageWriter::bmp(width, height, 24, rows);
}

D3DSURFACE_DESC levelDesc(const StructTexture& handle, UINT level = 0) {
    // Zeroed so that a failed query shows up as size 0 rather than as stray values.
    D3DSURFACE_DESC desc = {};
    textureOf(handle)->GetLevelDesc(level, &desc);
    return desc;
}

}  // namespace

TEST_F(Textures, DefaultCheckerboardOnEveryLevel) {
    IDirect3DTexture9* texture = StructTexture::getDefault()->texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    EXPECT_TRUE(*StructTexture::getDefault()->name == String("default.bmp"));
    // The squares are 4 texels wide on level 0, 2 on level 1 and 1 on level 2, and a square is red
    // when its column plus row is even. Texel (31, 31) of level 0 is in square (7, 7), sum 14, so
    // red; texel (2, 0) of level 1 is in square (1, 0), sum 1, so dark blue.
    struct Case {
        UINT level;
        int x, y;
        DWORD texel;
    } cases[] = {{0, 0, 0, 0xFFFF0000}, {1, 0, 0, 0xFFFF0000}, {2, 0, 0, 0xFFFF0000}, {0, 0, 4, 0xFF000084},
                 {0, 4, 0, 0xFF000084}, {0, 4, 4, 0xFFFF0000}, {0, 31, 31, 0xFFFF0000}, {1, 2, 0, 0xFF000084},
                 {1, 1, 1, 0xFFFF0000}, {1, 2, 2, 0xFFFF0000}, {2, 1, 0, 0xFF000084}, {2, 7, 7, 0xFFFF0000}};
    for (const Case& c : cases)
        EXPECT_EQ(PixelTest::texelOf(texture, c.level, c.x, c.y), c.texel) << c.level << ":" << c.x << "," << c.y;
    StructTexture empty;
    EXPECT_EQ(empty.getAverageColor().getAlpha(), 255);
}

TEST_F(Textures, TwoLoadsOfOneFileShareOneTexture) {
    writeBytes("shared_test.bmp", bmpFile(4, 2, [](int x, int) { return x < 2 ? 0xFF0000u : 0x00FF00u; }));
    {
        StructTexture first, second;
        first.load("shared_test.bmp", nullptr, 0, 0);
        second.load("shared_test.bmp", nullptr, 0, 0);
        ASSERT_FALSE(first.isDefault());
        EXPECT_EQ(textureOf(first), textureOf(second));
        // Two handles but one record: the second load only adds a user.
        EXPECT_EQ(first.getStored()->users.getCount(), 2);
        EXPECT_EQ(Stored::storedTextures().getCount(), 1);
        EXPECT_EQ(PixelTest::texelOf(textureOf(first), 0, 0, 0), 0xFFFF0000u);
        EXPECT_EQ(PixelTest::texelOf(textureOf(first), 0, 3, 1), 0xFF00FF00u);
        // Another letter case is another texture.
        StructTexture other;
        // Windows opens the same file for this spelling, so the separate texture comes from
        // comparing the names with their case.
        other.load("SHARED_test.bmp", nullptr, 0, 0);
        EXPECT_NE(textureOf(other), textureOf(first));
        other.release();
        // The second handle still uses the record, so it stays listed until that handle leaves the
        // scope.
        first.release();
        EXPECT_EQ(Stored::storedTextures().getCount(), 1);
    }
    EXPECT_EQ(Stored::storedTextures().getCount(), 0);
    std::remove("shared_test.bmp");
}

TEST_F(Textures, PictureSizesKeysAndTheClamp) {
    writeBytes("sized_test.bmp", bmpFile(48, 20, [](int x, int y) { return (x + y) % 2 ? 0xFF00FFu : 0x102030u; }));
    ColorKey key;
    key.set(255, 0, 255, 10);
    StructTexture keyed;
    keyed.load("sized_test.bmp", &key, 1, 1);
    ASSERT_FALSE(keyed.isDefault());
    // Both sides become powers of two, 48 going up to 64 and 20 going down to 16.
    EXPECT_EQ(levelDesc(keyed).Width, 64u);
    EXPECT_EQ(levelDesc(keyed).Height, 16u);
    // Texel (0, 0) has an even sum and keeps its colour, opaque. Texel (0, 1) has the key's
    // magenta, so its alpha must be 0; its colour is left unchecked.
    EXPECT_EQ(PixelTest::texelOf(textureOf(keyed), 0, 0, 0), 0xFF102030u);
    EXPECT_EQ(PixelTest::texelOf(textureOf(keyed), 0, 0, 1) >> 24, 0u);
    std::remove("sized_test.bmp");
}

TEST_F(Textures, JpegLoadsThroughD3DXAndMissingFilesKeepTheCheckerboard) {
    // A JPEG written by D3DX itself from a solid texture.
    IDirect3DTexture9* solid = nullptr;
    ASSERT_TRUE(SUCCEEDED(d3d.device->CreateTexture(16, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &solid, nullptr)));
    D3DLOCKED_RECT rect;
    // Rows are addressed through Pitch, in bytes, because the driver may make a row longer than
    // the 16 * 4 bytes of its texels.
    solid->LockRect(0, &rect, nullptr, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) reinterpret_cast<DWORD*>(static_cast<BYTE*>(rect.pBits) + rect.Pitch * y)[x] = 0xFF2080C0;
    solid->UnlockRect(0);
    HRESULT saved = D3DXSaveTextureToFileA("d3dx_test.jpg", D3DXIFF_JPG, solid, nullptr);
    // Released before the result is checked, so a failed save does not leak the texture.
    solid->Release();
    ASSERT_TRUE(SUCCEEDED(saved));

    LogCapture log;
    StructTexture jpeg;
    jpeg.load("d3dx_test.jpg");
    ASSERT_FALSE(jpeg.isDefault());
    // The message shows that the engine's own reader turned the format down before D3DX took over.
    EXPECT_TRUE(log.contains("Fileformat jpg not supportet"));
    DWORD texel = PixelTest::texelOf(textureOf(jpeg), 0, 3, 3);
    // JPEG is lossy, hence the tolerance of 8. Red 0x20 and blue 0xC0 lie far enough apart to
    // expose swapped channels.
    EXPECT_NEAR(int((texel >> 16) & 0xFF), 0x20, 8);
    EXPECT_NEAR(int(texel & 0xFF), 0xC0, 8);
    std::remove("d3dx_test.jpg");

    // Starts as a second handle on the JPEG's record, so there is something to lose when the load
    // fails.
    StructTexture missing = jpeg;
    missing.load("no_such_picture.png");
    EXPECT_EQ(missing.getStored(), jpeg.getStored());  // a failure keeps what the handle showed
    StructTexture fresh;
    fresh.load("no_such_picture.png");
    EXPECT_TRUE(fresh.isDefault());
    EXPECT_TRUE(log.contains("in D3DXCreateTextureFromFileEx(): Unknown Error"));
    // The JPEG's record, shared by two handles; the failed loads added none.
    EXPECT_EQ(Stored::storedTextures().getCount(), 1);

    // A damaged BMP falls back to D3DX, which cannot read it either: still the checkerboard.
    writeBytes("damaged_test.bmp", std::string("BM\x10\0\0\0", 6));
    // The file is 6 bytes long, shorter than the 14-byte BMP file header.
    fresh.load("damaged_test.bmp");
    EXPECT_TRUE(fresh.isDefault());
    std::remove("damaged_test.bmp");
    EXPECT_EQ(Log::getDepth(), -1);  // every trace level opened was closed once
}

TEST_F(Textures, ResourcesAreDecodedAndNeverShared) {
    StructTexture bitmap("bitmap", "bmp", IDB_TEST_BITMAP, nullptr, 1, 0);
    ASSERT_FALSE(bitmap.isDefault());
    EXPECT_EQ(PixelTest::texelOf(textureOf(bitmap), 0, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelTest::texelOf(textureOf(bitmap), 0, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixelTest::texelOf(textureOf(bitmap), 0, 0, 1), 0xFFFF0000u);
    // The same arguments as before still give a separate record, unlike two loads of one file.
    StructTexture again("bitmap", "bmp", IDB_TEST_BITMAP, nullptr, 1, 0);
    EXPECT_NE(again.getStored(), bitmap.getStored());

    StructTexture pcx;
    pcx.loadFromResource("pcx", "pcx", IDR_TEST_PCX, nullptr, 1, 0);
    ASSERT_FALSE(pcx.isDefault());
    EXPECT_EQ(levelDesc(pcx).Height, 1u);
    EXPECT_EQ(PixelTest::texelOf(textureOf(pcx), 0, 0, 0), 0xFF103050u);
    EXPECT_EQ(PixelTest::texelOf(textureOf(pcx), 0, 1, 0), 0xFF204060u);

    LogCapture log;
    // The id is the one that loaded above, so the letter case of the type alone makes the first
    // fail. The second has a valid type but id 0.
    StructTexture wrongType("bitmap", "BMP", IDB_TEST_BITMAP), noId("bitmap", "bmp", 0);
    EXPECT_TRUE(wrongType.isDefault());
    EXPECT_TRUE(noId.isDefault());
    EXPECT_TRUE(log.contains("in loadPicture(): File was not Found!"));
    // Two bitmaps and the PCX; neither failure left a record.
    EXPECT_EQ(Stored::storedTextures().getCount(), 3);
    EXPECT_EQ(Log::getDepth(), -1);
}

TEST_F(Textures, FilesNamedLikeTheEngineOwnTexturesLoadTheFile) {
    // Both this name and the render target's are later asked for as file names, to show that a
    // file load does not match records of another origin by name alone.
    StructTexture resource("theme.bmp", "bmp", 501, nullptr, 1, 0);
    StructTexture target;
    target.create("Render Texture", 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    ASSERT_FALSE(resource.isDefault());
    ASSERT_FALSE(target.isDefault());

    // A picture file with the resource texture's name shows the file's texels.
    writeBytes("theme.bmp", bmpFile(2, 2, [](int, int) { return 0x00FF00u; }));
    StructTexture picture;
    picture.load("theme.bmp", nullptr, 1, 0);
    ASSERT_FALSE(picture.isDefault());
    EXPECT_NE(picture.getStored(), resource.getStored());
    // The file is plain green, so this texel can only have come from the file.
    EXPECT_EQ(PixelTest::texelOf(textureOf(picture), 0, 0, 0), 0xFF00FF00u);
    std::remove("theme.bmp");

    // No file of the render target's name: the checkerboard, not the render target.
    StructTexture missing;
    missing.load("Render Texture");
    EXPECT_TRUE(missing.isDefault());
    // Only the target's own handle counts; a mistaken share would make it 2.
    EXPECT_EQ(target.getStored()->users.getCount(), 1);
}

TEST_F(Textures, IconsGiveTextures) {
    StructTexture icon;
    ColorARGB background(0, 0, 0, 0);
    // LoadIcon returns a shared system icon, which must not be destroyed, unlike the one made
    // below.
    icon.load(reinterpret_cast<HICON__*>(LoadIconA(nullptr, IDI_APPLICATION)), "icon", &background);
    ASSERT_FALSE(icon.isDefault());
    EXPECT_EQ(levelDesc(icon).Width, 32u);
    EXPECT_EQ(levelDesc(icon).Height, 32u);

    // A 48 x 48 icon made here: white with a black left column and an opaque mask gives a 64 x 64
    // white texture whose right column stays white (the black column does not wrap around).
    std::vector<BYTE> andMask(48 * 48 / 8, 0x00), xorBits(48 * 48 * 4, 0xFF);
    // Clears the three colour bytes of the first pixel in each row and leaves the fourth, alpha,
    // at 0xFF.
    for (size_t row = 0; row < 48; ++row)
        for (size_t byte = 0; byte < 3; ++byte) xorBits[row * 48 * 4 + byte] = 0;  // blue, green, red
    HICON made = CreateIcon(GetModuleHandleA(nullptr), 48, 48, 1, 32, andMask.data(), xorBits.data());
    ASSERT_NE(made, nullptr);
    StructTexture big;
    big.load(reinterpret_cast<HICON__*>(made), "big", &background, 1, 1);
    // The texture has its own texels by now, and destroying the icon before the checks keeps a
    // failure from leaking it.
    DestroyIcon(made);
    ASSERT_FALSE(big.isDefault());
    EXPECT_EQ(levelDesc(big).Width, 64u);
    EXPECT_EQ(PixelTest::texelOf(textureOf(big), 0, 10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(PixelTest::texelOf(textureOf(big), 0, 0, 10), 0xFF000000u);
    // Filtering from 48 to 64 columns with wrapping would mix the black column 0 into this one.
    EXPECT_EQ(PixelTest::texelOf(textureOf(big), 0, 63, 10), 0xFFFFFFFFu);

    LogCapture log;
    StructTexture none;
    none.load(static_cast<HICON__*>(nullptr), "none", &background);
    EXPECT_TRUE(log.contains("hIcon is not a valid parameter!"));
    EXPECT_TRUE(none.isDefault());
}

TEST_F(Textures, BindSkipsARecordBeingRendered) {
    StructTexture target;
    target.create("Render Texture", 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    ASSERT_FALSE(target.isDefault());
    StructTexture empty;
    // Puts the checkerboard on stage 0, so the stage has a known texture before the marked record
    // is bound.
    empty.bind(0);
    target.getStored()->beingRendered = 1;
    target.bind(0);
    IDirect3DBaseTexture9* bound = nullptr;
    d3d.device->GetTexture(0, &bound);
    EXPECT_EQ(bound, StructTexture::getDefault()->texture);
    // GetTexture adds a reference that the caller has to give back.
    if (bound) bound->Release();
    target.getStored()->beingRendered = 0;
    target.bind(0);
    d3d.device->GetTexture(0, &bound);
    EXPECT_EQ(bound, textureOf(target));
    if (bound) bound->Release();
    // The device holds a reference to a bound texture, so the stage is emptied once the checks are
    // done.
    d3d.device->SetTexture(0, nullptr);

    LogCapture log;
    StructTexture tiny;
    tiny.create("tiny", 1, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    EXPECT_TRUE(log.contains("invalid size: 0 or 1"));
    StructTexture cube;
    cube.createCubeMap("EnvMap", 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    // A cube map is kept in a pointer of its own, apart from the flat texture.
    EXPECT_NE(cube.getStored()->cubeTexture, nullptr);
}

TEST_F(Textures, PixelOperationsOnLockedLevels) {
    StructTexture t;
    // Level count 0 asks for the full chain: 8, 4, 2 and 1 texels a side, so level 3 is the last.
    t.create("ops", 8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    ASSERT_FALSE(t.isDefault());
    ColorARGB grey(255, 100, 100, 100), white(255, 255, 255, 255);
    // Texels changed in place count as writes: the environment maps' signatures see them.
    uint32_t writes = StructTexture::StoredTexture::writes();
    t.fill(&grey);
    EXPECT_GT(StructTexture::StoredTexture::writes(), writes);
    writes = StructTexture::StoredTexture::writes();
    t.getAverageColor();
    EXPECT_EQ(StructTexture::StoredTexture::writes(), writes) << "reading is no write";
    EXPECT_EQ(PixelTest::texelOf(textureOf(t), 3, 0, 0), 0xFF646464u);  // the mip chain follows
    // Both corners are inclusive: equal corners paint exactly one texel, and its neighbours stay
    // grey.
    t.drawRectangle(7, 7, 7, 7, &white);
    EXPECT_EQ(PixelTest::texelOf(textureOf(t), 0, 7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(PixelTest::texelOf(textureOf(t), 0, 6, 6), 0xFF646464u);
    EXPECT_EQ(PixelTest::texelOf(textureOf(t), 0, 6, 7), 0xFF646464u);

    // Alpha comes first in Color and stays whole. White becomes 255 * 0.5 = 127.5, cut to 0x7F,
    // and grey 100 * 0.5 = 50, or 0x32, on level 1 too.
    t *= Color(1.0f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(PixelTest::texelOf(textureOf(t), 0, 7, 7), 0xFF7F7F7Fu);
    EXPECT_EQ(PixelTest::texelOf(textureOf(t), 1, 0, 0), 0xFF323232u);

    StructTexture copied;
    t.copy(copied);
    ASSERT_FALSE(copied.isDefault());
    // A copy has its own texture, so later changes to t do not reach it.
    EXPECT_NE(textureOf(copied), textureOf(t));
    EXPECT_EQ(PixelTest::texelOf(textureOf(copied), 0, 7, 7), 0xFF7F7F7Fu);

    // A smaller source blends only where it has texels.
    StructTexture source;
    source.create("src", 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    source.fill(&white);
    // White on 0x32 grey gives white at (3, 3), where a plain product would have stayed 0x32.
    // Texel (5, 5) lies outside the 4 x 4 source and keeps its value.
    t.mult(source);
    EXPECT_EQ(PixelTest::texelOf(textureOf(t), 0, 3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(PixelTest::texelOf(textureOf(t), 0, 5, 5), 0xFF323232u);

    // Only alpha changes: the white texel at (0, 0) keeps its colour and gets alpha 0.
    t.setAlphaFromChannel(6);
    EXPECT_EQ(PixelTest::texelOf(textureOf(t), 0, 0, 0), 0x00FFFFFFu);

    LogCapture log;
    t.resize(8, 8);
    EXPECT_TRUE(log.contains("Textur is always at the size 8x8"));
    t.resize(16, 4);
    EXPECT_EQ(levelDesc(t).Width, 16u);
    EXPECT_EQ(levelDesc(t).Height, 4u);
    // The resized texture still has a mip chain, not just its top level.
    EXPECT_GT(textureOf(t)->GetLevelCount(), 1u);
    // A size the device refuses keeps the texture as it was.
    IDirect3DTexture9* before = textureOf(t);
    // About a million texels a side, far beyond what Direct3D 9 devices accept. The old texture
    // may only be given up once a new one exists.
    t.resize(1 << 20, 1 << 20);
    EXPECT_EQ(textureOf(t), before);
    EXPECT_EQ(levelDesc(t).Width, 16u);

    t.correctAlphaBorder();
    // The repeat is what meets the message about a border already corrected.
    t.correctAlphaBorder();
    EXPECT_TRUE(log.contains("this is a default Texture or the AlphaBorder was just been sucessfully corrected"));
    ColorARGB white2(255, 255, 255, 255);
    StructTexture empty;
    // The empty handle is tried both as the target and as the source, since each side has its own
    // check and message.
    empty.fill(&white2);
    empty.copy(copied);
    empty.mult(t);
    t.mult(empty);
    EXPECT_TRUE(log.contains("Texture is not valid."));
    EXPECT_TRUE(log.contains("tex is a default texture"));
    EXPECT_TRUE(log.contains("Source Texture is not valid."));
    // The early returns must close their trace levels too.
    EXPECT_EQ(Log::getDepth(), -1);
}

TEST_F(Textures, OperationsOnAnEmptyHandleLeaveTheDefaultTexture) {
    IDirect3DTexture9* texture = StructTexture::getDefault()->texture;
    const uint32_t writes = StructTexture::StoredTexture::writes();
    StructTexture empty, other;
    ColorARGB white(255, 255, 255, 255);
    // Empty handles all show the one default texture, so an operation that wrote through here
    // would change the picture of every handle without a texture.
    empty.fill(&white);
    empty.drawRectangle(0, 0, 3, 3, &white);
    empty *= Color(0.0f, 0.0f, 0.0f, 0.0f);
    empty.setAlphaFromChannel(1);
    empty.correctAlphaBorder();
    empty.genMipmaps();
    empty.mult(other);
    empty.resize(64, 64);
    // Would turn the checkerboard to zeros if it were called for the default texture.
    empty.forEachTexel([](void* texel, uint32_t, uint32_t, _D3DSURFACE_DESC*) { *static_cast<DWORD*>(texel) = 0; });
    empty.copy(other);
    // The same pointer shows that resize did not replace the texture; the write count and the
    // texels show that nothing painted on it.
    EXPECT_EQ(StructTexture::getDefault()->texture, texture);
    EXPECT_EQ(StructTexture::StoredTexture::writes(), writes);
    EXPECT_EQ(PixelTest::texelOf(texture, 0, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelTest::texelOf(texture, 0, 0, 4), 0xFF000084u);
    EXPECT_EQ(PixelTest::texelOf(texture, 2, 0, 0), 0xFFFF0000u);
    // Copying from an empty handle leaves the destination empty and adds no record.
    EXPECT_TRUE(other.isDefault());
    EXPECT_EQ(Stored::storedTextures().getCount(), 0);

    // forEachTexel on a texture of its own visits every texel once.
    StructTexture own;
    own.create("own", 4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    // Each texel stores its own position, y in the second byte and x in the lowest, so (3, 1)
    // reads 0x0103 and swapped coordinates would show.
    own.forEachTexel([](void* texel, uint32_t x, uint32_t y, _D3DSURFACE_DESC*) {
        *static_cast<DWORD*>(texel) = 0xFF000000u | (y << 8) | x;
    });
    EXPECT_EQ(PixelTest::texelOf(textureOf(own), 0, 3, 1), 0xFF000103u);
}
