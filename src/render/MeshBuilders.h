// Geometry builders of Mesh<V> (included by Mesh.h): textured rectangles, flat or with rounded
// corners, in any plane, and the mitred bars of the picture frame extruded from rounded profiles.
// Both append at the mesh's current vertex and index counts.
#pragma once

#include "base/Log.h"

#include <cmath>
#include <utility>

template <typename V>
void Mesh<V>::addBox(const vec3d& centre, const vec3d& n, const vec3d& u, const vec2d& size, float rounding,
                     uint32_t segments, int addIndices, int singleVertices) {
    const vec3d right = n.cross(u);
    const float hw = size.x / 2.0f, hh = size.y / 2.0f;
    const int first = vertexCount;

    if (rounding <= 0.0f) {
        appendVertex(centre - right * hw + u * hh, n, vec2d(0.0f, 0.0f));
        appendVertex(centre + right * hw + u * hh, n, vec2d(1.0f, 0.0f));
        appendVertex(centre - right * hw - u * hh, n, vec2d(0.0f, 1.0f));
        appendVertex(centre + right * hw - u * hh, n, vec2d(1.0f, 1.0f));
        if (addIndices) {
            for (int i : {0, 1, 2, 2, 1, 3}) appendIndex(first + i);
        }
        return;
    }

    // Rounded: the eight ends of the straight edges clockwise from the top edge's left end, then
    // the arc points corner by corner (top left, top right, bottom left, bottom right), each once
    // or, for the frame bars, twice. Only the outline is built; such rectangles get no triangles.
    const float r = rounding / 2.0f;
    const vec3d origin = centre - right * hw + u * hh;
    auto put = [&](const vec3d& p) {
        const vec3d d = p - origin;
        appendVertex(p, n, vec2d(d.dot(right) / size.x, d.dot(u) / size.y));
    };
    put(centre - right * (hw - r) + u * hh);
    put(centre + right * (hw - r) + u * hh);
    put(centre + right * hw + u * (hh - r));
    put(centre + right * hw - u * (hh - r));
    put(centre + right * (hw - r) - u * hh);
    put(centre - right * (hw - r) - u * hh);
    put(centre - right * hw - u * (hh - r));
    put(centre - right * hw + u * (hh - r));
    const float signs[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    for (const auto& s : signs) {
        for (uint32_t j = 0; j < segments; ++j) {
            const float theta = static_cast<float>(j + 1) / static_cast<float>(segments + 1) * 1.5707964f;
            const float x = (hw - r) + r * std::sin(theta);
            const float y = (hh - r) + r * std::cos(theta);
            const vec3d p = centre + right * (s[0] * x) + u * (s[1] * y);
            put(p);
            if (!singleVertices) put(p);
        }
    }
}

template <typename V>
void Mesh<V>::addBoxFromMatrix(const matrix4d& m, const vec2d& size, float rounding, uint32_t segments,
                               int addIndices, int singleVertices) {
    const vec3d centre(m.m[3][0], m.m[3][1], m.m[3][2]);
    const vec3d n(m.m[2][0], m.m[2][1], m.m[2][2]);
    const vec3d u(m.m[1][0], m.m[1][1], m.m[1][2]);
    addBox(centre, n, u, size, rounding, segments, addIndices, singleVertices);
}

// The bar is two rounded profile rings at its mitred ends joined by side faces. The straight sides
// use the ring's edge ends; each rounded corner becomes segments + 1 flat facets between the two
// copies of its arc points, whose normals then override the side normals at the edge ends. End
// caps are never built (every frame bar is open at its mitres), and a bar needs a rounded profile.
template <typename V>
void Mesh<V>::addFrameBar(const vec3d& position, const vec3d& axis, const vec3d& sideAxis, const vec3d& dims,
                          const vec2d& mitre1, const vec2d& mitre2, float rounding, uint32_t segments, int) {
    if (rounding <= 0.0f) {
        Log::write("Error in Mesh::addFrameBar(): a frame bar needs a rounded profile\n");
        return;
    }
    const vec3d across = axis.cross(sideAxis);
    const vec3d zero;
    matrix4d normalFrame(across, sideAxis, axis, zero);
    matrix4d end1(across, sideAxis, -axis, zero);
    matrix4d end2(across, sideAxis, -axis, zero);
    matrix4d turn1, turn2;
    turn1.setRotation(0.0f, mitre1.x, mitre1.y);
    turn2.setRotation(0.0f, mitre2.x, mitre2.y);
    normalFrame *= turn1;
    end1 *= turn1;
    end2 *= turn2;
    const vec3d top = position + axis * (dims.y / 2.0f);
    const vec3d bottom = position - axis * (dims.y / 2.0f);
    for (matrix4d* frame : {&normalFrame, &end1}) {
        frame->m[3][0] = top.x;
        frame->m[3][1] = top.y;
        frame->m[3][2] = top.z;
    }
    end2.m[3][0] = bottom.x;
    end2.m[3][1] = bottom.y;
    end2.m[3][2] = bottom.z;

    const int c = vertexCount;
    addBoxFromMatrix(end1, vec2d(dims.x, dims.z), rounding, segments, 0, 0);
    const int d = vertexCount;
    addBoxFromMatrix(end2, vec2d(dims.x, dims.z), rounding, segments, 0, 0);

    for (int e = 0; e < 8; e += 2) {
        for (int i : {c + e, c + e + 1, d + e, c + e + 1, d + e + 1, d + e}) appendIndex(i);
    }
    const vec3d row0(normalFrame.m[0][0], normalFrame.m[0][1], normalFrame.m[0][2]);
    const vec3d row1(normalFrame.m[1][0], normalFrame.m[1][1], normalFrame.m[1][2]);
    const vec3d sideNormals[4] = {row1, -row0, -row1, row0};
    for (int e = 0; e < 8; ++e) {
        setNormal(c + e, sideNormals[e / 2]);
        setNormal(d + e, sideNormals[e / 2]);
    }

    struct Corner {
        int start, finish;
        bool swap;
    };
    const Corner corners[4] = {{0, 7, true}, {1, 2, false}, {5, 6, false}, {4, 3, true}};
    const int k = static_cast<int>(segments);
    int m = 8;
    for (const Corner& corner : corners) {
        for (int j = 0; j <= k; ++j) {
            int a = j == 0 ? corner.start : m - 1;
            int b = j == k ? corner.finish : m;
            if (j < k) m += 2;
            if (corner.swap) std::swap(a, b);
            for (int i : {c + a, c + b, d + a, c + b, d + b, d + a}) appendIndex(i);
            const vec3d pa = vertex(c + a).getPosition();
            const vec3d pb = vertex(c + b).getPosition();
            const vec3d pd = vertex(d + a).getPosition();
            vec3d facet = (pa - pb).cross(pa - pd);
            facet.normalize();
            for (int i : {c + a, c + b, d + a, d + b}) setNormal(i, facet);
        }
    }
    computeBounds();
}
