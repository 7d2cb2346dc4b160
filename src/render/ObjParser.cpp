// The Wavefront OBJ reader: positions ("v"), texture coordinates ("vt") and faces ("f") become an
// unindexed triangle list with flat face normals. Normal records are skipped (the mesh tools make
// their own normals), and so is every other line. Damaged text never reads out of bounds: a face
// whose indices do not refer to records read before it is left out and reported once per file.
#include "render/MeshTools.h"

#include "base/FileInterface.h"
#include "base/Log.h"
#include "base/matrix4d.h"
#include "render/VertexInterface.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxNumberLength = 31;   // characters of a coordinate
constexpr int kMaxIndexDigits = 15;    // digits of a face index
constexpr int kMaxVertices = 65536;    // what 16-bit indices address

struct Cursor {
    const char* p;
    const char* end;

    bool atLineEnd() const { return p >= end || *p == '\n'; }
    void skipBlanks() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    }
    void skipLine() {
        while (p < end && *p != '\n') ++p;
        if (p < end) ++p;
    }
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest valid start of a number run: an optional minus, digits, an optional point and
// fraction digits, with at least one digit. Anything else reads as 0.
float convertNumber(const char* run, int length) {
    int n = 0, digits = 0;
    if (n < length && run[n] == '-') ++n;
    while (n < length && isDigit(run[n])) ++n, ++digits;
    if (n < length && run[n] == '.') {
        ++n;
        while (n < length && isDigit(run[n])) ++n, ++digits;
    }
    if (digits == 0) return 0.0f;
    char text[kMaxNumberLength + 1];
    std::memcpy(text, run, n);
    text[n] = '\0';
    return std::strtof(text, nullptr);
}

struct Reader {
    Cursor c;
    std::vector<vec3d> positions;
    std::vector<vec2d> texCoords;
    struct Corner {
        int position, texCoord;
    };
    std::vector<Corner> corners;   // of all faces, in order
    std::vector<int> faceSizes;
    int badNumbers = 0;
    int badFaces = 0;

    // One coordinate of a record; 0 once the line has ended. The byte that ends the number is
    // taken with it (any single byte may separate numbers), unless it ends the line.
    float number() {
        c.skipBlanks();
        if (c.atLineEnd()) return 0.0f;
        const char* start = c.p;
        while (c.p < c.end && (isDigit(*c.p) || *c.p == '.' || *c.p == '-')) ++c.p;
        const int length = static_cast<int>(c.p - start);
        float value = 0.0f;
        if (length > kMaxNumberLength) {
            ++badNumbers;
        } else {
            value = convertNumber(start, length);
        }
        if (!c.atLineEnd()) ++c.p;
        return value;
    }

    // A face index with an optional minus (counting back from the last record); 0 when it is
    // missing, too long or malformed.
    long long index() {
        const bool negative = c.p < c.end && *c.p == '-';
        if (negative) ++c.p;
        int digits = 0;
        long long value = 0;
        while (c.p < c.end && isDigit(*c.p)) {
            if (++digits <= kMaxIndexDigits) value = value * 10 + (*c.p - '0');
            ++c.p;
        }
        if (digits == 0 || digits > kMaxIndexDigits) return 0;
        return negative ? -value : value;
    }

    // 1-based (or negative, from the end) index into count records; -1 when it refers to none.
    static int resolve(long long value, int count) {
        if (value > 0 && value <= count) return static_cast<int>(value - 1);
        if (value < 0 && -value <= count) return static_cast<int>(count + value);
        return -1;
    }

    void face() {
        const size_t first = corners.size();
        bool valid = true;
        for (;;) {
            c.skipBlanks();
            if (c.atLineEnd()) break;
            // One corner: position[/texture[/normal]].
            long long fields[3] = {0, 0, 0};
            bool given[3] = {false, false, false};
            int field = 0;
            for (;;) {
                if (c.p < c.end && (isDigit(*c.p) || *c.p == '-')) {
                    fields[field] = index();
                    given[field] = true;
                    if (fields[field] == 0) valid = false;
                }
                if (c.p < c.end && *c.p == '/') {
                    ++c.p;
                    if (++field > 2) valid = false;
                    if (field > 2) field = 2;
                    continue;
                }
                break;
            }
            if (!c.atLineEnd() && *c.p != ' ' && *c.p != '\t' && *c.p != '\r') {
                valid = false;  // a byte that has no place in a face
                ++c.p;
            }
            const int position = given[0] ? resolve(fields[0], static_cast<int>(positions.size())) : -1;
            int texCoord = 0;
            if (given[1]) texCoord = resolve(fields[1], static_cast<int>(texCoords.size()));
            if (position < 0 || texCoord < 0) valid = false;
            corners.push_back({position, texCoord});
        }
        const int count = static_cast<int>(corners.size() - first);
        if (!valid || count < 3) {
            corners.resize(first);
            ++badFaces;
            return;
        }
        faceSizes.push_back(count);
    }

    void scan(const matrix4d& placement, BoundingBox& box) {
        while (c.p < c.end) {
            c.skipBlanks();
            const char* word = c.p;
            while (c.p < c.end && *c.p != ' ' && *c.p != '\t' && *c.p != '\r' && *c.p != '\n') ++c.p;
            const size_t length = static_cast<size_t>(c.p - word);
            if (length == 1 && word[0] == 'v') {
                const float x = number(), y = number(), z = number();
                const vec3d point = vec3d(x * 2.0f, y * 2.0f, z * 2.0f).transform(placement);
                if (positions.empty()) box.set(point);
                box.min.minimize(point);
                box.max.maximize(point);
                positions.push_back(point);
            } else if (length == 2 && word[0] == 'v' && word[1] == 't') {
                const float u = number(), v = number();
                texCoords.push_back(vec2d(u, v));
            } else if (length == 1 && word[0] == 'f') {
                face();
            }
            c.skipLine();
        }
    }
};

}  // namespace

int MeshTools::parseOBJ(FileInterface& file, MeshTools& mesh, const matrix4d& placement) {
    const int size = file.size();
    if (size <= 0) return 0;
    std::vector<char> buffer(size);
    const int got = file.read(buffer.data(), size);
    if (got <= 0) return 0;
    return parseOBJ(buffer.data(), got, mesh, placement);
}

int MeshTools::parseOBJ(const char* text, int size, MeshTools& mesh, const matrix4d& placement) {
    if (!text || size <= 0) return 0;
    Reader reader{{text, text + size}, {}, {}, {}, {}, 0, 0};
    BoundingBox box;
    reader.scan(placement, box);
    box.updateCentre();
    mesh.setBounds(box);

    int j = 0;
    size_t corner = 0;
    bool full = false;
    for (int count : reader.faceSizes) {
        const Reader::Corner* face = &reader.corners[corner];
        corner += count;
        if (full) continue;
        const vec3d& p0 = reader.positions[face[0].position];
        const vec3d& p1 = reader.positions[face[1].position];
        const vec3d& p2 = reader.positions[face[2].position];
        vec3d normal = (p0 - p2).cross(p1 - p2);
        normal.normalize();
        for (int t = 0; t + 2 < count; ++t) {
            if (j + 3 > kMaxVertices) {
                full = true;
                break;
            }
            for (int k : {0, t + 1, t + 2}) {
                VertexInterface& v = mesh.vertex(j);
                if (vec3d* p = v.positionPtr()) *p = reader.positions[face[k].position];
                if (vec3d* n = v.normalPtr()) *n = normal;
                if (vec2d* uv = v.texCoordPtr())
                    *uv = reader.texCoords.empty() ? vec2d() : reader.texCoords[face[k].texCoord];
                mesh.index(j) = static_cast<short>(j);
                ++j;
            }
        }
    }
    *mesh.vertexCountRef() = j;
    *mesh.indexCountRef() = j;

    if (reader.badFaces)
        Log::write("Error in MeshTools::parseOBJ(): %i faces with missing or invalid indices were left out\n",
                   reader.badFaces);
    if (reader.badNumbers)
        Log::write("Error in MeshTools::parseOBJ(): %i numbers longer than %i characters read as 0\n",
                   reader.badNumbers, kMaxNumberLength);
    if (full)
        Log::write("Error in MeshTools::parseOBJ(): more than %i vertices, the remaining faces were left out\n",
                   kMaxVertices);
    return 1;
}
