// The scenery modules inside the engine's start-up, device reset and shutdown on a real device
// under Wine: the particle buffers come with CD3D::init and survive a reset, CD3D::free releases
// every module (the terrain traces its empty release) and the input holder's DirectInput
// interfaces, and no Direct3D object is left alive.
#include "render/CD3D.h"

#include "base/LogCapture.h"
#include "scenery/InputHolder.h"
#include "scenery/ParticleSwarm.h"
#include "scenery/Scenery.h"
#include "support/win32/PixelTest.h"

#include <gtest/gtest.h>

#define DIRECTINPUT_VERSION 0x0800
#include <d3d9.h>
#include <dinput.h>
#include <windows.h>

#include <cstdlib>


TEST(EngineShutdownTest, ModulesStartResetAndEndWithTheEngine) {
    _putenv("VELDANA_NO_MESSAGEBOX=1");
    LogCapture log;
    Scenery::install();
    CD3D& d3d = CD3D::get();
    HWND window = PixelTest::createWindow("Scenery Engine Test", 320, 240);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(d3d.initDirect3D());
    CD3D::DisplaySettings settings;
    ASSERT_EQ(d3d.init(nullptr, settings, "Scenery Engine Test", window, false), window);
    EXPECT_TRUE(log.contains("|-> DVB: OK\n"));
    EXPECT_TRUE(log.contains("|-> IB: OK\n"));
    ASSERT_NE(ParticleSwarm::vertexBuffer(), nullptr);
    IDirect3DIndexBuffer9* indexBuffer = ParticleSwarm::indexBuffer();
    ASSERT_NE(indexBuffer, nullptr);

    // The dynamic vertex buffer goes before the Reset and comes back after it; the managed index
    // buffer stays.
    EXPECT_TRUE(d3d.reset());
    EXPECT_FALSE(log.contains("still alive before the Reset"));
    EXPECT_NE(ParticleSwarm::vertexBuffer(), nullptr);
    EXPECT_EQ(ParticleSwarm::indexBuffer(), indexBuffer);

    // The program never creates DirectInput interfaces; the test hands the holder some to see
    // that the shutdown releases each exactly once.
    InputHolder& input = InputHolder::get();
    IDirectInput8A* directInput = nullptr;
    ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 reinterpret_cast<void**>(&directInput), nullptr),
              DI_OK);
    IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    directInput->AddRef();
    keyboard->AddRef();
    input.directInput = directInput;
    input.keyboard = keyboard;

    d3d.free();
    EXPECT_TRUE(log.contains("|CTerrain::free()\n"));
    EXPECT_TRUE(log.contains("|->Error: No Terrain Available\n"));
    EXPECT_TRUE(log.contains("Device references left: 0"));
    EXPECT_EQ(ParticleSwarm::vertexBuffer(), nullptr);
    EXPECT_EQ(ParticleSwarm::indexBuffer(), nullptr);
    EXPECT_EQ(input.directInput, nullptr);
    EXPECT_EQ(input.keyboard, nullptr);
    EXPECT_EQ(input.mouse, nullptr);
    EXPECT_EQ(keyboard->Release(), 0u);
    EXPECT_EQ(directInput->Release(), 0u);
    d3d.releaseDirect3D();
    DestroyWindow(window);
}
