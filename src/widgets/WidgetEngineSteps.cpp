/*
 * Connects the shared font buffers, the widget list and the font registry to the engine's start
 * and shutdown steps.
 */
#include "widgets/WidgetEngineSteps.h"

#include "widgets/UIFont.h"
#include "widgets/Widget.h"

void WidgetEngineSteps::install(CD3D::ModuleSteps& steps) {
    steps.initFonts = UIFont::init;
    // Empties the list without deleting the widgets.
    steps.removeWidgets = [] { Widget::removeAll(false); };
    steps.freeFonts = [] {
        UIFont::free();
        UIFont::deleteAll();
    };
}
