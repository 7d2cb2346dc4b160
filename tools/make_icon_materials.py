#!/usr/bin/python3
"""Makes the four built-in materials of the desktop icons (resources/textures/): the face that
every icon block shows under its shell image.

  icon-metal.bmp        103  brushed aluminium, lit from the top left, with a soft bevel
  icon-wood.bmp         104  pale maple with fine grain and two growth rings
  icon-ultraviolet.bmp  123  a violet glow brightening towards the middle
  icon-black-glass.bmp  155  black glass with a diagonal sheen

Each is 64 x 64, 24-bit, drawn from seeded noise and gradients with Debian's python3-pil; the
output is the same on every run. The rim of each face is a little darker (a bevel) so the
block's edge reads against the shell image laid over the middle.
Usage: make_icon_materials.py [output folder]   (default: resources/textures of this repository)
"""
import math
import os
import random
import sys

from PIL import Image, ImageFilter

SIZE = 64


def clamp(v):
    return max(0, min(255, int(round(v))))


def noise(seed, cells):
    """Smooth value noise in 0..1 over the face (bicubic from a cells x cells grid)."""
    rng = random.Random(seed)
    grid = Image.new("L", (cells, cells))
    grid.putdata([rng.randrange(256) for _ in range(cells * cells)])
    data = grid.resize((SIZE, SIZE), Image.BICUBIC).getdata()
    return [v / 255.0 for v in data]


def bevel(x, y):
    """Light of a raised face: 1 inside, brighter towards the top-left rim, darker towards the
    bottom-right one, over a band of 5 texels."""
    band = 5.0
    d = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
    if d >= band:
        return 0.0
    t = 1.0 - d / band
    lit = 1.0 if (x + y) < SIZE - 1 else -1.0
    return lit * t * t


def image_of(pixels):
    image = Image.new("RGB", (SIZE, SIZE))
    image.putdata([tuple(clamp(c) for c in p) for p in pixels])
    return image


def metal():
    rng = random.Random(103)
    streaks = [rng.uniform(-1.0, 1.0) for _ in range(SIZE)]
    fine = noise(1031, 16)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            # Brushed along x: one random level per row, smoothed with its neighbours.
            s = (streaks[y] * 0.5 + streaks[(y + 1) % SIZE] * 0.25 + streaks[y - 1] * 0.25)
            g = 176 + 26 * (1.0 - (x + y) / (2.0 * SIZE)) + 9 * s + 10 * (fine[y * SIZE + x] - 0.5)
            g += 38 * bevel(x, y)
            out.append((g * 0.97, g * 0.99, g * 1.03))
    return image_of(out)


def wood():
    grain = noise(104, 8)
    fibre = noise(1041, 32)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            i = y * SIZE + x
            # Rings bent by the coarse noise, fibres along y.
            r = math.hypot(x - 90.0, (y - 20.0) * 0.35) + 9.0 * grain[i]
            ring = 0.5 + 0.5 * math.sin(r * 0.55)
            ring = ring ** 3
            f = fibre[(i + x * 3) % (SIZE * SIZE)]
            base = (222, 178, 124)
            dark = (176, 124, 72)
            t = 0.55 * ring + 0.25 * f
            c = [b + (d - b) * t for b, d in zip(base, dark)]
            lift = 30 * bevel(x, y)
            out.append((c[0] + lift, c[1] + lift, c[2] + lift * 0.8))
    return image_of(out)


def ultraviolet():
    haze = noise(123, 6)
    out = []
    c = (SIZE - 1) / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - c, y - c) / c
            glow = max(0.0, 1.0 - r * 0.85) ** 1.6 + 0.15 * haze[y * SIZE + x]
            lift = 40 * bevel(x, y)
            out.append((70 + 120 * glow + lift, 18 + 50 * glow + lift * 0.6, 130 + 115 * glow + lift))
    return image_of(out)


def black_glass():
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            # A broad sheen across the upper left half and a thin bright streak inside it.
            d = (x + y) / (2.0 * (SIZE - 1))
            sheen = max(0.0, 1.0 - abs(d - 0.32) / 0.22) ** 2
            streak = max(0.0, 1.0 - abs(d - 0.27) / 0.025)
            g = 14 + 34 * sheen + 40 * streak + 10 * (1.0 - d)
            g += 45 * max(0.0, bevel(x, y)) - 8 * max(0.0, -bevel(x, y))
            out.append((g * 0.92, g * 0.95, g * 1.08))
    return image_of(out)


MATERIALS = [
    ("icon-metal.bmp", metal),
    ("icon-wood.bmp", wood),
    ("icon-ultraviolet.bmp", ultraviolet),
    ("icon-black-glass.bmp", black_glass),
]


def write(out):
    os.makedirs(out, exist_ok=True)
    for name, draw in MATERIALS:
        draw().filter(ImageFilter.SMOOTH_MORE if name == "icon-ultraviolet.bmp" else ImageFilter.SMOOTH).save(
            os.path.join(out, name), format="BMP")


def make(resources):
    """The materials into the textures folder under resources (the asset check's entry)."""
    write(os.path.join(resources, "textures"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "textures"))


if __name__ == "__main__":
    main()
