// Widget base: the layered list, the fade step and the two per-frame passes.
#include "widgets/Widget.h"

#include "base/Log.h"
#include "widgets/WidgetPlatform.h"

#include <vector>

Widget::Widget(float targetAlpha, float fadeSpeed)
    : targetAlpha(targetAlpha < 1.0f ? targetAlpha : 1.0f), fadeSpeed(fadeSpeed) {}

Widget::~Widget() { unlink(); }

namespace {

// Empties the list before deleting anything, each widget forgetting its node, so that no
// destructor (of a widget deleted now, of its members, or of one deleted later) unlinks again.
void emptyList(List<Widget*>& widgets, bool deleteWidgets) {
    std::vector<Widget*> owned;
    for (List<Widget*>::Node* node = widgets.first(); node; node = node->next) {
        node->element->listNode = nullptr;
        if (deleteWidgets && Widget::isDeletable(node->element)) owned.push_back(node->element);
    }
    widgets.clear(false);
    for (Widget* widget : owned) delete widget;
}

// The layered list. Widgets still in it when the process ends go with it as removeAll(true)
// frees them; the plain list would delete members too, and every widget would unlink itself
// from the list being cleared.
struct LayeredList {
    List<Widget*> widgets;
    ~LayeredList() { emptyList(widgets, true); }
};

}  // namespace

List<Widget*>& Widget::list() {
    static LayeredList layered;
    return layered.widgets;
}

Widget::Input& Widget::input() {
    static Input state;
    return state;
}

float& Widget::frameFactor() {
    static float factor = 1.0f;
    return factor;
}

int Widget::fadeIn() {
    fadeState = kFadeIn;
    visible = 1;
    return 1;
}

void Widget::render() {
    if (fadeState == kFadeIn) {
        alpha += fadeSpeed * frameFactor();
        if (targetAlpha <= alpha) {
            alpha = targetAlpha;
            fadeState = kFadeNone;
        }
    } else if (fadeState == kFadeOut) {
        alpha -= fadeSpeed * frameFactor();
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            fadeState = kFadeNone;
            visible = 0;
        }
    } else {
        return;
    }
    const uint32_t byte = static_cast<uint32_t>(static_cast<int32_t>(alpha * 255.0f)) & 0xFFu;
    colour = (colour & 0x00FFFFFFu) | (byte << 24);
}

void Widget::append(Widget* widget, int newLayer) {
    Log::enter("Widget", "append");
    widget->layer = newLayer;
    List<Widget*>& widgets = list();
    int largest = 0;
    for (List<Widget*>::Node* node = widgets.first(); node; node = node->next) {
        const int here = node->element->layer;
        if (here == newLayer || (here < newLayer && node->next && node->next->element->layer > newLayer)) {
            widget->listNode = widgets.insertAfter(node, widget);
            Log::leave();
            return;
        }
        if (here > largest) largest = here;
    }
    widget->listNode = newLayer > largest ? widgets.pushBack(widget) : widgets.pushFront(widget);
    Log::leave();
}

void Widget::unlink() {
    if (!listNode) return;
    List<Widget*>::Node* node = listNode;
    listNode = nullptr;
    node->remove(false);
}

void Widget::setLayer(int newLayer) {
    unlink();
    append(this, newLayer);
}

void Widget::relinkAtLayer() { setLayer(layer); }

void Widget::updateAll() { updateAll(WidgetPlatform::current().readInput()); }

void Widget::updateAll(const WidgetPlatform::Input& now) {
    WidgetPlatform& platform = WidgetPlatform::current();
    Input& state = input();
    uint32_t width = 0, height = 0;
    platform.backBufferSize(width, height);
    if (width == 0 || height == 0) {
        width = 640;
        height = 480;
    }
    state.backBufferWidth = width;
    state.backBufferHeight = height;
    state.toVirtualX = 1600.0f / static_cast<float>(width);
    state.toVirtualY = 1200.0f / static_cast<float>(height);
    state.toScreenX = static_cast<float>(width) / 1600.0f;
    state.toScreenY = static_cast<float>(height) / 1200.0f;

    state.cursorX = now.clientX;
    state.cursorY = now.clientY;
    // The float factor is divided at double precision: 640 / 0.8f gives 799, not 800.
    state.virtualX = static_cast<int32_t>(static_cast<double>(now.clientX) / static_cast<double>(state.toScreenX));
    state.virtualY = static_cast<int32_t>(static_cast<double>(now.clientY) / static_cast<double>(state.toScreenY));
    // A press counts only over the view, a release anywhere.
    if (now.overDevice || !now.leftDown) state.leftButton = now.leftDown ? 1 : 0;

    for (List<Widget*>::Node* node = list().first(); node;) {
        List<Widget*>::Node* next = node->next;
        if (node->element->visible) node->element->update();
        node = next;
    }
}

void Widget::renderAll() {
    WidgetPlatform& platform = WidgetPlatform::current();
    platform.beginWidgetPass();
    for (List<Widget*>::Node* node = list().first(); node;) {
        List<Widget*>::Node* next = node->next;
        if (node->element->visible) node->element->render();
        node = next;
    }
    platform.endWidgetPass();
    Input& state = input();
    state.previousLeftButton = state.leftButton;
}

void Widget::removeAll(bool deleteWidgets) { emptyList(list(), deleteWidgets); }
