#!/usr/bin/env python3
"""A computer golfer's turn in a real window, watched to the next address.

The custom round of the start-up settings on the sample course's first hole, the default
player against one computer golfer, in the desktop of realwindow_test.py (Xvfb with openbox,
the game's window driven through the window system and read from its captures). Who tees off
first is the round's draw: when it is the player, he plays a short tee shot first (answering
the penalty question with Re-Hit should the ball find the water). While the computer takes its
turn its name stands in the player panel and the player's bar is away; then the player's
address comes back with his own name, his club in the bar and his ball's distance to the pin
read from the bar's Hole box.

Usage: realwindow_computer_turn.py PROGRAM GAME_DIR FRAMES_DIR
The captures kept for eyes are FRAMES_DIR/realwindow_c*.png; nothing else is left behind.
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import realwindow_test as rw  # noqa: E402

# The player panel at the top left: its light grey face, and the line with the golfer's name.
PANEL_FACE = (0.075, 0.02, 0.16, 0.085)
PANEL_NAME = (0.062, 0.065, 0.15, 0.085)
# The bar's Menu, shown only for the player's own turn.
BAR_MENU = (0.04, 0.968, 0.10, 0.978)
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


def bar_shown(picture):
    return rw.light(picture, BAR_MENU, 120.0)


def penalty_question(picture):
    return rw.light(picture, (0.30, 0.37, 0.70, 0.58), 150.0)


def next_line_up(game, after):
    """The log's offset just past the next line-up's start after the offset."""
    return game.wait_log("->Zorvik2GameModeBase::VBeginLineUpShot", rw.STEP_TIMEOUT, after)


def watch_computer_turn(game, start, first=None):
    """From the computer's line-up to its strike (a few seconds): the panel with its name, and
    no bar, in every view from the first that shows the panel (the first may be given) as long
    as it stands; once it goes, the strike must be what took it away."""
    seen = [first] if first is not None else []

    def gone():
        picture = game.capture()
        if panel_shown(picture):
            seen.append(picture)
            return False
        return bool(seen)

    rw.wait_for("the computer's turn", gone, rw.STEP_TIMEOUT, interval=0.1)
    try:
        game.wait_log("->Zorvik2GameModeBase::VBeginTakeShot", 15.0, start)
    except rw.Failure:
        game.keep("c_no_panel")
        raise rw.Failure("the player panel went during the computer's turn (realwindow_c_no_panel.png)")
    game.keep("c02_computer_turn", seen[len(seen) // 2])
    for picture in seen:
        if bar_shown(picture):
            game.keep("c_bar", picture)
            raise rw.Failure("the player's bar stands during the computer's turn (realwindow_c_bar.png)")
    return rw.box_signature(seen[-1], PANEL_NAME)


def first_turn(game):
    """The first view of the turn: the player panel over it, with the player's bar (his turn)
    or without it (the computer's)."""
    return rw.wait_for("the player panel", lambda: (lambda p: p if panel_shown(p) else None)(game.capture()),
                       rw.STEP_TIMEOUT, interval=0.1)


def player_tee_shot(game, after):
    """The player's short tee shot: a small mouse swing over the golfer."""
    picture = rw.settled(game)
    game.keep("c01_player_first", picture)
    rw.mouse_swing(game, GOLFER, 48)
    return game.wait_log("->Zorvik2GameModeBase::VBeginTakeShot", 60.0, after)


def computer_turn(game):
    rw.step("start")
    game.start({"VZ_CUSTOM_PLAY": "course=Sample Links;holes=1;players=1;computers=1"})
    game.wait_log("No language chosen yet: asking", rw.START_TIMEOUT)
    rw.settled(game, rw.START_TIMEOUT)
    game.click(0.284, 0.470)
    game.click(0.716, 0.558)
    begun = game.wait_log("Finished Zorvik2GameModeController::OnBegin", rw.START_TIMEOUT)
    # The fly-by, skipped with a click on the sky; the first line-up: whose is it?
    rw.step("the first line-up")

    def lined_up():
        if game.log().find("->Zorvik2GameModeBase::VBeginLineUpShot", begun) >= 0:
            return True
        game.click(0.5, 0.08)
        return False

    rw.wait_for("the first line-up", lined_up, rw.START_TIMEOUT, interval=2.0)
    start = next_line_up(game, begun)
    first = first_turn(game)
    if bar_shown(first):
        rw.step("the player tees off first")
        struck = player_tee_shot(game, start)
        start = next_line_up(game, struck)
        first = None
    rw.step("the computer's turn")
    computer_name = watch_computer_turn(game, start, first)
    # The player's address: the penalty question first when his ball lies in the water.
    rw.step("the player's address")
    after = game.log().find("->Zorvik2GameModeBase::VBeginTakeShot", start)

    def addressed():
        picture = game.capture()
        if penalty_question(picture):
            game.keep("c03_penalty", picture)
            game.click(*REHIT)
            return False
        return game.log().find("->Zorvik2GameModeBase::VBeginLineUpShot", after) >= 0 and bar_shown(picture)

    rw.wait_for("the player's address", addressed, rw.STEP_TIMEOUT, interval=1.0)
    game.move(0.9, 0.5)
    picture = game.keep("c04_player_address", rw.settled(game))
    if not panel_shown(picture):
        raise rw.Failure("no player panel at the player's address")
    name_change = rw.difference(rw.box_signature(picture, PANEL_NAME), computer_name)
    if name_change < 3.0:
        raise rw.Failure("the panel still names the computer at the player's address (%.1f)" % name_change)
    reader = rw.HudReader(rw.interface_font())
    if reader.text(picture, 0.74, 0.86) == "":
        raise rw.Failure("no club in the player's bar")
    metres, text = reader.distance(picture)
    # His ball on the tee or a short way down the hole (186 yards), not the computer's.
    if not 130.0 < metres < 185.0:
        raise rw.Failure("the bar's Hole box reads %r: not the player's ball" % text)
    rw.step("done")


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    program, game_dir, frames = (os.path.abspath(a) for a in argv[1:4])
    os.makedirs(frames, exist_ok=True)
    for old in os.listdir(frames):
        if old.startswith("realwindow_c"):
            os.remove(os.path.join(frames, old))
    scratch = tempfile.mkdtemp(prefix="vz-realwindow-")
    desktop = game = None
    try:
        desktop = rw.Desktop(scratch)
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        game = rw.Game(desktop, program, rw.linked_game_folder(game_dir, scratch), home, frames)
        computer_turn(game)
        print("realwindow: a computer golfer's turn watched to the next address in a real window")
        return 0
    except rw.Failure as failure:
        print("FAILED: %s" % failure)
        if game is not None and game.window is not None:
            try:
                game.keep("c_failed")
                print("the window as it stood: %s" % os.path.join(frames, "realwindow_c_failed.png"))
            except Exception:  # the capture is only a help
                pass
        return 1
    finally:
        if game is not None:
            game.quit()
        if desktop is not None:
            desktop.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
