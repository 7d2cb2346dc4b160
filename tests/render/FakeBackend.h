// A device stand-in for the portable engine tests: records what is set and plays scripted
// answers of TestCooperativeLevel and Reset. Installed for the lifetime of the object.
#pragma once

#include "base/matrix4d.h"
#include "render/DefaultPool.h"
#include "render/DrawList.h"
#include "render/PresentParameters.h"
#include "render/RenderBackend.h"

#include <deque>
#include <string>
#include <vector>

// Tests script the answers before running the engine code, then read back the log and the last
// values. The constructor makes this the current backend and the destructor clears it, so keep one
// alive at a time.
class FakeBackend : public RenderBackend {
public:
    FakeBackend() { RenderBackend::use(this); }
    ~FakeBackend() override { RenderBackend::use(nullptr); }

    bool device = true;
    int clientWidth = 800, clientHeight = 600, bitsPerPixel = 32;
    std::deque<long> cooperativeLevels;  // answers in turn; kOk once empty
    std::deque<long> resetResults;       // answers in turn; kOk once empty
    long presentResult = kOk;

    // Holds the presents, device tests, resets, sleeps, target and state calls and passes in
    // order. Transforms, target bindings and window queries are left out and keep only their
    // latest values, so they do not disturb a comparison of the sequence.
    std::vector<std::string> calls;
    std::vector<PresentParameters> resets;
    // Direct3D 9 refuses a Reset while default-pool resources exist, so the count is taken inside
    // the call; afterwards the objects may already be recreated. It is -1 until the first reset.
    int liveAtReset = -1;  // DefaultPool::liveCount() at the last Reset
    int lastTransformState = -1;
    matrix4d lastTransform;
    IDirect3DSurface9* boundColour = nullptr;
    IDirect3DSurface9* boundDepth = nullptr;
    int binds = 0;
    // The lists of the last entity render's passes.
    DrawList meshPass;
    std::vector<ProjectedDrawList> projectorPass;

    bool hasDevice() override { return device; }
    void setTransform(int state, const matrix4d& m) override {
        lastTransformState = state;
        lastTransform = m;
    }
    void bindRenderTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth) override {
        boundColour = colour;
        boundDepth = depth;
        ++binds;
    }
    void queryWindow(int& w, int& h, int& bpp) override {
        w = clientWidth;
        h = clientHeight;
        bpp = bitsPerPixel;
    }
    long present() override {
        calls.push_back("present");
        return presentResult;
    }
    long testCooperativeLevel() override {
        calls.push_back("test");
        return pop(cooperativeLevels);
    }
    // The parameters are copied and logged even when the scripted answer is a failure, so resets
    // holds every attempt.
    long resetDevice(const PresentParameters& p) override {
        calls.push_back("reset");
        resets.push_back(p);
        liveAtReset = DefaultPool::liveCount();
        return pop(resetResults);
    }
    // Returns at once, so loops that wait for a lost device run without delay but can still be
    // counted.
    void sleep(unsigned) override { calls.push_back("sleep"); }
    void releaseDefaultTargets() override { calls.push_back("releaseTargets"); }
    void acquireDefaultTargets() override { calls.push_back("acquireTargets"); }
    void setDefaultStates() override { calls.push_back("states"); }
    void drawMeshPass(const DrawList& list) override {
        calls.push_back("meshPass");
        // A copy, so it stays readable after the caller's list is gone or refilled.
        meshPass = list;
    }
    void drawProjectorPass(const std::vector<ProjectedDrawList>& projected) override {
        calls.push_back("projectorPass");
        projectorPass = projected;
    }

    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

private:
    // Each answer is used once. With one failure queued, the first call fails and the next returns
    // kOk.
    static long pop(std::deque<long>& answers) {
        if (answers.empty()) return kOk;
        long a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A default-pool object that only counts.
class FakePoolObject : public DefaultPool::Object {
public:
    // Registers itself for its whole life and leaves the pool in the destructor, so the pool keeps
    // no pointer to a dead object.
    explicit FakePoolObject(bool late = false) { DefaultPool::add(this, late); }
    ~FakePoolObject() override { DefaultPool::remove(this); }
    bool alive = true;
    bool recreateSucceeds = true;
    int releases = 0, recreations = 0;
    // Several objects can share one vector, which then shows the order in which they were
    // recreated; null records nothing.
    std::vector<std::string>* order = nullptr;
    const char* name = "";
    void releaseDefault() override {
        ++releases;
        alive = false;
    }
    // The attempt is counted and logged even if it fails; a failure leaves alive false, so
    // holdsDefault reports the object as still released.
    bool recreateDefault() override {
        ++recreations;
        if (order) order->push_back(name);
        alive = recreateSucceeds;
        return recreateSucceeds;
    }
    bool holdsDefault() const override { return alive; }
};
