// The desktop model's calls. This program is built without the desktop model: the frame's update
// and render run the engine's passes themselves, in the order the desktop would run them (the
// physics step, the widgets and the listener; the shadow maps, the environment maps, the entities
// with their projector pass, the widgets), the room counts as at rest, and every input or command
// meant for the desktop traces that it has no target.
#include "app/win32/WorkspaceCalls.h"

#include "app/InfoToolTip.h"
#include "audio/Audio.h"
#include "base/Log.h"
#include "physics/EntityPhysics.h"
#include "render/Camera.h"
#include "render/Entity.h"
#include "render/EntityShadow.h"
#include "render/EnvMap.h"
#include "widgets/Widget.h"

namespace WorkspaceCalls {

namespace {
// The environment maps' refresh interval while the camera stands still.
const uint32_t kEnvMapIntervalMs = 150;

void noTarget(const char* call) { Log::info("No desktop model for %s", call); }

InfoToolTip* balloon = nullptr;
}  // namespace

void init() { Log::info("Desktop model: none, the engine's passes run alone"); }
void free() {}
bool isInitialised() { return false; }

void update() {
    Entity::Physics::advance();
    Widget::updateAll();
    Camera& camera = Camera::get();
    Audio::get().update(camera.position, camera.forward, camera.up);
}

void render() {
    Entity::Shadow::updateAll();
    for (List<EnvMap*>::Node* n = EnvMap::instances().first(); n; n = n->next)
        EnvMap::update(n->element, n->element->position, kEnvMapIntervalMs);
    Entity::renderAll(1);
    Widget::renderAll();
}

void updatePickRay() {}
bool isResting() { return true; }
bool leftButton() { return false; }
bool rightButton() { return false; }

void onLeftButtonDown() {}
void onLeftButtonUp() {}
void onRightButtonDown() {}
void onRightButtonUp() {}
void onDoubleClick() {}
void onContextMenu() {}
void onShellNotify(WPARAM, LPARAM) { noTarget("a shell notification"); }

void refresh(bool) {}
int deleteSelected() { return 0; }
std::vector<String> selectedPaths() { return {}; }
void moveFiles(const std::vector<String>& paths, const String& folder) {
    Log::info("No desktop model to move %u files into %s", (unsigned)paths.size(), folder.c_str());
}

Dialogs::RenameTarget* renameTarget() { return nullptr; }
void toggleShowFilename() { noTarget("Show_Filename"); }
void setWastebasketStyle(int) { noTarget("the wastebasket style"); }
void setStandardSize() { noTarget("Standard_Size"); }
void rotateToStandard() { noTarget("Rotate_To_Standard_Dir"); }

void setTipsBalloon(InfoToolTip* tips) { balloon = tips; }

void setShowThrowInPoint(int flag) {
    Log::info("No desktop model to %s the throw-in point's marker", flag ? "show" : "hide");
}
void updateSpecialIcons() { noTarget("the special items"); }

}  // namespace WorkspaceCalls
