#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/<target>/).

Each target gets a handful of small, valid inputs of the kind the program reads (a few KB per
target), so the fuzzer starts from files that reach deep into the parser and mutates from there:
pictures in the layouts the decoders know, a mesh and a sound from the project's own generators
(make_meshes.py, make_sounds.py), a glyph sheet in make_glyphs.py's PCX form, language lines as
make_lang.py writes them, and hand-made pack archives, theme files, registry records, HTTP
replies and serialised strings. Files with a "regression-" name are inputs that once crashed a
parser; they are kept as they are.

The Ogg Vorbis seeds are encoded by the ogg_seed program of the fuzz build; without it the
existing Ogg seeds stay.

Usage: make_fuzz_corpus.py [--ogg-seed PROGRAM] [output folder]
       (default output: tests/fuzz/corpus of this repository)
"""
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_glyphs  # noqa: E402  (PIL, from Debian's python3-pil)
import make_meshes  # noqa: E402
import make_sounds  # noqa: E402
from PIL import Image  # noqa: E402


def u16(v):
    return struct.pack("<H", v)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


# Pictures ------------------------------------------------------------------------------------

def bmp(width, height, bits, rows, palette=b"", header_size=40, compression=0, masks=b""):
    """A BMP file; rows are given bottom-up unless height is negative, each padded to 4 bytes."""
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression, 0,
                       2835, 2835, len(palette) // 4, 0)
    info += masks
    info += bytes(header_size - len(info))
    data = b"".join(r + bytes(-len(r) % 4) for r in rows)
    offset = 14 + len(info) + len(palette)
    return b"BM" + u32(offset + len(data)) + u32(0) + u32(offset) + info + palette + data


def bmp_seeds():
    grey16 = b"".join(bytes((i * 17, i * 17, i * 17, 0)) for i in range(16))
    mono = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    bitfields = u32(0x00FF0000) + u32(0x0000FF00) + u32(0x000000FF) + u32(0xFF000000)
    core = (struct.pack("<IHHHH", 12, 2, 2, 1, 24))
    core_rows = b"".join(r + bytes(-len(r) % 4) for r in [bytes(range(6)), bytes(range(6, 12))])
    core_file = b"BM" + u32(26 + len(core_rows)) + u32(0) + u32(26) + core + core_rows
    return {
        "rgb24-3x2.bmp": bmp(3, 2, 24, [bytes(range(9)), bytes(range(9, 18))]),
        "top-down-2x2.bmp": bmp(2, -2, 24, [bytes(range(6)), bytes(range(6, 12))]),
        "pal8-16colours.bmp": bmp(4, 2, 8, [bytes((0, 5, 10, 15)), bytes((15, 10, 5, 0))], grey16),
        "pal4-4x2.bmp": bmp(4, 2, 4, [bytes((0x01, 0x23)), bytes((0xFE, 0xDC))], grey16),
        "mono-9x2.bmp": bmp(9, 2, 1, [bytes((0xAA, 0x80)), bytes((0x55, 0x00))], mono),
        "argb32-v4-2x2.bmp": bmp(2, 2, 32, [bytes(range(8)), bytes(range(8, 16))],
                                 header_size=108, compression=3, masks=bitfields),
        "core-header-2x2.bmp": core_file,
    }


def pcx_seeds():
    glyphs = Image.new("L", (8, 4))
    glyphs.putdata([(x * 37 + y * 91) % 256 for y in range(4) for x in range(8)])
    header = bytearray(128)
    header[0:4] = bytes((10, 5, 1, 8))
    header[8:12] = u16(2) + u16(1)          # 3 x 2
    header[65] = 3                          # three colour planes
    header[66:68] = u16(4)                  # bytes per line and plane (even)
    header[68:70] = u16(1)
    lines = b""
    for y in range(2):
        for plane in range(3):
            lines += make_glyphs.encode_pcx_line(bytes((plane * 80 + y, 200, 0xC5, 0)))
    return {"grey-8x4.pcx": make_glyphs.pcx_bytes(glyphs), "rgb-3planes-3x2.pcx": bytes(header) + lines}


def tga(image_type, width, height, bits, body, descriptor=0, cmap=b"", cmap_bits=0):
    entries = len(cmap) // (cmap_bits // 8) if cmap_bits else 0
    header = struct.pack("<BBBHHBHHHHBB", 0, 1 if cmap else 0, image_type, 0, entries, cmap_bits,
                         0, 0, width, height, bits, descriptor)
    return header + cmap + body


def tga_seeds():
    grey_map = b"".join(bytes((i, i, i)) for i in range(4))
    # Run-length packets: a run of 3 identical pixels, then 1 raw pixel.
    rle = bytes((0x82,)) + bytes((1, 2, 3, 255)) + bytes((0x00,)) + bytes((4, 5, 6, 128))
    return {
        "rgb24-3x2.tga": tga(2, 3, 2, 24, bytes(range(18))),
        "rle32-top-2x2.tga": tga(10, 2, 2, 32, rle, descriptor=0x28),
        "grey8-2x2.tga": tga(3, 2, 2, 8, bytes((0, 85, 170, 255))),
        "mapped-2x2.tga": tga(1, 2, 2, 8, bytes((0, 1, 2, 3)), cmap=grey_map, cmap_bits=24),
        "rgb24-colour-map-skipped-2x1.tga": tga(2, 2, 1, 24, bytes(range(6)), cmap=grey_map,
                                                cmap_bits=24),
    }


def tiff(width, height, samples, strips, big_bits_table=True):
    """A little-endian uncompressed TIFF; strips are the pixel bytes of each strip in order."""
    entries = []
    extra = b""
    base = 8
    rows_per_strip = height // len(strips)
    # The IFD comes right after the header; out-of-line values and strips follow it.
    count = 10
    ifd_size = 2 + count * 12 + 4
    out_of_line = base + ifd_size
    bits_offset = out_of_line
    if samples == 3 and big_bits_table:
        extra += u16(8) * 3
    offsets_at = bits_offset + len(extra)
    extra += bytes(4 * len(strips))
    counts_at = bits_offset + len(extra)
    extra += b"".join(u32(len(s)) for s in strips)
    data_at = bits_offset + len(extra)
    strip_offsets = []
    pos = data_at
    for s in strips:
        strip_offsets.append(pos)
        pos += len(s)
    extra = extra[:offsets_at - bits_offset] + b"".join(u32(o) for o in strip_offsets) + \
        extra[offsets_at - bits_offset + 4 * len(strips):]

    def entry(tag, kind, n, value):
        return struct.pack("<HHI", tag, kind, n) + value

    def short(v):
        return u16(v) + u16(0)

    bits_value = u32(bits_offset) if samples == 3 else short(8)
    photometric = 2 if samples == 3 else 1
    one = len(strips) == 1
    entries = [
        entry(256, 3, 1, short(width)), entry(257, 3, 1, short(height)),
        entry(258, 3, samples, bits_value), entry(259, 3, 1, short(1)),
        entry(262, 3, 1, short(photometric)),
        entry(273, 4, len(strips), u32(strip_offsets[0] if one else offsets_at)),
        entry(277, 3, 1, short(samples)), entry(278, 3, 1, short(rows_per_strip)),
        entry(279, 4, len(strips), u32(len(strips[0]) if one else counts_at)),
        entry(284, 3, 1, short(1)),
    ]
    ifd = u16(count) + b"".join(entries) + u32(0)
    return b"II*\x00" + u32(base) + ifd + extra + b"".join(strips)


def tiff_seeds():
    return {
        "rgb-one-strip-3x2.tif": tiff(3, 2, 3, [bytes(range(18))]),
        "rgb-two-strips-2x2.tif": tiff(2, 2, 3, [bytes(range(6)), bytes(range(6, 12))]),
        "grey-2x2.tif": tiff(2, 2, 1, [bytes((0, 64, 128, 255))]),
    }


def jpeg_segment(marker, body):
    return bytes((0xFF, marker)) + struct.pack(">H", len(body) + 2) + body


def image_size_seeds():
    jfif = jpeg_segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    exif = jpeg_segment(0xE1, b"Exif\x00\x00II*\x00" + u32(8) + u16(0) + u32(0))
    sof0 = jpeg_segment(0xC0, bytes((8,)) + struct.pack(">HH", 480, 640) + bytes((1, 1, 0x11, 0)))
    sof2 = jpeg_segment(0xC2, bytes((8,)) + struct.pack(">HH", 2, 3) + bytes((1, 1, 0x11, 0)))
    dqt = jpeg_segment(0xDB, bytes(65))
    seeds = {
        "baseline.jpg": b"\xFF\xD8" + jfif + dqt + sof0 + b"\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00",
        "progressive-exif.jpg": b"\xFF\xD8" + exif + b"\xFF\xFF" + sof2 + b"\xFF\xD9",
    }
    seeds["rgb24-3x2.bmp"] = bmp_seeds()["rgb24-3x2.bmp"]
    seeds["grey-8x4.pcx"] = pcx_seeds()["grey-8x4.pcx"]
    seeds["rgb24-3x2.tga"] = tga_seeds()["rgb24-3x2.tga"]
    return seeds


# Meshes, sounds, language texts ----------------------------------------------------------------

def obj_seeds():
    rod = make_meshes.rod((0.0, 0.0, 0.0), (0.0, 0.05, 0.0), 0.02, 5, (0.5, 0.5))
    generated = make_meshes.write_obj("rod.obj", "Rod", [rod], make_meshes.basket_to_file,
                                      make_meshes.basket_from_file, 2)
    handmade = ("# a square with normals, negative indices and a comment\n"
                "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                "vn 0 0 1\nf 1/1/1 2/2/1 3/3/1 4/4/1\nf -4/-4 -2/-2 -1/-1\n"
                "g other\nusemtl none\nf 1 2 3\n")
    return {"rod.obj": generated.encode(), "square.obj": handmade.replace("\n", "\r\n").encode()}


def wav(fmt, data, extra_chunks=b""):
    body = b"WAVE" + b"fmt " + u32(len(fmt)) + fmt + extra_chunks + b"data" + u32(len(data)) + data
    return b"RIFF" + u32(len(body)) + body


def wav_seeds():
    hit = make_sounds.make_hit()
    stereo8 = struct.pack("<HHIIHH", 1, 2, 11025, 22050, 2, 8)
    extensible = struct.pack("<HHIIHHH", 1, 1, 8000, 16000, 2, 16, 0)
    listing = b"LIST" + u32(4) + b"INFO"
    return {
        "icon-hit-start.wav": make_sounds.wav_bytes(hit[:600], make_sounds.HIT_RATE),
        "stereo-8bit-fact-list.wav": wav(stereo8, bytes(range(0, 256, 3)),
                                         b"fact" + u32(4) + u32(43) + listing),
        "fmt18.wav": wav(extensible, bytes(64)),
    }


def language_seeds():
    seeds = {}
    lang = os.path.join(HERE, "..", "resources", "lang")
    for name in ("English.txt", "Hungarian.txt"):
        with open(os.path.join(lang, name), "rb") as f:
            lines = f.read().split(b"\r\n")
        seeds[name] = b"\r\n".join(lines[:25])
    seeds["edge-lines.txt"] = (b"Key\t\t= Text with a \\n break\r\nNoText\r\nKey = duplicate\r\n"
                               b"=OnlyText\r\n" + b"K" * 130 + b" long key\r\nLast=no line end")
    return seeds


# Archives, themes, registry values, replies, strings ------------------------------------------

def pack(entries):
    """The decoded layout; the fuzz target applies the archive's byte substitution."""
    out = b"_PACK_\x00" + u32(len(entries))
    for name, data in entries:
        out += u32(len(name)) + name + u32(len(data)) + data
    return out


def pack_seeds():
    return {
        "three-members.pack": pack([(b"a", b"v 0 0 0\r\n"), (b"b", b""),
                                    (b"mesh.obj", obj_seeds()["square.obj"])]),
        "one-member.pack": pack([(b"b", bytes(range(64)))]),
        "empty.pack": pack([]),
    }


THEME_VALUES = {1: 1, 2: 30 | 45 << 16, 3: 0x68316AC5, 4: 0xD7316AC5, 5: 0x6480FF3C,
                6: 0xC880FF3C, 7: 4, 9: 0, 10: 85, 13: 1, 14: 1, 15: 19, 16: 0xFFFFFFFF, 17: 70}


def theme_seeds():
    records = b"".join(u32(tag) + u32(value) for tag, value in sorted(THEME_VALUES.items()))
    texture = bmp_seeds()["rgb24-3x2.bmp"]
    embedded = u32(11) + u32(8) + b"wall.bmp" + u32(len(texture)) + texture
    embedded += u32(12) + u32(16) + b"C:\\tex\\floor.bmp" + u32(4) + b"FLOR"
    return {
        "values.theme": records + u32(0),
        "textures.theme": u32(7) + u32(3) + embedded + u32(8) + u32(0) + u32(0) + u32(0),
        "unknown-and-out-of-range.theme": u32(99) + u32(13) + u32(31) + u32(1) + u32(5) + u32(0),
    }


def settings_seeds():
    def record(index, value):
        return bytes((index, len(value))) + value

    # Value-name indices as the fuzz target numbers them: the twelve settings, then the
    # seventeen theme values.
    plain = b"".join(record(i, u32(1)) for i in range(12))
    ranged = (record(1, u32(1000)) + record(3, u32(50) + u32(101)) + record(6, u32(49)) +
              record(10, u32(2)) + record(9, u32(1) * 4))
    theme = b"".join(record(11 + tag, u32(value)) for tag, value in sorted(THEME_VALUES.items()))
    paths = (record(11 + 8, b"Textures\\icon.bmp\x00") + record(11 + 11, b"C:\\wall.jpg") +
             record(11 + 12, b"floor\x00tail"))
    return {"plain.bin": plain, "out-of-range.bin": ranged, "theme.bin": theme + paths}


def http_seeds():
    return {
        "ok-length.txt": b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello",
        "chunked.txt": b"\x55\xaaHTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
        "not-found.txt": b"\x20\x40HTTP/1.0 404 Not Found\r\n\r\n",
        "no-length.txt": b"\x80\xc0HTTP/1.0 200 OK\n\nbody until the connection closes",
        "odd-length.txt": b"\x10\xf0HTTP/1.1 200 OK\r\ncontent-length:  +12 \r\n\r\nshort",
    }


def string_seeds():
    def record(text):
        return u32(len(text)) + text

    return {
        "two.bin": record(b"hello") + record(b""),
        "long.bin": record(bytes(range(256)) * 2),
        "claims-more.bin": record(b"abc") + u32(1 << 20) + b"xyz",
    }


def icon_record_seeds():
    def record(path, matrix, tail=b""):
        return u32(len(path)) + path + b"".join(struct.pack("<f", v) for v in matrix) + tail

    upright = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2.5, -1.0, 0.4, 1]
    turned = [0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
    return {
        "full.bin": record(b"C:\\users\\me\\Desktop\\notes.txt", upright,
                           u32(1) + struct.pack("<f", 1.25)),
        "old-no-size.bin": record(b"C:/users/me/Desktop/a folder", turned, u32(0)),
        "oldest.bin": record(b"\\\\server\\share\\x.lnk", upright),
        "long-path.bin": record(b"C:\\" + b"d" * 255, upright, u32(1) + struct.pack("<f", 9.0)),
    }


# -----------------------------------------------------------------------------------------------

def main(argv):
    ogg_tool = None
    args = argv[1:]
    if len(args) >= 2 and args[0] == "--ogg-seed":
        ogg_tool, args = args[1], args[2:]
    out = args[0] if args else os.path.join(HERE, "..", "tests", "fuzz", "corpus")
    targets = {
        "bmp": bmp_seeds(), "pcx": pcx_seeds(), "tga": tga_seeds(), "tiff": tiff_seeds(),
        "image_size": image_size_seeds(), "obj": obj_seeds(), "pack": pack_seeds(),
        "theme": theme_seeds(), "settings": settings_seeds(), "language": language_seeds(),
        "wav": wav_seeds(), "http": http_seeds(), "string": string_seeds(),
        "icon_record": icon_record_seeds(),
    }
    for target, seeds in targets.items():
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    os.makedirs(os.path.join(out, "ogg"), exist_ok=True)
    if ogg_tool:
        subprocess.run([ogg_tool, os.path.join(out, "ogg")], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
