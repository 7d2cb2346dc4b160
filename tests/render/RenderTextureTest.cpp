/*
 * Checks two pieces of static state in RenderTexture: the pool that getEntry fills and the stack
 * of bound targets. The first test counts pool entries relative to what was there before and then
 * frees the pool. The second pushes and pops fake surfaces and reads what reached the FakeBackend,
 * after setBaseTarget has put down the entry that later pops return to.
 */
#include "render/RenderTexture.h"

#include "FakeBackend.h"
#include "base/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Made-up addresses to compare by value; nothing stands behind them, so they must not be
// dereferenced.
IDirect3DSurface9* surface(int n) { return reinterpret_cast<IDirect3DSurface9*>(0x1000 * n); }

}  // namespace

TEST(RenderTextureTest, OneEntryPerSizeAndKind) {
    // The pool is static and may already hold entries, so the counts below are relative to this
    // one.
    const int before = RenderTexture::pool().getCount();
    RenderTexture* a = RenderTexture::getEntry(64, 64, RenderTexture::kKindShadow);
    RenderTexture* b = RenderTexture::getEntry(64, 64, RenderTexture::kKindShadow);
    RenderTexture* c = RenderTexture::getEntry(64, 64, RenderTexture::kKindEnvironment);
    RenderTexture* d = RenderTexture::getEntry(32, 64, RenderTexture::kKindShadow);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    EXPECT_EQ(c->kind, RenderTexture::kKindEnvironment);
    EXPECT_EQ(d->width, 32);
    EXPECT_EQ(RenderTexture::pool().getCount(), before + 3);
    // Every entry is known to the reset.
    const int registered = DefaultPool::getCount();
    RenderTexture::freePool();
    EXPECT_EQ(RenderTexture::pool().getCount(), 0);
    // freePool also drops the earlier entries, and one registration goes with each: with before =
    // 0, exactly 3 disappear.
    EXPECT_EQ(DefaultPool::getCount(), registered - (before + 3));
}

TEST(RenderTextureTest, TargetStackBindsAndRefusesMisuse) {
    FakeBackend backend;
    LogCapture log;
    RenderTexture::setBaseTarget(surface(1), surface(2));

    ASSERT_TRUE(RenderTexture::useRenderTarget(surface(3), nullptr));
    EXPECT_EQ(backend.boundColour, surface(3));
    EXPECT_EQ(backend.boundDepth, nullptr);
    ASSERT_TRUE(RenderTexture::usePrevRenderTarget());
    EXPECT_EQ(backend.boundColour, surface(1));
    EXPECT_EQ(backend.boundDepth, surface(2));
    EXPECT_EQ(RenderTexture::getTargetCount(), 1);

    // The base entry is never popped.
    const int binds = backend.binds;
    EXPECT_FALSE(RenderTexture::usePrevRenderTarget());
    EXPECT_EQ(RenderTexture::getTargetCount(), 1);
    EXPECT_EQ(backend.binds, binds);
    EXPECT_TRUE(log.contains("dwResetRenderTargetsCount is smaler than 1."));

    // The 31st push above the base reaches 32 (logged, still bound); the next is refused.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(RenderTexture::useRenderTarget(surface(10 + i), nullptr));
    EXPECT_FALSE(log.contains("maximum of 32."));
    // Base plus 30 pushes makes 31 entries, so this push fills index 31, which getTarget(31) reads
    // back below.
    ASSERT_TRUE(RenderTexture::useRenderTarget(surface(50), surface(51)));
    EXPECT_EQ(RenderTexture::getTargetCount(), 32);
    EXPECT_EQ(backend.boundColour, surface(50));
    EXPECT_TRUE(log.contains("has reached maximum of 32."));
    EXPECT_FALSE(RenderTexture::useRenderTarget(surface(60), nullptr));
    EXPECT_EQ(RenderTexture::getTargetCount(), 32);
    EXPECT_EQ(backend.boundColour, surface(50));
    EXPECT_EQ(RenderTexture::getTarget(31).depth, surface(51));

    while (RenderTexture::getTargetCount() > 1) ASSERT_TRUE(RenderTexture::usePrevRenderTarget());
    EXPECT_EQ(backend.boundColour, surface(1));
}
