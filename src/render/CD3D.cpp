// The portable half of the Direct3D wrapper: construction, the mode list and resolution check,
// the present parameters, the matrix stacks, present, device tests and the reset sequence.
#include "render/CD3D.h"

#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/Math.h"
#include "render/Camera.h"
#include "render/DefaultPool.h"
#include "render/RenderBackend.h"
#include "render/RenderTexture.h"

#include <cstdlib>

// Keeps a single Direct3D device presenting and brings it back after it is lost. present,
// checkDevice and readyToDraw all lead to runReset, which releases the default-pool resources,
// resets the device with freshly built present parameters and re-creates the resources. The flag
// resetPending links them: while it is set nothing is presented, and checkDevice or readyToDraw
// makes the next try. The matrix stacks hold pointers to the callers' matrices above a fixed base
// entry. The static back-buffer values follow the parameters built last, even if the reset using
// them fails.
uint32_t CD3D::backBufferWidth = 0;
uint32_t CD3D::backBufferHeight = 0;
uint32_t CD3D::backBufferFormat = 0;
int32_t CD3D::backBufferWindowed = 0;
float CD3D::backBufferAspect = 0.0f;

CD3D::DisplaySettings::DisplaySettings()
    : width(640),
      height(480),
      windowed(1),
      trueColor(1),
      multiSampleType(0),
      multiSampleQuality(0),
      vsync(1) {}

// Both stack counts start at 1 because the body fills entry 0, and the pop methods never go below
// it. The constructor runs during static initialisation, so the clock, Math and Camera calls in it
// must work that early.
CD3D::CD3D()
    : device(nullptr),
      modes(nullptr),
      modeCount(0),
      textureLimits{256, 256},
      clampTextures(1),
      resetting(0),
      projectionStack{},
      viewStack{},
      projectionCount(1),
      viewCount(1),
      window(nullptr),
      direct3D(nullptr),
      defaultRenderTarget(nullptr),
      defaultDepthSurface(nullptr),
      cullMode(3),          // D3DCULL_CCW
      reversedCullMode(2),  // D3DCULL_CW
      hiddenGroups(0),
      resetPending(0) {
    std::srand(FrameTimer::platformClock().milliseconds());
    Math::initFastSqrt();
    // The base entries are the camera's own matrices: after every balanced pass the camera's
    // transforms are in force again.
    projectionStack[0] = &Camera::get().projection;
    // Only the address is stored, so later changes to the camera's matrix are picked up when a pop
    // returns to this entry.
    viewStack[0] = &Camera::get().view;
}

// The object is built on the first call, so another static initialiser may use it before
// constructedAtStart is reached.
CD3D& CD3D::get() {
    static CD3D d3d;
    return d3d;
}

namespace {

// Built during static initialisation, so the random seed and the fast square-root table are in
// place before anything else runs.
[[maybe_unused]] const CD3D& constructedAtStart = CD3D::get();

}  // namespace

// Replaces the list; a null or empty input leaves none. The old array is freed before the input is
// read, so list must not point into modes.
void CD3D::setModes(const DisplayMode* list, int count) {
    releaseModes();
    if (!list || count <= 0) return;
    // Sized for the case without duplicates. modeCount serves as write position and as the number
    // of valid entries: 800 x 600, 1024 x 768, 800 x 600 leaves two.
    modes = new DisplayMode[count];
    for (int j = 0; j < count; ++j) {
        bool listed = false;
        for (uint32_t i = 0; i < modeCount && !listed; ++i)
            listed = modes[i].width == list[j].width && modes[i].height == list[j].height;
        if (!listed) modes[modeCount++] = list[j];
    }
}

void CD3D::releaseModes() {
    delete[] modes;
    modes = nullptr;
    modeCount = 0;
}

// Width and height must both match one entry exactly; there is no search for the nearest size.
void CD3D::correctResolution(DisplaySettings& settings) const {
    for (uint32_t i = 0; i < modeCount; ++i)
        if (modes[i].width == settings.width && modes[i].height == settings.height) return;
    settings.width = modeCount > 0 ? modes[0].width : 640;
    settings.height = modeCount > 0 ? modes[0].height : 480;
}

// Takes the settings by value, so the corrections for a window do not reach the caller's copy.
// Besides returning the parameters it overwrites the static back-buffer values, so it should be
// called only for a device about to be created or reset.
PresentParameters CD3D::buildPresentParameters(DisplaySettings settings) {
    uint32_t width, height;
    bool trueColor = settings.trueColor != 0;
    const bool windowed = settings.windowed == 1;
    if (windowed) {
        int clientWidth = 0, clientHeight = 0, bitsPerPixel = 0;
        RenderBackend::current().queryWindow(clientWidth, clientHeight, bitsPerPixel);
        // A window without client area yields 0 here, which runReset recognises and answers by
        // postponing the reset.
        width = clientWidth > 0 ? static_cast<uint32_t>(clientWidth) : 0;
        height = clientHeight > 0 ? static_cast<uint32_t>(clientHeight) : 0;
        // The desktop's depth overrides the setting for a window; at any other depth the setting
        // stands.
        if (bitsPerPixel == 16) trueColor = false;
        if (bitsPerPixel == 24 || bitsPerPixel == 32) trueColor = true;
    } else {
        width = settings.width > 0 ? static_cast<uint32_t>(settings.width) : 0;
        height = settings.height > 0 ? static_cast<uint32_t>(settings.height) : 0;
    }
    PresentParameters p;
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    p.backBufferFormat = trueColor ? PresentParameters::kFormatA8R8G8B8 : PresentParameters::kFormatR5G6B5;
    p.backBufferCount = 1;
    p.multiSampleType = settings.multiSampleType;
    p.multiSampleQuality = static_cast<uint32_t>(settings.multiSampleQuality);
    // With this swap effect the back buffer's content is undefined after a present, so each frame
    // has to be drawn completely. Direct3D 9 also requires it for multisampling.
    p.swapEffect = PresentParameters::kSwapEffectDiscard;
    p.windowed = settings.windowed;
    p.enableAutoDepthStencil = 1;
    // The depth format follows the colour format. The 16-bit one has no stencil bits, so stencil
    // effects need true colour.
    p.autoDepthStencilFormat = trueColor ? PresentParameters::kFormatD24S8 : PresentParameters::kFormatD16;
    p.flags = 0;
    p.fullScreenRefreshRate = 0;
    // Only a full-screen device with vsync off presents without waiting for the vertical retrace.
    p.presentationInterval = (settings.vsync || windowed) ? PresentParameters::kIntervalDefault
                                                          : PresentParameters::kIntervalImmediate;
    backBufferWindowed = settings.windowed;
    backBufferWidth = width;
    backBufferHeight = height;
    backBufferFormat = p.backBufferFormat;
    // A window without client area must not make the aspect infinite.
    backBufferAspect = (width && height) ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    return p;
}

// The pattern 0, 1, 2, 2, 1, 3 has the largest entry 3, so the step is 4 and the second copy reads
// 4, 5, 6, 6, 5, 7. Indices are 16 bits wide, so copies times step must not exceed 65536; with a
// step of 4 that is 16384 copies.
int CD3D::fillRepeatedIndices(Array<int16_t>& pattern, int copies, uint16_t* out) {
    const int n = pattern.getSize();
    if (!out || n <= 0 || copies <= 0) return 0;
    int largest = 0;
    for (int k = 0; k < n; ++k)
        if (pattern[k] > largest) largest = pattern[k];
    const int step = largest + 1;
    for (int c = 0; c < copies; ++c)
        for (int k = 0; k < n; ++k)
            out[c * n + k] = static_cast<uint16_t>(pattern[k] + c * step);
    return n * copies;
}

namespace {

// The capacity includes the base entry, which leaves 31 pushes. A full stack is refused before the
// device is touched, so the two stay in step. After a refusal the caller must not pop, or it would
// remove the matrix of an outer pass.
bool pushMatrix(matrix4d** stack, int32_t& count, matrix4d& m, int transformState,
                const char* method) {
    if (count >= CD3D::kStackCapacity) {
        Log::write("Error in CD3D::%s(): the stack holds its maximum of %i matrices.\n", method,
                   CD3D::kStackCapacity);
        return false;
    }
    RenderBackend::current().setTransform(transformState, m);
    stack[count++] = &m;
    return true;
}

// Sends the matrix below to the device again with its present value, so changes made to it in the
// meantime take effect now. That matrix must therefore still exist.
bool popMatrix(matrix4d** stack, int32_t& count, int transformState, const char* method) {
    if (count <= 1) {
        Log::write("Error in CD3D::%s(): only the base matrix is left.\n", method);
        return false;
    }
    --count;
    RenderBackend::current().setTransform(transformState, *stack[count - 1]);
    return true;
}

}  // namespace

bool CD3D::pushProjection(matrix4d& m) {
    return pushMatrix(projectionStack, projectionCount, m, RenderBackend::kTransformProjection,
                      "pushProjection");
}

bool CD3D::pushView(matrix4d& m) {
    return pushMatrix(viewStack, viewCount, m, RenderBackend::kTransformView, "pushView");
}

bool CD3D::popProjection() {
    return popMatrix(projectionStack, projectionCount, RenderBackend::kTransformProjection,
                     "popProjection");
}

bool CD3D::popView() {
    return popMatrix(viewStack, viewCount, RenderBackend::kTransformView, "popView");
}

// A loss is handled on the spot, so this call can block for the whole reset: 25 tries of 80 ms,
// about two seconds.
void CD3D::present() {
    RenderBackend& backend = RenderBackend::current();
    if (!backend.hasDevice() || resetPending) return;
    if (backend.present() == RenderBackend::kDeviceLost) reset();
}

void CD3D::checkDevice() {
    RenderBackend& backend = RenderBackend::current();
    if (!backend.hasDevice()) return;
    if (resetPending) {
        // One try costs about 80 ms instead of the full two seconds, so the loop keeps running
        // while the device stays away.
        runReset(1);
        return;
    }
    if (backend.testCooperativeLevel() == RenderBackend::kDeviceLost) reset();
}

// Returns false during a reset, which also stops code called from the rebuilding from starting a
// second reset inside the first.
bool CD3D::readyToDraw() {
    if (!RenderBackend::current().hasDevice() || resetting) return false;
    if (resetPending) runReset(1);
    return !resetPending;
}

// Works in three stages: release, try to reset, rebuild. resetting stays set until the rebuilding
// is over. After a failure the resources remain released and resetPending is set, so the next call
// passes through the release steps again.
bool CD3D::runReset(int tries) {
    RenderBackend& backend = RenderBackend::current();
    resetting = 1;
    Log::enter("CD3D", "reset");
    if (!backend.hasDevice()) {
        resetting = 0;
        // Without a device there is nothing to retry, so the pending mark is dropped as well.
        resetPending = 0;
        Log::error("There is no device to reset.");
        return false;
    }

    // Everything in the default pool goes before the Reset; the lock twins in system memory stay.
    backend.releaseDefaultTargets();
    // Direct3D 9 refuses a Reset while any default-pool resource exists, so this has to come
    // before the attempts.
    DefaultPool::releaseAll();
    RenderTexture::clearTargetStack();
    const int alive = DefaultPool::liveCount();
    // Survivors are only reported. The reset is still attempted, and this line helps to explain
    // its failure.
    if (alive > 0) Log::info("%i default-pool objects are still alive before the Reset.", alive);

    enum { kWaiting, kDone, kFailed, kNoClientArea, kUnexpected } outcome = kWaiting;
    long result = RenderBackend::kOk;
    for (int attempt = 0; attempt < tries; ++attempt) {
        // The wait comes before the test, so even a single try takes 80 ms.
        backend.sleep(kResetWaitMs);
        result = backend.testCooperativeLevel();
        // A device still reported as lost cannot be reset yet; the next round asks again.
        if (result == RenderBackend::kDeviceLost) {
            outcome = kWaiting;
            continue;
        }
        // A healthy device is accepted too, so a reset can be run without a preceding loss.
        if (result != RenderBackend::kOk && result != RenderBackend::kDeviceNotReset) {
            outcome = kUnexpected;
            break;
        }
        // A full-screen device is reset at the size the mode list holds (the one it was created
        // with), not at a requested size the adapter rejected.
        DisplaySettings settings = displaySettings;
        if (settings.windowed != 1) correctResolution(settings);
        // Built anew for each attempt, because the window may have been resized during the wait.
        presentParameters = buildPresentParameters(settings);
        if (presentParameters.windowed &&
            (presentParameters.backBufferWidth == 0 || presentParameters.backBufferHeight == 0)) {
            // Further tries are pointless while the window has no area, so the loop ends at once
            // instead of blocking.
            outcome = kNoClientArea;
            break;
        }
        result = backend.resetDevice(presentParameters);
        if (result == RenderBackend::kOk) {
            outcome = kDone;
            break;
        }
        // A failed Reset does not end the loop; the remaining tries go on, and result keeps the
        // last code for the message.
        outcome = kFailed;
    }

    if (outcome != kDone) {
        resetPending = 1;
        resetting = 0;
        switch (outcome) {
        case kWaiting:
            Log::error("The device is still lost; the reset is tried again later.");
            break;
        case kFailed:
            Log::error("Reset failed (0x%08lX); it is tried again later.",
                       static_cast<unsigned long>(result));
            break;
        case kNoClientArea:
            Log::error("The window has no client area; the reset is tried again later.");
            break;
        default:
            Log::error("TestCooperativeLevel gave 0x%08lX; the reset is tried again later.",
                       static_cast<unsigned long>(result));
            break;
        }
        return false;
    }

    // Cleared before the rebuilding, while resetting is cleared after it, so readyToDraw still
    // refuses to draw until the resources are back.
    resetPending = 0;
    rebuildAfterReset();
    resetting = 0;
    Log::leave();
    return true;
}

// The order matters: the default targets are fetched first because setBaseTarget receives them. A
// Reset discards the device's render states, so setDefaultStates must run again; the two passes
// over the pool lie on either side of it. Objects that fail are counted and logged, and the reset
// still counts as done.
void CD3D::rebuildAfterReset() {
    RenderBackend& backend = RenderBackend::current();
    backend.acquireDefaultTargets();
    RenderTexture::setBaseTarget(defaultRenderTarget, defaultDepthSurface);
    int failures = DefaultPool::recreateAll(false);
    backend.setDefaultStates();
    failures += DefaultPool::recreateAll(true);
    if (failures > 0) Log::info("%i default-pool objects could not be re-created.", failures);
}
