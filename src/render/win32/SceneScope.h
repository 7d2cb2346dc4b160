// A scene around a drawing call on the device, counted for the frame-time trace. The outermost
// scope begins and ends the device's scene and inner scopes join it, so a caller may hold one
// scene around several drawing calls; a scene that cannot begin leaves isOpen false and nothing
// should be drawn.
#pragma once

#include <d3d9.h>

class SceneScope {
public:
    explicit SceneScope(IDirect3DDevice9* device);
    ~SceneScope();
    SceneScope(const SceneScope&) = delete;
    SceneScope& operator=(const SceneScope&) = delete;

    // Drawing may go ahead: the scene is open (this scope's or an outer one's).
    bool isOpen() const { return open; }

private:
    IDirect3DDevice9* device;
    bool owner = false;
    bool open = false;
};
