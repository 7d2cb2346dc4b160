#!/usr/bin/python3
"""Makes the glyph sheets of the two bitmap fonts (resources/fonts/*.pcx).

Each sheet is a 256 x 256 grid of 16 x 16 cells, one cell per byte value of Windows-1252:
the cell of byte b is column b % 16, row b // 16, counted from the top left. Four codes that
1252 leaves unused hold the letters of Windows-1250 that 1252 lacks and the Hungarian texts
use (EXTRA_CELLS); the text renderer draws those 1250 bytes from there (MOVED_1250, the same
table as src/widgets/GlyphCells.cpp). The fifth unused code holds the placeholder that file
names show for a character the sheets lack (PLACEHOLDER, kPlaceholderCell there). The text
renderer advances by a fixed fraction of the cell (0.4 for the regular font, 0.38 for the
bold one), so every glyph is drawn from the cell's left edge and stays about 6 pixels wide;
a monospaced face fits that grid best. Lines advance 12 (regular) and 14.4 (bold) pixels.

  label-regular.pcx  the regular label font: white glyphs on black; the renderer takes the
                     texel alpha from the red channel.
  label-bold.pcx     the bold font of the tips balloon and its buttons: black glyphs on
                     white; the renderer takes the alpha from the inverted red channel.

Faces: DejaVu Sans Mono and DejaVu Sans Mono Bold from Debian's fonts-dejavu-core, drawn
anti-aliased at 11 pixels with the font's own hinting. Output: 8-bit PCX (version 5, one
plane, run-length encoded, grey palette at the end), which the engine's decoder reads.

Usage: make_glyphs.py [output folder]   (default: resources/ of this repository)
"""
import os
import sys
import unicodedata

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
CELL = 16
GRID = 16
SIZE = CELL * GRID
PIXEL_SIZE = 11

# (file name, face, coverage exponent, invert): invert draws dark glyphs on a light ground.
# The renderer multiplies the texel's colour by the text colour and blends it with the
# alpha it took from the red channel, so a white glyph's edges count twice; the square
# root gives them back their weight and leaves a faint dark rim that keeps white labels
# readable on a light floor. The bold sheet only needs its edges firmed a little.
SHEETS = [
    ("fonts/label-regular.pcx", "DejaVuSansMono.ttf", 0.5, False),
    ("fonts/label-bold.pcx", "DejaVuSansMono-Bold.ttf", 0.75, True),
]


# The cell of the placeholder: a small empty box.
PLACEHOLDER = 0x81
# Cells of codes unused in 1252: Ő Ű ő ű and the placeholder.
EXTRA_CELLS = {0x8D: "\u0150", 0x8F: "\u0170", 0x90: "\u0151", 0x9D: "\u0171",
               PLACEHOLDER: "\u25af"}
# The 1250 bytes of those letters and their cells.
MOVED_1250 = {0xD5: 0x8D, 0xDB: 0x8F, 0xF5: 0x90, 0xFB: 0x9D}


def cell_of(byte, codepage):
    """The cell that draws a byte of a text in the given code page ("cp1252" or "cp1250")."""
    return MOVED_1250.get(byte, byte) if codepage == "cp1250" else byte


def character_of(byte):
    """The character the cell of a byte draws (Windows-1252 and EXTRA_CELLS), or None for
    control and unused codes."""
    if byte in EXTRA_CELLS:
        return EXTRA_CELLS[byte]
    if byte < 0x20 or byte == 0x7F:
        return None
    try:
        ch = bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        return None
    if ch == "\u00ad":
        # A soft hyphen inside a file name is shown, as a plain hyphen.
        return "-"
    return ch


def draw_cell(font, ch, dy=0):
    """One glyph drawn at the cell's left edge, dy rows down, as a 16 x 16 coverage image."""
    cell = Image.new("L", (CELL, CELL), 0)
    draw = ImageDraw.Draw(cell)
    draw.fontmode = "L"
    draw.text((0, dy), ch, font=font, fill=255)
    return cell


def ink_rows(cell):
    """First and one past the last row that holds ink."""
    box = cell.getbbox()
    return (box[1], box[3]) if box else (0, 0)


def accent_above(ch):
    """For a capital with a mark above it (Á, Ö, Å ...), its base letter; else None."""
    parts = unicodedata.normalize("NFD", ch)
    if len(parts) == 2 and ch.isupper() and parts[0].isascii() and parts[1] != "\u0327":
        return parts[0]
    return None


def small_mark(font, ch, x_height_top):
    """The mark above the small letter of a capital (the rows above the x-height)."""
    small = draw_cell(font, ch.lower()).crop((0, 0, CELL, x_height_top - 1))
    top, bottom = ink_rows(small)
    return small.crop((0, top, CELL, bottom))


def compose_capital(font, ch, base, dy, x_height_top):
    """A capital from its base letter and the mark of the small letter, one row above the cap.

    At 11 pixels the face squeezes the marks of capitals into two rows, where acute, grave
    and circumflex become alike; the small letters' marks are drawn clearly.
    """
    cell = draw_cell(font, base, dy)
    mark = small_mark(font, ch, x_height_top)
    cell.paste(255, (0, ink_rows(cell)[0] - 1 - mark.height), mark)
    return cell


def render_sheet(face_path):
    """Coverage (0 to 255) of every glyph, as a 256 x 256 grey image."""
    font = ImageFont.truetype(face_path, PIXEL_SIZE)
    x_height_top = ink_rows(draw_cell(font, "x"))[0]
    cap_top = ink_rows(draw_cell(font, "A"))[0]
    # Room above the capitals for those marks: the whole face moves down by what the
    # tallest mark needs.
    capitals = [ch for ch in map(character_of, range(256)) if ch and accent_above(ch)]
    tallest = max(small_mark(font, ch, x_height_top).height for ch in capitals)
    dy = max(0, tallest + 1 - cap_top)
    sheet = Image.new("L", (SIZE, SIZE), 0)
    for byte in range(256):
        ch = character_of(byte)
        if ch is None:
            continue
        base = accent_above(ch)
        if base:
            cell = compose_capital(font, ch, base, dy, x_height_top)
        else:
            cell = draw_cell(font, ch, dy)
        sheet.paste(cell, ((byte % GRID) * CELL, (byte // GRID) * CELL))
    return sheet


def encode_pcx_line(line):
    """Run-length encodes one scan line; runs never cross the end of the line."""
    out = bytearray()
    i = 0
    while i < len(line):
        value = line[i]
        run = 1
        while i + run < len(line) and line[i + run] == value and run < 63:
            run += 1
        if run > 1 or value >= 0xC0:
            out.append(0xC0 | run)
        out.append(value)
        i += run
    return out


def pcx_bytes(image):
    """An 8-bit grey picture as a version-5 PCX with a 256-entry grey palette."""
    width, height = image.size
    header = bytearray(128)
    header[0] = 10          # manufacturer
    header[1] = 5           # version: 256-colour palette at the end
    header[2] = 1           # run-length encoding
    header[3] = 8           # bits per pixel and plane
    header[8:10] = (width - 1).to_bytes(2, "little")
    header[10:12] = (height - 1).to_bytes(2, "little")
    header[12:14] = (72).to_bytes(2, "little")
    header[14:16] = (72).to_bytes(2, "little")
    header[65] = 1          # planes
    header[66:68] = width.to_bytes(2, "little")  # bytes per line (even)
    header[68:70] = (2).to_bytes(2, "little")    # palette kind: grey scale
    pixels = image.tobytes()
    body = bytearray()
    for y in range(height):
        body += encode_pcx_line(pixels[y * width:(y + 1) * width])
    palette = bytearray([12])
    for i in range(256):
        palette += bytes((i, i, i))
    return bytes(header + body + palette)


def make(out_dir):
    for name, face, exponent, invert in SHEETS:
        sheet = render_sheet(os.path.join(FONT_DIR, face))
        curve = [round(255 * (v / 255) ** exponent) for v in range(256)]
        if invert:
            curve = [255 - v for v in curve]
        sheet = sheet.point(curve)
        path = os.path.join(out_dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(pcx_bytes(sheet))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    make(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources"))
