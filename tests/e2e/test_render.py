"""The Direct3D device of Veldana.exe: created on the main window at start-up, a cleared frame
presented on every pass of the main loop (the room covers the colour the view is cleared to),
released at the end."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import HarnessError, WM_CLOSE  # noqa: E402

MAIN_CLASS = "Veldana Window Class"
CLEAR_COLOUR = (32, 64, 96)
# The X screen where no window draws.
BACKGROUND = (0, 0, 0)


def drawn(colour):
    """A pixel of a presented frame: neither the X background nor the bare clear colour."""
    return colour not in (CLEAR_COLOUR, BACKGROUND)


def check(condition, message):
    if not condition:
        raise HarnessError(message)


def read_ppm(path):
    """(width, height, channel bytes per sample, samples) of a binary PPM file."""
    with open(path, "rb") as f:
        data = f.read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    check(fields[0] == b"P6" and fields[3] in (b"255", b"65535"), "not a PPM: %r" % fields)
    return int(fields[1]), int(fields[2]), 2 if fields[3] == b"65535" else 1, data[position + 1:]


def pixel(image, x, y):
    """8-bit (r, g, b); a 16-bit sample keeps its high byte."""
    width, _, size, samples = image
    offset = (y * width + x) * 3 * size
    return tuple(samples[offset + i * size] for i in range(3))


def scenario_cleared_frame(session):
    """"-windowed -log": the device is created on the window (trace), the frame covers the whole
    client area with the room (the clear colour shows nowhere), and WM_CLOSE releases the device
    completely."""
    # No tips balloon over the corner sampled below.
    session.reg_add("HKCU\\Software\\Veldana", "InfoToolTip", "0000000000000000")
    program = session.start(session.install(), "-windowed -width 800 -height 600 -log")
    program.wait_log(["|CD3D::init()", "|-> Vertexprocessing: ", "|-> Active lights: 7",
                      "|Entity::Physics::initWorld()", "|-> Main loop"])
    window = session.wait_window(cls=MAIN_CLASS, text="Veldana")
    left, top, right, bottom = window["rect"]
    shot = os.path.join(session.root, "frame.ppm")
    # A few passes of the main loop (40 ms each) present the frame.
    points = [((left + right) // 2, (top + bottom) // 2), (left + 40, bottom - 40),
              (right - 40, bottom - 40), (right - 40, top + 60)]
    deadline = time.monotonic() + harness.TIMEOUT
    while True:
        image = read_ppm(session.screenshot(shot))
        colours = [pixel(image, x, y) for x, y in points]
        if all(drawn(c) for c in colours):
            break
        check(time.monotonic() < deadline, "client area shows %r" % (colours,))
        time.sleep(0.5)
    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code after WM_CLOSE")
    program.wait_log(["|CD3D::free()", "|Audio::free()", "|-> Device references left: 0"])


if __name__ == "__main__":
    harness.main({"cleared_frame": scenario_cleared_frame})
