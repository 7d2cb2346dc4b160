#!/usr/bin/python3
"""Makes the room's textures (resources/textures/): the eight atmospheres shown on the walls,
the ceiling and the floor, and the soft light spot that the room's lights project.

  blue-silence.pcx   110  dusky blue plaster with soft clouding
  ozean.pcx          111  deep sea-blue water with light ripples
  forest.bmp         112  moss and leaf litter, dappled greens
  wood.bmp           114  warm oak planks with grain and joints
  brushed-metal.bmp  125  grey steel brushed along one direction
  green-haze.pcx     137  misty green linen weave
  yellow-sound.pcx   140  sunlit sandstone with gentle bands
  brown-leather.bmp  154  brown leather with its pebbled grain
  light.bmp          102  the light spot: white in the middle, falling off to black at the rim

Every texture is 256 x 256 with a 256-colour palette (the PCX files as RCDATA, the BMP files
as bitmap resources); the spot is 128 x 128 grey. Drawn procedurally from seeded value noise
with Debian's python3-pil; the output is the same on every run.
Usage: make_room_textures.py [output folder]   (default: resources/textures of this repository)
"""
import math
import os
import random
import sys

from PIL import Image, ImageFilter

SIZE = 256
SPOT = 128


def noise(seed, cells, size=SIZE):
    """Smooth value noise in 0..1: a random grid of cells x cells, scaled up bicubically."""
    rng = random.Random(seed)
    grid = Image.new("L", (cells, cells))
    grid.putdata([rng.randrange(256) for _ in range(cells * cells)])
    return grid.resize((size, size), Image.BICUBIC)


def fractal(seed, octaves, base=4, size=SIZE):
    """Octaves of value noise added with halving weights; returns a list of floats in 0..1."""
    total = [0.0] * (size * size)
    weight, norm = 1.0, 0.0
    for o in range(octaves):
        layer = noise(seed * 31 + o, base << o, size).getdata()
        for i, v in enumerate(layer):
            total[i] += weight * v / 255.0
        norm += weight
        weight *= 0.5
    return [v / norm for v in total]


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def picture(values):
    """An RGB image from a list of (r, g, b) floats."""
    image = Image.new("RGB", (SIZE, SIZE))
    image.putdata([tuple(max(0, min(255, int(round(c)))) for c in rgb) for rgb in values])
    return image


def blue_silence():
    f = fractal(110, 5)
    fine = fractal(111, 2, base=64)
    return picture(mix((28, 44, 92), (92, 120, 178), v * 1.3 - 0.15 + (g - 0.5) * 0.15) for v, g in zip(f, fine))


def ozean():
    f = fractal(120, 4)
    out = []
    for i, v in enumerate(f):
        x, y = i % SIZE, i // SIZE
        ripple = math.sin((x * 0.09 + y * 0.05) + v * 9.0) * 0.5 + 0.5
        out.append(mix((6, 40, 70), (40, 130, 150), v * 0.8 + ripple * 0.35))
    return picture(out)


def forest():
    f = fractal(130, 5)
    leaves = fractal(131, 3, base=32)
    out = []
    for v, l in zip(f, leaves):
        base = mix((24, 46, 18), (88, 120, 44), v * 1.4 - 0.2)
        if l > 0.62:
            base = mix(base, (120, 88, 40), (l - 0.62) * 3.0)
        out.append(base)
    return picture(out)


def wood():
    f = fractal(140, 4)
    out = []
    plank = SIZE // 4
    for i, v in enumerate(f):
        x, y = i % SIZE, i // SIZE
        row = y // plank
        shift = (row * 97) % SIZE
        grain = math.sin(((x + shift) * 0.02 + v * 6.0 + row) * 6.0) * 0.5 + 0.5
        c = mix((112, 66, 32), (178, 120, 68), grain * 0.6 + v * 0.5)
        if y % plank in (0, plank - 1):
            c = mix(c, (52, 30, 14), 0.7)
        end = (x + shift * 3) % SIZE
        if row % 2 == 0 and end < 2 or row % 2 == 1 and abs(end - SIZE // 2) < 1:
            c = mix(c, (60, 34, 16), 0.6)
        out.append(c)
    return picture(out)


def brushed_metal():
    rng = random.Random(150)
    streaks = Image.new("L", (SIZE, SIZE))
    streaks.putdata([rng.randrange(256) for _ in range(SIZE * SIZE)])
    streaks = streaks.resize((SIZE // 16, SIZE), Image.BILINEAR).resize((SIZE, SIZE), Image.BICUBIC)
    f = fractal(151, 3)
    out = []
    for i, (s, v) in enumerate(zip(streaks.getdata(), f)):
        y = i // SIZE
        sheen = 0.5 + 0.5 * math.cos((y / SIZE - 0.35) * math.pi * 1.6)
        g = 110 + (s - 128) * 0.25 + v * 30 + sheen * 50
        out.append((g * 0.97, g, g * 1.04))
    return picture(out)


def green_haze():
    f = fractal(160, 5)
    out = []
    for i, v in enumerate(f):
        x, y = i % SIZE, i // SIZE
        weave = (math.sin(x * math.pi / 2.0) * math.sin(y * math.pi / 2.0)) * 0.06
        out.append(mix((40, 78, 54), (150, 190, 150), v * 1.2 - 0.1 + weave))
    return picture(out)


def yellow_sound():
    f = fractal(170, 5)
    out = []
    for i, v in enumerate(f):
        y = i // SIZE
        band = math.sin(y * 0.05 + v * 5.0) * 0.5 + 0.5
        out.append(mix((168, 124, 52), (236, 204, 120), v * 0.8 + band * 0.3))
    return picture(out)


def brown_leather():
    rng = random.Random(180)
    cells = [(rng.randrange(SIZE), rng.randrange(SIZE)) for _ in range(900)]
    # Pebbles: distance to the nearest scattered point, looked up on a coarse bucket grid.
    bucket = 16
    grid = {}
    for cx, cy in cells:
        grid.setdefault((cx // bucket, cy // bucket), []).append((cx, cy))
    f = fractal(181, 4)
    out = []
    for i, v in enumerate(f):
        x, y = i % SIZE, i // SIZE
        best = 1e9
        bx, by = x // bucket, y // bucket
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for cx, cy in grid.get(((bx + dx) % (SIZE // bucket), (by + dy) % (SIZE // bucket)), ()):
                    ddx = min(abs(cx - x), SIZE - abs(cx - x))
                    ddy = min(abs(cy - y), SIZE - abs(cy - y))
                    best = min(best, ddx * ddx + ddy * ddy)
        pebble = min(1.0, math.sqrt(best) / 6.0)
        out.append(mix((70, 38, 20), (140, 86, 48), v * 0.9 + (1.0 - pebble) * 0.25))
    return picture(out).filter(ImageFilter.SMOOTH)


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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "textures")
    os.makedirs(out, exist_ok=True)
    for name, make in TEXTURES:
        image = make().quantize(256, method=Image.MEDIANCUT, dither=Image.NONE)
        image.save(os.path.join(out, name), format="PCX" if name.endswith(".pcx") else "BMP")
    light_spot().save(os.path.join(out, "light.bmp"), format="BMP")


if __name__ == "__main__":
    main()
