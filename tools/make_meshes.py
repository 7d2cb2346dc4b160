#!/usr/bin/env python3
"""Makes the Wavefront OBJ meshes that Veldana.exe carries as RCDATA resources.

Run from anywhere:  python3 tools/make_meshes.py [--check]
Writes resources/meshes/*.obj and resources/meshes/meshes.rc. The output is deterministic; with
--check nothing is written and the exit status says whether the files on disk are up to date.

Every mesh is modelled in room units and room axes (x right, y across, z down, so up is -z) and
written in the file coordinates that the program's load transform maps back to them. The loader
doubles each coordinate it reads, then applies the load transform of the object:
  icon block:   room = 2 * (-0.002 z, -0.002 y, 0.0018 x)
  wastebaskets: room = 2 * (-0.0047 x, 0.0047 z, -0.0047 y)   (file y is up)
Both transforms mirror. The loader takes a face's normal as (p1 - p0) x (p2 - p0) of the room
positions of its first corners, so every face is wound to make that vector point out of its solid
(checked below through the signed volume of each part, which must come out positive).

The loader scans bytes, not lines: an "f " or "v " or "vt" anywhere in the text starts a record,
numbers may only hold digits, '.' and '-', and numbers are separated by exactly one byte. The
files therefore hold one "o" line and v, vt and f records only, each written in that form. Normals
are not written: the loader computes its own and smooths faces that meet at less than 83 degrees,
so curved surfaces are made of facets a few degrees apart and creases of at least 90 degrees.

Every part is a closed solid (each edge shared by exactly two faces, wound opposite ways).
Texture layouts for the texture makers are in resources/meshes/README.md.
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "meshes")

TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------------------------
# Geometry helpers. A part is a list of faces; a face is a list of corners (position, uv), the
# position in room coordinates. Faces are convex and planar (the loader fans them from corner 0).

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return scale(a, 1.0 / length)


def up(x, h, z):
    """Room position of a point given in a frame with h measured upwards from the origin."""
    return (x, z, -h)


def circle(theta):
    return (math.cos(theta), math.sin(theta))


def squircle(theta, power=4.0):
    c, s = math.cos(theta), math.sin(theta)
    e = 2.0 / power
    return (math.copysign(abs(c) ** e, c), math.copysign(abs(s) ** e, s))


def lathe(profile, segments, section=circle, u_range=(0.0, 1.0)):
    """Sweeps a profile of (radius, height, v) points around the up axis.

    A radius of 0 closes the surface at the axis with a fan. The section maps an angle to the
    unit cross-section (a circle, or a rounded square for the modern vessel)."""
    faces = []

    def pos(j, i):
        r, h, _ = profile[j]
        cx, cz = section(TAU * (i % segments) / segments)
        return up(r * cx, h, r * cz)

    def uv(j, i):
        u = u_range[0] + (u_range[1] - u_range[0]) * i / segments
        return (u, profile[j][2])

    for j in range(len(profile) - 1):
        r0, r1 = profile[j][0], profile[j + 1][0]
        if r0 == 0.0 and r1 == 0.0:
            continue
        for i in range(segments):
            if r0 == 0.0:
                axis = (up(0.0, profile[j][1], 0.0), uv(j, i + 0.5))
                faces.append([axis, (pos(j + 1, i), uv(j + 1, i)), (pos(j + 1, i + 1), uv(j + 1, i + 1))])
            elif r1 == 0.0:
                axis = (up(0.0, profile[j + 1][1], 0.0), uv(j + 1, i + 0.5))
                faces.append([(pos(j, i), uv(j, i)), (pos(j, i + 1), uv(j, i + 1)), axis])
            else:
                faces.append([(pos(j, i), uv(j, i)), (pos(j, i + 1), uv(j, i + 1)),
                              (pos(j + 1, i + 1), uv(j + 1, i + 1)), (pos(j + 1, i), uv(j + 1, i))])
    return faces


def disc(radius, height, segments, uv_of, section=circle):
    """One flat polygon closing a lathe ring (same positions as the ring's vertices)."""
    corners = []
    for i in range(segments):
        cx, cz = section(TAU * i / segments)
        corners.append((up(radius * cx, height, radius * cz), uv_of(cx, cz)))
    return [corners]


def arc(centre_r, centre_h, radius, start_deg, end_deg, steps, v0, v1):
    """Profile points along a circular arc in the (radius, height) plane, ends included."""
    points = []
    for k in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * k / steps)
        points.append((centre_r + radius * math.cos(a), centre_h + radius * math.sin(a),
                       v0 + (v1 - v0) * k / steps))
    return points


def torus(ring_radius, height, tube_radius, ring_segments, tube_segments, v_range):
    profile = []
    for k in range(tube_segments + 1):
        a = TAU * (k % tube_segments) / tube_segments
        v = v_range[0] + (v_range[1] - v_range[0]) * k / tube_segments
        profile.append((ring_radius + tube_radius * math.cos(a), height + tube_radius * math.sin(a), v))
    return lathe(profile, ring_segments)


def rod(p0, p1, radius, segments, uv):
    """A capped cylinder between two room positions, one texture coordinate throughout."""
    axis = norm(sub(p1, p0))
    helper = (1.0, 0.0, 0.0) if abs(axis[0]) < 0.9 else (0.0, 1.0, 0.0)
    e1 = norm(cross(axis, helper))
    e2 = cross(axis, e1)
    ring0, ring1 = [], []
    for i in range(segments):
        c, s = circle(TAU * i / segments)
        offset = add(scale(e1, radius * c), scale(e2, radius * s))
        ring0.append(add(p0, offset))
        ring1.append(add(p1, offset))
    faces = [[(p, uv) for p in ring0], [(p, uv) for p in ring1]]
    for i in range(segments):
        n = (i + 1) % segments
        faces.append([(ring0[i], uv), (ring0[n], uv), (ring1[n], uv), (ring1[i], uv)])
    return faces


def icosphere(subdivide):
    """Unit icosahedron, subdivided once on request (42 vertices and 80 triangles, else 12 and
    20), as vertex positions and triangles of vertex indices."""
    t = (1.0 + math.sqrt(5.0)) / 2.0
    verts = [norm(v) for v in [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
                               (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]]
    tris = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
            (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9),
            (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    middle = {}

    def mid(a, b):
        key = (min(a, b), max(a, b))
        if key not in middle:
            verts.append(norm(scale(add(verts[a], verts[b]), 0.5)))
            middle[key] = len(verts) - 1
        return middle[key]

    if not subdivide:
        return verts, tris
    out = []
    for a, b, c in tris:
        ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
        out += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
    return verts, out


def random_rotation(rng):
    """A uniformly random rotation as three orthonormal rows."""
    while True:
        q = [rng.gauss(0.0, 1.0) for _ in range(4)]
        length = math.sqrt(sum(c * c for c in q))
        if length > 1e-6:
            break
    w, x, y, z = (c / length for c in q)
    return ((1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)),
            (2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)),
            (2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)))


# ---------------------------------------------------------------------------------------------
# Icon block: a square slab with rounded corners and rounded edges, 1 x 1 room units, lying flat
# (front face up, towards -z). The front face shows the whole icon texture, the back face the
# texture mirrored (so a turned-over icon still reads), the rim maps outside [0, 1] so the
# sampler's border colour shows there.

ICON_HALF = 0.5          # half edge of the slab
ICON_THICK = 0.15        # thickness
ICON_RADIUS = 0.14       # corner radius of the outline
ICON_ROUND = 0.035       # radius of the rounded edge between faces and rim
ICON_STRIP = 0.05        # width of the face strip whose inner edge keeps the flat normal
ICON_CORNER_STEPS = 4
ICON_EDGE_STEPS = 1
RIM_UV = (-1.0, -1.0)


def outline(inset):
    """Rounded-square outline, counter-clockwise seen from +z, pulled in by inset."""
    centre = ICON_HALF - ICON_RADIUS
    radius = ICON_RADIUS - inset
    points = []
    for corner, (sx, sy) in enumerate([(1, 1), (-1, 1), (-1, -1), (1, -1)]):
        for j in range(ICON_CORNER_STEPS + 1):
            a = math.radians(90.0 * corner + 90.0 * j / ICON_CORNER_STEPS)
            points.append((sx * centre + radius * math.cos(a), sy * centre + radius * math.sin(a)))
    return points


def icon_block():
    face_half = ICON_HALF - ICON_ROUND
    half_thick = ICON_THICK / 2.0

    def front_uv(x, y):
        return ((x + face_half) / (2 * face_half), (face_half - y) / (2 * face_half))

    def back_uv(x, y):
        return ((face_half - x) / (2 * face_half), (face_half - y) / (2 * face_half))

    # Rings of the rim from the front face's edge round to the back face's edge.
    rings = []
    for k in range(ICON_EDGE_STEPS + 1):
        a = math.radians(90.0 * k / ICON_EDGE_STEPS)
        rings.append((ICON_ROUND * (1 - math.sin(a)), -half_thick + ICON_ROUND * (1 - math.cos(a))))
    rings += [(d, -z) for d, z in reversed(rings)]

    faces = []
    loops = [[(x, y, z) for x, y in outline(d)] for d, z in rings]
    count = len(loops[0])
    for a, b in zip(loops, loops[1:]):
        for i in range(count):
            n = (i + 1) % count
            faces.append([(a[i], RIM_UV), (a[n], RIM_UV), (b[n], RIM_UV), (b[i], RIM_UV)])

    inner = outline(ICON_ROUND + ICON_STRIP)
    for z, uv_of in [(-half_thick, front_uv), (half_thick, back_uv)]:
        edge = [(x, y, z) for x, y in outline(ICON_ROUND)]
        middle = [(x, y, z) for x, y in inner]
        for i in range(count):
            n = (i + 1) % count
            faces.append([(p, uv_of(p[0], p[1])) for p in (edge[i], edge[n], middle[n], middle[i])])
        faces.append([(p, uv_of(p[0], p[1])) for p in middle])
    return [faces]


# ---------------------------------------------------------------------------------------------
# Wastebaskets: upright, origin at the centre of the bottom, so the filling's clip plane rises
# from the floor of the basket. Sizes in room units (an icon is 1 wide).

SEGMENTS = 48

# Metal basket: a tapered cup of thin sheet whose wall carries the wire pattern (alpha-tested),
# a solid bottom, a rolled rim and a foot ring.
METAL_BOTTOM_R = 0.36
METAL_TOP_R = 0.46
METAL_HEIGHT = 0.97
METAL_SHEET = 0.008


def metal_inner_radius(h):
    return (METAL_BOTTOM_R - METAL_SHEET) + (METAL_TOP_R - METAL_BOTTOM_R) * h / METAL_HEIGHT


def metal_basket():
    wire_v = lambda h: 0.75 * (1.0 - h / METAL_HEIGHT)
    shell = [
        (METAL_BOTTOM_R, 0.0, wire_v(0.0)),
        (METAL_TOP_R, METAL_HEIGHT, wire_v(METAL_HEIGHT)),
        (METAL_TOP_R - METAL_SHEET, METAL_HEIGHT, wire_v(METAL_HEIGHT)),
        (METAL_BOTTOM_R - METAL_SHEET, METAL_SHEET, wire_v(METAL_SHEET)),
    ]
    solid_uv = lambda cx, cz: (0.5 + 0.45 * cx, 0.875 + 0.1 * cz)
    faces = lathe(shell, SEGMENTS)
    faces += disc(METAL_BOTTOM_R, 0.0, SEGMENTS, solid_uv)
    faces += disc(METAL_BOTTOM_R - METAL_SHEET, METAL_SHEET, SEGMENTS, solid_uv)
    rim = torus(METAL_TOP_R - METAL_SHEET / 2, METAL_HEIGHT, 0.017, 40, 8, (0.8, 0.95))
    foot = torus(METAL_BOTTOM_R + 0.002, 0.014, 0.014, 40, 6, (0.8, 0.95))
    return [faces, rim, foot]


# Glass vessel of the normal style: a tapered thick-walled glass with a rounded lip and rounded
# bottom edges, held by a metal frame of two rings and four struts.
GLASS_BOTTOM_R = 0.375
GLASS_TOP_R = 0.47
GLASS_HEIGHT = 1.0
GLASS_WALL = 0.016
GLASS_FLOOR = 0.025
GLASS_EDGE = 0.03


def glass_outer_radius(h):
    return GLASS_BOTTOM_R + (GLASS_TOP_R - GLASS_BOTTOM_R) * h / GLASS_HEIGHT


def glass_inner_radius(h):
    return glass_outer_radius(h) - GLASS_WALL


def glass_normal_vessel():
    v = lambda h: min(1.0, max(0.0, 1.0 - h / GLASS_HEIGHT))
    e = GLASS_EDGE
    ie = e - GLASS_WALL
    inner_bottom = glass_inner_radius(GLASS_FLOOR + ie)
    profile = [(0.0, 0.0, v(0.0))]
    profile += [(r, h, v(h)) for r, h, _ in arc(GLASS_BOTTOM_R - e, e, e, 270, 360, 3, 0, 0)]
    lip = (GLASS_TOP_R - GLASS_WALL / 2, GLASS_HEIGHT)
    profile += [(r, h, v(h)) for r, h, _ in arc(lip[0], lip[1], GLASS_WALL / 2, 0, 180, 5, 0, 0)]
    profile += [(r, h, v(h)) for r, h, _ in arc(inner_bottom - ie, GLASS_FLOOR + ie, ie, 0, -90, 2, 0, 0)]
    profile.append((0.0, GLASS_FLOOR, v(GLASS_FLOOR)))
    return [lathe(profile, SEGMENTS)]


def glass_normal_frame():
    uv = (0.5, 0.5)

    def uv_torus(ring, height, tube):
        faces = torus(ring, height, tube, SEGMENTS, 6, (0.5, 0.5))
        return [[(p, uv) for p, _ in f] for f in faces]

    low_h, high_h = 0.06, GLASS_HEIGHT - 0.07
    tube = 0.014
    parts = [uv_torus(glass_outer_radius(low_h) + tube, low_h, tube),
             uv_torus(glass_outer_radius(high_h) + tube, high_h, tube)]
    for k in range(4):
        a = TAU * (k + 0.5) / 4
        c, s = math.cos(a), math.sin(a)
        r0 = glass_outer_radius(low_h) + tube
        r1 = glass_outer_radius(high_h) + tube
        p0 = up(r0 * c, low_h - 0.04, r0 * s)
        p1 = up(r1 * c, high_h + 0.02, r1 * s)
        parts.append(rod(p0, p1, 0.011, 8, uv))
    return parts


# Glass vessel of the modern style: a rounded-square glass with a thick solid base.
MODERN_BOTTOM_R = 0.33
MODERN_TOP_R = 0.40
MODERN_HEIGHT = 1.2
MODERN_WALL = 0.02
MODERN_BASE = 0.12
MODERN_EDGE = 0.04
MODERN_SEGMENTS = 64


def modern_outer_radius(h):
    return MODERN_BOTTOM_R + (MODERN_TOP_R - MODERN_BOTTOM_R) * h / MODERN_HEIGHT


def modern_inner_radius(h):
    return modern_outer_radius(h) - MODERN_WALL


def glass_modern_vessel():
    v = lambda h: min(1.0, max(0.0, 1.0 - h / MODERN_HEIGHT))
    e = MODERN_EDGE
    ie = 0.03
    profile = [(0.0, 0.0, v(0.0))]
    profile += [(r, h, v(h)) for r, h, _ in arc(MODERN_BOTTOM_R - e, e, e, 270, 360, 3, 0, 0)]
    lip = (MODERN_TOP_R - MODERN_WALL / 2, MODERN_HEIGHT)
    profile += [(r, h, v(h)) for r, h, _ in arc(lip[0], lip[1], MODERN_WALL / 2, 0, 180, 5, 0, 0)]
    inner = modern_inner_radius(MODERN_BASE + ie)
    profile += [(r, h, v(h)) for r, h, _ in arc(inner - ie, MODERN_BASE + ie, ie, 0, -90, 2, 0, 0)]
    profile.append((0.0, MODERN_BASE, v(MODERN_BASE)))
    return [lathe(profile, MODERN_SEGMENTS, section=squircle)]


# Fillings: crumpled paper balls heaped from the floor of the basket to a dome just above the
# rim. Each ball maps into one quadrant of its texture, so the texture can hold four papers.

def trash(seed, floor, rim, fits):
    """Large balls first, then small ones that fill the gaps between them."""
    rng = random.Random(seed)
    balls = []
    for ball_range, count, detail in [((0.1, 0.16), 200, True), ((0.05, 0.08), 60, False)]:
        drop_balls(rng, balls, floor, rim, fits, ball_range, count, detail)
    faces = []
    for ball in balls:
        faces += crumple(rng, floor, *ball)
    return [faces], len(balls)


def drop_balls(rng, balls, floor, rim, fits, ball_range, count, detail):
    for _ in range(count):
        # Of a few random drops, keep the one that comes to rest lowest: the heap fills from the
        # floor up without columns or holes.
        size = rng.uniform(*ball_range)
        reach = size * 1.18
        best = None
        for _ in range(80):
            angle = rng.uniform(0.0, TAU)
            dist = math.sqrt(rng.random()) * rim[1]
            x, z = dist * math.cos(angle), dist * math.sin(angle)
            h = floor + reach
            for bx, bh, bz, bsize, _ in balls:
                gap = 0.78 * (size + bsize)
                d2 = (x - bx) ** 2 + (z - bz) ** 2
                if d2 < gap * gap:
                    h = max(h, bh + math.sqrt(gap * gap - d2))
            # A ball too wide for the floor of the tapered basket comes to rest on its wall.
            while h <= rim[0] + rim[2] and not fits(x, z, h, reach):
                h += 0.005
            if h <= rim[0] + rim[2] and (best is None or h < best[1]):
                best = (x, h, z, size)
        if best is None:
            break
        balls.append(best + (detail,))


def crumple(rng, floor, x, h, z, size, detail):
    """One paper ball: a squashed, randomly turned sphere with a bumpy surface. A ball that was
    dropped onto the floor of the basket is lowered until its lowest bump touches the floor."""
    unit, tris = icosphere(detail)
    rotation = random_rotation(rng)
    stretch = (1.0, rng.uniform(0.75, 1.0), rng.uniform(0.7, 1.0))
    quadrant = (0.5 * rng.randrange(2), 0.5 * rng.randrange(2))
    spin = rng.uniform(0.0, TAU)
    corners = []
    for d in unit:
        bump = 1.0 + rng.uniform(-0.15, 0.15)
        local = (d[0] * stretch[0] * bump, d[1] * stretch[1] * bump, d[2] * stretch[2] * bump)
        turned = tuple(dot(row, local) for row in rotation)
        pos = up(x + size * turned[0], h + size * turned[1], z + size * turned[2])
        su = d[0] * math.cos(spin) - d[2] * math.sin(spin)
        sv = d[0] * math.sin(spin) + d[2] * math.cos(spin)
        corners.append((pos, (quadrant[0] + 0.25 + 0.22 * su, quadrant[1] + 0.25 + 0.22 * sv)))
    if abs(h - (floor + size * 1.18)) < 1e-9:
        lowest = max(p[2] for p, _ in corners)  # up is -z
        drop = (-lowest) - (floor + 0.003)
        corners = [((p[0], p[1], p[2] + drop), uv) for p, uv in corners]
    return [[corners[a], corners[b], corners[c]] for a, b, c in tris]


def dome_limit(top_radius, rim_height, dome):
    def allowed(h):
        if h <= rim_height:
            return None
        k = (h - rim_height) / dome
        return top_radius * math.sqrt(max(0.0, 1.0 - k * k))
    return allowed


def basket_trash():
    # Shared by the metal basket and the normal glass: it must fit inside both.
    margin = 0.012
    inner = lambda h: min(metal_inner_radius(min(h, METAL_HEIGHT)), glass_inner_radius(min(h, GLASS_HEIGHT)))
    dome = dome_limit(inner(METAL_HEIGHT), METAL_HEIGHT, 0.12)

    def fits(x, z, h, reach):
        low = max(h - reach, 0.0)
        limit = inner(low) - margin
        above = dome(h)
        if above is not None:
            limit = min(limit, above)
        return math.hypot(x, z) + reach <= limit

    return trash(1161, GLASS_FLOOR + 0.004, (METAL_HEIGHT, inner(METAL_HEIGHT) - margin, 0.1), fits)


def glass_modern_trash():
    margin = 0.012
    inner = lambda h: modern_inner_radius(min(h, MODERN_HEIGHT))
    dome = dome_limit(inner(MODERN_HEIGHT), MODERN_HEIGHT, 0.1)

    def fits(x, z, h, reach):
        low = max(h - reach, MODERN_BASE)
        limit = inner(low) - margin
        above = dome(h)
        if above is not None:
            limit = min(limit, above)
        # The rounded square's 4-norm of the centre plus the ball's reach stays inside.
        return (abs(x) ** 4 + abs(z) ** 4) ** 0.25 + reach <= limit

    return trash(1511, MODERN_BASE + 0.004, (MODERN_HEIGHT, inner(MODERN_HEIGHT) - margin, 0.08), fits)


# ---------------------------------------------------------------------------------------------
# Writing and checking.

def icon_to_file(p):
    return (p[2] / 0.0036, -p[1] / 0.004, -p[0] / 0.004)


def basket_to_file(p):
    return (-p[0] / 0.0094, -p[2] / 0.0094, p[1] / 0.0094)


def icon_from_file(f):
    """The loader's load transform, applied to the doubled file coordinates."""
    return (-0.002 * f[2], -0.002 * f[1], 0.0018 * f[0])


def basket_from_file(f):
    return (-0.0047 * f[0], 0.0047 * f[2], -0.0047 * f[1])


def number(value, decimals):
    text = "%.*f" % (decimals, value)
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    if text in ("-0", ""):
        text = "0"
    return text


def orient(faces):
    """Winds the faces (lists of position keys) of every connected solid consistently, with the
    normals pointing out of it; returns the faces in their new order and the total volume."""
    by_edge = {}
    for index, face in enumerate(faces):
        for a, b in zip(face, face[1:] + face[:1]):
            by_edge.setdefault(frozenset((a, b)), []).append(index)
    flipped = [None] * len(faces)
    volume = 0.0
    for seed in range(len(faces)):
        if flipped[seed] is not None:
            continue
        flipped[seed] = False
        component, queue = [seed], [seed]
        while queue:
            index = queue.pop()
            face = faces[index][::-1] if flipped[index] else faces[index]
            for a, b in zip(face, face[1:] + face[:1]):
                for other in by_edge[frozenset((a, b))]:
                    if other == index:
                        continue
                    keys = faces[other]
                    same = any((x, y) == (a, b) for x, y in zip(keys, keys[1:] + keys[:1]))
                    want = same  # a neighbour running the edge the same way must turn over
                    if flipped[other] is None:
                        flipped[other] = want
                        component.append(other)
                        queue.append(other)
        part_volume = sum(face_volume(faces[i][::-1] if flipped[i] else faces[i]) for i in component)
        if part_volume < 0.0:
            for i in component:
                flipped[i] = not flipped[i]
        volume += abs(part_volume)
    return [face[::-1] if flip else face for face, flip in zip(faces, flipped)], flipped, volume


ROOM = {}


def face_volume(keys):
    room = [ROOM[k] for k in keys]
    total = 0.0
    for i in range(1, len(room) - 1):
        total += dot(room[0], cross(room[i], room[i + 1])) / 6.0
    return total


def write_obj(filename, name, parts, to_file, from_file, pos_decimals):
    ROOM.clear()
    faces, uvs = [], []
    for part in parts:
        for face in part:
            keys = []
            for pos, uv in face:
                key = tuple(number(c, pos_decimals) for c in to_file(pos))
                ROOM[key] = from_file(tuple(2.0 * float(c) for c in key))
                keys.append(key)
            if len(set(keys)) != len(keys):
                sys.exit("%s: a face lost a corner to rounding" % filename)
            for i in range(1, len(keys) - 1):
                n = cross(sub(ROOM[keys[i]], ROOM[keys[0]]), sub(ROOM[keys[i + 1]], ROOM[keys[0]]))
                if dot(n, n) < 1e-14:
                    sys.exit("%s: degenerate triangle after rounding" % filename)
            faces.append(keys)
            uvs.append([(number(uv[0], 4), number(uv[1], 4)) for _, uv in face])
    faces, flipped, volume = orient(faces)
    uvs = [uv[::-1] if flip else uv for uv, flip in zip(uvs, flipped)]

    edges = {}
    for face in faces:
        for a, b in zip(face, face[1:] + face[:1]):
            edges[(a, b)] = edges.get((a, b), 0) + 1
    for (a, b), uses in edges.items():
        if uses != 1 or edges.get((b, a)) != 1:
            sys.exit("%s: not closed at edge %s-%s" % (filename, a, b))

    positions, coords = {}, {}
    v_lines, vt_lines, f_lines = [], [], []
    for face, face_uvs in zip(faces, uvs):
        refs = []
        for key, tkey in zip(face, face_uvs):
            if key not in positions:
                positions[key] = len(positions) + 1
                v_lines.append("v %s %s %s\n" % key)
            if tkey not in coords:
                coords[tkey] = len(coords) + 1
                vt_lines.append("vt %s %s\n" % tkey)
            refs.append("%d/%d" % (positions[key], coords[tkey]))
        f_lines.append("f " + " ".join(refs) + "\n")

    header = "o %s\n" % name
    for bad in ("f ", "v ", "vt", "vn"):
        if bad in header:
            sys.exit("%s: the name would read as a record" % filename)
    text = header + "".join(v_lines) + "".join(vt_lines) + "".join(f_lines)
    print("%-26s %5d positions %5d faces %7d bytes, volume %.4f" %
          (filename, len(positions), len(f_lines), len(text), volume))
    return text


MESHES = [
    # resource name (resources/ResourceIds.h), file, object name, builder, coordinate conversion,
    # position decimals
    ("IDR_MESH_ICON_BLOCK",
     "icon_block.obj", "Icon", icon_block, "icon", 2),
    ("IDR_MESH_METAL_BASKET",
     "metal_basket.obj", "Metal Basket", metal_basket, "basket", 2),
    ("IDR_MESH_BASKET_TRASH",
     "basket_trash.obj", "Basket Trash", basket_trash, "basket", 1),
    ("IDR_MESH_GLASS_NORMAL_VESSEL",
     "glass_normal_vessel.obj", "Glass Normal Vessel", glass_normal_vessel, "basket", 2),
    ("IDR_MESH_GLASS_MODERN_VESSEL",
     "glass_modern_vessel.obj", "Glass Modern Vessel", glass_modern_vessel, "basket", 2),
    ("IDR_MESH_GLASS_MODERN_TRASH",
     "glass_modern_trash.obj", "Glass Modern Trash", glass_modern_trash, "basket", 1),
    ("IDR_MESH_GLASS_NORMAL_FRAME",
     "glass_normal_frame.obj", "Glass Normal Frame", glass_normal_frame, "basket", 2),
]


def emit(filename, text, check):
    """Writes a file, or with check tells whether the file on disk holds exactly this text."""
    path = os.path.join(OUT, filename)
    if check:
        try:
            with open(path, newline="") as old:
                return old.read() == text
        except OSError:
            return False
    with open(path, "w", newline="\n") as out:
        out.write(text)
    return True


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    stale = []
    conversions = {"icon": (icon_to_file, icon_from_file), "basket": (basket_to_file, basket_from_file)}
    rc = ["// Wavefront OBJ meshes, made by tools/make_meshes.py (do not edit).\n",
          '#include "../ResourceIds.h"\n']
    for resource, filename, name, build, kind, decimals in MESHES:
        parts = build()
        if isinstance(parts, tuple):
            parts, balls = parts
            print("%-26s %5d paper balls" % (filename, balls))
        to_file, from_file = conversions[kind]
        if not emit(filename, write_obj(filename, name, parts, to_file, from_file, decimals), check):
            stale.append(filename)
        rc.append('%s RCDATA "meshes/%s"\n' % (resource, filename))
    if not emit("meshes.rc", "".join(rc), check):
        stale.append("meshes.rc")
    if stale:
        sys.exit("out of date (run tools/make_meshes.py): " + ", ".join(stale))


if __name__ == "__main__":
    main()
