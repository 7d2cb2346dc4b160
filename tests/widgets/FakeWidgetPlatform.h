// A widget platform with a scripted back-buffer size and input that records the draws. Textures
// are told apart by their stored records: makeTexture gives a handle of its own record with a
// size and an alpha per texel.
#pragma once

#include "render/StructTexture.h"
#include "widgets/GlyphBatcher.h"
#include "widgets/Panel.h"
#include "widgets/Text.h"
#include "widgets/WidgetPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class FakeWidgetPlatform : public WidgetPlatform {
public:
    struct Picture {
        uint32_t width, height;
        std::function<uint8_t(int32_t, int32_t)> alpha;
    };
    struct PanelDraw {
        Panel* panel;
        PanelGeometry::Rect rect;
        uint32_t colour;
        float u0, v0, u1, v1;
    };
    struct TextDraw {
        Text* text;
        uint32_t colour;
        std::vector<uint32_t> batches;
    };

    FakeWidgetPlatform() { WidgetPlatform::use(this); }
    ~FakeWidgetPlatform() override {
        WidgetPlatform::use(nullptr);
        StructTexture::StoredTexture::freeAll();
    }

    // A handle of a new record of the given size; alpha 255 everywhere unless told otherwise.
    StructTexture makeTexture(uint32_t width, uint32_t height,
                              std::function<uint8_t(int32_t, int32_t)> alpha = nullptr) {
        const std::string name = "picture " + std::to_string(++made);
        StructTexture::StoredTexture* record = StructTexture::StoredTexture::append();
        record->setName(name.c_str());
        record->fromFile = 1;  // a picture file, so that loading its name shares the record
        pictures[record] = {width, height, alpha ? alpha : [](int32_t, int32_t) -> uint8_t { return 255; }};
        StructTexture handle;
        handle.load(name.c_str());
        return handle;
    }

    void backBufferSize(uint32_t& w, uint32_t& h) override {
        w = width;
        h = height;
    }
    Input readInput() override { return now; }
    void beginWidgetPass() override { ++passes; }
    void endWidgetPass() override { ++passesEnded; }

    bool textureSize(StructTexture& texture, uint32_t& w, uint32_t& h) override {
        auto found = pictures.find(texture.getStored());
        if (found == pictures.end()) {
            w = h = 0;
            return false;
        }
        w = found->second.width;
        h = found->second.height;
        return true;
    }
    bool texelAlpha(StructTexture& texture, int32_t u, int32_t v, uint8_t& alpha) override {
        auto found = pictures.find(texture.getStored());
        if (found == pictures.end()) return false;
        EXPECT_GE(u, 0);
        EXPECT_GE(v, 0);
        EXPECT_LT(u, static_cast<int32_t>(found->second.width));
        EXPECT_LT(v, static_cast<int32_t>(found->second.height));
        alpha = found->second.alpha(u, v);
        return true;
    }

    void drawPanel(Panel& panel, const GlyphVertex quad[4]) override {
        panels.push_back({&panel, panel.screenRect(), panel.colour, quad[0].u, quad[0].v, quad[2].u, quad[2].v});
    }

    GlyphVertex* lockGlyphs(uint32_t, bool) override { return glyphBuffer ? buffer : nullptr; }
    void setTextState(Text& text) override { texts.push_back({&text, text.colour, {}}); }
    void drawGlyphs(uint32_t, uint32_t vertexCount) override {
        if (!texts.empty()) texts.back().batches.push_back(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i) glyphs.push_back(buffer[i]);
    }

    // Sets the input of the next frame and runs both passes.
    void frame(int32_t x, int32_t y, bool down) {
        now.clientX = x;
        now.clientY = y;
        now.overDevice = true;
        now.leftDown = down;
        Widget::updateAll();
        Widget::renderAll();
    }

    uint32_t width = 1600;
    uint32_t height = 1200;
    Input now;
    bool glyphBuffer = true;
    GlyphVertex buffer[GlyphBatcher::kBufferVertices];
    std::vector<PanelDraw> panels;
    std::vector<TextDraw> texts;
    std::vector<GlyphVertex> glyphs;
    std::map<StructTexture::StoredTexture*, Picture> pictures;
    int made = 0;
    int passes = 0;
    int passesEnded = 0;
};
