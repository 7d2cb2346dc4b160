// The device states of the icon block's draw: stage 1 mixes in the environment map by the icon
// texture's alpha (camera-space reflection vectors), stage 2 lays the selection overlay over a
// selected icon by the overlay's alpha. Drawing itself is the engine's entity pass.
#pragma once

void beginIconDraw(bool selected);
void endIconDraw();
// The environment map's faces start with a cleared depth buffer.
void clearIconEnvironmentDepth();
