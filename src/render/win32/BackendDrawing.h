// The drawing verbs of the Direct3D 9 backend (D3D9Backend.cpp hands them on): the entity
// render's two passes over the lists the portable front end made, and the debug shapes.
#pragma once

#include "render/DrawList.h"

#include <d3d9.h>

#include <vector>

class ColorARGB;
class OrientedBox;
class polygon3d;
class vec3d;

void drawMeshPass(IDirect3DDevice9* device, const DrawList& list);
void drawProjectorPass(IDirect3DDevice9* device, const std::vector<ProjectedDrawList>& projected);
void drawBoxOutline(IDirect3DDevice9* device, const OrientedBox& box, const ColorARGB& colour);
void drawPolygonFan(IDirect3DDevice9* device, polygon3d& polygon);
void drawLineList(IDirect3DDevice9* device, const vec3d* points, int lines, const ColorARGB& colour);
