// A device test that draws with the program's own resources (Veldana.exe loaded as a data file)
// and saves its pictures into a folder of the build: the engine's camera and light are kept as
// they were for later tests, and frame() points both at a world box from a chosen side.
#pragma once

#include "base/BoundingBox.h"
#include "base/Resource.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "support/win32/PixelTest.h"

#include <windows.h>

#include <cmath>
#include <string>

namespace PixelTest {

class ProgramImageTest : public EngineDeviceTest {
protected:
    ProgramImageTest(const char* programPath, const char* imageFolder, int size)
        : EngineDeviceTest(size, size), program(programPath), folder(imageFolder) {}

    void SetUp() override {
        savedCamera = Camera::get();
        savedLight = Light::get();
        module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << "cannot load " << program;
        Resource::setModule(module);
        EngineDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        CreateDirectoryA(folder.substr(0, folder.rfind('/')).c_str(), nullptr);
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    void TearDown() override {
        EngineDeviceTest::TearDown();
        Resource::setModule(nullptr);
        if (module) FreeLibrary(module);
        Camera::get() = savedCamera;
        Light::get() = savedLight;
    }

    // The eye on the side of the box's centre that toEye points to (the room's up is -z), far
    // enough, times margin, for the box's sphere to fit the view; the light from the front left.
    static void frame(const BoundingBox& box, vec3d toEye, float margin) {
        const vec3d centre = (box.min + box.max) * 0.5f;
        const vec3d extent = box.max - box.min;
        const float radius = 0.5f * std::sqrt(extent.dot(extent));
        Camera& camera = Camera::get();
        camera.fogEnabled = 0;
        toEye.normalize();
        const float distance = radius / std::sin(0.5f * camera.fieldOfView * 3.14159265f / 180.0f);
        camera.position = centre + toEye * (margin * distance);
        const vec3d forward = -toEye, up(0, 0, -1);
        camera.setProjection();
        camera.setOrientation(&forward, &up);
        Light& light = Light::get();
        light.position.set(-0.5f, -1.0f, -1.2f);
        light.apply();
    }

    const char* program;
    std::string folder;
    HMODULE module = nullptr;
    Camera savedCamera;
    Light savedLight;
};

}  // namespace PixelTest
