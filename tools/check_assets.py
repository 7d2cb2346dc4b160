#!/usr/bin/python3
"""Checks the generated resources under resources/ against what the program's loaders need,
and that the scripts in tools/ make exactly the committed bytes again.

  glyph sheets  8-bit version-5 PCX, 256 x 256, run-length lines that the engine's decoder
                reads (no run across a line end), grey palette behind the marker 12; every
                character of Windows-1252 and of the extra cells has ink inside the left part
                of its 16 x 16 cell.
  language texts every character of each language file, in the file's code page, reaches a
                cell drawn for that very character, through the same byte-to-cell table as
                the text renderer (src/widgets/GlyphCells.cpp).
  sounds        RIFF WAVE with a 16-byte PCM "fmt " chunk followed by "data"; mono, 16-bit,
                22050 Hz with 2510 data bytes and 44100 Hz with 313872; levels, silent ends
                of the knock, and a rustle that loops without a jump.
  icon, cursors .ico with 16, 32 and 48 pixel 32-bit images; 32 x 32 monochrome .cur files
                with the hot spot at (15, 15).
  icon materials 64 x 64 24-bit bitmaps.

Exit status 0 when everything holds; each failure is printed.
"""
import importlib.util
import math
import os
import re
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "resources")
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read(name, folder=None):
    with open(os.path.join(folder or RESOURCES, name), "rb") as f:
        return f.read()


def decode_pcx(data):
    """Decodes the way the engine does: per line, bytes per line x planes bytes, runs of
    (byte & 63) for bytes of 192 and more, cut at the line's end. Returns the rows top
    first, the palette and the offset where the pixel data ended."""
    width = struct.unpack_from("<h", data, 8)[0] - struct.unpack_from("<h", data, 4)[0] + 1
    height = struct.unpack_from("<h", data, 10)[0] - struct.unpack_from("<h", data, 6)[0] + 1
    line_bytes = struct.unpack_from("<H", data, 66)[0] * data[65]
    pos = 128
    rows = []
    for _ in range(height):
        line = bytearray()
        while len(line) < line_bytes:
            b = data[pos]
            pos += 1
            if b >= 192:
                count = b & 63
                value = data[pos]
                pos += 1
                if len(line) + count > line_bytes:
                    failures.append("PCX run passes the end of a line")
                    count = line_bytes - len(line)
                line += bytes([value]) * count
            else:
                line.append(b)
        rows.append(bytes(line[:width]))
    palette = None
    if data[-769] == 12:
        palette = data[-768:]
    return rows, palette, pos


def load_tool(script):
    spec = importlib.util.spec_from_file_location(script[:-3], os.path.join(HERE, script))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def renderer_moved_1250():
    """The (byte, cell) pairs of the text renderer's 1250 table."""
    path = os.path.join(HERE, "..", "src", "widgets", "GlyphCells.cpp")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    body = re.search(r"kMoved1250\[\]\s*=\s*\{(.*?)\};", source, re.S)
    if not check(body, "GlyphCells.cpp: no kMoved1250 table"):
        return {}
    pairs = re.findall(r"\{\s*0x([0-9A-Fa-f]{2})\s*,\s*0x([0-9A-Fa-f]{2})\s*\}", body.group(1))
    return {int(a, 16): int(b, 16) for a, b in pairs}


def renderer_placeholder():
    """The cell the text renderer draws for characters the sheets lack."""
    path = os.path.join(HERE, "..", "src", "widgets", "GlyphCells.cpp")
    with open(path, encoding="utf-8") as f:
        found = re.search(r"kPlaceholderCell\s*=\s*0x([0-9A-Fa-f]{2})", f.read())
    return int(found.group(1), 16) if found else None


def check_language_glyphs():
    glyphs = load_tool("make_glyphs.py")
    lang = load_tool("make_lang.py")
    check(renderer_moved_1250() == glyphs.MOVED_1250,
          "GlyphCells.cpp and make_glyphs.py move different 1250 bytes")
    check(renderer_placeholder() == glyphs.PLACEHOLDER,
          "GlyphCells.cpp and make_glyphs.py put the placeholder in different cells")
    for _, name, codepage in lang.PACKAGES:
        text = read(os.path.join("lang", name)).decode(codepage, "replace")
        for ch in sorted(set(text) - set("\t\r\n")):
            try:
                byte = ch.encode(codepage)[0]
            except UnicodeEncodeError:
                check(False, f"{name}: {ch!r} has no byte in {codepage}")
                continue
            drawn = glyphs.character_of(glyphs.cell_of(byte, codepage))
            check(drawn == ch or (ch == " " and drawn == " "),
                  f"{name}: {ch!r} (byte {byte:#04x}) draws as {drawn!r}")


def check_glyph_sheet(name, inverted, advance):
    data = read(name)
    check(data[0] == 10 and data[1] == 5 and data[2] == 1, f"{name}: PCX manufacturer/version/encoding")
    check(data[3] == 8 and data[65] == 1, f"{name}: 8 bits in one plane")
    check(struct.unpack_from("<4h", data, 4) == (0, 0, 255, 255), f"{name}: window 256 x 256")
    check(struct.unpack_from("<H", data, 66)[0] == 256, f"{name}: bytes per line")
    rows, palette, end = decode_pcx(data)
    check(end == len(data) - 769, f"{name}: pixel data runs up to the palette marker")
    check(palette == bytes(v for i in range(256) for v in (i, i, i)), f"{name}: grey palette")
    background = 255 if inverted else 0

    def coverage(x, y):
        v = rows[y][x]
        return 255 - v if inverted else v

    layout = load_tool("make_glyphs.py")
    reach = int(16 * advance) + 1  # the next character starts this far to the right
    for byte in range(256):
        cx, cy = (byte % 16) * 16, (byte // 16) * 16
        ink = [(x, y) for y in range(16) for x in range(16) if coverage(cx + x, cy + y) > 0]
        ch = layout.character_of(byte)
        printable = ch is not None and ch not in (" ", "\u00a0")
        if printable:
            if check(ink, f"{name}: no glyph for byte {byte:#04x} {ch!r}"):
                check(max(x for x, _ in ink) < reach, f"{name}: glyph {ch!r} wider than the advance")
                solid = sum(1 for x, y in ink if coverage(cx + x, cy + y) >= 192)
                check(solid > 0, f"{name}: glyph {ch!r} has no solid pixel")
        else:
            check(not ink, f"{name}: byte {byte:#04x} should be blank")
    check(rows[0][0] == background, f"{name}: background")


def check_wav(name, rate, data_bytes):
    data = read(name)
    check(data[0:4] == b"RIFF" and data[8:16] == b"WAVEfmt ", f"{name}: RIFF WAVE with fmt first")
    check(struct.unpack_from("<I", data, 4)[0] == len(data) - 8, f"{name}: RIFF size")
    check(struct.unpack_from("<I", data, 16)[0] == 16, f"{name}: fmt chunk of 16 bytes")
    tag, channels, hz, per_second, align, bits = struct.unpack_from("<HHIIHH", data, 20)
    check((tag, channels, hz, per_second, align, bits) == (1, 1, rate, rate * 2, 2, 16),
          f"{name}: format {(tag, channels, hz, per_second, align, bits)}")
    check(data[36:40] == b"data", f"{name}: data chunk right after fmt")
    check(struct.unpack_from("<I", data, 40)[0] == data_bytes, f"{name}: data length")
    check(len(data) == 44 + data_bytes, f"{name}: nothing after the data")
    samples = struct.unpack_from("<%dh" % (data_bytes // 2), data, 44)
    return samples


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values))


def check_sounds():
    hit = check_wav("sounds/icon-hit.wav", 22050, 2510)
    peak = max(abs(v) for v in hit)
    check(8000 <= peak <= 24000, f"icon-hit: peak {peak} not a soft, clear knock")
    check(abs(hit[0]) < 100 and abs(hit[-1]) < 100, "icon-hit: ends not silent")
    check(rms(hit[-110:]) < rms(hit[:110]) / 50, "icon-hit: does not die away")

    drag = check_wav("sounds/icon-dragging.wav", 44100, 313872)
    peak = max(abs(v) for v in drag)
    level = rms(drag)
    check(peak < 20000 and 300 < level < 3000, f"icon-dragging: peak {peak}, rms {level:.0f} not quiet")
    # Level in 50 ms windows: it goes on all the loop long, apart from short dips.
    window = 2205
    levels = [rms(drag[i:i + window]) for i in range(0, len(drag) - window, window)]
    quiet = sum(1 for v in levels if v < level / 4)
    check(quiet <= 4, f"icon-dragging: {quiet} near-silent stretches")
    # The loop as played: the data, 128 silent samples, the data again. Neither the silence
    # nor the wrap may make a step larger than the sound's own sample-to-sample steps.
    steps = [abs(drag[i + 1] - drag[i]) for i in range(len(drag) - 1)]
    typical = sorted(steps)[len(steps) // 2]
    for seam_step in (abs(drag[-1]), abs(drag[0]), abs(drag[0] - drag[-1])):
        check(seam_step <= typical, f"icon-dragging: step of {seam_step} at the loop seam")


def check_icon_directory(name, kind, sizes, bits):
    data = read(name)
    reserved, found_kind, count = struct.unpack_from("<HHH", data, 0)
    check(reserved == 0 and found_kind == kind, f"{name}: directory type {found_kind}")
    check(count == len(sizes), f"{name}: {count} images")
    entries = []
    for i in range(count):
        w, h, colours, _, a, b, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        w, h = w or 256, h or 256
        entries.append((w, a, b))
        check(offset + length <= len(data), f"{name}: image {i} outside the file")
        header = struct.unpack_from("<IiiHH", data, offset)
        check(header == (40, w, 2 * h, 1, bits), f"{name}: image {i} header {header}")
        palette = 4 * (1 << bits) if bits <= 8 else 0
        stride_colour = (w * bits + 31) // 32 * 4
        stride_mask = (w + 31) // 32 * 4
        check(length == 40 + palette + h * (stride_colour + stride_mask),
              f"{name}: image {i} size {length}")
        check(w == h and w in sizes, f"{name}: image {i} is {w} x {h}")
    check(sorted(w for w, _, _ in entries) == sorted(sizes), f"{name}: sizes {entries}")
    return entries


def check_icons():
    for planes_or_x, bits_or_y in ((a, b) for _, a, b in check_icon_directory(
            "icons/veldana.ico", 1, (16, 32, 48), 32)):
        check((planes_or_x, bits_or_y) == (1, 32), "veldana.ico: planes and bit count")
    for name in ("icons/move.cur", "icons/rotate.cur"):
        for _, x, y in check_icon_directory(name, 2, (32,), 1):
            check((x, y) == (15, 15), f"{name}: hot spot ({x}, {y})")


ICON_MATERIALS = ("icon-metal.bmp", "icon-wood.bmp", "icon-ultraviolet.bmp", "icon-black-glass.bmp")


def check_icon_materials():
    for name in ICON_MATERIALS:
        data = read("textures/" + name)
        width, height = struct.unpack_from("<ii", data, 18)
        bits = struct.unpack_from("<H", data, 28)[0]
        check(data[:2] == b"BM" and (width, abs(height), bits) == (64, 64, 24),
              f"{name}: {width} x {height}, {bits} bits (64 x 64, 24 bits wanted)")


def check_regeneration():
    """Runs every generator into a scratch folder and compares the bytes."""
    made = {
        "make_glyphs.py": ["fonts/label-regular.pcx", "fonts/label-bold.pcx"],
        "make_sounds.py": ["sounds/icon-hit.wav", "sounds/icon-dragging.wav"],
        "make_icons.py": ["icons/veldana.ico", "icons/move.cur", "icons/rotate.cur"],
        "make_icon_materials.py": ["textures/" + n for n in ICON_MATERIALS],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for script, names in made.items():
            load_tool(script).make(scratch)
            for name in names:
                check(read(name, scratch) == read(name),
                      f"{script} makes {name} differently from the committed file")


def main():
    check_glyph_sheet("fonts/label-regular.pcx", inverted=False, advance=0.4)
    check_glyph_sheet("fonts/label-bold.pcx", inverted=True, advance=0.38)
    check_language_glyphs()
    check_sounds()
    check_icons()
    check_icon_materials()
    if "--no-regenerate" not in sys.argv:
        check_regeneration()
    for message in failures:
        print("FAIL:", message)
    print("assets: %d problem(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
