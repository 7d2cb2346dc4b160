#!/usr/bin/python3
"""Makes the pictures of the tips balloon (resources/tips/), 24-bit PCX files.

  balloon.pcx        157  256 x 256: the balloon in the top 172 rows (the widget crops the
                          bottom 32 % and the left 2.5 %, 6.4 texels); a darker title band from
                          (14, 8) to (229, 28), which the crop puts on the drag handle 8 to 223
                          pixels from the balloon's left edge
  close_*.pcx        158, 160, 161  16 x 16: a cross in a round button, hovered/normal/pressed
  next_*.pcx         162, 163, 164  64 x 16: a button face with an arrow; the widget writes
                          the caption "Next" over it
  box_unchecked.pcx  159  16 x 16: the empty box of "Don't show this again"
  box_checked.pcx    165  16 x 16: the same box with a tick

Everything outside the shapes is the colour key cyan (0, 255, 255), which the loader turns into
transparency. Drawn with Debian's python3-pil; the output is the same on every run.
Usage: make_tips.py [output folder]   (default: resources/tips of this repository)
"""
import os
import sys

from PIL import Image, ImageDraw

KEY = (0, 255, 255)
PAPER = (255, 251, 226)
BAND = (236, 226, 178)
RIM = (96, 86, 60)
INK = (60, 52, 36)


def balloon():
    image = Image.new("RGB", (256, 256), KEY)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((6, 2, 249, 171), radius=10, fill=PAPER, outline=RIM, width=2)
    draw.rounded_rectangle((14, 8, 229, 28), radius=4, fill=BAND)
    return image


def close(face, cross):
    image = Image.new("RGB", (16, 16), KEY)
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, 13, 13), fill=face, outline=RIM)
    draw.line((4, 4, 9, 9), fill=cross, width=2)
    draw.line((4, 9, 9, 4), fill=cross, width=2)
    return image


def next_button(face, arrow):
    image = Image.new("RGB", (64, 16), KEY)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 63, 12), radius=4, fill=face, outline=RIM)
    draw.polygon([(53, 3), (59, 6), (53, 9)], fill=arrow)
    return image


def box(checked):
    image = Image.new("RGB", (16, 16), KEY)
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 10, 10), fill=(255, 255, 255), outline=RIM)
    if checked:
        draw.line([(2, 5), (4, 8), (9, 2)], fill=INK, width=2)
    return image


PICTURES = {
    "balloon.pcx": balloon,
    "close_hovered.pcx": lambda: close((255, 236, 160), INK),
    "close_normal.pcx": lambda: close(BAND, INK),
    "close_pressed.pcx": lambda: close((200, 186, 130), (255, 255, 255)),
    "next_hovered.pcx": lambda: next_button((255, 236, 160), INK),
    "next_normal.pcx": lambda: next_button(BAND, INK),
    "next_pressed.pcx": lambda: next_button((200, 186, 130), (255, 255, 255)),
    "box_unchecked.pcx": lambda: box(False),
    "box_checked.pcx": lambda: box(True),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "tips")
    os.makedirs(folder, exist_ok=True)
    for name, make in PICTURES.items():
        make().save(os.path.join(folder, name), format="PCX")


if __name__ == "__main__":
    main()
