// Native stand-in of the window system: a steady clock, a cursor that stays at the origin over
// the main window, and no windows to draw, show menus in or send commands to.
#include "workspace/WindowSystem.h"

#include <chrono>

namespace {
class NoWindowSystem : public Workspace::WindowSystem {
public:
    uint32_t now() override {
        using namespace std::chrono;
        return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    PointerReading readPointer() override {
        PointerReading reading;
        reading.overWindow = reading.overWindowOrChild = true;
        return reading;
    }
    void showCursor(bool) override {}
    KeyState readKeys() override {
        KeyState keys;
        keys.update();
        return keys;
    }
    void invalidate() override {}
    void showDesktopMenu(const Point&) override {}
    void trackMenu(const std::vector<String>&, const std::vector<MenuItem>&, const std::vector<String>&,
                   Workspace::ShellMenuCommand::VerbFilter) override {}
    void postCommand(uint32_t) override {}
};
}  // namespace

Workspace::WindowSystem& Workspace::WindowSystem::platform() {
    static NoWindowSystem system;
    return system;
}
