#!/usr/bin/env python3
"""A height edit in the course editor on a new course, in a real window.

The game started as the run command starts it with the start-up setting that opens the editor
on a new course (VZ_EDITOR=), a fresh home folder, an X server at a desktop size of its own with
a window manager; then only the window system's input and what the window shows. The player
answers the language question, chooses Layers -> Height on the editor's menu bar, draws the red
height spline with Space held, and drags the height slider's knob up: while it is held the knob
stands where the pointer took it and the ground inside the spline has risen, and no part of the
ground has turned into the background; let go, the ground keeps its height, also after the
camera moved.

Usage: realwindow_editor_height.py PROGRAM GAME_DIR FRAMES_DIR
The captures kept for eyes are FRAMES_DIR/realwindow_e_*.png; nothing else is left behind.
"""

import math
import os
import sys
import time

# The shared script is imported from the source tree, which the run leaves as it found it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import realwindow_test as rw  # noqa: E402

# The Layers item of the menu bar along the bottom, and its Height row just above it.
LAYERS = (0.302, 0.974)
HEIGHT_ROW = (0.302, 0.896)
# The height slider: a thin bar at the right edge, its knob at the middle at rest.
SLIDER_X = 0.9824
# The view's ground away from the bar, the menu bar and the spline's ring.
GROUND_BOX = (0.02, 0.30, 0.94, 0.93)
SPLINE_CENTRE, SPLINE_RADIUS = (0.5, 0.5), (0.1, 0.08)


def background(picture):
    """The colour behind the ground: the top left corner, above the horizon of the framing view."""
    return picture.pixel(4, 4)


def holes(picture, colour):
    """The share of the ground box's sampled pixels that show the background colour."""
    x0, y0 = int(GROUND_BOX[0] * picture.width), int(GROUND_BOX[1] * picture.height)
    x1, y1 = int(GROUND_BOX[2] * picture.width), int(GROUND_BOX[3] * picture.height)
    total = seen = 0
    for y in range(y0, y1, 4):
        for x in range(x0, x1, 4):
            total += 1
            if max(abs(a - b) for a, b in zip(picture.pixel(x, y), colour)) < 6:
                seen += 1
    return seen / max(total, 1)


def knob_row(picture):
    """The row of the knob's middle on the bar (a fraction of the height): the knob is drawn
    lighter than the bar's track, grey at rest and white while it is held."""
    x = int(SLIDER_X * picture.width)
    rows = [y for y in range(int(0.25 * picture.height), int(0.75 * picture.height))
            if rw.lum(picture, x, y) > 105]
    if not rows:
        raise rw.Failure("no knob on the height slider")
    return (rows[0] + rows[-1]) / 2.0 / picture.height


def ring_changed(before, after):
    """How much the ring's edge changed: the ground raised inside it shows its side wall."""
    box = (SPLINE_CENTRE[0] - 0.13, SPLINE_CENTRE[1] - 0.12, SPLINE_CENTRE[0] + 0.13, SPLINE_CENTRE[1] + 0.12)
    a, b = rw.box_signature(before, box, 16, 8), rw.box_signature(after, box, 16, 8)
    return max(abs(p - q) for p, q in zip(a, b))


def knob_at(game, row, what):
    """The settled window once the knob stands at the row (a fraction of the height)."""
    def there():
        picture = rw.settled(game)
        return picture if abs(knob_row(picture) - row) < 0.02 else None
    return rw.wait_for(what, there, rw.STEP_TIMEOUT)


def risen_without_holes(drawn, picture, sky, when):
    """The ground inside the spline stands raised, and none of the ground shows the background."""
    if ring_changed(drawn, picture) < 8.0:
        raise rw.Failure("the ground inside the spline is not raised %s" % when)
    share = holes(picture, sky)
    if share > 0.0:
        raise rw.Failure("the ground shows the background %s (%.1f%% of it)" % (when, 100 * share))


def height_edit(game):
    rw.step("start")
    game.start({"VZ_EDITOR": ""})
    rw.answer_language(game)
    game.wait_log("Entering the course editor", rw.START_TIMEOUT)
    game.keep("e01_plan", rw.settled(game))

    rw.step("height mode")
    size = game.log_size()
    game.click(*LAYERS)
    rw.wait_for("the Layers menu", lambda: rw.light(game.capture(), (0.27, 0.89, 0.33, 0.90), 120), rw.STEP_TIMEOUT)
    game.click(*HEIGHT_ROW)
    game.wait_log("Finished updating quad tree", rw.STEP_TIMEOUT, size)
    flat = rw.settled(game)
    game.keep("e02_height", flat)
    sky = background(flat)
    if holes(flat, sky) > 0.0:
        raise rw.Failure("the flat new course shows the background through its ground")

    rw.step("red spline")
    cx, cy = SPLINE_CENTRE
    rx, ry = SPLINE_RADIUS
    game.move(cx + rx, cy)
    time.sleep(0.3)
    game.desktop.xdotool("keydown", "space")
    time.sleep(0.3)
    for i in range(15):  # most of a turn: a stroke that closes on itself loses its loop
        a = i * 0.42
        game.move(cx + rx * math.cos(a), cy + ry * math.sin(a))
        time.sleep(0.1)
    game.desktop.xdotool("keyup", "space")
    # The slider shows once the red spline is there.
    rw.wait_for("the height slider", lambda: _has_knob(game), rw.STEP_TIMEOUT)
    drawn = rw.settled(game)
    game.keep("e03_spline", drawn)
    rest = knob_row(drawn)

    rw.step("knob dragged and held")
    game.move(SLIDER_X, rest)
    time.sleep(0.3)
    game.desktop.xdotool("mousedown", 1)
    time.sleep(0.3)
    held_at = rest - 0.1
    for k in range(1, 11):
        game.move(SLIDER_X, rest - 0.01 * k)
        time.sleep(0.1)
    # Held: the knob where the pointer holds it, the ring's ground risen, no background showing.
    held = knob_at(game, held_at, "the knob held up the bar")
    game.keep("e04_held", held)
    risen_without_holes(drawn, held, sky, "while the knob is held")

    rw.step("let go")
    game.desktop.xdotool("mouseup", 1)
    released = knob_at(game, rest, "the knob back at rest")
    game.keep("e05_released", released)
    risen_without_holes(drawn, released, sky, "once the knob was let go")

    rw.step("camera moved")
    game.desktop.xdotool("keydown", "Up")
    time.sleep(0.5)
    game.desktop.xdotool("keyup", "Up")
    moved = rw.settled(game)
    game.keep("e06_moved", moved)
    if holes(moved, sky) > 0.0:
        raise rw.Failure("the ground shows the background once the camera moved")


def _has_knob(game):
    try:
        knob_row(game.capture())
        return True
    except rw.Failure:
        return False


if __name__ == "__main__":
    sys.exit(rw.main_of_one(sys.argv, __doc__, "height", height_edit, "e", "a height edit on a new course"))
