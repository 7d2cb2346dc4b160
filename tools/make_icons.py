#!/usr/bin/python3
"""Makes the program icon and the two mouse pointers (resources/icons/).

  veldana.ico  the program's icon, also shown in the notification area: a block seen from
               above at an angle, in 16 x 16, 32 x 32 and 48 x 48 (32-bit colour with
               alpha, plus the AND mask for older displays).
  move.cur     the pointer while a block is dragged: a four-way arrow.
  rotate.cur   the pointer while a block is turned: a circular arrow.

The pointers are 32 x 32 monochrome cursors (white with a black rim, the look of the
system's own pointers) with the hot spot on the centre pixel (15, 15).

Drawn with Debian's python3-pil; the output is the same on every run.
Usage: make_icons.py [output folder]   (default: resources/ of this repository)
"""
import math
import os
import struct
import sys

from PIL import Image, ImageDraw

ICON_SIZES = (16, 32, 48)
CURSOR = 32
HOTSPOT = (15, 15)
SUPERSAMPLE = 8

# The block: top, left and right faces in unit coordinates, with their colours.
TOP = [(0.50, 0.05), (0.94, 0.28), (0.50, 0.51), (0.06, 0.28)]
LEFT = [(0.06, 0.28), (0.50, 0.51), (0.50, 0.96), (0.06, 0.73)]
RIGHT = [(0.50, 0.51), (0.94, 0.28), (0.94, 0.73), (0.50, 0.96)]
FACES = [(TOP, (150, 205, 250)), (LEFT, (52, 120, 200)), (RIGHT, (28, 72, 146))]
RIM = (16, 36, 80)
# A small picture on the top face, as the desktop's blocks carry their file's image.
EMBLEM = [(0.50, 0.17), (0.71, 0.28), (0.50, 0.39), (0.29, 0.28)]
EMBLEM_COLOUR = (255, 214, 90)


def draw_block(size):
    """The icon picture at one size, as an RGBA image."""
    big = size * SUPERSAMPLE
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)

    def scaled(points):
        # Pixel edges: a unit coordinate of 1 is the far edge of the last pixel.
        return [(x * big, y * big) for x, y in points]

    rim = max(1, round(SUPERSAMPLE * (1.0 if size <= 16 else 1.2 if size <= 32 else 1.5)))
    outline = scaled(TOP[:2] + RIGHT[2:] + LEFT[3:] + TOP[3:])
    draw.polygon(outline, fill=RIM)
    inset = rim / big
    for face, colour in FACES:
        cx = sum(x for x, _ in face) / 4
        cy = sum(y for _, y in face) / 4
        shrunk = [(x + (cx - x) * inset * 3.2, y + (cy - y) * inset * 3.2) for x, y in face]
        draw.polygon(scaled(shrunk), fill=colour)
    if size >= 32:
        draw.polygon(scaled(EMBLEM), fill=EMBLEM_COLOUR)
    return image.resize((size, size), Image.BOX)


def dib_32(image):
    """A 32-bit icon image: BITMAPINFOHEADER of double height, BGRA rows and AND mask,
    both bottom-up; the mask marks the pixels that are mostly transparent."""
    w, h = image.size
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = image.load()
    colour = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = pixels[x, y]
            colour += bytes((b, g, r, a))
    mask = bytearray()
    stride = (w + 31) // 32 * 4
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if pixels[x, y][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + colour + mask


def icon_file(images):
    """An .ico file with one directory entry per image."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for image in images:
        blob = dib_32(image)
        w, h = image.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    return out + b"".join(blobs)


def cursor_file(fill):
    """A monochrome 32 x 32 .cur file from a set of white pixels, with a black rim around
    them and everything else transparent."""
    rim = set()
    for x, y in fill:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in fill and 0 <= p[0] < CURSOR and 0 <= p[1] < CURSOR:
                    rim.add(p)
    stride = 4
    xor_rows, and_rows = [], []
    for y in range(CURSOR - 1, -1, -1):
        xor_row, and_row = bytearray(stride), bytearray(b"\xff" * stride)
        for x in range(CURSOR):
            bit = 0x80 >> (x % 8)
            if (x, y) in fill:
                xor_row[x // 8] |= bit      # white
                and_row[x // 8] &= ~bit
            elif (x, y) in rim:
                and_row[x // 8] &= ~bit     # black
        xor_rows.append(xor_row)
        and_rows.append(and_row)
    header = struct.pack("<IiiHHIIiiII", 40, CURSOR, CURSOR * 2, 1, 1, 0, 0, 0, 0, 2, 2)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    blob = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    entry = struct.pack("<BBBBHHII", CURSOR, CURSOR, 2, 0, HOTSPOT[0], HOTSPOT[1], len(blob), 22)
    return struct.pack("<HHH", 0, 2, 1) + entry + blob


def move_arrow():
    """Four arrows from the centre: shafts 3 pixels wide, heads 9 pixels across, tips 11
    pixels out."""
    cx, cy = HOTSPOT
    fill = set()
    for x in range(CURSOR):
        for y in range(CURSOR):
            for a, b in ((x - cx, y - cy), (y - cy, x - cx)):
                along, across = abs(b), abs(a)
                if (across <= 1 and along <= 8) or (7 <= along <= 11 and across <= 11 - along):
                    fill.add((x, y))
    return fill


def rotate_arrow():
    """Three quarters of a ring, open at the top right, with an arrowhead at its end."""
    cx, cy = HOTSPOT
    inner, outer = 6.0, 9.0
    start, end = math.radians(25), math.radians(285)  # counted clockwise from east
    head_angle = end
    mid = (inner + outer) / 2
    # Arrowhead: a triangle across the ring at its end, pointing along the turn.
    base = (cx + mid * math.cos(head_angle), cy + mid * math.sin(head_angle))
    normal = (math.cos(head_angle), math.sin(head_angle))
    tangent = (-math.sin(head_angle), math.cos(head_angle))
    half = 6.0
    length = 6.5
    corners = [(base[0] + normal[0] * half, base[1] + normal[1] * half),
               (base[0] - normal[0] * half, base[1] - normal[1] * half),
               (base[0] + tangent[0] * length, base[1] + tangent[1] * length)]

    def in_head(px, py):
        sign = None
        for i in range(3):
            (x1, y1), (x2, y2) = corners[i], corners[(i + 1) % 3]
            s = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)
            if sign is None:
                sign = s >= 0
            elif (s >= 0) != sign:
                return False
        return True

    def in_ring(px, py):
        r = math.hypot(px - cx, py - cy)
        angle = math.atan2(py - cy, px - cx) % (2 * math.pi)
        return inner <= r <= outer and start <= angle <= end

    fill = set()
    for x in range(CURSOR):
        for y in range(CURSOR):
            hits = 0
            for i in range(4):
                for j in range(4):
                    px, py = x + (i + 0.5) / 4, y + (j + 0.5) / 4
                    # Pixel (x, y) covers [x, x + 1); the ring's centre is pixel 15's centre.
                    px -= 0.5
                    py -= 0.5
                    if in_ring(px, py) or in_head(px, py):
                        hits += 1
            if hits >= 8:
                fill.add((x, y))
    return fill


def make(out_dir):
    folder = os.path.join(out_dir, "icons")
    os.makedirs(folder, exist_ok=True)
    files = {
        "veldana.ico": icon_file([draw_block(s) for s in ICON_SIZES]),
        "move.cur": cursor_file(move_arrow()),
        "rotate.cur": cursor_file(rotate_arrow()),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    make(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources"))
