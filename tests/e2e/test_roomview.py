"""The room and the idle view as the running program draws them: the four light spots on the
floor and an icon's shadow beside it; the framed wallpaper after the waiting time; the empty room
in each of the eight built-in atmospheres (set VELDANA_ROOM_SHEET to a .png path to keep a
contact sheet of them)."""

import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import HarnessError  # noqa: E402
from test_desktop import BASKET, client_origin, close, rest_places, start  # noqa: E402
from test_mainloop import KEY, check, flag, settle  # noqa: E402
from test_render import pixel, read_ppm  # noqa: E402


def client_shot(session, window, name):
    """The client area read back from the screen: (image, origin x, origin y, width, height)."""
    image = read_ppm(session.screenshot(os.path.join(session.root, name + ".ppm")))
    x0, y0 = client_origin(window)
    width, height = window["client"]
    return image, x0, y0, width, height


def grey(image, x, y):
    return sum(pixel(image, x, y)) // 3


def box_mean(image, x, y, half=20, step=4):
    """Mean grey of a square around (x, y): the floor's cloudy texture averages out."""
    values = [grey(image, x + dx, y + dy) for dx in range(-half, half + 1, step)
              for dy in range(-half, half + 1, step)]
    return sum(values) / len(values)


def run_once(session, shadow):
    """One run over the desktop with the "Shadow" setting given: the client area read back at
    rest, the icons' and the wastebasket's resting places."""
    session.reg_add(KEY, "Shadow", flag(shadow))
    program, window = start(session)
    program.wait_log(["|-> Icon rests: "])
    settle(program, quiet=2.0)
    shot = client_shot(session, window, "shadow%d" % shadow)
    session.screenshot(os.path.join(session.root, "shadow%d.png" % shadow))
    places = rest_places(program)
    basket = [BASKET.search(line.rstrip()) for line in program.log_lines()]
    places["wastebasket"] = [(int(m.group(1)), int(m.group(2))) for m in basket if m][-1]
    close(session, program, window)
    return shot, places


def clear_of(places, x, y, margin=70):
    return all(abs(x - ox) > margin or abs(y - oy) > margin for ox, oy in places.values())


def scenario_room_light(session):
    """The four light spots: the brightest floor of each quadrant stands out from the floor's
    centre and from the floor midway between it and its neighbours."""
    session.prepare_desktop({"Notes.txt": "a note"})
    (image, x0, y0, width, height), places = run_once(session, 1)
    spots = []
    for qx in (0, 1):
        for qy in (0, 1):
            candidates = [(box_mean(image, x0 + x, y0 + y), x, y)
                          for x in range(30 + qx * width // 2, (qx + 1) * width // 2 - 30, 12)
                          for y in range(30 + qy * height // 2, (qy + 1) * height // 2 - 30, 12)
                          if clear_of(places, x, y)]
            spots.append(max(candidates))
    centre = box_mean(image, x0 + width // 2, y0 + height // 2)
    dim = [s for s in spots if s[0] < centre + 15]
    check(not dim, "light spots %r no brighter than the floor's centre (%.0f)" % (spots, centre))
    for a, b in ((0, 2), (1, 3), (0, 1), (2, 3)):
        mx, my = (spots[a][1] + spots[b][1]) // 2, (spots[a][2] + spots[b][2]) // 2
        between = box_mean(image, x0 + mx, y0 + my)
        check(between < min(spots[a][0], spots[b][0]) - 10,
              "between the spots at %r and %r the floor is %.0f" % (spots[a][1:], spots[b][1:], between))


def scenario_icon_shadow(session):
    """An icon's shadow darkens the floor beside it: the same pose drawn with the "Shadow"
    setting off is lighter there, and nowhere else."""
    session.prepare_desktop({"Notes.txt": "a note"})
    # The theme's own lights stand nearly overhead, where a resting icon covers its shadow. A
    # user light from behind, 50 degrees up (angles: horizontal 0, vertical 50, two bytes each),
    # casts it forward onto the floor between the icon and the eye.
    session.reg_add(KEY, "Lighting Direction", flag(3))
    session.reg_add(KEY, "User Lighting Direction", "00003200")
    (lit, x0, y0, width, height), places = run_once(session, 1)
    (plain, _, _, _, _), again = run_once(session, 0)
    check(again == places, "the objects moved between the runs: %r, %r" % (places, again))
    icon = places["Notes.txt"]
    darker = far = 0
    for dx in range(-60, 61, 2):
        for dy in range(-60, 61, 2):
            x, y = icon[0] + dx, icon[1] + dy
            if 0 <= x < width and 0 <= y < height and \
                    grey(lit, x0 + x, y0 + y) < grey(plain, x0 + x, y0 + y) - 12:
                darker += 1
    for x in range(20, width - 20, 8):
        for y in range(20, height - 20, 8):
            if clear_of(places, x, y) and abs(grey(lit, x0 + x, y0 + y) - grey(plain, x0 + x, y0 + y)) > 12:
                far += 1
    # The icon's rim reflects the room: a black rim means its environment map was never drawn
    # (the camera starts at its view and never travels).
    black = sum(1 for dx in range(-40, 41, 2) for dy in range(-40, 41, 2)
                if 0 <= icon[0] + dx < width and 0 <= icon[1] + dy < height and
                grey(plain, x0 + icon[0] + dx, y0 + icon[1] + dy) < 30)
    check(darker >= 20, "no shadow beside the icon at %r (%d darker pixels)" % (icon, darker))
    check(far < 20, "the shadow setting changed %d pixels away from the objects" % far)
    check(black < 15, "the icon's rim shows black (%d dark samples)" % black)


def write_bmp(path, width, height, colour_at):
    """A 24-bit bottom-up BMP; colour_at(x, y) gives (r, g, b) with y counted from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + bytes(stride - len(row)))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


QUADRANTS = {(0, 0): (230, 30, 30), (1, 0): (30, 200, 40), (0, 1): (40, 60, 220), (1, 1): (240, 220, 20)}


def default_texture_red(image, x0, y0, width, height):
    """Pixels of the client area, every second one each way, that show the saturated red of the
    engine's default texture (a red and blue checkerboard for a texture that is missing): the
    wallpaper's red (230, 30, 30) is darker, the room and the frame's tinted bars have none."""
    count = 0
    for y in range(y0, y0 + height, 2):
        for x in range(x0, x0 + width, 2):
            r, g, b = pixel(image, x, y)
            count += r >= 240 and g <= 110 and b <= 110
    return count


def scenario_idle_wallpaper(session):
    """With a wallpaper, "Activate Wallpaper" on and a waiting time of 2 s, the resting desktop
    flies to the framed picture: each quadrant of the view shows that quadrant's colour. On the
    way the frame's bars come into view, mirroring the room: never in the default texture."""
    write_bmp(os.path.join(session.prefix, "drive_c", "wall.bmp"), 64, 48,
              lambda x, y: QUADRANTS[(x * 2 // 64, y * 2 // 48)])
    session.reg_add("HKCU\\Control Panel\\Desktop", "Wallpaper", "C:\\wall.bmp", kind="REG_SZ")
    session.reg_add(KEY, "Activate Wallpaper", flag(1))
    session.reg_add(KEY, "Wallpaper Waiting Time", flag(2))
    session.prepare_desktop({})
    program, window = start(session)
    x0, y0 = client_origin(window)
    width, height = window["client"]
    # The cursor rests over the main window, in a corner away from the probes.
    session.xdotool("mousemove", x0 + 10, y0 + height - 10)

    def near(colour, wanted):
        return all(abs(a - b) <= 40 for a, b in zip(colour, wanted))

    # Screenshots with part of the picture in view (the camera on its way, the bars beside the
    # picture), and the most default-texture pixels one of them showed.
    flight = {"shots": 0, "red": 0}

    def quadrants_shown():
        image = read_ppm(session.screenshot(os.path.join(session.root, "idle.ppm")))
        found = {q: pixel(image, x0 + width * (1 + 2 * q[0]) // 4, y0 + height * (1 + 2 * q[1]) // 4)
                 for q in QUADRANTS}
        shown = sum(near(found[q], QUADRANTS[q]) for q in QUADRANTS)
        if 0 < shown < len(QUADRANTS):
            flight["shots"] += 1
            red = default_texture_red(image, x0, y0, width, height)
            if red > flight["red"]:
                flight["red"] = red
                session.screenshot(os.path.join(session.root, "bars.png"))
        return shown

    # A flight can be quicker than a screenshot: until one has caught the camera on its way, the
    # pointer moves to bring it back and rests again to send it off once more (both ways pass
    # the bars).
    for attempt in range(4):
        try:
            harness.wait_until(lambda: quadrants_shown() == len(QUADRANTS), "the framed wallpaper in the view")
        except HarnessError:
            session.screenshot(os.path.join(session.root, "idle.png"))
            raise
        if flight["shots"]:
            break
        session.xdotool("mousemove", x0 + 30, y0 + height - 30)
        harness.wait_until(lambda: quadrants_shown() < len(QUADRANTS), "the camera leaving the picture")
        session.xdotool("mousemove", x0 + 10, y0 + height - 10)
    check(flight["shots"] > 0, "no screenshot caught the camera on its way to the picture")
    check(flight["red"] <= 10, "%d pixels of the default texture on the way to the picture (bars.png)"
          % flight["red"])
    close(session, program, window)


ATMOSPHERES = ["Blue Silence", "Brushed Metal", "Yellow Sound", "Green Haze", "Ozean", "Forest",
               "Wood", "Brown Leather"]


def scenario_atmospheres(session):
    """The empty room in each built-in atmosphere, chosen by the theme's "Ambient" value before
    the start: each looks different from the others."""
    session.prepare_desktop({})
    tiles, means = [], []
    for index, name in enumerate(ATMOSPHERES):
        session.reg_add(KEY, "Ambient", flag(index))
        program, window = start(session)
        settle(program, quiet=1.5)
        image, x0, y0, width, height = client_shot(session, window, "room%d" % index)
        samples = [pixel(image, x0 + x, y0 + y) for x in range(10, width - 10, 16)
                   for y in range(10, height - 10, 16)]
        means.append(tuple(sum(c[i] for c in samples) / len(samples) for i in range(3)))
        tile = os.path.join(session.root, "room%d.png" % index)
        subprocess.run(["convert", os.path.join(session.root, "room%d.ppm" % index), "-crop",
                        "%dx%d+%d+%d" % (width, height, x0, y0), "+repage", tile], check=True)
        tiles.append((tile, "%d %s" % (index, name)))
        close(session, program, window)
    alike = [(ATMOSPHERES[a], ATMOSPHERES[b]) for a in range(8) for b in range(a + 1, 8)
             if max(abs(p - q) for p, q in zip(means[a], means[b])) < 4]
    check(not alike, "atmospheres drawn alike: %r (means %r)" % (alike, means))
    sheet = os.environ.get("VELDANA_ROOM_SHEET")
    if sheet:
        made = os.path.join(session.root, "sheet.png")
        args = ["montage"]
        for tile, label in tiles:
            args += ["-label", label, tile]
        subprocess.run(args + ["-tile", "4x2", "-geometry", "396x287+4+4", made], check=True)
        shutil.copyfile(made, sheet)


if __name__ == "__main__":
    harness.main({"room_light": scenario_room_light, "icon_shadow": scenario_icon_shadow,
                  "idle_wallpaper": scenario_idle_wallpaper,
                  "atmospheres": scenario_atmospheres})
