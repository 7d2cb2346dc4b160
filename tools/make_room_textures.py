#!/usr/bin/python3
"""Makes the room's textures (resources/textures/): the eight atmospheres shown on the walls,
the ceiling and the floor, and the soft light spot that the room's lights project.

  blue-silence.pcx   110  dusky blue plaster: soft clouding, trowel sweeps and fine grit
  ozean.pcx          111  sea water: deep blue-green with bright caustic ripples
  forest.bmp         112  a mossy forest floor with scattered fallen leaves
  wood.bmp           114  oak planks: eight rows of boards, arched grain, end joints, seams
  brushed-metal.bmp  125  steel brushed along the width, with a soft sheen
  green-haze.pcx     137  misty green linen: a plain weave of uneven threads
  yellow-sound.pcx   140  sunlit sandstone with gentle strata and sand grain
  brown-leather.bmp  154  brown leather: pebbled grain with creases between the pebbles
  light.bmp          102  the light spot: white in the middle, falling off to black at the rim

Every atmosphere is 256 x 256 with a 256-colour palette (the PCX files as RCDATA, the BMP files
as bitmap resources), so each file stays near 64 KB. The pictures are drawn in floating point
from periodic noise, so they tile without a seam; the palette is found by median cut and the
picture is mapped onto it with Floyd-Steinberg dithering, which keeps the gradients smooth. The
most used colours get the indices below 192, which PCX stores in one byte. Middle tones, because
the room's light shows them at about their own brightness and the spots add to it. The spot is
128 x 128 grey. Drawn with Debian's python3-pil; the same bytes on every run.
Usage: make_room_textures.py [output folder]   (default: resources/textures of this repository)
       make_room_textures.py --check            (exit 1 when a committed texture differs, is
                                                 over 100 KB, too dark or bright, or shows a seam)
"""
import math
import os
import random
import sys
import tempfile

from PIL import Image, ImageDraw

SIZE = 256
SPOT = 128


def periodic(seed, cells_x, cells_y=None):
    """Value noise in 0..1 that repeats every SIZE texels: a random grid of cells_x x cells_y,
    tiled 3 x 3 so that the bicubic scaling sees its neighbours across every edge."""
    cells_y = cells_y or cells_x
    rng = random.Random(seed)
    grid = Image.new("F", (cells_x, cells_y))
    grid.putdata([rng.random() for _ in range(cells_x * cells_y)])
    tiled = Image.new("F", (cells_x * 3, cells_y * 3))
    for i in range(3):
        for j in range(3):
            tiled.paste(grid, (i * cells_x, j * cells_y))
    big = tiled.resize((SIZE * 3, SIZE * 3), Image.BICUBIC)
    return list(big.crop((SIZE, SIZE, SIZE * 2, SIZE * 2)).getdata())


def fractal(seed, base, octaves, gain=0.5, stretch=1):
    """Octaves of periodic noise, the cell count doubling and the weight times gain each time,
    scaled back to 0..1; stretch divides the cells across the width (streaks along x)."""
    total = [0.0] * (SIZE * SIZE)
    weight, norm = 1.0, 0.0
    for o in range(octaves):
        cells = min(SIZE, base << o)
        layer = periodic(seed * 37 + o, max(1, cells // stretch), cells)
        for i, v in enumerate(layer):
            total[i] += weight * v
        norm += weight
        weight *= gain
    return [v / norm for v in total]


def contrast(values, amount=1.0):
    """Stretches values to fill 0..1 around their mean (amount 1: the extremes touch 0 and 1)."""
    lo, hi = min(values), max(values)
    mean = sum(values) / len(values)
    scale = amount / max(1e-6, max(hi - mean, mean - lo)) * 0.5
    return [min(1.0, max(0.0, 0.5 + (v - mean) * scale)) for v in values]


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(e0, e1, v):
    t = max(0.0, min(1.0, (v - e0) / (e1 - e0)))
    return t * t * (3.0 - 2.0 * t)


def picture(values):
    """An RGB image from a list of (r, g, b) floats."""
    image = Image.new("RGB", (SIZE, SIZE))
    image.putdata([tuple(max(0, min(255, int(round(c)))) for c in rgb) for rgb in values])
    return image


def blue_silence():
    clouds = contrast(fractal(110, 3, 5, 0.55))
    # Trowel sweeps: soft diagonal arcs, bent by slow noise.
    sweep = fractal(111, 2, 3)
    grit = fractal(112, 128, 2)
    out = []
    for i in range(SIZE * SIZE):
        x, y = i % SIZE, i // SIZE
        arc = math.sin(2.0 * math.pi * (3 * (x + y) / SIZE + sweep[i] * 1.5)) * 0.5 + 0.5
        c = mix((58, 78, 132), (128, 150, 204), clouds[i] * 0.85 + arc * 0.15)
        g = (grit[i] - 0.5) * 18.0
        out.append((c[0] + g, c[1] + g, c[2] + g * 1.1))
    return picture(out)


def ozean():
    depth = contrast(fractal(120, 2, 4))
    warp = fractal(121, 4, 3)
    ripples = fractal(122, 8, 3)
    out = []
    for i in range(SIZE * SIZE):
        # Caustics: the bright thin crests where two warped ripple fields cross their middle.
        a = 1.0 - abs(2.0 * ripples[i] - 1.0)
        b = 1.0 - abs(2.0 * math.sin(math.pi * (warp[i] * 4.0 + ripples[i])) ** 2 - 1.0)
        light = (a ** 6) * 0.7 + (b ** 4) * 0.3
        c = mix((14, 58, 98), (36, 118, 150), depth[i])
        c = mix(c, (150, 214, 220), light * 0.8)
        out.append(c)
    return picture(out)


def forest():
    clumps = contrast(fractal(130, 6, 4, 0.6))
    fuzz = fractal(131, 128, 2)
    out = []
    for i in range(SIZE * SIZE):
        m = clumps[i] * 0.8 + fuzz[i] * 0.35
        c = mix((34, 60, 24), (112, 146, 54), m - 0.1)
        out.append(c)
    # Fallen leaves: small pointed ovals in browns and ochres, each drawn also one picture width
    # or height away so that leaves crossing an edge come in again on the other side; drawn at
    # twice the size and scaled down, which smooths their outlines.
    image = picture(out).resize((SIZE * 2, SIZE * 2), Image.BICUBIC)
    rng = random.Random(133)
    draw = ImageDraw.Draw(image)
    colours = [(132, 88, 38), (156, 112, 46), (110, 70, 32), (170, 132, 58), (96, 82, 34)]
    for _ in range(70):
        cx, cy = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        length, width = rng.uniform(7, 13), rng.uniform(3, 5.5)
        angle = rng.uniform(0, math.pi)
        colour = rng.choice(colours)
        shade = rng.uniform(0.8, 1.1)
        fill = tuple(int(min(255, c * shade)) for c in colour)
        vein = tuple(int(c * 0.7) for c in fill)
        ca, sa = math.cos(angle), math.sin(angle)
        outline = []
        for k in range(16):
            t = k / 15.0 * 2.0 - 1.0
            outline.append((t * length, width * (1.0 - t * t) ** 0.8))
        outline += [(u, -v) for u, v in reversed(outline)]
        for ox in (-SIZE, 0, SIZE):
            for oy in (-SIZE, 0, SIZE):
                pts = [(2 * (cx + ox + u * ca - v * sa), 2 * (cy + oy + u * sa + v * ca)) for u, v in outline]
                draw.polygon(pts, fill=fill)
                draw.line([(2 * (cx + ox - length * ca), 2 * (cy + oy - length * sa)),
                           (2 * (cx + ox + length * ca), 2 * (cy + oy + length * sa))], fill=vein)
    return image.resize((SIZE, SIZE), Image.LANCZOS)


def wood():
    planks = 8
    height = SIZE // planks
    # The rows start half a board down, so the picture's top and bottom edges cut through one
    # board and the seams all lie inside.
    rng = random.Random(140)
    # Per row of boards: where the end joints lie; per board its tint, grain phase, ring spacing
    # and how far its face lies from the log's heart (the centre of the rings, across the board).
    rows = []
    for r in range(planks):
        count = rng.choice((1, 2))
        start = rng.randrange(SIZE)
        boards = [(rng.uniform(0.88, 1.1), rng.uniform(0, 1), rng.uniform(3.0, 4.5), rng.uniform(-0.6, 1.6) * height)
                  for _ in range(count)]
        rows.append((count, start, boards))
    warp = fractal(141, 4, 3, stretch=4)
    # The heart's distance changes along the boards and hardly across them.
    depth = [a * 0.75 + b * 0.25 for a, b in zip(periodic(143, 6, 8), periodic(145, 12, 8))]
    fibre = fractal(142, 128, 2, stretch=16)
    pore_noise = periodic(144, 16, 256)
    out = []
    for i in range(SIZE * SIZE):
        x, y = i % SIZE, i // SIZE
        r, ly = (y + height // 2) // height % planks, (y + height // 2) % height
        count, start, boards = rows[r]
        along = (x - start) % SIZE
        board = along * count // SIZE
        tint, phase, spacing, heart = boards[board]
        # Grain: the growth rings where the flat face cuts them; as the face's distance from the
        # heart changes along the board the rings bend into arches. Each ring a light early-wood
        # band with open pores and a dark late-wood line; fine fibres over all.
        d = 2.0 + depth[i] * 26.0
        ring = (math.sqrt((ly - heart) ** 2 + d * d) / spacing + warp[i] * 1.5 + phase) % 1.0
        late = smooth(0.6, 0.85, ring) * (1.0 - smooth(0.9, 1.0, ring))
        pores = smooth(0.62, 0.8, pore_noise[i]) * (1.0 - late) * smooth(0.1, 0.3, ring)
        c = mix((200, 150, 96), (160, 108, 62), depth[i] * 0.5 + warp[i] * 0.4)
        c = mix(c, (120, 74, 40), late * 0.55 + pores * 0.3 + (fibre[i] - 0.5) * 0.35)
        c = tuple(v * tint for v in c)
        # Seams between rows and end joints: a dark groove and a slightly lighter edge below it.
        if ly == 0:
            c = mix(c, (52, 30, 14), 0.75)
        elif ly == 1:
            c = mix(c, (214, 170, 118), 0.12)
        for k in range(count):
            joint = (start + k * SIZE // count) % SIZE
            if (x - joint) % SIZE == 0:
                c = mix(c, (58, 34, 16), 0.7)
        out.append(c)
    return picture(out)


def brushed_metal():
    # Brushing: noise that changes fast across the strokes (down) and slowly along them, from
    # broad strokes to hairlines; a few deeper scratches; a soft sheen across the sheet.
    strokes = fractal(150, 32, 4, 0.8, stretch=16)
    hairlines = periodic(151, 4, 256)
    sheen = fractal(152, 2, 2)
    out = []
    for i in range(SIZE * SIZE):
        y = i // SIZE
        glow = 0.5 + 0.5 * math.cos(2.0 * math.pi * (y / SIZE - 0.3))
        g = 128 + (strokes[i] - 0.5) * 44 + (hairlines[i] - 0.5) * 22 + glow * 28 + (sheen[i] - 0.5) * 24
        out.append((g * 0.97, g * 0.99, g * 1.04))
    return picture(out)


def green_haze():
    haze = contrast(fractal(160, 3, 4, 0.55))
    rng = random.Random(161)
    # Threads two texels wide; each thread its own thickness and shade (slubs).
    warp_shade = [rng.uniform(-1, 1) for _ in range(SIZE // 2)]
    weft_shade = [rng.uniform(-1, 1) for _ in range(SIZE // 2)]
    slub = fractal(162, 16, 2, stretch=8)
    out = []
    for i in range(SIZE * SIZE):
        x, y = i % SIZE, i // SIZE
        tx, ty = x // 2, y // 2
        over = (tx + ty) % 2 == 0
        # The thread on top is lit at its middle and shaded at its sides.
        if over:
            profile = 0.93 + 0.07 * (y % 2)
            shade = weft_shade[ty]
        else:
            profile = 0.93 + 0.07 * (x % 2)
            shade = warp_shade[tx]
        c = mix((70, 108, 80), (156, 192, 152), haze[i] * 0.8 + shade * 0.05 + (slub[i] - 0.5) * 0.15 + 0.1)
        c = tuple(v * profile for v in c)
        out.append(c)
    return picture(out)


def yellow_sound():
    warp = fractal(170, 2, 3)
    cloud = contrast(fractal(171, 4, 4))
    grain = fractal(172, 128, 2)
    rng = random.Random(173)
    pits = [0.0] * (SIZE * SIZE)
    for _ in range(420):
        x, y = rng.randrange(SIZE), rng.randrange(SIZE)
        pits[y * SIZE + x] = rng.uniform(0.4, 1.0)
    out = []
    for i in range(SIZE * SIZE):
        y = i // SIZE
        v = y / SIZE + warp[i] * 0.35
        strata = (math.sin(2.0 * math.pi * 3 * v) * 0.6 + math.sin(2.0 * math.pi * 7 * v + 1.0) * 0.4) * 0.5 + 0.5
        c = mix((170, 124, 68), (222, 186, 122), cloud[i] * 0.6 + strata * 0.4)
        g = (grain[i] - 0.5) * 26.0 - pits[i] * 36.0
        out.append((c[0] + g, c[1] + g, c[2] + g * 0.9))
    return picture(out)


def brown_leather():
    rng = random.Random(180)
    points = [(rng.uniform(0, SIZE), rng.uniform(0, SIZE)) for _ in range(2600)]
    # Cells: the nearest and second-nearest scattered point, looked up on a wrapping bucket grid.
    bucket = 8
    per = SIZE // bucket
    grid = {}
    for px, py in points:
        grid.setdefault((int(px) // bucket, int(py) // bucket), []).append((px, py))
    tone = contrast(fractal(181, 3, 4))
    fine = fractal(182, 128, 1)
    out = []
    for i in range(SIZE * SIZE):
        x, y = i % SIZE + 0.5, i // SIZE + 0.5
        bx, by = int(x) // bucket, int(y) // bucket
        d1 = d2 = 1e9
        near = (0.0, 0.0)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for px, py in grid.get(((bx + dx) % per, (by + dy) % per), ()):
                    ddx = (px - x + SIZE / 2) % SIZE - SIZE / 2
                    ddy = (py - y + SIZE / 2) % SIZE - SIZE / 2
                    d = ddx * ddx + ddy * ddy
                    if d < d1:
                        d1, d2, near = d, d1, (ddx, ddy)
                    elif d < d2:
                        d2 = d
        # Creases where two pebbles meet (the two distances nearly equal); each pebble domed and
        # lit from the upper left, so its side towards the light is brighter.
        r1, r2 = math.sqrt(d1), math.sqrt(d2)
        crease = 1.0 - smooth(0.0, 1.2, r2 - r1)
        size = max(1.0, (r1 + r2) / 2.0)
        lit = (near[0] + near[1]) / (size * 1.4142)
        c = mix((104, 58, 30), (170, 108, 62), tone[i] * 0.75 + lit * 0.18 + (fine[i] - 0.5) * 0.2)
        c = mix(c, (60, 32, 16), crease * 0.4)
        out.append(c)
    return picture(out)


def light_spot():
    image = Image.new("RGB", (SPOT, SPOT))
    data = []
    c = (SPOT - 1) / 2.0
    for y in range(SPOT):
        for x in range(SPOT):
            r = math.hypot(x - c, y - c) / c
            # A bright core easing to black before the rim, so clamped edges stay dark.
            g = 0.0 if r >= 0.96 else math.cos(r / 0.96 * math.pi / 2.0) ** 2
            v = int(round(255 * g))
            data.append((v, v, v))
    image.putdata(data)
    return image


def paletted(image):
    """The picture on 256 colours: median-cut palette, Floyd-Steinberg dithering, and the
    palette ordered by use so that the common colours have the short PCX codes."""
    palette = image.quantize(256, method=Image.MEDIANCUT, dither=Image.NONE)
    dithered = image.quantize(palette=palette, dither=Image.FLOYDSTEINBERG)
    counts = sorted(((n, index) for n, index in dithered.getcolors(256)), key=lambda c: (-c[0], c[1]))
    order = [index for _, index in counts]
    order += [i for i in range(256) if i not in order]
    return dithered.remap_palette(order)


TEXTURES = [
    ("blue-silence.pcx", blue_silence),
    ("ozean.pcx", ozean),
    ("forest.bmp", forest),
    ("wood.bmp", wood),
    ("brushed-metal.bmp", brushed_metal),
    ("green-haze.pcx", green_haze),
    ("yellow-sound.pcx", yellow_sound),
    ("brown-leather.bmp", brown_leather),
]
OUTPUTS = [name for name, _ in TEXTURES] + ["light.bmp"]


def write(out):
    os.makedirs(out, exist_ok=True)
    for name, make in TEXTURES:
        image = paletted(make())
        image.save(os.path.join(out, name), format="PCX" if name.endswith(".pcx") else "BMP")
    light_spot().save(os.path.join(out, "light.bmp"), format="BMP")


def line_jump(image, a, b, across):
    """Mean difference of the colours of columns a and b (rows when across is false)."""
    pixels = image.load()
    total = 0
    for k in range(SIZE):
        p, q = (pixels[a, k], pixels[b, k]) if across else (pixels[k, a], pixels[k, b])
        total += sum(abs(x - y) for x, y in zip(p, q))
    return total / SIZE


def look_problems(folder, name):
    """What is wrong with a written atmosphere: too big a file, too dark or too bright for the
    room's light, or a visible seam where the room repeats it (the jump across an edge well
    above the usual jump between neighbouring lines inside)."""
    problems = []
    path = os.path.join(folder, name)
    if os.path.getsize(path) > 100 * 1024:
        problems.append("larger than 100 KB")
    image = Image.open(path).convert("RGB")
    grey = image.convert("L")
    mean = sum(grey.getdata()) / (SIZE * SIZE)
    if not 80 <= mean <= 185:
        problems.append(f"mean brightness {mean:.0f} outside 80..185")
    for across in (True, False):
        inside = sorted(line_jump(image, i, i + 1, across) for i in range(SIZE - 1))[SIZE // 2]
        if line_jump(image, SIZE - 1, 0, across) > inside * 1.5 + 3:
            problems.append("seam across the " + ("left and right" if across else "top and bottom") + " edges")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    committed = os.path.join(here, "..", "resources", "textures")
    if sys.argv[1:] == ["--check"]:
        failures = []
        with tempfile.TemporaryDirectory() as folder:
            write(folder)
            for name in OUTPUTS:
                with open(os.path.join(folder, name), "rb") as a, open(os.path.join(committed, name), "rb") as b:
                    if a.read() != b.read():
                        failures.append(name + ": differs from the script's output")
        for name, _ in TEXTURES:
            failures += [name + ": " + p for p in look_problems(committed, name)]
        for failure in failures:
            print(failure)
        sys.exit(1 if failures else 0)
    write(sys.argv[1] if len(sys.argv) > 1 else committed)


if __name__ == "__main__":
    main()
