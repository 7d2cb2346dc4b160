"""Where the icons are once the desktop has settled, as a user would look for them: every entry
of the desktop folders has an icon and no icon stands for an entry that is gone; every icon lies
inside the room, on the floor or on other icons (none hangs in the air), and its centre is
inside the window in the default view.

The program traces the icons' places on screen after every rest ("Icon rests: NAME at X, Y",
one block per rest) and when it closes ("Icon at close: ..."), and writes their poses into the
"Icon %03i" records in the same moment; the check reads the last block of one kind and the
records. The room is the one Workspace::init builds for the window's aspect at start.

    problems = icon_places.problems(session, program, client, when="rests")
    icon_places.check(session, program, client, when="close")   # raises HarnessError
"""

import os
import re

from harness import HarnessError
from test_desktop import stored_matrices

ROOM_DEPTH = 10.0
CEILING_Z = -1.9          # +z points down; the room's inner box spans the depth below this
FLOOR_Z = CEILING_Z + ROOM_DEPTH
# A resting icon's centre lies at most this far above the floor (the largest icon on its edge),
# or at most this far above and beside the centre of an icon it lies on.
FLOOR_REACH = 1.0
STACK_REACH_Z = 1.0
STACK_REACH_XY = 1.6
EXCLUDED = {"desktop.ini", "veldana.lnk"}

PLACE = re.compile(r"\|-> Icon (rests|at close): (.+) at (-?\d+), (-?\d+)$")


def last_block(program, when):
    """name -> (x, y) of the last traced block of places ("rests" or "close")."""
    kind = "rests" if when == "rests" else "at close"
    block, in_block = {}, False
    for line in program.log_lines():
        m = PLACE.search(line.rstrip())
        if m and m.group(1) == kind:
            if not in_block:
                block, in_block = {}, True
            block[m.group(2)] = (int(m.group(3)), int(m.group(4)))
        elif "|-> Wastebasket " in line:
            in_block = False
    return block


def desktop_entries(session):
    """The names the desktop folders list (the user's and the common one)."""
    names = set()
    for folder in (session.desktop_dir, session.common_desktop_dir()):
        if os.path.isdir(folder):
            names.update(n for n in os.listdir(folder) if n.lower() not in EXCLUDED)
    return names


def problems(session, program, client, when="rests", records=None):
    """What is wrong with the icons' places, as a list of texts (empty when nothing is); the
    stored poses are read unless `records` holds them already (stored_matrices)."""
    width, height = client
    half_x, half_y = ROOM_DEPTH * width / height / 2.0, ROOM_DEPTH / 2.0
    places = last_block(program, when)
    if not places:
        return ["no icon places traced (%s)" % when]
    records = stored_matrices(session) if records is None else records
    poses = {path.rsplit("\\", 1)[-1]: matrix[12:15] for path, matrix in records.items()}
    # Special items (My Computer ...) keep their display name as their path: no folder holds them.
    special = {path for path in records if "\\" not in path}
    found = []
    entries = desktop_entries(session)
    for name in sorted(entries - set(places)):
        found.append("%s has no icon" % name)
    for name in sorted(set(places) - entries - special):
        found.append("the icon %s stands for nothing on the desktop" % name)
    resting = {}
    for name, (x, y) in sorted(places.items()):
        if name not in poses:
            found.append("%s has no stored pose" % name)
            continue
        px, py, pz = poses[name]
        if not (-half_x < px < half_x and -half_y < py < half_y and CEILING_Z < pz <= FLOOR_Z):
            found.append("%s lies outside the room at (%.2f, %.2f, %.2f)" % (name, px, py, pz))
        if not (0 <= x < width and 0 <= y < height):
            found.append("%s is outside the %d x %d window at %d, %d" % (name, width, height, x, y))
        resting[name] = (px, py, pz)
    # Held up by the floor, or by an icon that is held up itself.
    held = {n for n, (_, _, z) in resting.items() if z >= FLOOR_Z - FLOOR_REACH}
    grew = True
    while grew:
        grew = False
        for name, (x, y, z) in resting.items():
            if name in held:
                continue
            if any(0.0 < resting[o][2] - z <= STACK_REACH_Z and
                   ((resting[o][0] - x) ** 2 + (resting[o][1] - y) ** 2) ** 0.5 <= STACK_REACH_XY
                   for o in held):
                held.add(name)
                grew = True
    for name in sorted(set(resting) - held):
        found.append("%s hangs in the air at (%.2f, %.2f, %.2f)" % ((name,) + resting[name]))
    return found


def check(session, program, client, when="rests", what="", records=None):
    """Raises HarnessError naming every icon that is missing, a ghost, outside or hanging."""
    found = problems(session, program, client, when, records)
    if found:
        raise HarnessError("icons not where a user can see them%s:\n  %s" % (
            " " + what if what else "", "\n  ".join(found)))
