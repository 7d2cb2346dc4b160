#!/usr/bin/python3
"""Makes the wastebasket's textures (resources/textures/), for the meshes of make_meshes.py:

  metal-basket.bmp         113  the metal basket: the upper three quarters (the wall, v 0 to
                                0.75) a diamond wire mesh whose holes are pure (254, 254, 254),
                                which the program keys out; below it solid brushed steel for the
                                floor, the rim and the foot ring
  basket-trash.pcx         117  the paper of the metal and the normal glass basket's filling:
                                four papers, one per quadrant (each paper ball maps into one):
                                plain white, lined notepaper, newsprint, brown wrapping paper
  glass-normal-vessel.pcx  146  the normal glass: pale green-blue with faint streaks running
                                down the wall and a darker band at the lip
  glass-modern-vessel.pcx  149  the modern glass: cool blue-grey, frosted toward the thick base
  glass-modern-trash.bmp   152  the modern basket's filling: four coloured papers

The textures are 256 x 256 with 256-colour palettes (the PCX files as RCDATA, the BMP files as
bitmap resources). Drawn from seeded value noise with Debian's python3-pil; the same bytes on
every run.
Usage: make_basket_textures.py [output folder]   (default: resources/textures of this repository)
       make_basket_textures.py --check            (exit 1 when a committed texture differs)
"""
import math
import os
import random
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFilter

SIZE = 256
HALF = SIZE // 2
KEY = (254, 254, 254)


def noise(seed, cells, size=SIZE):
    """Smooth value noise in 0..1 as a list: a random grid of cells x cells, scaled bicubically."""
    rng = random.Random(seed)
    grid = Image.new("L", (cells, cells))
    grid.putdata([rng.randrange(256) for _ in range(cells * cells)])
    return [v / 255.0 for v in grid.resize((size, size), Image.BICUBIC).getdata()]


def clamp(v):
    return max(0, min(255, int(round(v))))


def shade(rgb, f):
    return tuple(clamp(c * f) for c in rgb)


def metal_basket():
    image = Image.new("RGB", (SIZE, SIZE))
    grain = noise(113, 64)
    streak = noise(1130, 8)
    wall_end = int(SIZE * 0.75)
    pixels = []
    pitch, wire = 16, 2.2
    for y in range(SIZE):
        for x in range(SIZE):
            g = grain[y * SIZE + (x * 7) % SIZE]
            steel = 150 + 50 * g + 20 * streak[y * SIZE + x]
            if y >= wall_end - 3:
                # The floor, rim and foot: solid steel, brushed along u.
                pixels.append((clamp(steel * 0.97), clamp(steel), clamp(steel * 1.04)))
                continue
            # Two families of diagonal wires; a texel on neither is a hole.
            a = (x + y) % pitch
            b = (x - y) % pitch
            da = min(a, pitch - a)
            db = min(b, pitch - b)
            d = min(da, db)
            if d < wire:
                # Rounded wire: brighter along its middle.
                lit = 1.15 - 0.35 * (d / wire)
                pixels.append((clamp(steel * lit * 0.96), clamp(steel * lit), clamp(steel * lit * 1.05)))
            else:
                pixels.append(KEY)
    image.putdata(pixels)
    # Horizontal bands every eighth of the wall hold the mesh together.
    draw = ImageDraw.Draw(image)
    for k in range(1, 6):
        y = int(wall_end * k / 6)
        draw.rectangle([0, y - 1, SIZE - 1, y + 1], fill=(175, 178, 184))
    return image


def paper(seed, base, lines=None, print_dots=False):
    """One paper of HALF x HALF: a base colour with creases and optional ruling or print."""
    crease = noise(seed, 12, HALF)
    fibre = noise(seed + 1, 48, HALF)
    image = Image.new("RGB", (HALF, HALF))
    pixels = []
    for i in range(HALF * HALF):
        f = 0.82 + 0.22 * crease[i] + 0.06 * fibre[i]
        pixels.append(shade(base, f))
    image.putdata(pixels)
    draw = ImageDraw.Draw(image)
    rng = random.Random(seed + 2)
    if lines:
        for y in range(10, HALF, 9):
            draw.line([0, y, HALF, y], fill=lines, width=1)
        draw.line([16, 0, 16, HALF], fill=(210, 90, 90), width=1)
    if print_dots:
        for row in range(8, HALF - 6, 7):
            x = 6
            while x < HALF - 10:
                w = rng.randint(3, 14)
                draw.rectangle([x, row, x + w, row + 2], fill=(70, 70, 74))
                x += w + rng.randint(3, 6)
    # Crumpled: a few sharp fold lines, darker on one side.
    for _ in range(9):
        x0, y0 = rng.randrange(HALF), rng.randrange(HALF)
        angle = rng.uniform(0, math.pi)
        length = rng.uniform(30, 90)
        x1, y1 = x0 + length * math.cos(angle), y0 + length * math.sin(angle)
        draw.line([x0, y0, x1, y1], fill=shade(base, 0.68), width=2)
        draw.line([x0 + 1, y0 + 2, x1 + 1, y1 + 2], fill=shade(base, 1.08), width=1)
    return image.filter(ImageFilter.SMOOTH)


def quadrants(papers):
    image = Image.new("RGB", (SIZE, SIZE))
    for k, p in enumerate(papers):
        image.paste(p, ((k % 2) * HALF, (k // 2) * HALF))
    return image


def basket_trash():
    return quadrants([
        paper(1170, (238, 236, 230)),
        paper(1171, (240, 240, 232), lines=(150, 170, 210)),
        paper(1172, (214, 210, 196), print_dots=True),
        paper(1173, (176, 136, 92)),
    ])


def glass_modern_trash():
    return quadrants([
        paper(1520, (226, 196, 84)),
        paper(1521, (120, 170, 214)),
        paper(1522, (222, 120, 110), print_dots=True),
        paper(1523, (150, 200, 130)),
    ])


def glass(seed, top, bottom, streaks, frost_from):
    """A glass wall: v runs from the lip (0) to the floor (1), u around the vessel."""
    streak = noise(seed, 24)
    cloud = noise(seed + 1, 6)
    pixels = []
    for y in range(SIZE):
        v = y / (SIZE - 1)
        for x in range(SIZE):
            base = tuple(t + (b - t) * v for t, b in zip(top, bottom))
            s = streak[((y // 8) * SIZE + x) % (SIZE * SIZE)]
            f = 0.92 + streaks * (s - 0.5) + 0.06 * cloud[y * SIZE + x]
            if v > frost_from:
                # Frosted toward the base: lighter and smoother.
                f += 0.25 * (v - frost_from) / (1.0 - frost_from)
            if v < 0.04:
                f *= 0.8  # the lip
            pixels.append(shade(base, f))
    image = Image.new("RGB", (SIZE, SIZE))
    image.putdata(pixels)
    return image


def glass_normal_vessel():
    return glass(1460, (150, 200, 190), (120, 176, 170), 0.16, 0.97)


def glass_modern_vessel():
    return glass(1490, (160, 176, 196), (184, 196, 212), 0.05, 0.8)


OUTPUTS = [
    ("metal-basket.bmp", metal_basket),
    ("basket-trash.pcx", basket_trash),
    ("glass-normal-vessel.pcx", glass_normal_vessel),
    ("glass-modern-vessel.pcx", glass_modern_vessel),
    ("glass-modern-trash.bmp", glass_modern_trash),
]


def write(out):
    os.makedirs(out, exist_ok=True)
    for name, make in OUTPUTS:
        image = make()
        if name == "metal-basket.bmp":
            # The key colour must survive the palette exactly: quantise the rest and put it back.
            holes = [p == KEY for p in image.getdata()]
            quantised = image.quantize(255, method=Image.MEDIANCUT, dither=Image.NONE).convert("RGB")
            quantised.putdata([KEY if h else p for h, p in zip(holes, quantised.getdata())])
            image = quantised
        image = image.quantize(256, method=Image.MEDIANCUT, dither=Image.NONE)
        image.save(os.path.join(out, name), format="PCX" if name.endswith(".pcx") else "BMP")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    committed = os.path.join(here, "..", "resources", "textures")
    if sys.argv[1:] == ["--check"]:
        with tempfile.TemporaryDirectory() as folder:
            write(folder)
            differing = []
            for name, _ in OUTPUTS:
                with open(os.path.join(folder, name), "rb") as a, open(os.path.join(committed, name), "rb") as b:
                    if a.read() != b.read():
                        differing.append(name)
        for name in differing:
            print("differs from the script's output:", name)
        sys.exit(1 if differing else 0)
    write(sys.argv[1] if len(sys.argv) > 1 else committed)


if __name__ == "__main__":
    main()
