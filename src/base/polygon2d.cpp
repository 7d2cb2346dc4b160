// 2D polygon: convex hull, inside test and triangulation.
#include "base/polygon2d.h"

#include "base/ArrayHeap.h"
#include "base/Log.h"

#include <vector>

namespace {

// Grow-only index buffers of the hull search, reused from call to call.
std::vector<int>& candidateBuffer() {
    static std::vector<int> buffer;
    return buffer;
}

std::vector<int>& partitionBuffer() {
    static std::vector<int> buffer;
    return buffer;
}

DynArray<short>& remainingIndices() {
    static DynArray<short> remaining(64);
    return remaining;
}

class HullBuilder {
public:
    HullBuilder(polygon2d& polygon, ArrayHeap<vec2d>& hull) : poly(polygon), out(hull) {}

    void append(const vec2d& p) {
        if (found < out.getSize()) out[found] = p;
        ++found;
    }

    // The candidates right of a -> b go to buffer[0, n), in point order.
    int collect(const vec2d& a, const vec2d& b) {
        std::vector<int>& buffer = candidateBuffer();
        int n = 0;
        for (int i = 0; i < poly.count; ++i) {
            if (poly.points[i].side(a, b) == 1) buffer[n++] = i;
        }
        return n;
    }

    // Appends the hull points between a and b, found among buffer[begin, end).
    void step(const vec2d& a, const vec2d& b, int begin, int end) {
        if (begin == end) return;
        std::vector<int>& buffer = candidateBuffer();
        int farthest = buffer[begin];
        float best = poly.points[farthest].cross(a, b);
        for (int k = begin + 1; k < end; ++k) {
            float c = poly.points[buffer[k]].cross(a, b);
            if (c < best) {
                best = c;
                farthest = buffer[k];
            }
        }
        const vec2d f = poly.points[farthest];

        // Stable split into the candidates right of a -> f, then of the rest those right of
        // f -> b; all others lie inside the triangle (a, f, b) and drop out.
        std::vector<int>& scratch = partitionBuffer();
        scratch.assign(buffer.begin() + begin, buffer.begin() + end);
        int w = begin;
        for (int i : scratch) {
            if (poly.points[i].side(a, f) == 1) buffer[w++] = i;
        }
        const int middle = w;
        for (int i : scratch) {
            const vec2d& p = poly.points[i];
            if (p.side(a, f) != 1 && p.side(f, b) == 1) buffer[w++] = i;
        }
        step(a, f, begin, middle);
        append(f);
        step(f, b, middle, w);
    }

    polygon2d& poly;
    ArrayHeap<vec2d>& out;
    int found = 0;
};

class Triangulator {
public:
    Triangulator(polygon2d& polygon, int& indexCount, Array<short>& indices)
        : poly(polygon), count(indexCount), out(indices), remaining(remainingIndices()) {}

    void run() {
        const int n = poly.count;
        for (int i = 3; i < n; ++i) remaining[left++] = static_cast<short>(i);
        const vec2d& p0 = poly.points[0];
        const vec2d& p1 = poly.points[1];
        const vec2d& p2 = poly.points[2];
        bool inOrder = (p2.y - p1.y) * (p0.x - p1.x) - (p2.x - p1.x) * (p0.y - p1.y) > 0.0f;
        const int l = inOrder ? 1 : 2, m = inOrder ? 2 : 1;
        emit(0, l, m);
        grow(0, l);
        grow(l, m);
        grow(m, 0);
    }

private:
    void emit(int a, int b, int c) {
        out[count++] = static_cast<short>(a);
        out[count++] = static_cast<short>(b);
        out[count++] = static_cast<short>(c);
    }

    // Takes the first remaining point right of the edge a -> b, adds the triangle (a, v, b) and
    // goes on with the edges (a, v) and (v, b) until no remaining point lies right of an edge.
    void grow(int a, int b) {
        for (;;) {
            int found = -1;
            for (int k = 0; k < left; ++k) {
                if (poly.points[remaining[k]].side(poly.points[a], poly.points[b]) == 1) {
                    found = k;
                    break;
                }
            }
            if (found < 0) return;
            const int v = remaining[found];
            for (int k = found + 1; k < left; ++k) remaining[k - 1] = remaining[k];
            --left;
            emit(a, v, b);
            grow(a, v);
            a = v;
        }
    }

    polygon2d& poly;
    int& count;
    Array<short>& out;
    DynArray<short>& remaining;
    int left = 0;
};

}  // namespace

polygon2d::polygon2d() : points(64), count(0) {}

polygon2d::~polygon2d() {}

polygon2d& polygon2d::scratch() {
    static polygon2d polygon;
    return polygon;
}

bool polygon2d::isInside(const vec2d& point) {
    for (int i = 0; i < count; ++i) {
        if (point.side(points[i], points[(i + 1) % count]) == 1) return false;
    }
    return true;
}

void polygon2d::extractConvexHull() {
    if (count <= 3) return;

    int e[4] = {0, 0, 0, 0};  // greatest y, greatest x, smallest y, smallest x
    for (int i = 1; i < count; ++i) {
        const vec2d& p = points[i];
        if (p.y > points[e[0]].y) e[0] = i;
        if (p.x > points[e[1]].x) e[1] = i;
        if (p.y < points[e[2]].y) e[2] = i;
        if (p.x < points[e[3]].x) e[3] = i;
    }

    if (static_cast<int>(candidateBuffer().size()) < count) candidateBuffer().resize(count);
    ArrayHeap<vec2d> hull(count);
    HullBuilder builder(*this, hull);
    for (int k = 0; k < 4; ++k) {
        const vec2d a = points[e[k]];
        const vec2d b = points[e[(k + 1) % 4]];
        if (a.x == b.x && a.y == b.y) continue;
        builder.append(a);
        builder.step(a, b, 0, builder.collect(a, b));
    }

    if (builder.found > count) {
        Log::write("Error in polygon2d::extractConvexHull(), more found dots than available...\n");
        return;
    }
    for (int i = 0; i < builder.found; ++i) points[i] = hull[i];
    count = builder.found;
}

void polygon2d::triangulate(int& indexCount, Array<short>& indices) {
    if (count < 3) return;
    Triangulator(*this, indexCount, indices).run();
}
