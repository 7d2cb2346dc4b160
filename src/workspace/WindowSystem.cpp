// Selection of the window system in use.
#include "workspace/WindowSystem.h"

namespace {
Workspace::WindowSystem*& installed() {
    static Workspace::WindowSystem* system = nullptr;
    return system;
}
}  // namespace

Workspace::WindowSystem& Workspace::WindowSystem::current() { return installed() ? *installed() : platform(); }
void Workspace::WindowSystem::use(WindowSystem* system) { installed() = system; }
