/*
 * Checks device set-up, reset recovery and the matrix stacks of the one shared CD3D object, with
 * FakeBackend standing in for the graphics device. A test scripts the backend's answers
 * (cooperative levels, Reset results, client size), calls CD3D, then reads the recorded calls to
 * see what was done and in what order. Because CD3D::get() returns the same object to each test,
 * whatever a test changes would leak into the next one: D3DState undoes settings, reset flags and
 * the mode list, while the stack test pops back to its base entries.
 */
#include "render/CD3D.h"

#include "FakeBackend.h"
#include "base/LogCapture.h"
#include "base/ArrayHeap.h"
#include "render/Camera.h"
#include "render/RenderTexture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Restores the parts of the shared CD3D that a test changes.
class D3DState {
public:
    // Only displaySettings is saved. The destructor puts the reset flags and the mode list back to
    // fixed idle values, so a test must not expect a mode list set before this object to survive
    // it.
    D3DState() : settings(CD3D::get().displaySettings) {}
    ~D3DState() {
        CD3D& d3d = CD3D::get();
        d3d.displaySettings = settings;
        // A test that ends with a failed reset leaves resetPending at 1. Without this line the
        // next test's present or checkDevice would start by retrying that reset.
        d3d.resetPending = 0;
        d3d.resetting = 0;
        d3d.releaseModes();
    }

private:
    CD3D::DisplaySettings settings;
};

}  // namespace

TEST(CD3DTest, DisplaySettingsDefaults) {
    const CD3D::DisplaySettings s;
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.windowed, 1);
    EXPECT_EQ(s.trueColor, 1);
    EXPECT_EQ(s.multiSampleType, 0);
    EXPECT_EQ(s.multiSampleQuality, 0);
    EXPECT_EQ(s.vsync, 1);
    // These limits and cull modes are read from the shared object, not from a fresh one, so this
    // test also relies on the other tests leaving them alone.
    EXPECT_EQ(CD3D::get().textureLimits.maxTextureEdge, 256);
    EXPECT_EQ(CD3D::get().textureLimits.shadowBaseEdge, 256);
    EXPECT_EQ(CD3D::get().cullMode, 3);
    EXPECT_EQ(CD3D::get().reversedCullMode, 2);
}

TEST(CD3DTest, ModeListKeepsEachSizeOnceAndCorrectsUnlistedSizes) {
    D3DState keep;
    CD3D& d3d = CD3D::get();
    // 1024 x 768 at three refresh rates, 800 x 600 in between.
    const CD3D::DisplayMode adapter[] = {{1024, 768}, {800, 600}, {1024, 768}, {1024, 768}, {1280, 1024}};
    d3d.setModes(adapter, 5);
    // Five adapter entries shrink to three because the repeated 1024 x 768 entries add nothing.
    // The first appearance fixes the position, so the order is 1024, 800, 1280.
    ASSERT_EQ(d3d.modeCount, 3u);
    EXPECT_EQ(d3d.modes[0].width, 1024);
    EXPECT_EQ(d3d.modes[1].width, 800);
    EXPECT_EQ(d3d.modes[2].height, 1024);

    struct Row {
        int w, h, expectW, expectH;
    } rows[] = {{800, 600, 800, 600}, {1000, 700, 1024, 768}, {0, 0, 1024, 768}, {1280, 1024, 1280, 1024}};
    // A listed size passes through unchanged, and an unlisted one becomes 1024 x 768, the first
    // mode in the list. The 0 x 0 row shows that the nearest size is not what is chosen, since 800
    // x 600 would be closer.
    for (const Row& r : rows) {
        CD3D::DisplaySettings s;
        s.width = r.w;
        s.height = r.h;
        d3d.correctResolution(s);
        EXPECT_EQ(s.width, r.expectW) << r.w << "x" << r.h;
        EXPECT_EQ(s.height, r.expectH) << r.w << "x" << r.h;
    }
    // With no modes to choose from, 1000 x 700 falls back to 640 x 480.
    d3d.releaseModes();
    CD3D::DisplaySettings s;
    s.width = 1000;
    s.height = 700;
    d3d.correctResolution(s);
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
}

TEST(CD3DTest, PresentParameterTable) {
    FakeBackend backend;
    // The client area differs from the 1024 x 768 requested below, so the expected width shows
    // which of the two was used: the client area when windowed, the settings in full screen.
    backend.clientWidth = 800;
    backend.clientHeight = 600;
    using P = PresentParameters;
    // When windowed, the desktop depth decides the formats and trueColor has no say: trueColor 0
    // on a 32-bit desktop still gives A8R8G8B8, and trueColor 1 on a 16-bit desktop gives R5G6B5.
    // In full screen trueColor decides and desktopBits is ignored. The immediate interval needs
    // both full screen and vsync 0; a windowed row with vsync 0 keeps the default.
    struct Row {
        int windowed, trueColor, vsync, desktopBits;
        uint32_t width, height, format, depth, interval;
        const char* what;
    } rows[] = {
        {1, 0, 1, 32, 800, 600, P::kFormatA8R8G8B8, P::kFormatD24S8, P::kIntervalDefault, "windowed, 32-bit desktop"},
        {1, 0, 0, 24, 800, 600, P::kFormatA8R8G8B8, P::kFormatD24S8, P::kIntervalDefault, "windowed, 24-bit desktop"},
        {1, 1, 0, 16, 800, 600, P::kFormatR5G6B5, P::kFormatD16, P::kIntervalDefault, "windowed, 16-bit desktop"},
        {1, 0, 1, 8, 800, 600, P::kFormatR5G6B5, P::kFormatD16, P::kIntervalDefault, "windowed, other depth"},
        {0, 1, 1, 16, 1024, 768, P::kFormatA8R8G8B8, P::kFormatD24S8, P::kIntervalDefault, "full screen"},
        {0, 0, 0, 32, 1024, 768, P::kFormatR5G6B5, P::kFormatD16, P::kIntervalImmediate, "full screen, no vsync"},
    };
    for (const Row& r : rows) {
        backend.bitsPerPixel = r.desktopBits;
        CD3D::DisplaySettings s;
        s.width = 1024;
        s.height = 768;
        s.windowed = r.windowed;
        s.trueColor = r.trueColor;
        s.vsync = r.vsync;
        s.multiSampleType = 2;
        const P p = CD3D::get().buildPresentParameters(s);
        EXPECT_EQ(p.backBufferWidth, r.width) << r.what;
        EXPECT_EQ(p.backBufferHeight, r.height) << r.what;
        EXPECT_EQ(p.backBufferFormat, r.format) << r.what;
        EXPECT_EQ(p.autoDepthStencilFormat, r.depth) << r.what;
        EXPECT_EQ(p.presentationInterval, r.interval) << r.what;
        EXPECT_EQ(p.windowed, r.windowed) << r.what;
        EXPECT_EQ(p.backBufferCount, 1u) << r.what;
        EXPECT_EQ(p.swapEffect, P::kSwapEffectDiscard) << r.what;
        EXPECT_EQ(p.enableAutoDepthStencil, 1) << r.what;
        EXPECT_EQ(p.multiSampleType, 2) << r.what;
        // Building the parameters also updates the static back buffer fields, which other code
        // such as Camera's projection depends on, so the call has side effects beyond its return
        // value.
        EXPECT_EQ(CD3D::backBufferWidth, r.width) << r.what;
        EXPECT_EQ(CD3D::backBufferFormat, r.format) << r.what;
        EXPECT_EQ(CD3D::backBufferWindowed, r.windowed) << r.what;
    }
    backend.bitsPerPixel = 32;
    CD3D::get().buildPresentParameters(CD3D::DisplaySettings());
    // Default settings are windowed, so the aspect comes from the 800 x 600 client area: 800 / 600
    // = 1.3333334.
    EXPECT_FLOAT_EQ(CD3D::backBufferAspect, 1.3333334f);
    backend.clientWidth = backend.clientHeight = 0;  // minimised
    CD3D::get().buildPresentParameters(CD3D::DisplaySettings());
    EXPECT_EQ(CD3D::backBufferWidth, 0u);
    // A zero height cannot be divided by, so the aspect becomes 1 while the width is still
    // reported as 0.
    EXPECT_FLOAT_EQ(CD3D::backBufferAspect, 1.0f);
}

TEST(CD3DTest, RepeatedIndexPattern) {
    ArrayHeap<int16_t> pattern(6);
    const int16_t quad[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) pattern[i] = quad[i];
    std::vector<uint16_t> out(6 * 256);
    // Each copy is shifted by the largest pattern entry plus one. The quad's largest index is 3,
    // so the step is 4 and the third copy starts at 2 * 4 = 8. The return value is the number of
    // indices written, 3 * 6 = 18.
    ASSERT_EQ(CD3D::fillRepeatedIndices(pattern, 3, out.data()), 18);
    const uint16_t three[18] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(out[i], three[i]) << i;
    ASSERT_EQ(CD3D::fillRepeatedIndices(pattern, 256, out.data()), 1536);
    // Copy 255 begins at position 255 * 6 = 1530, and its indices are raised by 255 * 4 = 1020.
    const uint16_t last[6] = {1020, 1021, 1022, 1022, 1023, 1020};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[1530 + i], last[i]);
    // Negative entries do not lower the step below 1.
    ArrayHeap<int16_t> negative(2);
    negative[0] = -1;
    negative[1] = -2;
    ASSERT_EQ(CD3D::fillRepeatedIndices(negative, 2, out.data()), 4);
    // With a step of 1 the second copy starts with -1 + 1 = 0. A step taken straight from the
    // largest entry would be -1 + 1 = 0 and leave both copies identical.
    EXPECT_EQ(out[2], static_cast<uint16_t>(0));
    EXPECT_EQ(CD3D::fillRepeatedIndices(pattern, 0, out.data()), 0);
}

TEST(CD3DTest, MatrixStacksRefuseOverflowAndBasePop) {
    FakeBackend backend;
    LogCapture log;
    CD3D& d3d = CD3D::get();
    // Slot 0 of each stack points at the camera's own matrix. The test depends on finding both
    // stacks at this base level and leaves them there.
    ASSERT_EQ(d3d.projectionCount, 1);
    ASSERT_EQ(d3d.projectionStack[0], &Camera::get().projection);
    ASSERT_EQ(d3d.viewStack[0], &Camera::get().view);

    // The stack's entries are pointers, so the array keeps the pushed matrices in scope until they
    // have been popped. Index 0 is unused because the camera's matrix already fills that slot,
    // leaving kStackCapacity - 1 pushes.
    matrix4d pushed[CD3D::kStackCapacity];
    for (int i = 1; i < CD3D::kStackCapacity; ++i) {
        // A different number in each matrix lets the backend check prove that this very push
        // reached the device.
        pushed[i].m[3][0] = static_cast<float>(i);
        ASSERT_TRUE(d3d.pushProjection(pushed[i]));
        EXPECT_EQ(backend.lastTransform.m[3][0], static_cast<float>(i));
    }
    EXPECT_EQ(d3d.projectionCount, CD3D::kStackCapacity);
    matrix4d extra;
    EXPECT_FALSE(d3d.pushProjection(extra));
    // A refused push must leave the count alone, or the pops below would no longer pair up with
    // the successful pushes.
    EXPECT_EQ(d3d.projectionCount, CD3D::kStackCapacity);
    EXPECT_TRUE(log.contains("pushProjection"));

    for (int i = CD3D::kStackCapacity - 1; i >= 1; --i) ASSERT_TRUE(d3d.popProjection());
    EXPECT_EQ(d3d.projectionCount, 1);
    EXPECT_EQ(backend.lastTransformState, RenderBackend::kTransformProjection);
    // Popping down to the base sends the camera's projection to the device again; lowering the
    // count alone would leave the last pushed matrix active.
    EXPECT_EQ(backend.lastTransform.m[2][3], Camera::get().projection.m[2][3]);
    EXPECT_FALSE(d3d.popProjection());
    EXPECT_EQ(d3d.projectionCount, 1);
    EXPECT_TRUE(log.contains("Error in CD3D::popProjection()"));

    matrix4d v;
    v.m[3][1] = 7.0f;
    ASSERT_TRUE(d3d.pushView(v));
    EXPECT_EQ(backend.lastTransformState, RenderBackend::kTransformView);
    ASSERT_TRUE(d3d.popView());
    EXPECT_FALSE(d3d.popView());
    EXPECT_EQ(d3d.viewCount, 1);
}

TEST(CD3DTest, ResetStateMachineAgainstAFakeDevice) {
    const long lost = RenderBackend::kDeviceLost, notReset = RenderBackend::kDeviceNotReset,
               ok = RenderBackend::kOk, invalid = RenderBackend::kInvalidCall;
    const long unexpected = static_cast<long>(0x88760827u);  // D3DERR_DRIVERINTERNALERROR
    // levels and resets are the scripted answers, used up in order, and sleeps equals the number
    // of passes through the retry loop. For {lost, ok, ok} with {invalid, ok}, pass 1 only waits,
    // pass 2 calls Reset and fails, and pass 3 calls it again and succeeds: three sleeps, two
    // Reset calls. An unexpected level ends the loop on its first pass. The last row has no levels
    // yet still reaches Reset on each try, so an empty level script does not hold it back.
    struct Row {
        std::vector<long> levels, resets;
        bool done;
        int sleeps, resetCalls;
        const char* what;
    } rows[] = {
        {{lost, lost, notReset}, {ok}, true, 3, 1, "lost, lost, not reset, ok"},
        {{ok}, {ok}, true, 1, 1, "a plain reset (new window size)"},
        {{lost, ok, ok}, {invalid, ok}, true, 3, 2, "a failed Reset is tried again"},
        {{unexpected}, {}, false, 1, 0, "an unexpected error"},
        {std::vector<long>(CD3D::kResetTries, lost), {}, false, CD3D::kResetTries, 0, "lost throughout"},
        {{}, std::vector<long>(CD3D::kResetTries, invalid), false, CD3D::kResetTries, CD3D::kResetTries,
         "Reset keeps failing"},
    };
    for (const Row& r : rows) {
        D3DState keep;
        FakeBackend backend;
        FakePoolObject normal, late(true);
        // Both objects write into the backend's own call list, which puts their recreation and the
        // device calls into one sequence that can be compared.
        normal.order = late.order = &backend.calls;
        normal.name = "normal";
        late.name = "late";
        backend.cooperativeLevels.assign(r.levels.begin(), r.levels.end());
        backend.resetResults.assign(r.resets.begin(), r.resets.end());
        CD3D& d3d = CD3D::get();
        EXPECT_EQ(d3d.reset(), r.done) << r.what;
        EXPECT_FALSE(d3d.isResetting()) << r.what;
        // Giving up leaves the reset pending, which is how later calls know that work remains;
        // resetting is cleared either way.
        EXPECT_EQ(d3d.isResetPending(), !r.done) << r.what;
        EXPECT_EQ(backend.count("sleep"), r.sleeps) << r.what;
        EXPECT_EQ(backend.count("reset"), r.resetCalls) << r.what;
        EXPECT_EQ(backend.calls.front(), "releaseTargets") << r.what;
        // Objects are released once per reset, not once per try, even when Reset is called several
        // times.
        EXPECT_EQ(normal.releases, 1) << r.what;
        if (r.resetCalls > 0) {
            // Direct3D 9 refuses a Reset while default-pool resources still exist, so none may be
            // alive at that moment.
            EXPECT_EQ(backend.liveAtReset, 0) << r.what;
        }
        if (r.done) {
            // After the Reset: the targets, the ordinary objects, the states, then the late ones.
            const std::vector<std::string> tail(backend.calls.end() - 4, backend.calls.end());
            EXPECT_EQ(tail, (std::vector<std::string>{"acquireTargets", "normal", "states", "late"}))
                << r.what;
            EXPECT_EQ(RenderTexture::getTargetCount(), 1) << r.what;
            EXPECT_TRUE(normal.alive && late.alive) << r.what;
        } else {
            EXPECT_EQ(normal.recreations, 0) << r.what;
            // The main loop tries again: once per checkDevice, without waiting for long.
            backend.calls.clear();
            backend.cooperativeLevels.clear();
            backend.resetResults.clear();
            d3d.checkDevice();
            // A retry of a pending reset makes a single pass instead of up to kResetTries, so the
            // main loop is not blocked.
            EXPECT_EQ(backend.count("sleep"), 1) << r.what;
            EXPECT_FALSE(d3d.isResetPending()) << r.what;
            EXPECT_FALSE(d3d.isResetting()) << r.what;
            EXPECT_EQ(normal.recreations, 1) << r.what;
        }
    }
}

TEST(CD3DTest, ResetWithoutClientAreaOrDeviceReturnsAtOnce) {
    D3DState keep;
    FakeBackend backend;
    CD3D& d3d = CD3D::get();
    d3d.displaySettings = CD3D::DisplaySettings();
    backend.clientWidth = backend.clientHeight = 0;
    EXPECT_FALSE(d3d.reset());
    EXPECT_EQ(backend.count("reset"), 0);
    // One sleep shows that an empty client area ends the attempt on its first pass instead of
    // using up all the tries.
    EXPECT_EQ(backend.count("sleep"), 1);
    EXPECT_TRUE(d3d.isResetPending());
    EXPECT_FALSE(d3d.isResetting());

    // Present waits while the reset is pending; the restored window is reset by checkDevice.
    d3d.present();
    EXPECT_EQ(backend.count("present"), 0);
    backend.clientWidth = 640;
    backend.clientHeight = 400;
    d3d.checkDevice();
    EXPECT_FALSE(d3d.isResetPending());
    ASSERT_EQ(backend.resets.size(), 1u);
    EXPECT_EQ(backend.resets[0].backBufferWidth, 640u);

    backend.device = false;
    EXPECT_FALSE(d3d.reset());
    EXPECT_FALSE(d3d.isResetting());
    // Unlike the empty client area, a missing device leaves nothing pending.
    EXPECT_FALSE(d3d.isResetPending());
}

TEST(CD3DTest, FullScreenResetUsesTheCorrectedSize) {
    D3DState keep;
    FakeBackend backend;
    CD3D& d3d = CD3D::get();
    const CD3D::DisplayMode adapter[] = {{800, 600}};
    d3d.setModes(adapter, 1);
    d3d.displaySettings.windowed = 0;
    d3d.displaySettings.width = 1000;
    d3d.displaySettings.height = 700;
    ASSERT_TRUE(d3d.reset());
    ASSERT_EQ(backend.resets.size(), 1u);
    // Neither the requested 1000 x 700 nor the window's client area is used: the only listed mode
    // replaces the request before Reset is called.
    EXPECT_EQ(backend.resets[0].backBufferWidth, 800u);
    EXPECT_EQ(backend.resets[0].backBufferHeight, 600u);
    EXPECT_EQ(d3d.displaySettings.width, 1000);  // the request is kept
}

TEST(CD3DTest, PresentAndCheckDeviceResetALostDevice) {
    D3DState keep;
    FakeBackend backend;
    CD3D& d3d = CD3D::get();
    backend.presentResult = RenderBackend::kDeviceLost;
    d3d.present();
    // A lost result from present starts the reset within the same call, without waiting for
    // checkDevice.
    EXPECT_EQ(backend.count("reset"), 1);
    backend.calls.clear();
    backend.cooperativeLevels = {RenderBackend::kOk};
    d3d.checkDevice();  // a working device is left alone
    EXPECT_EQ(backend.count("reset"), 0);
    backend.cooperativeLevels = {RenderBackend::kDeviceLost, RenderBackend::kDeviceNotReset};
    d3d.checkDevice();
    EXPECT_EQ(backend.count("reset"), 1);
    EXPECT_FALSE(d3d.isResetting());
}

TEST(CD3DTest, ADrawnPassRetriesAPendingReset) {
    // While a button is held the loop draws every pass and never reaches checkDevice: the frame
    // itself must try the pending reset again, once per pass.
    D3DState keep;
    FakeBackend backend;
    FakePoolObject object;
    CD3D& d3d = CD3D::get();
    // One lost answer for each try makes the first reset run out of tries and stay pending.
    backend.cooperativeLevels.assign(CD3D::kResetTries, RenderBackend::kDeviceLost);
    ASSERT_FALSE(d3d.reset());
    ASSERT_TRUE(d3d.isResetPending());

    backend.calls.clear();
    backend.cooperativeLevels = {RenderBackend::kDeviceLost};
    EXPECT_FALSE(d3d.readyToDraw());
    EXPECT_EQ(backend.count("sleep"), 1);
    EXPECT_TRUE(d3d.isResetPending());

    // The scripted answer is used up, so this pass gets through to Reset and the frame may be
    // drawn.
    EXPECT_TRUE(d3d.readyToDraw());
    EXPECT_FALSE(d3d.isResetPending());
    EXPECT_EQ(backend.count("reset"), 1);
    EXPECT_TRUE(object.alive);

    // A reset already running (a draw from inside it) is not entered again.
    backend.calls.clear();
    // The flag is set by hand to imitate a draw from inside a reset; keep clears it when the test
    // ends.
    d3d.resetting = 1;
    EXPECT_FALSE(d3d.readyToDraw());
    EXPECT_TRUE(backend.calls.empty());
}
