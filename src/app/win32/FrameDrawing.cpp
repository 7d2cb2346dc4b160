// One frame of the program, and the update check's pass of the main loop.
#include "app/win32/Application.h"

#include "app/win32/FrameTimes.h"
#include "app/win32/WorkspaceCalls.h"
#include "base/Log.h"
#include "render/CD3D.h"
#include "settings/Settings.h"

#include <d3d9.h>
#include <shellapi.h>

namespace {
// The colour the view is cleared to when no room covers it.
const D3DCOLOR kClearColour = D3DCOLOR_XRGB(32, 64, 96);
}  // namespace

// The room covers the whole view, so with the desktop only the depth buffer is cleared; without
// it the colour is cleared as well. Nothing is drawn while the device is being reset or waits
// for a reset that could not be completed.
void Application::drawFrame() {
    CD3D& d3d = CD3D::get();
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device || !d3d.readyToDraw()) return;
    FrameTimes::get().frameStarted();
    if (WorkspaceCalls::isInitialised())
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    else
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                      kClearColour, 1.0f, 0);
    WorkspaceCalls::render();
    d3d.present();
    FrameTimes::get().frameEnded();
}

void Application::checkForUpdate(uint32_t nowMs) {
    UpdateCheck::Balloon balloon;
    if (updateChecker.tick(nowMs, Settings::get().getShowNewVersion() != 0, registryKey, &balloon))
        trayIcon.showBalloon(balloon.title.c_str(), balloon.text.c_str(),
                             UpdateCheck::balloonTimeoutMs, NIIF_INFO);
}

uint32_t Application::untilUpdateCheck(uint32_t nowMs) const {
    return updateChecker.untilDue(nowMs, Settings::get().getShowNewVersion() != 0);
}

void Application::openHomePage() {
    const String address = UpdateCheck::homePageAddress();
    if (address.isEmpty()) {
        Log::info("The language's home page address is not a web address; nothing is opened");
        return;
    }
    ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
