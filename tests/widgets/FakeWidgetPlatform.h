// A widget platform with a scripted back-buffer size and input, counting the render passes.
#pragma once

#include "widgets/WidgetPlatform.h"

class FakeWidgetPlatform : public WidgetPlatform {
public:
    FakeWidgetPlatform() { WidgetPlatform::use(this); }
    ~FakeWidgetPlatform() override { WidgetPlatform::use(nullptr); }

    void backBufferSize(uint32_t& w, uint32_t& h) override {
        w = width;
        h = height;
    }
    Input readInput() override { return now; }
    void beginWidgetPass() override { ++passes; }
    void endWidgetPass() override { ++passesEnded; }

    uint32_t width = 1600;
    uint32_t height = 1200;
    Input now;
    int passes = 0;
    int passesEnded = 0;
};
