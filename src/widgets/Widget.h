// The base of every 2D element drawn over the 3D view, and the one global list that holds them
// in ascending layer order. Once per frame updateAll takes the cursor and the left button (read
// afresh, or the reading the frame already has) and lets each visible widget update itself; renderAll draws the visible widgets, lower layers
// first. Layouts use a virtual 1600 x 1200 screen stretched to the back buffer. A widget fades
// by stepping its alpha once per frame by its fade speed times the frame factor.
#pragma once

#include "base/List.h"
#include "widgets/WidgetPlatform.h"

#include <cstdint>

class Widget {
public:
    enum FadeState { kFadeNone = 0, kFadeIn = 1, kFadeOut = 2 };

    static constexpr int kVirtualWidth = 1600;
    static constexpr int kVirtualHeight = 1200;

    // Written by updateAll, read by every widget during its update and render.
    struct Input {
        float toVirtualX = 1600.0f / 640.0f;  // 1600 / back-buffer width
        float toVirtualY = 1200.0f / 480.0f;
        float toScreenX = 640.0f / 1600.0f;   // back-buffer width / 1600
        float toScreenY = 480.0f / 1200.0f;
        int32_t cursorX = 0;                  // client pixels of the device window
        int32_t cursorY = 0;
        int32_t virtualX = 0;                 // virtual units
        int32_t virtualY = 0;
        int32_t leftButton = 0;
        int32_t previousLeftButton = 0;
        uint32_t backBufferWidth = 640;
        uint32_t backBufferHeight = 480;
    };

    Widget(float targetAlpha, float fadeSpeed);
    virtual ~Widget();

    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual void show() { visible = 1; }
    virtual void hide() { visible = 0; }
    virtual int fadeIn();
    virtual void fadeOut() { fadeState = kFadeOut; }
    virtual void update() {}
    // The fade step; subclasses call it first and then draw.
    virtual void render();

    int getFadeState() const { return fadeState; }
    bool isInList() const { return listNode != nullptr; }

    // Sets the layer and inserts the widget: right after the first widget of the same layer, or
    // between a lower and a higher layer, else at the tail (layer above all) or the head.
    static void append(Widget* widget, int layer);
    void setLayer(int newLayer);
    void relinkAtLayer();
    void unlink();

    static void updateAll();
    static void updateAll(const WidgetPlatform::Input& pointer);
    static void renderAll();
    // Empties the list. With deleteWidgets every widget that is not a member of another widget
    // is deleted; the members go with their owners.
    static void removeAll(bool deleteWidgets);
    // Not a member of another widget: removeAll(true) deletes it.
    static bool isDeletable(const Widget* widget) { return !widget->member; }

    static List<Widget*>& list();
    static Input& input();
    // Scales every per-frame step; 1.0, so fades count frames.
    static float& frameFactor();

    int32_t x = 0;
    int32_t y = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    int32_t visible = 0;
    int32_t debugCross = 0;
    List<Widget*>::Node* listNode = nullptr;
    int32_t layer = 0;
    float targetAlpha;
    float fadeSpeed;
    float alpha = 0.0f;
    int32_t fadeState = kFadeNone;

protected:
    // Marks a widget that lives inside another one (a button's label): removeAll never deletes it.
    void setMember() { member = true; }

private:
    bool member = false;
};
