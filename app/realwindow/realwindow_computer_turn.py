#!/usr/bin/env python3
"""A computer golfer's turn in a real window, watched to the next address.

The custom round of the start-up settings on the sample course's first hole, the default
player against one computer golfer, in the desktop of realwindow_test.py (Xvfb with openbox,
the game's window driven through the window system and read from its captures). Who tees off
first is the round's draw: when it is the player, he plays a short tee shot first (answering
the penalty question with Re-Hit should the ball find the water). While the computer takes its
turn neither the player panel nor the player's bar stands (they are a human's turn's: the
computer's shows the world, its golfer and the meter); then the player's address comes back
with his panel, his club in the bar and his ball's distance to the pin read from the bar's Hole
box.

Usage: realwindow_computer_turn.py PROGRAM GAME_DIR FRAMES_DIR
The captures kept for eyes are FRAMES_DIR/realwindow_c*.png; nothing else is left behind.
"""

import os
import sys
import time

# The shared script is imported from the source tree, which the run leaves as it found it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import realwindow_test as rw  # noqa: E402

# The player panel at the top left: its light grey face.
PANEL_FACE = (0.075, 0.02, 0.16, 0.085)
# Where the golfer stands in the line-up view, and the penalty question's Re-Hit.
GOLFER = (0.383, 0.459)
REHIT = (0.66, 0.612)


def panel_shown(picture):
    """The panel's face: most of its pixels the light grey of the skin, round the text."""
    x0, y0 = int(PANEL_FACE[0] * picture.width), int(PANEL_FACE[1] * picture.height)
    x1, y1 = int(PANEL_FACE[2] * picture.width), int(PANEL_FACE[3] * picture.height)
    grey = total = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            r, g, b = picture.pixel(x, y)
            total += 1
            grey += 175 <= r <= 210 and abs(r - g) < 8 and abs(r - b) < 8
    return grey > 0.5 * total


def next_line_up(game, after):
    """The log's offset just past the next line-up's start after the offset."""
    return game.wait_log("->Zorvik2GameModeBase::VBeginLineUpShot", rw.STEP_TIMEOUT, after)


def watch_turn(game, start):
    """From a line-up's start to what shows whose turn it is: the player's bar (his turn: his
    picture is returned) or the strike of a turn in which neither the bar nor the panel stood
    (the computer's: one of its views is kept, and None returned). The panel without the bar is
    the computer's turn wrongly dressed as a human's."""
    seen = []

    def decided():
        # The log is read before the capture: a strike logged by then means the capture shows
        # the computer's turn at or after its strike (the flight has no bar either), so a fast
        # line-up that ends between two looks still leaves a picture of it.
        struck = game.log().find("->Zorvik2GameModeBase::VBeginTakeShot", start) >= 0
        picture = game.capture()
        if rw.bar_shown(picture):
            # A strike logged before this look was the computer's: its flight has passed.
            return ("computer", None) if struck else ("player", picture)
        if panel_shown(picture):
            game.keep("c_panel", picture)
            raise rw.Failure("the player panel stands during the computer's turn (realwindow_c_panel.png)")
        seen.append(picture)
        return ("computer", None) if struck else None

    whose, picture = rw.wait_for("whose turn it is", decided, rw.STEP_TIMEOUT, interval=0.1)
    if whose == "computer":
        if not seen:
            raise rw.Failure("the computer's turn was never seen on screen")
        game.keep("c02_computer_turn", seen[len(seen) // 2])
    return picture


def player_tee_shot(game, after):
    """The player's short tee shot: a small mouse swing over the golfer, at once after the look
    (saved after the click: the golfer's idles move him)."""
    picture = rw.settled(game)
    rw.mouse_swing(game, GOLFER, 48, tee_look=True)
    game.keep("c01_player_first", picture)
    return game.wait_log("->Zorvik2GameModeBase::VBeginTakeShot", 60.0, after)


def computer_turn(game):
    rw.step("start")
    game.start({"VZ_CUSTOM_PLAY": "course=Sample Links;holes=1;players=1;computers=1"})
    rw.answer_language(game)
    begun = game.wait_log("Finished Zorvik2GameModeController::OnBegin", rw.START_TIMEOUT)
    # The fly-by, skipped with a click on the sky; the first line-up: whose is it?
    rw.step("the first line-up")

    # The log is read often and the sky clicked every 2 s: a computer's line-up, strike and
    # flight may follow the fly-by at once, and the watch must begin before they are over.
    last_click = [0.0]

    def lined_up():
        if game.log().find("->Zorvik2GameModeBase::VBeginLineUpShot", begun) >= 0:
            return True
        if time.monotonic() - last_click[0] >= 2.0:
            game.click(0.5, 0.08)
            last_click[0] = time.monotonic()
        return False

    rw.wait_for("the first line-up", lined_up, rw.START_TIMEOUT, interval=0.25)
    start = next_line_up(game, begun)
    if watch_turn(game, start) is not None:
        rw.step("the player tees off first")
        struck = player_tee_shot(game, start)
        start = next_line_up(game, struck)
        rw.step("the computer's turn")
        if watch_turn(game, start) is not None:
            raise rw.Failure("the player's bar came back before the computer played")
    # The player's address: the penalty question first when his ball lies in the water.
    rw.step("the player's address")
    after = game.log().find("->Zorvik2GameModeBase::VBeginTakeShot", start)

    def addressed():
        picture = game.capture()
        if rw.penalty_question(picture):
            game.keep("c03_penalty", picture)
            game.click(*REHIT)
            return False
        return game.log().find("->Zorvik2GameModeBase::VBeginLineUpShot", after) >= 0 and rw.bar_shown(picture)

    rw.wait_for("the player's address", addressed, rw.STEP_TIMEOUT, interval=1.0)
    game.move(0.9, 0.5)
    picture = game.keep("c04_player_address", rw.settled(game))
    if not panel_shown(picture):
        raise rw.Failure("no player panel at the player's address")
    reader = rw.HudReader(rw.interface_font())
    if reader.text(picture, 0.74, 0.86) == "":
        raise rw.Failure("no club in the player's bar")
    metres, text = reader.distance(picture)
    # His ball on the tee or a short way down the hole (186 yards), not the computer's.
    if not 130.0 < metres < 185.0:
        raise rw.Failure("the bar's Hole box reads %r: not the player's ball" % text)
    rw.step("done")


if __name__ == "__main__":
    sys.exit(rw.main_of_one(sys.argv, __doc__, "computer", computer_turn, "c",
                            "a computer golfer's turn watched to the next address"))
